// The journal of unfinished outputs, the same on every system: a record "+K<path>\0" when a
// named temporary output is created and "-<path>\0" when it is committed or removed, in one file
// per run below the data folder, which goes when the run's last pending output has ended.
#include "platform/output_journal.h"

#include <mutex>
#include <random>
#include <set>
#include <vector>

#include "base/exception.h"
#include "platform/file.h"
#include "platform/output_file.h"
#include "platform/paths.h"

namespace vm::platform {
namespace {

std::string JournalFolder() {
  return AppDataDir() + "unfinished/";
}

class Journal {
 public:
  static Journal& Instance() {
    static Journal journal;
    return journal;
  }

  void Add(const std::string& path, char kind) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (const std::string run = OwnRunName(); run != run_) {
      // A forked child keeps a journal of its own: the parent's records are the parent's.
      file_.Close();
      pending_.clear();
      run_ = run;
    }
    if (!file_) Open();
    Append(std::string("+") + kind + path);
    pending_.insert(path);
  }

  void Remove(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = pending_.find(path);
    if (it == pending_.end()) return;
    pending_.erase(it);
    Append("-" + path);
    if (pending_.empty() && file_) {
      file_.Close();
      DeleteFile(path_);
    }
  }

 private:
  void Open() {
    const std::string folder = JournalFolder();
    if (!ForceDirectories(folder, true)) return;
    path_ = folder + run_;
    file_ = File::OpenAppend(path_);
  }

  void Append(const std::string& record) {
    if (!file_) return;
    const std::string bytes = record + '\0';
    // One write per record, so that a crash never leaves half a record before a whole one.
    file_.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
  }

  std::mutex mutex_;
  std::string run_;
  std::string path_;
  File file_;
  std::multiset<std::string> pending_;
};

// The records of a journal file, each ended by a zero byte; none when it cannot be read.
std::vector<std::string> ReadRecords(const std::string& path) {
  std::vector<std::string> records;
  std::string content;
  try {
    File file = File::OpenRead(path);
    char buffer[4096];
    for (int64_t got; (got = file.Read(buffer, sizeof buffer)) > 0;)
      content.append(buffer, size_t(got));
  } catch (const Exception&) {
    return records;
  }
  for (size_t start = 0, end; (end = content.find('\0', start)) != std::string::npos;
       start = end + 1)
    records.push_back(content.substr(start, end - start));
  return records;
}

bool IsOwnTemporaryName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return path.find(kTempMarker, slash == std::string::npos ? 0 : slash) != std::string::npos;
}

}  // namespace

std::string RandomNameSuffix() {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937_64 gen(seed());
  std::string suffix;
  for (int i = 0; i < 8; ++i) suffix += kAlphabet[gen() % (sizeof(kAlphabet) - 1)];
  return suffix;
}

void JournalAdd(const std::string& path, char kind) {
  Journal::Instance().Add(path, kind);
}

void JournalRemove(const std::string& path) {
  Journal::Instance().Remove(path);
}

std::vector<OutputLeftover> TakeLeftoversOfEndedRuns() {
  std::vector<OutputLeftover> leftovers;
  const std::string own = OwnRunName();
  for (const std::string& name : EntryNames(JournalFolder())) {
    if (name == own || name.find('-') == std::string::npos || RunIsGoingOn(name)) continue;
    std::vector<OutputLeftover> pending;
    for (const std::string& record : ReadRecords(JournalFolder() + name)) {
      if (record.size() > 2 && record[0] == '+') {
        pending.push_back(
            {record.substr(2), record[1] == 'P' ? OutputKind::kPlain : OutputKind::kSealed});
      } else if (record.size() > 1 && record[0] == '-') {
        std::erase_if(pending, [&](const OutputLeftover& l) { return l.path == record.substr(1); });
      }
    }
    for (OutputLeftover& leftover : pending) {
      if (IsOwnTemporaryName(leftover.path) && IsRemovableLeftover(leftover.path)) {
        leftovers.push_back(std::move(leftover));
      }
    }
    DeleteFile(JournalFolder() + name);
  }
  return leftovers;
}

}  // namespace vm::platform
