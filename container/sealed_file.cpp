#include "container/sealed_file.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "base/exception.h"
#include "container/format.h"
#include "container/ordered_pipeline.h"
#include "container/pipeline_parts.h"
#include "sealed/chunk.h"
#include "sealed/container_keys.h"
#include "sealed/record_reader.h"

namespace vm {
namespace {

namespace msg = format::msg;
using platform::File;

// The chunks' blocks are not encrypted: they are sealed.
const std::string kNoPassword;

// The workers for `bytes` of data (-1: not known) in chunks of `level`: no more than there are
// pieces of chunks, so a small file starts no threads it cannot use.
int WorkersFor(uint8_t level, int64_t bytes) {
  if (bytes < 0) return PipelineWorkers(level);  // a length not known beforehand
  const int64_t chunks = bytes / ECLChunkSize(level) + 1;
  return static_cast<int>(std::min<int64_t>(PipelineWorkers(level), chunks * BlockPieces(level)));
}

// One chunk of the source on its way to the container.
struct SealSlot {
  ReusableBuffer chunk;
  int32_t chunkSize = 0;
  int64_t position = 0;  // in the source, after the chunk
  uint64_t index = 0;
  bool last = false;
  ReusableBuffer block;
  ReusableBuffer record;
  std::size_t recordSize = 0;
};

// One record of the container on its way to the plain file.
struct OpenSlot {
  std::vector<uint8_t> sealed;
  uint64_t index = 0;
  bool last = false;
  int64_t position = 0;  // in the container, after the record
  DecodedBlock plain;
};

}  // namespace

bool EncodeSealed(File& source, int64_t size, File& dest, const std::string& sourceName,
                  const std::string& destName, const std::string& password, uint8_t level,
                  sealed::KdfParams kdf, const StopAfter& stop) {
  if (password.empty()) throw Exception(msg::NeedsPassword(destName));
  sealed::FileKeys keys;
  const sealed::HeaderBytes header =
      sealed::NewHeader(password, level, kdf, sealed::PasswordKeyCache::Shared(), &keys);
  if (dest.Write(header.data(), header.size()) != static_cast<int64_t>(header.size())) {
    throw Exception(msg::CannotWrite(destName));
  }
  const int32_t chunk = ECLChunkSize(level);

  const int workers = WorkersFor(level, size);
  WorkerCoders coders(workers, kNoPassword);
  // A whole chunk is the last one only when the read after it finds nothing, so each chunk is
  // read one ahead into `next` and swapped into its slot; a short chunk ends the data at once.
  // An empty source gives one empty last chunk. This holds for a source of any size, known or
  // not.
  ReusableBuffer next;
  int64_t nextSize = -1;  // bytes read into `next`, -1 before the first read
  int64_t position = 0;
  uint64_t index = 0;
  bool ended = false;
  bool readFailed = false;
  const auto fill = [&](SealSlot& slot) {
    if (ended) return false;
    if (nextSize < 0) nextSize = source.Read(next.Reserve(chunk), chunk);
    if (nextSize < 0) {
      readFailed = true;
      return false;
    }
    std::swap(slot.chunk, next);
    const int64_t got = nextSize;
    if (got == chunk) {
      nextSize = source.Read(next.Reserve(chunk), chunk);
      if (nextSize < 0) {
        readFailed = true;
        return false;
      }
    }
    position += got;
    slot.chunkSize = static_cast<int32_t>(got);
    slot.position = position;
    slot.index = index++;
    slot.last = got < chunk || nextSize == 0;
    ended = slot.last;
    return true;
  };
  OrderedPipeline<SealSlot> pipeline(
      workers, SlotsFor(workers), ReadingFor(size), fill, [&](int worker, SealSlot& slot) {
        int32_t blockSize = 0;
        WorkerPieces pieces(pipeline, coders, worker);
        if (slot.chunkSize > 0 &&
            !coders[worker].Encode(slot.chunk.data(), slot.chunkSize, level, true, &slot.block,
                                   &blockSize, PiecesIfShared(workers, pieces))) {
          throw Exception(msg::kCompressionError);
        }
        if (static_cast<std::size_t>(blockSize) > sealed::kMaxChunkPlainSize) {
          throw Exception(msg::kCompressionError);
        }
        slot.recordSize = sealed::RecordSize(static_cast<std::size_t>(blockSize));
        sealed::SealChunk(keys.payload, slot.index, slot.last, slot.block.data(),
                          static_cast<std::size_t>(blockSize),
                          slot.record.Reserve(static_cast<int64_t>(slot.recordSize)));
      });
  while (SealSlot* done = pipeline.TakeNext()) {
    if (dest.Write(done->record.data(), static_cast<int64_t>(done->recordSize)) !=
        static_cast<int64_t>(done->recordSize)) {
      throw Exception(msg::CannotWrite(destName));
    }
    const int64_t written = done->position;
    const bool last = done->last;
    pipeline.Release(done);
    // A stop asked for at the last chunk comes too late to stop anything.
    if (stop(written) && !last) return false;
  }
  if (readFailed) throw Exception(msg::CannotRead(sourceName));
  return true;
}

sealed::FileKeys OpenSealedHeader(const sealed::HeaderBytes& header, const std::string& sourceName,
                                  const std::string& password) {
  if (!sealed::ParseHeader(header)) throw Exception(msg::NotContainer(sourceName));
  if (password.empty()) throw format::EPasswordRefused(msg::NoPassword(sourceName));
  sealed::HeaderFields fields;
  sealed::FileKeys keys;
  switch (
      sealed::OpenHeader(header, password, sealed::PasswordKeyCache::Shared(), &fields, &keys)) {
    case sealed::HeaderCheck::kOpened:
      return keys;
    case sealed::HeaderCheck::kRefused:
      throw Exception(msg::NotContainer(sourceName));
    case sealed::HeaderCheck::kWrongPassword:
      break;
  }
  throw format::EPasswordRefused(msg::InvalidPassword(sourceName));
}

bool DecodeSealedChunks(File& source, int64_t total, const uint8_t* ahead, std::size_t aheadSize,
                        uint8_t level, const sealed::FileKeys& keys, const TECLPlainSink& consume,
                        const std::string& sourceName, const StopAfter& stop) {
  int64_t position = static_cast<int64_t>(sealed::kHeaderSize);
  sealed::RecordReader reader([&](uint8_t* into, std::size_t size) -> int64_t {
    if (aheadSize > 0) {
      const std::size_t step = std::min(size, aheadSize);
      std::memcpy(into, ahead, step);
      ahead += step;
      aheadSize -= step;
      position += static_cast<int64_t>(step);
      return static_cast<int64_t>(step);
    }
    const int64_t got = source.Read(into, static_cast<int64_t>(size));
    if (got > 0) position += got;
    return got;
  });
  const int workers = WorkersFor(level, total < 0 ? -1 : total - position);
  WorkerCoders coders(workers, kNoPassword);
  std::string readFailure;
  bool ended = false;
  const auto fill = [&](OpenSlot& slot) {
    if (ended) return false;
    switch (reader.Next(&slot.sealed, &slot.index, &slot.last)) {
      case sealed::RecordReader::Step::kRecord:
        slot.position = position;
        ended = slot.last;
        return true;
      case sealed::RecordReader::Step::kEnd:
        break;
      case sealed::RecordReader::Step::kReadError:
        readFailure = msg::CannotRead(sourceName);
        break;
      case sealed::RecordReader::Step::kCut:
      case sealed::RecordReader::Step::kBadLength:
        readFailure = msg::Damaged(sourceName);
        break;
    }
    ended = true;
    return false;
  };
  OrderedPipeline<OpenSlot> pipeline(
      workers, SlotsFor(workers), ReadingFor(total), fill, [&](int worker, OpenSlot& slot) {
        uint8_t* bytes = slot.sealed.data();
        if (!sealed::OpenChunk(keys.payload, slot.index, slot.last, bytes, slot.sealed.size(),
                               bytes)) {
          throw Exception(msg::Damaged(sourceName));
        }
        const std::size_t blockSize = slot.sealed.size() - sealed::kTagSize;
        slot.plain.Reset();
        WorkerPieces pieces(pipeline, coders, worker);
        if (blockSize > 0 && !coders[worker].Decode(bytes, static_cast<int32_t>(blockSize),
                                                    &slot.plain, PiecesIfShared(workers, pieces))) {
          throw Exception(msg::kDecompressionError);
        }
      });
  while (OpenSlot* done = pipeline.TakeNext()) {
    if (done->plain.size > 0) consume(done->plain.data, done->plain.size);
    const int64_t read = done->position;
    const bool last = done->last;
    done->plain.Reset();
    pipeline.Release(done);
    if (stop(read) && !last) return false;
  }
  if (!readFailure.empty()) throw Exception(readFailure);
  return true;
}

}  // namespace vm
