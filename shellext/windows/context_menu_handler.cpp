#include "shellext/windows/context_menu_handler.h"

#include <shellapi.h>

#include <vector>

#include "shellext/commands.h"
#include "shellext/menu_texts.h"
#include "shellext/quoted_paths.h"
#include "shellext/windows/menu_bitmap.h"
#include "shellext/windows/user_settings.h"
#include "shellext/windows/wide.h"

namespace vm::shellext {
namespace {

std::u16string CurrentText(ShellText text) {
  return TextOrBuiltIn(text, ReadUserSetting(ShellTextValueName(text)), GetSystemDefaultLangID());
}

// The paths of a drop handle in order. Empty names are passed over: Wine reports one for an
// empty list.
std::vector<std::u16string> DroppedPaths(HDROP drop) {
  std::vector<std::u16string> paths;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    if (length == 0) continue;
    std::vector<wchar_t> buffer(length + 1, L'\0');
    const UINT copied = DragQueryFileW(drop, i, buffer.data(), length + 1);
    if (copied > 0) paths.push_back(FromWide(buffer.data(), copied));
  }
  return paths;
}

}  // namespace

HRESULT TContextMenuHandler::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IShellExtInit)) {
    return HandOut(static_cast<IShellExtInit*>(this), object);
  }
  if (IsEqualIID(iid, IID_IContextMenu)) return HandOut(static_cast<IContextMenu*>(this), object);
  return NoInterface(object);
}

HRESULT TContextMenuHandler::Initialize(PCIDLIST_ABSOLUTE, IDataObject* dataObject, HKEY) {
  return ShellInit(dataObject);
}

HRESULT TContextMenuHandler::ShellInit(IDataObject* dataObject) {
  if (!dataObject) return E_FAIL;
  FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium = {};
  if (FAILED(dataObject->GetData(&format, &medium))) return E_FAIL;
  FFiles.clear();
  std::vector<std::u16string> paths;
  if (medium.tymed == TYMED_HGLOBAL) paths = DroppedPaths(static_cast<HDROP>(medium.hGlobal));
  ReleaseStgMedium(&medium);
  if (paths.empty()) return E_FAIL;
  FFiles = QuotedPathList(paths);
  return S_OK;
}

HRESULT TContextMenuHandler::QueryContextMenu(HMENU menu, UINT index, UINT cmdFirst, UINT, UINT) {
  const std::u16string text = CurrentText(ShellText::kCommand);
  if (!InsertMenuW(menu, index, MF_STRING | MF_BYPOSITION, cmdFirst, AsWide(text))) {
    return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0);
  }
  if (HBITMAP bitmap = MenuBitmap()) {
    SetMenuItemBitmaps(menu, index, MF_BYPOSITION, bitmap, bitmap);
  }
  return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 1);
}

HRESULT TContextMenuHandler::GetCommandString(UINT_PTR cmd, UINT flags, UINT*, CHAR* name,
                                              UINT maxSize) {
  const std::u16string text = CurrentText(ShellText::kHelp);
  switch (CheckCommandString(cmd, flags)) {
    case CommandStringCheck::kUnknownCommand:
      return E_INVALIDARG;
    case CommandStringCheck::kCopyHelpText:
      if (name) CopyWithZero(text, reinterpret_cast<char16_t*>(name), maxSize);
      return S_OK;
    case CommandStringCheck::kNothing:
      break;
  }
  return S_OK;
}

HRESULT TContextMenuHandler::InvokeCommand(CMINVOKECOMMANDINFO* commandInfo) {
  if (!commandInfo) return E_INVALIDARG;
  switch (CheckInvokeVerb(reinterpret_cast<std::uintptr_t>(commandInfo->lpVerb))) {
    case InvokeCheck::kNamedVerb:
      return E_FAIL;
    case InvokeCheck::kUnknownOffset:
      return E_INVALIDARG;
    case InvokeCheck::kRun:
      break;
  }
  // Without a program path there is nothing to start; an empty file name would have the shell
  // open some folder instead.
  const std::u16string program = ReadUserSetting(kApplicationPathValue).value_or(u"");
  if (!program.empty()) {
    ShellExecuteW(nullptr, L"open", AsWide(program), AsWide(FFiles), nullptr, SW_SHOWDEFAULT);
  }
  return S_OK;
}

}  // namespace vm::shellext
