// The class factory of the context-menu handler: a new handler for every request.
#pragma once

#include <windows.h>

#include "shellext/windows/com_object.h"

namespace vm::shellext {

class TContextMenuHandlerFactory final : public TComObject<IClassFactory> {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;
};

}  // namespace vm::shellext
