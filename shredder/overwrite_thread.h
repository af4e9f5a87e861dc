// The worker of DeleteFile: runs the pass sequence of one security level over a file on a
// thread of its own.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <thread>

#include "shredder/file_shredder.h"
#include "shredder/overwrite_writer.h"
#include "shredder/pass_random.h"

namespace vm {

// The number of passes of a level: 1, 3, 7, 7, 35.
int PassCount(TSecurityLevel level);

class TOverwriteDataThread {
 public:
  // Allocates the write buffer of `memSize` bytes (raises platform::OsError ENOMEM for
  // `fileName` when that fails); the thread starts with Start(). `shredder` and `writer` must
  // outlive the object.
  TOverwriteDataThread(TFileShredder& shredder, TSecurityLevel level, int32_t memSize,
                       int64_t fileSize, TOverwriteWriter& writer, const std::string& fileName);
  // Waits for the thread, then frees the buffer.
  ~TOverwriteDataThread();
  TOverwriteDataThread(const TOverwriteDataThread&) = delete;
  TOverwriteDataThread& operator=(const TOverwriteDataThread&) = delete;

  void Start();
  void Join();

  // After Join(): the errno of the buffer write that stopped the passes, or 0.
  int WriteError() const { return writeError_; }
  // After Join(): an exception that escaped the passes (from the writer), or null.
  std::exception_ptr Failure() const { return failure_; }

 private:
  enum class TFill { kByte, kRandom, kRandomCheckingWords };

  void Execute();
  bool RunSequence();
  // One pass over all chunks from offset 0; false when it stopped (abort or failed write).
  bool RunPass(TFill fill, uint8_t byte, int currentLoop);
  void Publish(int progress, int currentLoop);

  TFileShredder& fFileShredder;
  TSecurityLevel FSecLevel;
  uint8_t* FMemory = nullptr;
  int64_t FMemSize;
  int64_t FFileSize;
  TOverwriteWriter& writer_;

  TPassRandom random_;
  int64_t chunkCount_;
  int maxLoop_;
  int64_t total_;  // bytes of all passes, at least 1
  int64_t written_ = 0;
  int lastPublished_ = -1;
  int writeError_ = 0;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace vm
