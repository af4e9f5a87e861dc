// Handing the window's waiting messages on while a run holds the window thread.
#pragma once

#include <windows.h>

#include <functional>

namespace vm::win32 {

// Hands every waiting message to `dispatch`. A quit message ends it and is posted again, so the
// window's own message loop still sees it once the run is over.
void PumpWaitingMessages(const std::function<void(MSG&)>& dispatch);

}  // namespace vm::win32
