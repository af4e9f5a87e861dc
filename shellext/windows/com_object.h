// TComObject: the reference count shared by the library's COM objects. Every live object keeps
// the library in use (DllCanUnloadNow), and the last Release deletes it. The derived class
// answers QueryInterface for the interfaces it lists.
#pragma once

#include <windows.h>

#include "shellext/windows/server_state.h"

namespace vm::shellext {

template <class... Interfaces>
class TComObject : public Interfaces... {
 public:
  TComObject(const TComObject&) = delete;
  TComObject& operator=(const TComObject&) = delete;

  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
  }

  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

 protected:
  TComObject() { ServerObjectCreated(); }
  virtual ~TComObject() { ServerObjectDestroyed(); }

  // Hands `face` out through `object` with a new reference.
  HRESULT HandOut(void* face, void** object) {
    *object = face;
    AddRef();
    return S_OK;
  }

  static HRESULT NoInterface(void** object) {
    *object = nullptr;
    return E_NOINTERFACE;
  }

 private:
  LONG references_ = 1;
};

}  // namespace vm::shellext
