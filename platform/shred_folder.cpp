// The moves of a file being shredded between its private names, the same on every system: each
// is recorded in the journal of unfinished outputs, so that the next start finishes the work.
#include <cerrno>

#include "platform/os_error.h"
#include "platform/output_journal.h"
#include "platform/shred_io.h"

namespace vm::platform {

std::string ShredFolder::MoveAside(const std::string& name) const {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string aside = kTempMarker + RandomNameSuffix();
    JournalAdd(PathOf(aside), 'P');
    if (RenameNoReplace(name, aside)) return aside;
    const int error = errno;
    JournalRemove(PathOf(aside));
    if (error != EEXIST) throw OsError(error, PathOf(name));
  }
  throw OsError(EEXIST, PathOf(name));
}

bool ShredFolder::PutBack(const std::string& aside, const std::string& name) const {
  if (!RenameNoReplace(aside, name)) return false;
  JournalRemove(PathOf(aside));
  return true;
}

std::string ShredFolder::RenameAside(const std::string& aside, char ch) const {
  const std::string next = kTempMarker + std::string(8, ch);
  if (!RenameNoReplace(aside, next)) return aside;
  // Recorded after the rename, so that no record ever names an entry of someone else; a kill
  // in between leaves an empty file, as the data is gone by now.
  JournalAdd(PathOf(next), 'P');
  JournalRemove(PathOf(aside));
  return next;
}

bool ShredFolder::DeleteAside(const std::string& aside) const {
  if (!Delete(aside)) return false;
  JournalRemove(PathOf(aside));
  return true;
}

}  // namespace vm::platform
