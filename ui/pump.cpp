#include "ui/pump.h"

#include <QCoreApplication>

namespace vm::ui {

void PumpEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

std::function<void()> EventPump() {
  return [] { PumpEvents(); };
}

}  // namespace vm::ui
