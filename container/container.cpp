#include "container/container.h"
#include "container/sparse_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "base/exception.h"
#include "cipher/rijndael.h"
#include "container/block_codec.h"
#include "container/crc32.h"
#include "container/format.h"
#include "container/ordered_pipeline.h"
#include "container/pipeline_parts.h"
#include "container/pipeline_threads.h"
#include "container/sealed_file.h"
#include "platform/file.h"
#include "platform/file_attributes.h"
#include "platform/output_file.h"

namespace vm {
namespace {

namespace msg = format::msg;
using platform::File;

// The plain check block; any fixed pattern serves, since readers compare only its CRC.
void FillCheckPattern(uint8_t* block) {
  for (int i = 0; i < format::kCheckBlockSize; ++i) block[i] = static_cast<uint8_t>(i * 7 + 0x5A);
}

// The message followed by the system's reason for the call that just failed.
std::string WithCause(const std::string& message) {
  return message + ": " + platform::LastErrorMessage();
}

// Whole percent with halves going to the even neighbour.
double Percent(int64_t position, int64_t total) {
  return std::nearbyint(100.0 * static_cast<double>(position) / static_cast<double>(total));
}

// True when the callback asks to stop.
bool ReportProgress(const TECLProgressEvent& onProgress, int64_t position, int64_t total) {
  if (!onProgress) return false;
  bool abort = false;
  onProgress(nullptr, Percent(position, total), abort);
  return abort;
}

// The percentage callback of the file operations as a StopAfter over `total` bytes.
StopAfter PercentStop(const TECLProgressEvent& onProgress, int64_t total) {
  return [&onProgress, total](int64_t done) { return ReportProgress(onProgress, done, total); };
}

StopAfter StreamStop(const TECLStreamProgress& onProgress, int64_t total) {
  return [&onProgress, total](int64_t done) {
    if (!onProgress) return false;
    bool abort = false;
    onProgress(done, total, abort);
    return abort;
  };
}

// Checks the header's password block. Raises the container's messages for a foreign file or a
// missing or wrong password.
void CheckHeader(const uint8_t* header, const std::string& sourceName,
                 const std::string& password) {
  if (std::memcmp(header, format::kFileMagic, 4) != 0) {
    throw Exception(msg::NotContainer(sourceName));
  }
  if (header[format::kFileEncryptedOffset] == 0) return;
  if (password.empty()) throw format::EPasswordRefused(msg::NoPassword(sourceName));
  uint8_t check[format::kCheckBlockSize];
  std::memcpy(check, header + format::kFileCheckBlockOffset, sizeof(check));
  {
    TCipher_Rijndael cipher(password);
    cipher.DecodeBuffer(check, check, sizeof(check));
  }
  const uint32_t crc = UpdateCRC32(0, check, sizeof(check));
  SecureWipe(check, sizeof(check));
  if (crc != format::GetU32(header + format::kFileCheckCrcOffset)) {
    throw format::EPasswordRefused(msg::InvalidPassword(sourceName));
  }
}

// One chunk of the source on its way to the container.
struct EncodeSlot {
  ReusableBuffer chunk;
  int32_t chunkSize = 0;
  int64_t position = 0;  // in the source, after the chunk
  ReusableBuffer block;
  int32_t blockSize = 0;
};

// Encodes the `size` bytes of `source` (-1: up to its end, as from a pipe) into `dest`
// (positioned after the file header), the blocks coded on the pipeline's workers and written in
// file order. False when `stop` stopped it.
bool EncodeBlocks(File& source, int64_t size, File& dest, const std::string& sourceName,
                  const std::string& destName, const std::string& password, uint8_t level,
                  const StopAfter& stop) {
  const int32_t chunk = ECLChunkSize(level);
  if (size == 0) return true;
  // No more workers than pieces of chunks; a source of unknown length may need them all.
  const int workers = static_cast<int>(
      size < 0 ? PipelineWorkers(level)
               : std::min<int64_t>(PipelineWorkers(level),
                                   (size + chunk - 1) / chunk * BlockPieces(level)));
  WorkerCoders coders(workers, password);
  int64_t position = 0;
  bool readFailed = false;
  bool atEnd = false;
  // Reading stops at the end and at a failure, which is raised once every block before it is
  // written. A source of unknown length may be a pipe, read on this thread.
  const auto fill = [&](EncodeSlot& slot) {
    if (size < 0 ? atEnd : position >= size) return false;
    // A source of known length is read up to that length: a small file needs no room for a
    // whole chunk, which would take mapping and unmapping for every file.
    const int32_t want =
        size < 0 ? chunk : static_cast<int32_t>(std::min<int64_t>(chunk, size - position));
    const int64_t got = source.Read(slot.chunk.Reserve(want), want);
    // Reads are whole unless the source has ended.
    if (got < want) atEnd = true;
    if (got <= 0) {
      // A file that ends before its size (it shrank meanwhile) fails like a read.
      readFailed = got < 0 || size >= 0;
      return false;
    }
    position += got;
    slot.chunkSize = static_cast<int32_t>(got);
    slot.position = position;
    return true;
  };
  OrderedPipeline<EncodeSlot> pipeline(
      workers, SlotsFor(workers), ReadingFor(size), fill, [&](int worker, EncodeSlot& slot) {
        WorkerPieces pieces(pipeline, coders, worker);
        if (!coders[worker].Encode(slot.chunk.data(), slot.chunkSize, level, true, &slot.block,
                                   &slot.blockSize, PiecesIfShared(workers, pieces))) {
          throw Exception(msg::kCompressionError);
        }
      });
  while (EncodeSlot* done = pipeline.TakeNext()) {
    if (dest.Write(done->block.data(), done->blockSize) != done->blockSize) {
      throw Exception(msg::CannotWrite(destName));
    }
    const int64_t written = done->position;
    pipeline.Release(done);
    // A stop asked for at the last block comes too late to stop anything.
    if (stop(written) && (size < 0 || written < size)) return false;
  }
  if (readFailed) throw Exception(msg::CannotRead(sourceName));
  return true;
}

// One block of the container on its way to the plain file.
struct DecodeSlot {
  ReusableBuffer buffer;
  uint8_t* block = nullptr;  // in `buffer`, at the offset of the block in its cache line
  int32_t blockSize = 0;
  int64_t position = 0;  // in the container, after the block
  DecodedBlock plain;
};

// The most data a block may carry when the container's length is not known (a pipe): twice
// the largest chunk, more than any codec makes of incompressible data.
constexpr int64_t kMaxStreamBlockData = 2 * int64_t{1'572'864};

// Reads the next whole block at `position` into `slot`; the message of the failure, or empty.
// `total` is the container's length, or -1 when unknown: then `*atEnd` is set, with nothing
// read, when the source ends cleanly before a block.
std::string ReadBlock(File& source, int64_t total, int64_t& position, DecodeSlot& slot,
                      const std::string& sourceName, bool* atEnd) {
  uint8_t header[format::kBlockHeaderSize];
  const int64_t got = source.Read(header, format::kBlockHeaderSize);
  if (got == 0 && total < 0) {
    *atEnd = true;
    return {};
  }
  if (got != format::kBlockHeaderSize) return msg::CannotReadBlockHeader(sourceName);
  position += format::kBlockHeaderSize;
  const int32_t dataSize = format::GetI32(header + format::kBlockDataSizeOffset);
  const int64_t room = total < 0 ? kMaxStreamBlockData : total - position;
  if (dataSize < 0 || dataSize > room) return msg::CannotReadBlock(sourceName);
  const int64_t blockSize = int64_t{format::kBlockHeaderSize} + dataSize;
  if (blockSize > INT32_MAX) return msg::CannotReadBlock(sourceName);
  // The kernel copies fastest between areas that lie alike within their cache lines.
  const int64_t shift = (position - format::kBlockHeaderSize) % 64;
  uint8_t* block = slot.buffer.Reserve(shift + blockSize) + shift;
  slot.block = block;
  std::memcpy(block, header, sizeof header);
  if (source.Read(block + format::kBlockHeaderSize, dataSize) != dataSize) {
    return msg::CannotReadBlock(sourceName);
  }
  position += dataSize;
  slot.blockSize = static_cast<int32_t>(blockSize);
  slot.position = position;
  return {};
}

// Reads and drops `count` bytes of a source that cannot seek.
bool SkipBytes(File& source, int64_t count) {
  uint8_t buffer[4096];
  while (count > 0) {
    const int64_t step = std::min<int64_t>(count, sizeof(buffer));
    if (source.Read(buffer, step) != step) return false;
    count -= step;
  }
  return true;
}

// Decodes every block of `source` (positioned after the file header; `total` its length, -1
// when unknown) into `consume`, the
// blocks decoded on the pipeline's workers and handed on in file order. False when the
// callback stopped it.
bool DecodeBlocks(File& source, int64_t total, const TECLPlainSink& consume, const uint8_t* header,
                  const std::string& sourceName, const std::string& password,
                  const StopAfter& stop) {
  int64_t position =
      int64_t{format::kFileHeaderSize} + format::GetI32(header + format::kFileExtraSizeOffset);
  // An extra size that points before the header or past the end cannot lead to blocks.
  if (position < format::kFileHeaderSize || (total >= 0 && position > total)) {
    throw Exception(msg::CannotReadBlockHeader(sourceName));
  }
  if (total >= 0 ? !source.Seek(position)
                 : !SkipBytes(source, position - format::kFileHeaderSize)) {
    throw Exception(msg::CannotReadBlockHeader(sourceName));
  }
  if (position == total) return true;
  // No more workers than parts of 64 KiB of the blocks: a small container decodes faster on
  // this thread than threads start and hand it over (a folder of small files pays that for
  // every file). The length of a pipe is not known.
  constexpr int64_t kBytesPerWorker = 64 << 10;
  const int64_t parts = (total - position + kBytesPerWorker - 1) / kBytesPerWorker;
  const int workers = static_cast<int>(
      total < 0 ? PipelineWorkers(header[format::kFileLevelOffset])
                : std::min<int64_t>(PipelineWorkers(header[format::kFileLevelOffset]), parts));
  WorkerCoders coders(workers, password);
  std::string readFailure;
  bool atEnd = false;
  const auto fill = [&](DecodeSlot& slot) {
    if ((total < 0 ? atEnd : position >= total) || !readFailure.empty()) return false;
    readFailure = ReadBlock(source, total, position, slot, sourceName, &atEnd);
    return readFailure.empty() && !atEnd;
  };
  OrderedPipeline<DecodeSlot> pipeline(
      workers, SlotsFor(workers), ReadingFor(total), fill, [&](int worker, DecodeSlot& slot) {
        WorkerPieces pieces(pipeline, coders, worker);
        if (!coders[worker].Decode(slot.block, slot.blockSize, &slot.plain,
                                   PiecesIfShared(workers, pieces))) {
          throw Exception(msg::kDecompressionError);
        }
      });
  while (DecodeSlot* done = pipeline.TakeNext()) {
    consume(done->plain.data, done->plain.size);
    const int64_t written = done->position;
    done->plain.Reset();
    pipeline.Release(done);
    if (stop(written) && (total < 0 || written < total)) return false;
  }
  if (!readFailure.empty()) throw Exception(readFailure);
  return true;
}

// True when the `got` bytes read into `header` begin an authenticated container's header.
bool IsSealedHeader(const uint8_t* header, int64_t got) {
  return got >= static_cast<int64_t>(sealed::kHeaderSize) &&
         sealed::HasSealedMagic(header, static_cast<std::size_t>(got));
}

sealed::HeaderBytes SealedHeaderOf(const uint8_t* header) {
  sealed::HeaderBytes bytes;
  std::memcpy(bytes.data(), header, bytes.size());
  return bytes;
}

// Decodes the opened container, in either format, front to back into `consume`, with the first
// of `passwords` whose check of the header passes; when none passes, the first one's failure is
// raised. `total` is the container's length, -1 when unknown.
bool DecodeFrontToBack(File& source, int64_t total, const std::string& sourceName,
                       const std::vector<const std::string*>& passwords,
                       const TECLPlainSink& consume, const StopAfter& stop) {
  uint8_t header[format::kFileHeaderSize];
  const int64_t got = source.Read(header, sizeof(header));
  const bool sealed = IsSealedHeader(header, got);
  if (!sealed && got != sizeof(header)) throw Exception(msg::CannotRead(sourceName));
  const auto check = [&](const std::string& password) {
    if (sealed) {
      OpenSealedHeader(SealedHeaderOf(header), sourceName, password);
    } else {
      CheckHeader(header, sourceName, password);
    }
  };
  static const std::string kNone;
  const std::string* password = passwords.empty() ? &kNone : passwords.front();
  if (passwords.size() > 1) {
    for (const std::string* candidate : passwords) {
      try {
        check(*candidate);
        password = candidate;
        break;
      } catch (const Exception&) {
      }
    }
  }
  if (sealed) {
    // Format 2 checks each chunk; what was read past the header is its first chunk's start.
    const sealed::FileKeys keys = OpenSealedHeader(SealedHeaderOf(header), sourceName, *password);
    return DecodeSealedChunks(source, total, header + sealed::kHeaderSize,
                              static_cast<std::size_t>(got) - sealed::kHeaderSize,
                              header[sealed::kLevelOffset], keys, consume, sourceName, stop);
  }
  CheckHeader(header, sourceName, *password);
  return DecodeBlocks(source, total, consume, header, sourceName, *password, stop);
}

// Decodes the opened container file with `password`.
bool DecodeOpened(File& source, const std::string& sourceName, const std::string& password,
                  const TECLPlainSink& consume, const TECLProgressEvent& onProgress) {
  const int64_t total = source.Size();
  return DecodeFrontToBack(source, total, sourceName, {&password}, consume,
                           PercentStop(onProgress, total));
}

// The container's file header for `password` and `level`.
void MakeFileHeader(uint8_t* header, const std::string& password, uint8_t level) {
  std::memset(header, 0, format::kFileHeaderSize);
  std::memcpy(header, format::kFileMagic, 4);
  format::PutU32(header + format::kFileVersionOffset, format::kVersionBits);
  header[format::kFileLevelOffset] = level;
  if (!password.empty()) {
    header[format::kFileEncryptedOffset] = 1;
    uint8_t* check = header + format::kFileCheckBlockOffset;
    FillCheckPattern(check);
    format::PutU32(header + format::kFileCheckCrcOffset,
                   UpdateCRC32(0, check, format::kCheckBlockSize));
    TCipher_Rijndael cipher(password);
    cipher.EncodeBuffer(check, check, format::kCheckBlockSize);
  }
}

}  // namespace

bool ECLEncodeToOutput(const std::string& sourceName, const std::string& destName,
                       const std::string& password, uint8_t level,
                       const TECLProgressEvent& onProgress, const ContainerWriteOptions& options,
                       platform::OutputFile* output) {
  File source = File::OpenRead(sourceName);
  if (!source) throw Exception(WithCause(msg::CannotOpen(sourceName)));
  // Creating the destination would truncate the source itself when both name one file.
  if (source.IsSameFileAs(destName)) throw Exception(msg::CannotCreate(destName));
  // The container takes its name only when complete: a stopped or failed encoding would leave
  // blocks that decode without error to a cut-off file.
  *output = platform::OutputFile::Create(destName);
  if (!*output) throw Exception(WithCause(msg::CannotCreate(destName)));
  File& dest = output->file();
  const int64_t size = source.Size();
  if (size < 0 || !source.Seek(0)) throw Exception(msg::CannotRead(sourceName));
  bool complete = false;
  if (options.format == ContainerFormat::kFormat2) {
    // Format 2 has a chunk even for an empty source.
    complete = EncodeSealed(source, size, dest, sourceName, destName, password, level, options.kdf,
                            PercentStop(onProgress, std::max<int64_t>(size, 1)));
  } else {
    uint8_t header[format::kFileHeaderSize];
    MakeFileHeader(header, password, level);
    if (dest.Write(header, sizeof(header)) != sizeof(header)) {
      throw Exception(msg::CannotWrite(destName));
    }
    complete = EncodeBlocks(source, size, dest, sourceName, destName, password, level,
                            PercentStop(onProgress, size));
  }
  if (!complete) {
    output->Discard();
    return false;
  }
  // The container carries the permissions of its original, as it carries its times.
  output->SetMode(source.Permissions() & 0777);
  return true;
}

void ECLCommitOutput(platform::OutputFile& output) {
  const std::string destName = output.destination();
  if (!output.Commit()) throw Exception(msg::CannotWrite(destName));
}

bool ECLCompressAndEncryptHugeFile(const std::string& sourceName, const std::string& destName,
                                   const std::string& password, uint8_t level,
                                   const TECLProgressEvent& onProgress,
                                   const ContainerWriteOptions& options) {
  platform::OutputFile output;
  if (!ECLEncodeToOutput(sourceName, destName, password, level, onProgress, options, &output)) {
    return false;
  }
  ECLCommitOutput(output);
  return true;
}

namespace {

// Decodes the container `sourceName` with `password` into `*output` for `destName`; false when
// the callback stopped it.
bool DecodeToOutput(const std::string& sourceName, const std::string& destName,
                    const std::string& password, const TECLProgressEvent& onProgress,
                    platform::OutputFile* output) {
  File source = File::OpenRead(sourceName);
  if (!source) throw Exception(WithCause(msg::CannotOpen(sourceName)));
  // The plain content never takes the place of the container it comes from.
  if (source.IsSameFileAs(destName)) throw Exception(msg::CannotCreate(destName));
  // The output replaces the destination only when decoding ends normally: a wrong password, a
  // damaged block or a stop never costs the file that stood there, and no cut plain file is
  // left anywhere.
  *output = platform::OutputFile::Create(destName, platform::OutputKind::kPlain);
  if (!*output) throw Exception(WithCause(msg::CannotCreate(destName)));
  TSparseWriter dest(output->file());
  const auto write = [&dest, &destName](const uint8_t* data, int32_t size) {
    if (!dest.Write(data, size)) throw Exception(msg::CannotWrite(destName));
  };
  if (!DecodeOpened(source, sourceName, password, write, onProgress)) {
    output->Discard();
    return false;
  }
  if (!dest.Finish()) throw Exception(msg::CannotWrite(destName));
  // The plain file gets the container's permissions, within what the user's umask allows.
  output->SetMode(source.Permissions() & 0777 & ~platform::CurrentUmask());
  return true;
}

}  // namespace

void ECLDecompressAndDecryptHugeFile(const std::string& sourceName, const std::string& destName,
                                     const std::string& password,
                                     const TECLProgressEvent& onProgress) {
  platform::OutputFile output;
  if (DecodeToOutput(sourceName, destName, password, onProgress, &output)) {
    ECLCommitOutput(output);
  }
}

bool ECLDecodeHugeFileTo(const std::string& sourceName, const std::string& password,
                         const TECLPlainSink& consume, const TECLProgressEvent& onProgress) {
  File source = File::OpenRead(sourceName);
  if (!source) throw Exception(WithCause(msg::CannotOpen(sourceName)));
  return DecodeOpened(source, sourceName, password, consume, onProgress);
}

bool ECLDecodeToOutput(const std::string& sourceName, const std::string& destName,
                       const std::vector<SecretBytes>& candidates,
                       const TECLProgressEvent& onProgress, platform::OutputFile* output) {
  // Only the header decides which candidate is the password; the first one that passes decodes.
  File source = File::OpenRead(sourceName, false);
  uint8_t header[format::kFileHeaderSize];
  const int64_t got = source ? source.Read(header, sizeof(header)) : -1;
  source.Close();
  const bool sealed = IsSealedHeader(header, got);
  if ((sealed || got == sizeof(header)) && candidates.size() > 1) {
    for (const SecretBytes& candidate : candidates) {
      try {
        if (sealed) {
          OpenSealedHeader(SealedHeaderOf(header), sourceName, candidate.str());
        } else {
          CheckHeader(header, sourceName, candidate.str());
        }
      } catch (const Exception&) {
        continue;
      }
      return DecodeToOutput(sourceName, destName, candidate.str(), onProgress, output);
    }
  }
  static const SecretBytes kNone;
  return DecodeToOutput(sourceName, destName,
                        candidates.empty() ? kNone.str() : candidates.front().str(), onProgress,
                        output);
}

void ECLDecompressAndDecryptHugeFileWithCandidates(const std::string& sourceName,
                                                   const std::string& destName,
                                                   const std::vector<SecretBytes>& candidates,
                                                   const TECLProgressEvent& onProgress) {
  platform::OutputFile output;
  if (ECLDecodeToOutput(sourceName, destName, candidates, onProgress, &output)) {
    ECLCommitOutput(output);
  }
}

bool ECLEncodeStream(File& source, int64_t size, File& dest, const std::string& sourceName,
                     const std::string& destName, const std::string& password, uint8_t level,
                     const TECLStreamProgress& onProgress, const ContainerWriteOptions& options) {
  if (options.format == ContainerFormat::kFormat2) {
    return EncodeSealed(source, size, dest, sourceName, destName, password, level, options.kdf,
                        StreamStop(onProgress, size));
  }
  uint8_t header[format::kFileHeaderSize];
  MakeFileHeader(header, password, level);
  if (dest.Write(header, sizeof(header)) != sizeof(header)) {
    throw Exception(msg::CannotWrite(destName));
  }
  return EncodeBlocks(source, size, dest, sourceName, destName, password, level,
                      StreamStop(onProgress, size));
}

bool ECLDecodeStream(File& source, int64_t size, const std::string& sourceName,
                     const std::vector<SecretBytes>& candidates, const TECLPlainSink& consume,
                     const TECLStreamProgress& onProgress) {
  std::vector<const std::string*> passwords;
  for (const SecretBytes& candidate : candidates) passwords.push_back(&candidate.str());
  return DecodeFrontToBack(source, size, sourceName, passwords, consume,
                           StreamStop(onProgress, size));
}

namespace {

enum class ProbeResult { kNoContainer, kOpenContainer, kEncryptedContainer };

ProbeResult ProbeContainer(const std::string& fileName) {
  // A missing file is no container, and neither is a folder, a pipe or a device (opening a pipe
  // could wait forever).
  if (!platform::IsRegularFile(fileName)) return ProbeResult::kNoContainer;
  File file = File::OpenRead(fileName, false);
  if (!file) throw Exception(WithCause(msg::CannotOpen(fileName)));
  const int64_t size = file.Size();
  uint8_t header[format::kFileHeaderSize];
  if (size < 4 || file.Read(header, 4) != 4) return ProbeResult::kNoContainer;
  // A container cut short of its header still is one: its decoding says what is wrong with it.
  const auto flagAt = [&](std::size_t offset) {
    if (size < format::kFileHeaderSize || !file.Seek(0) ||
        file.Read(header, sizeof(header)) != sizeof(header) || header[offset] == 0) {
      return ProbeResult::kOpenContainer;
    }
    return ProbeResult::kEncryptedContainer;
  };
  if (header[0] == sealed::kMagic[0]) {
    // An authenticated container is always encrypted.
    if (!file.Seek(0)) return ProbeResult::kNoContainer;
    return IsSealedHeader(header, file.Read(header, sealed::kHeaderSize))
               ? ProbeResult::kEncryptedContainer
               : ProbeResult::kNoContainer;
  }
  if (std::memcmp(header, format::kFileMagic, 4) == 0) {
    return flagAt(format::kFileEncryptedOffset);
  }
  if (std::memcmp(header, format::kBlockMagic, 4) == 0) {
    // A bare block: the byte at offset 22 decides, as older readers did.
    return flagAt(22);
  }
  return ProbeResult::kNoContainer;
}

}  // namespace

bool ECLIsEncryptedFile(const std::string& fileName) {
  return ProbeContainer(fileName) == ProbeResult::kEncryptedContainer;
}

bool ECLIsContainerFile(const std::string& fileName) {
  return ProbeContainer(fileName) != ProbeResult::kNoContainer;
}

}  // namespace vm
