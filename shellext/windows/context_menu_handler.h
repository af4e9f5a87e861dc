// The context-menu handler that the shell creates for a selection: it takes the selected paths
// from the shell, inserts the one command into the menu, supplies its help text and starts the
// main program with the paths when the command is chosen.
#pragma once

#include <windows.h>
// The shell headers build on windows.h.
#include <shlobj.h>

#include <string>

#include "shellext/windows/com_object.h"

namespace vm::shellext {

class TContextMenuHandler final : public TComObject<IShellExtInit, IContextMenu> {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;

  // IShellExtInit
  HRESULT STDMETHODCALLTYPE Initialize(PCIDLIST_ABSOLUTE folder, IDataObject* dataObject,
                                       HKEY progId) override;

  // IContextMenu
  HRESULT STDMETHODCALLTYPE QueryContextMenu(HMENU menu, UINT index, UINT cmdFirst, UINT cmdLast,
                                             UINT flags) override;
  HRESULT STDMETHODCALLTYPE InvokeCommand(CMINVOKECOMMANDINFO* commandInfo) override;
  HRESULT STDMETHODCALLTYPE GetCommandString(UINT_PTR cmd, UINT flags, UINT* reserved, CHAR* name,
                                             UINT maxSize) override;

 private:
  HRESULT ShellInit(IDataObject* dataObject);

  // The selected paths, each quoted and followed by one blank: the main program's parameters.
  std::u16string FFiles;
};

}  // namespace vm::shellext
