// An output file that takes its real name only when it is complete. Until Commit() the data
// lives in an unnamed file of the destination's folder (O_TMPFILE), so that even a killed
// process leaves nothing named behind; where the file system has no unnamed files, in a named
// file beside the destination with mode 0600, which every early end removes and which the
// journal of unfinished outputs (RemoveLeftoversOfEndedRuns) finds after a crash.
#pragma once

#include <string>
#include <vector>

#include "platform/file.h"

namespace vm::platform {

// What an output holds, which decides how a leftover of a crashed run is removed.
enum class OutputKind {
  kSealed,  // encrypted or harmless data: deleting is enough
  kPlain,   // plain data of the user: shredded
};

class OutputFile {
 public:
  OutputFile() = default;
  // Discards the output unless it was committed.
  ~OutputFile() { Discard(); }
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Starts an output for `destination`. An existing destination that is neither a regular
  // file nor a symbolic link (a folder, a device, a pipe, a socket) is refused without being
  // opened; so is a missing folder. On failure the result is invalid and errno tells why
  // (EISDIR for a folder, EEXIST for any other special file).
  static OutputFile Create(const std::string& destination, OutputKind kind = OutputKind::kSealed,
                           bool sequential = true);

  bool valid() const { return file_.valid(); }
  explicit operator bool() const { return valid(); }

  File& file() { return file_; }
  const std::string& destination() const { return destination_; }
  // A path that names the data while it is being made, for calls that take a path (it is
  // /proc/self/fd/N for an unnamed file). Valid until Commit() or Discard().
  const std::string& working_path() const { return workingPath_; }

  // True when the data has a name while it is being made (a file system without unnamed files).
  bool named() const { return !tempName_.empty(); }

  // Sets the permission bits of the file to be (`mode` & 07777). False on failure (errno).
  bool SetMode(unsigned mode);

  // Gives the file its real name, replacing a regular file or a symbolic link there (the link
  // itself, never its target). When it replaces one, the data is flushed before and the folder
  // entry after; a new name is not flushed, and a caller that later destroys the data it came
  // from (an original, a container) flushes the output itself first. A
  // destination that became a special file meanwhile is refused. Closes the file either way;
  // false on failure (errno), and the output is discarded.
  bool Commit();
  // Removes every trace of the output; safe to call more than once.
  void Discard();

 private:
  File file_;
  std::string destination_;
  std::string workingPath_;
  std::string tempName_;  // the named temporary file, empty for an unnamed one
  OutputKind kind_ = OutputKind::kSealed;
  bool readOnly_ = false;  // Windows: the read-only attribute to give the file at its commit
};

// True when `path` names an existing entry that an output may not replace: neither a regular
// file nor a symbolic link (sets errno as OutputFile::Create does).
bool IsSpecialDestination(const std::string& path);

// A named temporary output of a run that ended without removing it.
struct OutputLeftover {
  std::string path;
  OutputKind kind;
};

// The named temporary outputs of runs that ended without removing them (a crash, SIGKILL),
// read from the journal of unfinished outputs; the journals of ended processes are removed.
// Only entries that still exist as regular files are returned. The caller removes them (plain
// ones shredded). Runs still going on are left alone.
std::vector<OutputLeftover> TakeLeftoversOfEndedRuns();

// For tests: makes every later output use a named temporary file, as on a file system without
// unnamed files. The environment variable VM_NAMED_TEMPORARY_FILES=1 does the same.
void UseNamedTemporaryFilesOnly(bool on);

}  // namespace vm::platform
