#include "shredder/file_shredder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>

#include "base/exception.h"
#include "platform/file.h"
#include "platform/os_error.h"
#include "platform/paths.h"
#include "platform/shred_io.h"
#include "shredder/overwrite_thread.h"
#include "shredder/progress_word.h"
#include "shredder/shred_names.h"

namespace vm {
namespace {

constexpr int64_t kDefaultChunkSize = 4096;
constexpr int64_t kMaxChunkSize = 4194304;
// While a pump is set, the wait wakes at least this often to run it, so that a window stays
// responsive even with a long timer interval.
constexpr std::chrono::milliseconds kPumpSlice{20};

class TFileWriter : public TOverwriteWriter {
 public:
  explicit TFileWriter(platform::ShredFile& file) : file_(file) {}
  int WriteAt(int64_t offset, const void* data, std::size_t size) override {
    touched_ = true;
    return file_.WriteAt(offset, data, size);
  }
  // Whether a write reached the file (even one that failed part-way).
  bool touched() const { return touched_; }

 private:
  platform::ShredFile& file_;
  bool touched_ = false;
};

class TBusyScope {
 public:
  explicit TBusyScope(bool& busy) : busy_(busy) {
    if (busy_) throw Exception("The file shredder is already deleting a file.");
    busy_ = true;
  }
  ~TBusyScope() { busy_ = false; }

 private:
  bool& busy_;
};

}  // namespace

bool TFileShredder::DeleteFile(const std::string& fileName, bool detectClusterSize,
                               const platform::EntryInfo* expected) {
  TBusyScope busy(busy_);
  FAbort = false;
  const std::string name = platform::NameOf(fileName);
  const std::optional<platform::ShredFolder> folder = platform::ShredFolder::OpenFolderOf(fileName);
  if (!folder) return false;
  const std::optional<platform::EntryInfo> entry = folder->LookUp(name);
  if (!entry) return false;
  if (checkedHook_) checkedHook_();
  // Everything that can refuse the file does so before anything has changed.
  platform::ShredFile file = folder->OpenFile(name, *entry, overwriteOtherLinks_);
  folder->CheckStillInPlace();
  if (expected && (expected->device != entry->device || expected->inode != entry->inode ||
                   expected->size != entry->size)) {
    throw platform::OsError(platform::kReplacedMeanwhile, fileName,
                            "was changed or replaced since it was checked");
  }
  int64_t chunkSize = detectClusterSize ? folder->ClusterSize() : kDefaultChunkSize;
  while (chunkSize < entry->size && chunkSize < kMaxChunkSize) chunkSize *= 2;

  const std::string aside = folder->MoveAside(name);
  TFileWriter fileWriter(file);
  std::exception_ptr failure;
  int writeError = 0;
  try {
    Overwrite(fileWriter, entry->size, static_cast<int32_t>(chunkSize), fileName);
  } catch (const platform::OsError& e) {
    writeError = e.ErrorCode();
    failure = std::current_exception();
  } catch (...) {
    writeError = EIO;
    failure = std::current_exception();
  }
  if (!failure && !FAbort) {
    writeError = file.TruncateToZero();
    if (writeError == 0) {
      file.Close();
      return RenameAndDeleteAside(*folder, aside);
    }
  }
  file.Close();
  // An untouched file takes its name back; a damaged one stays aside for the next start.
  if (!fileWriter.touched() && folder->PutBack(aside, name)) {
    if (failure) std::rethrow_exception(failure);
    return false;
  }
  if (FAbort && !failure) return false;
  throw TShredIncomplete(writeError, fileName, folder->PathOf(aside));
}

bool TFileShredder::OverwriteUnnamedFile(TOverwriteWriter& writer, int64_t fileSize) {
  TBusyScope busy(busy_);
  FAbort = false;
  int64_t chunkSize = kDefaultChunkSize;
  while (chunkSize < fileSize && chunkSize < kMaxChunkSize) chunkSize *= 2;
  Overwrite(writer, fileSize, static_cast<int32_t>(chunkSize), "(unnamed temporary file)");
  return !FAbort;
}

void TFileShredder::Overwrite(TOverwriteWriter& fileWriter, int64_t fileSize, int32_t chunkSize,
                              const std::string& fileName) {
  std::unique_ptr<TOverwriteWriter> wrapped;
  TOverwriteWriter* writer = &fileWriter;
  if (writerFactory_) {
    wrapped = writerFactory_(fileWriter);
    if (wrapped) writer = wrapped.get();
  }
  {
    std::lock_guard<std::mutex> lock(finishedMutex_);
    finished_ = false;
  }
  fProgress.exchange(kNoProgress);

  TOverwriteDataThread worker(*this, FSecurityLevel, chunkSize, fileSize, *writer, fileName);
  worker.Start();
  WaitForWorker();
  DeliverProgress();
  worker.Join();

  if (worker.Failure()) std::rethrow_exception(worker.Failure());
  if (worker.WriteError() != 0) throw platform::OsError(worker.WriteError(), fileName);
}

void TFileShredder::WaitForWorker() {
  using Clock = std::chrono::steady_clock;
  const bool ticking = fTimerInterval > 0;
  const std::chrono::milliseconds interval(std::max(fTimerInterval, 1));
  Clock::time_point nextTick = Clock::now() + interval;

  std::unique_lock<std::mutex> lock(finishedMutex_);
  while (!finished_) {
    const auto done = [this] { return finished_; };
    if (!ticking && !FPump) {
      finishedEvent_.wait(lock, done);
      break;
    }
    Clock::time_point wakeAt = ticking ? nextTick : Clock::time_point::max();
    if (FPump) wakeAt = std::min(wakeAt, Clock::now() + kPumpSlice);
    if (finishedEvent_.wait_until(lock, wakeAt, done)) break;

    lock.unlock();
    Pump();
    if (ticking && Clock::now() >= nextTick) {
      DeliverProgress();
      nextTick = Clock::now() + interval;
    }
    lock.lock();
  }
}

void TFileShredder::DeliverProgress() {
  if (!FOnProgress) return;
  const int32_t word = fProgress.load();
  if (word == kNoProgress || FAbort) return;
  const TProgressFields fields = UnpackProgress(word);
  // A copy, so that a handler may replace itself while it runs.
  const TOnProgress handler = FOnProgress;
  try {
    handler(this, fields.progress, fields.currentLoop, fields.maxLoop);
  } catch (...) {
    // A failing progress display must not stop the deletion half-way.
  }
}

void TFileShredder::Pump() {
  if (FPump) FPump();
}

void TFileShredder::SignalFinished() {
  std::lock_guard<std::mutex> lock(finishedMutex_);
  finished_ = true;
  finishedEvent_.notify_all();
}

bool TFileShredder::RenameAndDeleteFile(const std::string& fileName) {
  const std::string name = platform::NameOf(fileName);
  const std::optional<platform::ShredFolder> folder = platform::ShredFolder::OpenFolderOf(fileName);
  if (!folder) return false;
  std::string current = name;
  for (const char* ch = kRenameCharacters; *ch != '\0'; ++ch) {
    const std::string next = MaskedFileName(name, *ch);
    if (folder->RenameNoReplace(current, next)) current = next;
    Pump();
  }
  return folder->Delete(current);
}

bool TFileShredder::RenameAndDeleteAside(const platform::ShredFolder& folder,
                                         const std::string& aside) {
  std::string current = aside;
  for (const char* ch = kRenameCharacters; *ch != '\0'; ++ch) {
    current = folder.RenameAside(current, *ch);
    Pump();
  }
  return folder.DeleteAside(current);
}

bool TFileShredder::DeleteFolder(const std::string& folderName) {
  std::string current = folderName;
  while (current.size() > 1 && current.back() == '/') current.pop_back();
  if (!platform::FolderIsEmpty(current)) return false;
  const std::string parent = platform::FolderOf(current);
  const std::string name = platform::NameOf(current);
  for (const char* ch = kRenameCharacters; *ch != '\0'; ++ch) {
    const std::string next = parent + MaskedFolderName(name, *ch);
    if (platform::RenameNoReplace(current, next)) current = next;
    Pump();
  }
  return platform::RemoveFolder(current);
}

}  // namespace vm
