#include "shellext/windows/class_factory.h"

#include <new>

#include "shellext/windows/context_menu_handler.h"
#include "shellext/windows/server_state.h"

namespace vm::shellext {

HRESULT TContextMenuHandlerFactory::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
    return HandOut(static_cast<IClassFactory*>(this), object);
  }
  return NoInterface(object);
}

HRESULT TContextMenuHandlerFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  auto* handler = new (std::nothrow) TContextMenuHandler();
  if (!handler) return E_OUTOFMEMORY;
  const HRESULT result = handler->QueryInterface(iid, object);
  handler->Release();
  return result;
}

HRESULT TContextMenuHandlerFactory::LockServer(BOOL lock) {
  if (lock) {
    ServerObjectCreated();
  } else {
    ServerObjectDestroyed();
  }
  return S_OK;
}

}  // namespace vm::shellext
