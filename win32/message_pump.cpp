#include "win32/message_pump.h"

namespace vm::win32 {

void PumpWaitingMessages(const std::function<void(MSG&)>& dispatch) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(int(message.wParam));
      return;
    }
    dispatch(message);
  }
}

}  // namespace vm::win32
