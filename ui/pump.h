// The pump that long engine operations call to keep a window responsive.
#pragma once

#include <functional>

namespace vm::ui {

// Processes the application's pending events once: window updates, timers, the close button.
void PumpEvents();

// PumpEvents as a callback for the engine (shredder, waiting for an opened program).
std::function<void()> EventPump();

}  // namespace vm::ui
