#include "shredder/leftovers.h"

#include <exception>

#include "platform/file.h"
#include "platform/output_file.h"
#include "shredder/file_shredder.h"

namespace vm {

void RemoveLeftoversOfEndedRuns() {
  try {
    for (const platform::OutputLeftover& leftover : platform::TakeLeftoversOfEndedRuns()) {
      bool removed = false;
      if (leftover.kind == platform::OutputKind::kPlain) {
        try {
          TFileShredder shredder;
          shredder.SetSecurityLevel(slNormal);
          removed = shredder.DeleteFile(leftover.path);
        } catch (const std::exception&) {
          // No write permission any more: deleting the name is what is left to do.
        }
      }
      if (!removed) platform::DeleteFile(leftover.path);
    }
  } catch (const std::exception&) {
    // A clean-up that cannot run must not keep the program from starting.
  }
}

}  // namespace vm
