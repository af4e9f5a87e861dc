// Texts both self-extracting programs share.
#pragma once

namespace vm::stubs {

// The folder dialog's title, German in both languages.
inline constexpr char kFolderDialogTitle[] = "Wählen Sie bitte den Zielordner aus.";

}  // namespace vm::stubs
