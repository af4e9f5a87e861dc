#include "cipher/hash.h"

namespace vm {

void THash::BeginCoding(TPAction action) {
  if (action == paCalc) Init();
}

void THash::EndCoding(TPAction action) {
  if (action == paCalc) Done();
}

void THash::CodeChunk(void* buffer, int32_t size, TPAction action) {
  if (action == paCalc) Calc(buffer, size);
}

}  // namespace vm
