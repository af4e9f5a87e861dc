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
  // Recorded before the rename, so that a kill right after it leaves nothing unrecorded. Should
  // the name be taken, the record goes again at once: names of this form only ever hold emptied
  // files of a shredding, so even a record that outlived a kill in between costs no data.
  JournalAdd(PathOf(next), 'P');
  if (!RenameNoReplace(aside, next)) {
    JournalRemove(PathOf(next));
    return aside;
  }
  JournalRemove(PathOf(aside));
  return next;
}

bool ShredFolder::DeleteAside(const std::string& aside) const {
  if (!Delete(aside)) return false;
  JournalRemove(PathOf(aside));
  return true;
}

}  // namespace vm::platform
