// What the library's exports share: its module handle and the count of live objects and
// server locks that decides whether it may be unloaded.
#pragma once

#include <windows.h>

namespace vm::shellext {

// {2C94E7A1-5B3D-4F08-9E61-C7A03D58B1E2}
inline constexpr CLSID kContextMenuHandlerClsid = {
    0x2C94E7A1, 0x5B3D, 0x4F08, {0x9E, 0x61, 0xC7, 0xA0, 0x3D, 0x58, 0xB1, 0xE2}};
inline constexpr wchar_t kContextMenuHandlerClsidText[] = L"{2C94E7A1-5B3D-4F08-9E61-C7A03D58B1E2}";
inline constexpr wchar_t kContextMenuHandlerDescription[] = L"Vaultmere MenuHandler";

HMODULE ServerModule();
void SetServerModule(HMODULE module);

// Every object of the library and every server lock counts; the library may be unloaded when
// the count is zero.
void ServerObjectCreated();
void ServerObjectDestroyed();
bool ServerInUse();

}  // namespace vm::shellext
