// Reading a ZIP archive and extracting chosen entries into a folder, safely: no entry is
// written outside the destination folder, through a link, or half-finished under its name.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "base/secure_wipe.h"

struct zip;

namespace vm::stubs {

struct ZipEntry {
  int64_t index = 0;       // position in the archive's directory
  std::string storedName;  // the name as stored
  std::string fileName;    // last component; empty for a folder entry
  std::string folderPath;  // stored folder, ending in "/"; empty at the top level
  int64_t size = 0;        // uncompressed bytes
  std::time_t modified = 0;
  bool isLink = false;      // stored as a symbolic link
  bool executable = false;  // stored with an execute permission
};

// kAlways replaces an existing file; kIfNewer only when the entry is newer than it; kAsk when
// ExtractOptions::confirmReplace agrees.
enum class OverwriteMode { kAlways, kIfNewer, kAsk };

struct ExtractOptions {
  std::string destination;      // folder; created when missing
  bool recreateFolders = true;  // false puts every entry directly into the destination
  OverwriteMode overwrite = OverwriteMode::kAlways;
  SecretBytes password;  // for entries encrypted inside the archive; empty for none
  // Asked with the path of an existing file under kAsk: true replaces it.
  std::function<bool(const std::string& target)> confirmReplace;
};

enum class SkipReason {
  kUnsafePath,   // absolute, "..", a link in the way, or a link entry
  kNotNewer,     // kIfNewer and the existing file is at least as new
  kNotReplaced,  // kAsk and the replacement was declined
  kWriteFailed,  // the folder or the file could not be made
  kDamaged,      // the entry could not be read back intact
};

class ZipArchive {
 public:
  ZipArchive() = default;
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // Opens the archive read-only and reads its directory, sorted by stored name. False when
  // the file is missing or is no readable ZIP archive.
  bool Open(const std::string& path);
  void Close();
  bool isOpen() const { return archive_ != nullptr; }

  const std::vector<ZipEntry>& entries() const { return entries_; }
  // The entry with this archive index, or null.
  const ZipEntry* Find(int64_t index) const;

  using Progress = std::function<void(int percent, bool& abort)>;
  using OnSkip = std::function<void(const ZipEntry& entry, SkipReason reason)>;

  // Extracts the entries with these archive indices (unknown indices are ignored). Each entry
  // that is not extracted is reported to `onSkip` once; `progress` receives the overall
  // percentage by bytes and may stop the run (the entry in hand is then not written). Each
  // file is written under a temporary name beside its target and renamed into place once it
  // has been read back completely, then given the entry's time. Returns the number extracted.
  int Extract(const std::vector<int64_t>& indices, const ExtractOptions& options,
              const Progress& progress, const OnSkip& onSkip);

 private:
  zip* archive_ = nullptr;
  std::vector<ZipEntry> entries_;
};

}  // namespace vm::stubs
