// The IDs of the main window's controls and menu items; tests find the controls by them.
#pragma once

namespace vm::win32::main_window {

enum ControlId : int {
  // The top row.
  kClose = 100,
  kMinimize,
  kLanguageTile,
  kHelp,
  kEncryptButton,
  kDecryptButton,
  kVersion,

  // The encryption wizard, step by step.
  kEncTitle1 = 200,
  kEncInstruction1,
  kEncList,
  kEncCount,
  kEncLoad,
  kEncAdd,
  kEncRemove,
  kEncNext1,
  kEncTitle2 = 220,
  kEncInstruction2,
  kEncOriginals,
  kEncCopies,
  kEncArchive,
  kEncOutput,
  kEncOutputBrowse,
  kEncArchiveFile,
  kEncArchiveBrowse,
  kEncBack2,
  kEncNext2,
  kEncOutputName,
  kEncArchiveFileName,
  kEncTitle3 = 240,
  kEncInstruction3,
  kEncPasswordLabel,
  kEncPassword,
  kEncRepeatLabel,
  kEncRepeat,
  kEncStrength,
  kEncSecure,
  kEncInsecure,
  kEncSfx,
  kEncSaveJob,
  kEncJobFile,
  kEncJobBrowse,
  kEncBack3,
  kEncFinish,
  kEncJobFileName,
  kEncTitle4 = 260,
  kEncStatus,
  kEncFileBar,
  kEncTotalBar,
  kEncSummary,
  kEncCancel,

  // The decryption wizard.
  kDecTitle1 = 300,
  kDecInstruction1,
  kDecList,
  kDecCount,
  kDecAdd,
  kDecRemove,
  kDecNext1,
  kDecTitle2 = 320,
  kDecInstruction2,
  kDecOriginals,
  kDecCopies,
  kDecOutput,
  kDecOutputBrowse,
  kDecBack2,
  kDecNext2,
  kDecOutputName,
  kDecTitle3 = 340,
  kDecInstruction3,
  kDecPasswordLabel,
  kDecPassword,
  kDecOpen,
  kDecDeleteAfter,
  kDecBack3,
  kDecFinish,
  kDecTitle4 = 360,
  kDecStatus,
  kDecFileBar,
  kDecTotalBar,
  kDecSummary,
  kDecCancel,

  // Menu items: the add menus, then the languages in the order of the menu.
  kMenuAddFiles = 900,
  kMenuAddFolder,
  kMenuLanguageFirst = 950,

  // The buttons of the question after a crash (carrying on is IDCANCEL).
  kCrashReportShow = 980,
  kCrashReportSave,
};

// The window class, by which tests and a second start find the window.
inline constexpr wchar_t kWindowClass[] = L"VaultmereMainWindow";

}  // namespace vm::win32::main_window
