// The ZIP file of the archive mode: built from the rows with their paths stored from the
// deepest folder they share on (that folder's name the top entry), folder entries added and
// hidden files included, without a ZIP password; then read back with every entry's
// data checked against its CRC.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vm {

// What the ZIP operations report while they run. Every handler may be left empty.
struct TZipEvents {
  // A file's data is about to be compressed.
  std::function<void(const std::string& path)> OnStartZip;
  // Progress within the current file or entry, 0 to 100.
  std::function<void(int percent)> OnFilePercentDone;
  // Progress of the whole operation, 0 to 100.
  std::function<void(int percent)> OnTotalPercentDone;
  // A file exists but cannot be opened; true asks to try again, false skips it.
  std::function<bool(const std::string& path)> OnSkippingFile;
  // A row names nothing; it is skipped.
  std::function<void(const std::string& path)> OnNoSuchFile;
  // Fewer bytes could be read from a file than its size when it was opened (it shrank while
  // being read); the entry holds what was read.
  std::function<void(const std::string& path)> OnShortRead;
  // An entry's data does not read back intact (CRC mismatch or damaged data).
  std::function<void(const std::string& entryName)> OnBadCRC;
  // Asked often; true stops the operation.
  std::function<bool()> Cancelled;
};

enum class TZipOutcome { kDone, kCancelled, kFailed };

// The name under which a file or folder is stored: its absolute path relative to `base` (a
// folder ending in "/"; the builder takes the parent of the deepest folder all rows share),
// folders with a trailing "/".
std::string ZipEntryName(const std::string& absolutePath, const std::string& base, bool folder);

class TZipBuilder {
 public:
  // Forgets the paths added so far.
  void Clear() { paths_.clear(); }
  // Adds a row's full path: a file, or a folder whose whole tree goes in (hidden entries
  // included; links to folders are not followed).
  void AddPath(const std::string& fullPath) { paths_.push_back(fullPath); }

  // Writes the ZIP file `zipPath` (replacing any file there) from the paths added: an entry
  // per file, and a folder entry for every folder on the way to one, each name once. Missing
  // and unreadable files are reported and left out. Nothing is left at `zipPath` unless the
  // outcome is kDone; `*error` tells why for kFailed (also when no entry could be added).
  TZipOutcome Zip(const std::string& zipPath, const TZipEvents& events, std::string* error);

  // Files left out because they could not be opened and the user chose not to retry.
  int SkippedFiles() const { return skipped_; }

 private:
  std::vector<std::string> paths_;
  int skipped_ = 0;
};

// Reads the ZIP file back and reads every entry whole, which checks its CRC; every entry that
// does not read back intact is reported through OnBadCRC. `*entryCount` gets the number of
// entries (folder entries included). kFailed when the file cannot be read as a ZIP file or an
// entry is damaged, with the reason in `*error`.
TZipOutcome CheckZipArchive(const std::string& zipPath, const TZipEvents& events,
                            int64_t* entryCount, std::string* error);

}  // namespace vm
