; The Windows installer of Vaultmere, made on Linux by scripts/build-windows.sh with makensis:
;   makensis -DVERSION=... -DCLSID=<the extension's class> -DSTAGE=<folder with the files>
;            -DOUTFILE=... vaultmere.nsi
; It installs the window, the command line, the self-extracting programs, the
; language files, the manuals and both builds of the Explorer extension (registering the one that
; matches the system's Explorer), tells the extension where the program is and what its menu
; says, makes ".vma" files open in Vaultmere and adds a Start-menu entry. "/S" installs silently.
; The uninstaller removes all of it; the user's settings stay unless "/REMOVESETTINGS" is given
; (or, without /S, the user asks for it).
Unicode true
!include "MUI2.nsh"
!include "x64.nsh"
!include "FileFunc.nsh"

Name "Vaultmere"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Vaultmere"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Vaultmere"
VIAddVersionKey /LANG=1033 "CompanyName" "Quillon Software"
VIAddVersionKey /LANG=1033 "FileDescription" "Vaultmere Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Quillon Software"
; A release signs the uninstaller before it goes into the installer, and the installer last.
!ifdef SIGN
  !uninstfinalize '"${SIGN}" "%1"'
  !finalize '"${SIGN}" "%1"'
!endif

!define SETTINGS_KEY "Software\Quillon\Vaultmere"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vaultmere"
!define FILE_TYPE "Vaultmere.Container"
; Where Explorer finds the context-menu handlers of all files and of folders, and the list of
; extensions that a policy may require.
!define FILE_HANDLERS "*\shellex\ContextMenuHandlers\Vaultmere"
!define FOLDER_HANDLERS "Directory\shellex\ContextMenuHandlers\Vaultmere"
!define APPROVED_KEY "Software\Microsoft\Windows\CurrentVersion\Shell Extensions\Approved"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"

; The texts of the Explorer menu, as the language files have them (Str12, Str13), and the
; installer's own.
LangString MenuCaption ${LANG_ENGLISH} "Encrypt with Vaultmere"
LangString MenuCaption ${LANG_GERMAN} "Verschlüsseln mit Vaultmere"
LangString MenuHelp ${LANG_ENGLISH} "Encrypt files with Quillon Vaultmere."
LangString MenuHelp ${LANG_GERMAN} "Dateien verschlüsseln mit Quillon Vaultmere."
LangString LanguageCode ${LANG_ENGLISH} "en"
LangString LanguageCode ${LANG_GERMAN} "de"
LangString FileTypeName ${LANG_ENGLISH} "Vaultmere encrypted file"
LangString FileTypeName ${LANG_GERMAN} "Mit Vaultmere verschlüsselte Datei"
LangString RemoveSettings ${LANG_ENGLISH} "Also remove your Vaultmere settings?"
LangString RemoveSettings ${LANG_GERMAN} "Auch Ihre Einstellungen von Vaultmere entfernen?"
LangString NotRegistered ${LANG_ENGLISH} "The Explorer extension could not be registered."
LangString NotRegistered ${LANG_GERMAN} "Die Explorer-Erweiterung konnte nicht registriert werden."

; Registers (or, with /u, unregisters) the extension build that matches the system's Explorer,
; through that system's own regsvr32.
!macro Regsvr32 Options
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
    ExecWait '"$WINDIR\System32\regsvr32.exe" /s ${Options} "$INSTDIR\x64\Vaultmere.dll"' $0
    ${EnableX64FSRedirection}
  ${Else}
    ExecWait '"$WINDIR\System32\regsvr32.exe" /s ${Options} "$INSTDIR\x86\Vaultmere.dll"' $0
  ${EndIf}
!macroend

Function .onInit
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
FunctionEnd

Section "Vaultmere"
  SetOutPath "$INSTDIR"
  File "${STAGE}\vaultmere.exe"
  File "${STAGE}\vaultmere-cli.exe"
  File "${STAGE}\vaultmereSFX.exe"
  File "${STAGE}\bundleSFX.exe"
  File "${STAGE}\vaultmereSFX.run"
  File "${STAGE}\bundleSFX.run"
  File "${STAGE}\de.pdf"
  File "${STAGE}\en.pdf"
  SetOutPath "$INSTDIR\lang"
  File "${STAGE}\lang\*.ini"
  SetOutPath "$INSTDIR\x64"
  File "${STAGE}\x64\Vaultmere.dll"
  SetOutPath "$INSTDIR\x86"
  File "${STAGE}\x86\Vaultmere.dll"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; What the extension reads: where the program is and what its menu says.
  WriteRegStr HKCU "${SETTINGS_KEY}" "ApplicationPath" "$INSTDIR\vaultmere.exe"
  WriteRegStr HKCU "${SETTINGS_KEY}" "ShellLangStr1" "$(MenuCaption)"
  WriteRegStr HKCU "${SETTINGS_KEY}" "ShellLangStr2" "$(MenuHelp)"
  ReadRegStr $0 HKCU "${SETTINGS_KEY}" "Language"
  ${If} $0 == ""
    WriteRegStr HKCU "${SETTINGS_KEY}" "Language" "$(LanguageCode)"
  ${EndIf}
  !insertmacro Regsvr32 ""
  ${If} $0 != 0
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(NotRegistered)" /SD IDOK
  ${EndIf}
  ; The library registers only its class; Explorer asks it for the menus of files and folders.
  WriteRegStr HKCR "${FILE_HANDLERS}" "" "${CLSID}"
  WriteRegStr HKCR "${FOLDER_HANDLERS}" "" "${CLSID}"
  WriteRegStr HKLM "${APPROVED_KEY}" "${CLSID}" "Vaultmere MenuHandler"

  ; ".vma" files open in Vaultmere, which reads them into its decryption list.
  WriteRegStr HKCR ".vma" "" "${FILE_TYPE}"
  WriteRegStr HKCR "${FILE_TYPE}" "" "$(FileTypeName)"
  ; (The program's second icon is that of its files: win32/icon_ids.h.)
  WriteRegStr HKCR "${FILE_TYPE}\DefaultIcon" "" "$INSTDIR\vaultmere.exe,1"
  WriteRegStr HKCR "${FILE_TYPE}\shell\open\command" "" '"$INSTDIR\vaultmere.exe" /decrypt "%1"'

  SetShellVarContext all
  CreateShortCut "$SMPROGRAMS\Vaultmere.lnk" "$INSTDIR\vaultmere.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Vaultmere"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Quillon Software"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vaultmere.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
FunctionEnd

Section "Uninstall"
  DeleteRegKey HKCR "${FILE_HANDLERS}"
  DeleteRegKey HKCR "${FOLDER_HANDLERS}"
  DeleteRegValue HKLM "${APPROVED_KEY}" "${CLSID}"
  !insertmacro Regsvr32 "/u"
  Delete "$INSTDIR\vaultmere.exe"
  Delete "$INSTDIR\vaultmere-cli.exe"
  Delete "$INSTDIR\vaultmereSFX.exe"
  Delete "$INSTDIR\bundleSFX.exe"
  Delete "$INSTDIR\vaultmereSFX.run"
  Delete "$INSTDIR\bundleSFX.run"
  Delete "$INSTDIR\de.pdf"
  Delete "$INSTDIR\en.pdf"
  Delete "$INSTDIR\lang\*.ini"
  RMDir "$INSTDIR\lang"
  Delete "$INSTDIR\x64\Vaultmere.dll"
  RMDir "$INSTDIR\x64"
  Delete "$INSTDIR\x86\Vaultmere.dll"
  RMDir "$INSTDIR\x86"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  ReadRegStr $0 HKCR ".vma" ""
  ${If} $0 == "${FILE_TYPE}"
    DeleteRegKey HKCR ".vma"
  ${EndIf}
  DeleteRegKey HKCR "${FILE_TYPE}"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Vaultmere.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  DeleteRegValue HKCU "${SETTINGS_KEY}" "ApplicationPath"
  DeleteRegValue HKCU "${SETTINGS_KEY}" "ShellLangStr1"
  DeleteRegValue HKCU "${SETTINGS_KEY}" "ShellLangStr2"
  ${un.GetParameters} $1
  ClearErrors
  ${un.GetOptions} $1 "/REMOVESETTINGS" $2
  ${IfNot} ${Errors}
    DeleteRegKey HKCU "${SETTINGS_KEY}"
  ${ElseIfNot} ${Silent}
    MessageBox MB_YESNO|MB_DEFBUTTON2|MB_ICONQUESTION "$(RemoveSettings)" IDNO keep
    DeleteRegKey HKCU "${SETTINGS_KEY}"
    keep:
  ${EndIf}
  DeleteRegKey /ifempty HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Quillon"
SectionEnd
