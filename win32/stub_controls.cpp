#include "win32/stub_controls.h"

#include "base/secure_wipe.h"
#include "win32/folder_icon.h"

namespace vm::win32 {

const ControlNames& ControlNamesFor(bool german) {
  static const ControlNames kGerman{"Zielordner auswählen", "Fortschritt"};
  static const ControlNames kEnglish{"Choose the destination folder", "Progress"};
  return german ? kGerman : kEnglish;
}

HWND MakePasswordField(HWND edit) {
  SendMessageW(edit, EM_SETPASSWORDCHAR, L'*', 0);
  return edit;
}

void MakeBrowseButton(HWND button, const std::string& name) {
  // The name is the button's text: a screen reader reads it even where the picture is shown.
  SetWindowTextW(button, Wide(name).c_str());
  if (HICON icon = FolderIcon()) {
    SetWindowLongPtrW(button, GWL_STYLE, GetWindowLongPtrW(button, GWL_STYLE) | BS_ICON);
    SendMessageW(button, BM_SETIMAGE, IMAGE_ICON, LPARAM(icon));
  } else {
    SetWindowTextW(button, L"...");
  }
}

std::string ReadPassword(HWND edit) {
  std::wstring wide(size_t(GetWindowTextLengthW(edit)) + 1, L'\0');
  wide.resize(size_t(GetWindowTextW(edit, wide.data(), int(wide.size()))));
  std::string utf8 = Utf8(wide);
  SecureWipe(wide.data(), wide.size() * sizeof(wchar_t));
  return utf8;
}

}  // namespace vm::win32
