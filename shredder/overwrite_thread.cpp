#include "shredder/overwrite_thread.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "platform/os_error.h"
#include "platform/shred_io.h"
#include "shredder/pass_patterns.h"
#include "shredder/progress_word.h"

namespace vm {
namespace {

constexpr std::align_val_t kBufferAlignment{platform::kShredAlignment};

int64_t AllocationSize(int64_t memSize) {
  const auto align = static_cast<int64_t>(platform::kShredAlignment);
  return (memSize + align - 1) / align * align;
}

// written * 1000 / total without overflow for any file size; written <= total.
int Promille(int64_t written, int64_t total) {
  if (written <= INT64_MAX / 1000) return static_cast<int>(written * 1000 / total);
  return static_cast<int>(written / (total / 1000));
}

}  // namespace

int PassCount(TSecurityLevel level) {
  switch (level) {
    case slLowest:
      return 1;
    case slLower:
      return 3;
    case slNormal:
    case slHigher:
      return 7;
    case slHighest:
      return 35;
  }
  return 1;
}

TOverwriteDataThread::TOverwriteDataThread(TFileShredder& shredder, TSecurityLevel level,
                                           int32_t memSize, int64_t fileSize,
                                           TOverwriteWriter& writer, const std::string& fileName)
    : fFileShredder(shredder),
      FSecLevel(level),
      FMemSize(memSize),
      FFileSize(fileSize),
      writer_(writer),
      chunkCount_((FFileSize + FMemSize - 1) / FMemSize),
      maxLoop_(PassCount(level)) {
  FMemory = static_cast<uint8_t*>(::operator new(static_cast<std::size_t>(AllocationSize(FMemSize)),
                                                 kBufferAlignment, std::nothrow));
  if (FMemory == nullptr) throw platform::OsError(ENOMEM, fileName);
  total_ = maxLoop_ * FFileSize;
  if (total_ == 0) total_ = 1;
}

TOverwriteDataThread::~TOverwriteDataThread() {
  Join();
  ::operator delete(FMemory, kBufferAlignment);
}

void TOverwriteDataThread::Start() {
  thread_ = std::thread([this] { Execute(); });
}

void TOverwriteDataThread::Join() {
  if (thread_.joinable()) thread_.join();
}

void TOverwriteDataThread::Execute() {
  try {
    if (RunSequence()) fFileShredder.fProgress.exchange(PackProgress(1000, maxLoop_, maxLoop_));
  } catch (...) {
    failure_ = std::current_exception();
  }
  fFileShredder.SignalFinished();
}

bool TOverwriteDataThread::RunSequence() {
  constexpr auto kByte = TFill::kByte;
  switch (FSecLevel) {
    case slLowest:
      return RunPass(TFill::kRandomCheckingWords, 0, 1);
    case slLower:
      return RunPass(kByte, 0x00, 1) && RunPass(kByte, 0xFF, 2) &&
             RunPass(TFill::kRandomCheckingWords, 0, 3);
    case slNormal: {
      static constexpr uint8_t kBytes[] = {0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0xAA};
      for (int i = 0; i < 7; ++i) {
        if (!RunPass(kByte, kBytes[i], i + 1)) return false;
      }
      return true;
    }
    case slHigher: {
      // Each fill byte is drawn just before the passes that use it.
      const auto c = static_cast<uint8_t>(random_.Below(255));
      if (!RunPass(kByte, c, 1) || !RunPass(kByte, static_cast<uint8_t>(~c), 2) ||
          !RunPass(TFill::kRandom, 0, 3)) {
        return false;
      }
      const auto d = static_cast<uint8_t>(random_.Below(255));
      if (!RunPass(kByte, d, 4)) return false;
      const auto e = static_cast<uint8_t>(random_.Below(255));
      return RunPass(kByte, e, 5) && RunPass(kByte, static_cast<uint8_t>(~e), 6) &&
             RunPass(TFill::kRandom, 0, 7);
    }
    case slHighest: {
      // The pass number reported is 1 throughout both random phases and k in the k-th
      // pattern pass.
      const auto fills = DrawPatternFillBytes(random_);
      for (int i = 0; i < 4; ++i) {
        if (!RunPass(TFill::kRandomCheckingWords, 0, 1)) return false;
      }
      for (int k = 0; k < kPatternPassCount; ++k) {
        if (!RunPass(kByte, fills[k], k + 1)) return false;
      }
      for (int i = 0; i < 4; ++i) {
        if (!RunPass(TFill::kRandomCheckingWords, 0, 1)) return false;
      }
      return true;
    }
  }
  return false;
}

bool TOverwriteDataThread::RunPass(TFill fill, uint8_t byte, int currentLoop) {
  const std::atomic<bool>* stopEveryWord =
      fill == TFill::kRandomCheckingWords ? &fFileShredder.FAbort : nullptr;
  for (int64_t chunk = 0; chunk < chunkCount_; ++chunk) {
    // Exactly the file's length: the last chunk only up to its end, so the file never grows
    // (which a full disk would refuse) and no block beyond it is allocated.
    const auto size = static_cast<std::size_t>(std::min(FMemSize, FFileSize - chunk * FMemSize));
    if (fill == TFill::kByte) {
      std::memset(FMemory, byte, size);
    } else if (!FillRandomWords(random_, FMemory, size, stopEveryWord)) {
      return false;
    }
    const int error = writer_.WriteAt(chunk * FMemSize, FMemory, size);
    if (error != 0) {
      writeError_ = error;
      return false;
    }
    written_ += static_cast<int64_t>(size);
    if (fFileShredder.FAbort) return false;
    Publish(Promille(written_, total_), currentLoop);
  }
  return true;
}

void TOverwriteDataThread::Publish(int progress, int currentLoop) {
  if (progress > 1000) progress = 1000;
  if (progress <= lastPublished_) return;
  lastPublished_ = progress;
  fFileShredder.fProgress.exchange(PackProgress(progress, currentLoop, maxLoop_));
}

}  // namespace vm
