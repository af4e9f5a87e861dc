// Secure deletion of files: overwrite the whole file several times, cut it to zero length,
// rename it nine times and delete it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/os_error.h"
#include "platform/shred_io.h"
#include "shredder/overwrite_writer.h"

namespace vm {

// How thoroughly DeleteFile overwrites: 1, 3, 7, 7 and 35 passes.
enum TSecurityLevel { slLowest, slLower, slNormal, slHigher, slHighest };

using TPromille = int;  // progress in thousandths, 0..1000
using TMaxLoop = int;   // a pass number or pass count, 1..35

class TOverwriteDataThread;

// Raised by DeleteFile when overwriting failed part-way (a full disk, say): the file was not
// deleted, and what is left of it, partly overwritten, is kept under the private name KeptAs()
// in its folder, which the next start of any of the programs shreds. ErrorCode() and what()
// tell the cause.
class TShredIncomplete : public platform::OsError {
 public:
  TShredIncomplete(int errorCode, std::string path, std::string keptAs)
      : OsError(errorCode, std::move(path)), keptAs_(std::move(keptAs)) {}
  const std::string& KeptAs() const { return keptAs_; }

 private:
  std::string keptAs_;
};

// Not thread-safe: use one instance from one thread, one DeleteFile at a time. The overwriting
// runs on a worker thread of its own while the calling thread waits, keeps its event loop alive
// through the pump and receives the progress events.
class TFileShredder {
 public:
  using TOnProgress = std::function<void(TFileShredder* sender, TPromille progress,
                                         TMaxLoop currentLoop, TMaxLoop maxLoop)>;
  // Test seam: given the writer that writes to the opened file, returns the writer the passes
  // go through instead (which may record, forward to `fileWriter`, or fail on purpose).
  using TWriterFactory =
      std::function<std::unique_ptr<TOverwriteWriter>(TOverwriteWriter& fileWriter)>;

  TFileShredder() = default;
  TFileShredder(const TFileShredder&) = delete;
  TFileShredder& operator=(const TFileShredder&) = delete;

  // Overwrites the file with the passes of SecurityLevel(), each exactly as long as the file,
  // cuts it to zero length, renames it nine times and deletes it. Before the first write the
  // file leaves its name for a private one in its folder, recorded in the journal of unfinished
  // outputs, so that however the run ends no damaged file is left under the real name and the
  // next start of any of the programs finishes the shredding. Every step goes through the folder
  // as it was opened at the start, never through its path again, and never follows a link.
  //
  // Returns true when the file was overwritten and deleted; false when no entry of that name
  // exists (nothing is touched), when the run was aborted or when the final deletion failed. An
  // aborted file keeps its name when nothing was written yet, else it stays, partly
  // overwritten, under its private name for the next start to shred.
  //
  // Raises platform::OsError, with the entry untouched, when the name cannot be looked up (for
  // example no access to its folder), when it cannot be opened for writing (a link, a folder, a
  // special file, no write permission), when the folder's path no longer leads to the folder
  // opened at the start or the entry is no longer the file looked up (platform::kReplacedMeanwhile), or when it is not
  // the file `expected` describes (same object and size). A file with other hard links raises
  // platform::FileHasOtherLinks, untouched, unless OverwriteOtherLinks is set. A failure before
  // the first write (cluster-size query, buffer allocation) gives the file its name back and is
  // raised; a failed write or cut raises TShredIncomplete. With `detectClusterSize` the chunk
  // size starts from the file system's cluster size instead of 4096 bytes.
  bool DeleteFile(const std::string& fileName, bool detectClusterSize = false,
                  const platform::EntryInfo* expected = nullptr);

  // Overwrites data that has no name of its own (an unnamed temporary file of `fileSize` bytes)
  // through `writer` with the passes of SecurityLevel(), like DeleteFile does; cutting and
  // closing it is left to the caller. Returns false when the run was aborted; raises
  // platform::OsError when a write fails.
  bool OverwriteUnnamedFile(TOverwriteWriter& writer, int64_t fileSize);

  // Renames the file to nine masked names of the same length in its own folder (every
  // character but "." replaced by one of "xyz890XYZ" in turn) and deletes it, without
  // overwriting. A rename that fails, or whose name is taken, is skipped: no existing entry is
  // ever replaced. Returns whether the deletion succeeded.
  bool RenameAndDeleteFile(const std::string& fileName);

  // Renames an empty folder nine times like RenameAndDeleteFile (no character is kept) and
  // removes it. Returns false, renaming nothing, when the folder is missing, is a symbolic
  // link, cannot be listed or is not empty; false too when the removal fails.
  bool DeleteFolder(const std::string& folderName);

  // Asks a running DeleteFile to stop after the worker's current step. Meant to be called from
  // the pump or the progress handler, or from another thread.
  void Abort() { FAbort = true; }
  // Whether the last DeleteFile was aborted.
  bool Aborted() const { return FAbort; }

  // Level used by the next DeleteFile; slLowest by default.
  TSecurityLevel SecurityLevel() const { return FSecurityLevel; }
  void SetSecurityLevel(TSecurityLevel level) { FSecurityLevel = level; }

  // Period in milliseconds at which a running DeleteFile hands the latest progress to
  // OnProgress; 250 by default; 0 or less disables the periodic delivery (the closing one
  // still happens).
  int TimerInterval() const { return fTimerInterval; }
  void SetTimerInterval(int milliseconds) { fTimerInterval = milliseconds; }

  // Called on the thread that called DeleteFile, never on the worker, with progress values
  // that never decrease; the last call of a run that was not aborted reports 1000. Nothing is
  // reported after an abort. An exception thrown by the handler is swallowed.
  const TOnProgress& OnProgress() const { return FOnProgress; }
  void SetOnProgress(TOnProgress handler) { FOnProgress = std::move(handler); }

  // Called on the calling thread while DeleteFile waits (at least every TimerInterval
  // milliseconds, more often when that is long) and after every rename, so that the caller's
  // event loop keeps running. A GUI passes its event processing; may be left empty.
  void SetPump(std::function<void()> pump) { FPump = std::move(pump); }

  // Whether DeleteFile overwrites a file that has other hard links (their data with it) and
  // then removes this name only; false by default.
  bool OverwriteOtherLinks() const { return overwriteOtherLinks_; }
  void SetOverwriteOtherLinks(bool overwrite) { overwriteOtherLinks_ = overwrite; }

  void SetWriterFactory(TWriterFactory factory) { writerFactory_ = std::move(factory); }
  // Test seam: runs once the file has been looked up and before it is opened.
  void SetCheckedHook(std::function<void()> hook) { checkedHook_ = std::move(hook); }

 private:
  friend class TOverwriteDataThread;

  // Steps from the chunk size to the end of the wait; raises on any failure.
  void Overwrite(TOverwriteWriter& fileWriter, int64_t fileSize, int32_t chunkSize,
                 const std::string& fileName);
  // The renames and the deletion of the moved-aside entry `aside`.
  bool RenameAndDeleteAside(const platform::ShredFolder& folder, const std::string& aside);
  void WaitForWorker();
  void DeliverProgress();
  void Pump();
  // Called by the worker as its last act.
  void SignalFinished();

  TOnProgress FOnProgress;
  TSecurityLevel FSecurityLevel = slLowest;
  std::atomic<bool> FAbort{false};
  int fTimerInterval = 250;
  // Packed progress shared with the worker (see progress_word.h); -1 while nothing is reported.
  std::atomic<int32_t> fProgress{-1};
  std::function<void()> FPump;
  TWriterFactory writerFactory_;
  std::function<void()> checkedHook_;
  bool overwriteOtherLinks_ = false;

  // The finished event of the running DeleteFile.
  std::mutex finishedMutex_;
  std::condition_variable finishedEvent_;
  bool finished_ = false;
  bool busy_ = false;
};

}  // namespace vm
