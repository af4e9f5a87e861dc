#include "shellext/windows/server_state.h"

namespace vm::shellext {
namespace {

HMODULE g_module = nullptr;
LONG g_users = 0;

}  // namespace

HMODULE ServerModule() {
  return g_module;
}

void SetServerModule(HMODULE module) {
  g_module = module;
}

void ServerObjectCreated() {
  InterlockedIncrement(&g_users);
}

void ServerObjectDestroyed() {
  InterlockedDecrement(&g_users);
}

bool ServerInUse() {
  return InterlockedCompareExchange(&g_users, 0, 0) != 0;
}

}  // namespace vm::shellext
