#include <cerrno>
#include <cstdlib>

#include "platform/output_file.h"
#include "platform/output_journal.h"
#include "platform/paths.h"
#include "platform/wide_path.h"
#include "platform/windows_api.h"

namespace vm::platform {
namespace {

// The start time of process `pid` as a number, which tells a process from a later one that got
// the same number; empty when there is no such process (or it has ended).
std::string StartTimeOf(unsigned long pid) {
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (process == nullptr) return std::string();
  FILETIME created, exited, kernel, user;
  DWORD exitCode = 0;
  std::string result;
  if (::GetProcessTimes(process, &created, &exited, &kernel, &user) &&
      ::GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE) {
    result = std::to_string((static_cast<unsigned long long>(created.dwHighDateTime) << 32) |
                            created.dwLowDateTime);
  }
  ::CloseHandle(process);
  return result;
}

// Creates a new file beside `dest` under an unguessable name, exclusively, so that nothing
// planted there is followed; a name too long for a component (255 UTF-16 units) falls back to a
// short one in the same folder.
HANDLE CreateNamedBeside(const std::string& dest, std::string* name) {
  constexpr std::size_t kLongestName = 255;
  const std::string shortStem = FolderToOpen(dest) + kTempMarker;
  const bool fits = Utf8ToWide(NameOf(dest) + kTempMarker).size() + 8 <= kLongestName;
  const std::string stem = fits ? dest + kTempMarker : shortStem;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = stem + RandomNameSuffix();
    const HANDLE handle =
        ::CreateFileW(WidePath(candidate).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      *name = candidate;
      return handle;
    }
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      SetErrnoFromLastError();
      return INVALID_HANDLE_VALUE;
    }
  }
  errno = EEXIST;
  return INVALID_HANDLE_VALUE;
}

}  // namespace

std::string OwnRunName() {
  return std::to_string(::GetCurrentProcessId()) + "-" + StartTimeOf(::GetCurrentProcessId());
}

bool RunIsGoingOn(const std::string& runName) {
  const unsigned long pid = std::strtoul(runName.c_str(), nullptr, 10);
  return pid > 0 && StartTimeOf(pid) == runName.substr(runName.find('-') + 1);
}

bool IsRemovableLeftover(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(WidePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

bool IsSpecialDestination(const std::string& path) {
  const std::wstring wide = WidePath(path);
  if (IsDevicePath(wide)) {
    errno = EEXIST;
    return true;
  }
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return false;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    errno = EISDIR;
    return true;
  }
  return false;
}

OutputFile OutputFile::Create(const std::string& destination, OutputKind kind, bool sequential) {
  // Windows has no unnamed files: the data grows under a temporary name beside the destination,
  // recorded in the journal until it is committed or removed.
  OutputFile output;
  if (destination.empty()) {
    errno = ENOENT;
    return output;
  }
  if (IsSpecialDestination(destination)) return output;
  const HANDLE handle = CreateNamedBeside(destination, &output.tempName_);
  if (handle == INVALID_HANDLE_VALUE) return output;
  (void)sequential;
  output.file_ = File::Adopt(DescriptorOfHandle(handle));
  if (!output.file_) {
    DeleteFile(output.tempName_);
    output.tempName_.clear();
    return output;
  }
  JournalAdd(output.tempName_, kind == OutputKind::kPlain ? 'P' : 'S');
  output.workingPath_ = output.tempName_;
  output.destination_ = destination;
  output.kind_ = kind;
  return output;
}

bool OutputFile::SetMode(unsigned mode) {
  // The owner's write permission is the one bit Windows keeps, as the read-only attribute; it is
  // given to the file once it has its name (a read-only file cannot replace another).
  readOnly_ = (mode & 0200) == 0;
  return true;
}

bool OutputFile::Commit() {
  if (!valid()) {
    errno = EBADF;
    return false;
  }
  // Every output reaches the disk before it takes its name: a later flush through a handle that
  // may only read (as of a read-only file) could not do it on Windows.
  bool ok = file_.Sync() && !IsSpecialDestination(destination_);
  file_.Close();
  ok = ok && RenameReplace(tempName_, destination_);
  if (!ok) {
    const int error = errno;
    Discard();
    errno = error;
    return false;
  }
  JournalRemove(tempName_);
  tempName_.clear();
  workingPath_.clear();
  if (readOnly_) {
    const std::wstring wide = WidePath(destination_);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      ::SetFileAttributesW(wide.c_str(), attributes | FILE_ATTRIBUTE_READONLY);
    }
  }
  return true;
}

void OutputFile::Discard() {
  file_.Close();
  if (!tempName_.empty()) {
    DeleteFile(tempName_);
    JournalRemove(tempName_);
    tempName_.clear();
  }
  workingPath_.clear();
}

void UseNamedTemporaryFilesOnly(bool) {
  // Every output has a named temporary file on Windows.
}

}  // namespace vm::platform
