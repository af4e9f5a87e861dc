#include "win32/folder_icon.h"

#include <shellapi.h>

namespace vm::win32 {

HICON FolderIcon() {
  SHSTOCKICONINFO info{};
  info.cbSize = sizeof info;
  if (SUCCEEDED(SHGetStockIconInfo(SIID_FOLDER, SHGSI_ICON | SHGSI_SMALLICON, &info)) && info.hIcon)
    return info.hIcon;
  // Where the stock icons are missing, the shell's own folder picture.
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(L"shell32.dll"), MAKEINTRESOURCEW(4),
                                       IMAGE_ICON, 16, 16, LR_SHARED));
}

}  // namespace vm::win32
