// libsodium must be set up once per process before its first use.
#pragma once

namespace vm::sealed {

// Sets libsodium up on the first call; raises vm::Exception when that fails.
void EnsureSodium();

}  // namespace vm::sealed
