#include "shellext/windows/menu_bitmap.h"

#include <mutex>

#include "shellext/menu_texts.h"
#include "shellext/program_path.h"
#include "shellext/windows/user_settings.h"
#include "shellext/windows/wide.h"

namespace vm::shellext {
namespace {

std::once_flag g_loadOnce;
HBITMAP g_bitmap = nullptr;

void LoadBitmap() {
  const std::u16string path =
      BesideProgram(ReadUserSetting(kApplicationPathValue).value_or(u""), u"shell.bmp");
  if (path.empty() || GetFileAttributesW(AsWide(path)) == INVALID_FILE_ATTRIBUTES) return;
  g_bitmap =
      static_cast<HBITMAP>(LoadImageW(nullptr, AsWide(path), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

}  // namespace

HBITMAP MenuBitmap() {
  std::call_once(g_loadOnce, LoadBitmap);
  return g_bitmap;
}

void FreeMenuBitmap() {
  if (g_bitmap) DeleteObject(g_bitmap);
  g_bitmap = nullptr;
}

}  // namespace vm::shellext
