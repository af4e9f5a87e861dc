#include <sys/resource.h>

#include "platform/core_dumps.h"

namespace vm::platform {

void TurnOffCoreDumps() {
  const rlimit none{0, 0};
  ::setrlimit(RLIMIT_CORE, &none);
}

}  // namespace vm::platform
