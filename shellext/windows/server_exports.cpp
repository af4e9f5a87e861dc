// The library's entry points: its start and end, and the four exports of an in-process COM
// server (named in Vaultmere.def, undecorated on both architectures).
#include <windows.h>

#include <new>

#include "shellext/windows/class_factory.h"
#include "shellext/windows/menu_bitmap.h"
#include "shellext/windows/registration.h"
#include "shellext/windows/server_state.h"

using namespace vm::shellext;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    SetServerModule(instance);
    DisableThreadLibraryCalls(instance);
  } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
    // Unloaded by FreeLibrary; at process end the system takes everything back anyway.
    FreeMenuBitmap();
  }
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!IsEqualCLSID(clsid, kContextMenuHandlerClsid)) return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new (std::nothrow) TContextMenuHandlerFactory();
  if (!factory) return E_OUTOFMEMORY;
  const HRESULT result = factory->QueryInterface(iid, object);
  factory->Release();
  return result;
}

STDAPI DllCanUnloadNow() {
  return ServerInUse() ? S_FALSE : S_OK;
}

STDAPI DllRegisterServer() {
  return RegisterServer();
}

STDAPI DllUnregisterServer() {
  return UnregisterServer();
}
