// The class factory of the context-menu handler: a new handler for every request.
#pragma once

#include <windows.h>

namespace vm::shellext {

class TContextMenuHandlerFactory final : public IClassFactory {
 public:
  TContextMenuHandlerFactory();
  TContextMenuHandlerFactory(const TContextMenuHandlerFactory&) = delete;
  TContextMenuHandlerFactory& operator=(const TContextMenuHandlerFactory&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

 private:
  ~TContextMenuHandlerFactory();

  LONG references_ = 1;
};

}  // namespace vm::shellext
