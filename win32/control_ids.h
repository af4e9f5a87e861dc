// The IDs of the self-extracting programs' window classes and controls, which their tests use to
// find them.
#pragma once

namespace vm::win32 {

inline constexpr wchar_t kSingleWindowClass[] = L"VaultmereSingleFileDecryptor";
inline constexpr wchar_t kArchiveWindowClass[] = L"VaultmereArchiveDecryptor";

// The single-file decryptor.
enum SingleControl : int {
  kSingleInstruction = 101,  // LabelSettingsInfo
  kSingleHeldFile,           // the name of the file it holds
  kSinglePasswordLabel,      // LabelDecryptionPassword
  kSinglePassword,           // EditPassword
  kSingleFolderLabel,        // LabelTargetFolder
  kSingleFolder,             // ComboEditDecryptOutput
  kSingleBrowse,             // BitBtnDecryptOutput
  kSingleOpen,               // CheckBoxDecryptionOpen
  kSingleDeleteAfter,        // CheckBoxDecryptionDeleteAfter
  kSingleStatus,             // LabelStatus
  kSingleProgress,           // ProgressBarDecrypt
  kSingleDecrypt,            // ButtonDecryption
};

// The archive program.
enum ArchiveControl : int {
  kArchiveInstruction = 201,  // LabelSettingsInfo
  kArchivePasswordLabel,      // LabelDecryptionPassword
  kArchivePassword,           // EditPassword
  kArchiveShow,               // ButtonShow
  kArchivePanelStatus,        // LabelShow, on the panel LMDSimplePanelShow
  kArchivePanelProgress,      // ProgressBarDecryptShow
  kArchiveLink,               // ElHTMLLabelLink: the product's name
  kArchiveWebLink,            // and the link to its web site
  kArchiveList,               // ListViewFiles
  kArchiveFolderLabel,        // LabelTargetFolder
  kArchiveFolder,             // ComboEditDecryptOutput
  kArchiveBrowse,             // BitBtnDecryptOutput
  kArchiveKeepStructure,      // CheckBoxKeepStructure
  kArchiveReplace,            // CheckBoxReplace
  kArchiveStatus,             // LabelStatus
  kArchiveProgress,           // ProgressBarDecrypt
  kArchiveDecrypt,            // ButtonDecryption
  // The items of the list's popup menu (PopupMenuExtract).
  kMenuSelect,
  kMenuUnselect,
  kMenuSelectAll,
  kMenuUnselectAll,
  kMenuInvert,
};

}  // namespace vm::win32
