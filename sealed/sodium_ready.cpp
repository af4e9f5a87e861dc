#include "sealed/sodium_ready.h"

#include <sodium.h>

#include "base/exception.h"

namespace vm::sealed {

void EnsureSodium() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw Exception("The cryptography library cannot be started.");
}

}  // namespace vm::sealed
