#include "container/sealed_file.h"

#include <cmath>
#include <vector>

#include "base/exception.h"
#include "container/block_codec.h"
#include "container/format.h"
#include "container/sealed_chunk_codec.h"
#include "sealed/container_keys.h"
#include "sealed/record_reader.h"

namespace vm {
namespace {

namespace msg = format::msg;
using platform::File;

double Percent(int64_t position, int64_t total) {
  return std::nearbyint(100.0 * static_cast<double>(position) / static_cast<double>(total));
}

bool ReportProgress(const TECLProgressEvent& onProgress, int64_t position, int64_t total) {
  if (!onProgress) return false;
  bool abort = false;
  onProgress(nullptr, Percent(position, total), abort);
  return abort;
}

}  // namespace

bool EncodeSealedFile(File& source, File& dest, const std::string& sourceName,
                      const std::string& destName, const std::string& password, uint8_t level,
                      sealed::KdfParams kdf, const TECLProgressEvent& onProgress) {
  if (password.empty()) throw Exception(msg::NeedsPassword(destName));
  sealed::FileKeys keys;
  const sealed::HeaderBytes header =
      sealed::NewHeader(password, level, kdf, sealed::PasswordKeyCache::Shared(), &keys);
  if (dest.Write(header.data(), header.size()) != static_cast<int64_t>(header.size())) {
    throw Exception(msg::CannotWrite(destName));
  }
  const int32_t chunk = ECLChunkSize(level);
  const int64_t size = source.Size();
  if (size < 0 || !source.Seek(0)) throw Exception(msg::CannotRead(sourceName));
  // A chunk is the last one when the read after it finds nothing more, so each chunk is
  // read one ahead of its sealing; an empty source gives one empty last chunk.
  std::vector<uint8_t> current(static_cast<std::size_t>(chunk));
  std::vector<uint8_t> next(static_cast<std::size_t>(chunk));
  std::vector<uint8_t> record;
  int64_t got = source.Read(current.data(), chunk);
  if (got < 0) throw Exception(msg::CannotRead(sourceName));
  int64_t position = got;
  for (uint64_t index = 0;; ++index) {
    const int64_t ahead = got == chunk ? source.Read(next.data(), chunk) : 0;
    if (ahead < 0) throw Exception(msg::CannotRead(sourceName));
    const bool last = ahead == 0;
    if (!EncodeSealedChunk(keys.payload, level, index, last, current.data(),
                           static_cast<int32_t>(got), &record)) {
      throw Exception(msg::kCompressionError);
    }
    if (dest.Write(record.data(), static_cast<int64_t>(record.size())) !=
        static_cast<int64_t>(record.size())) {
      throw Exception(msg::CannotWrite(destName));
    }
    // A stop asked for at the last chunk comes too late to stop anything.
    const bool stop = ReportProgress(onProgress, size > 0 ? position : 1, size > 0 ? size : 1);
    if (last) return true;
    if (stop) return false;
    current.swap(next);
    got = ahead;
    position += got;
  }
}

sealed::FileKeys OpenSealedHeader(const sealed::HeaderBytes& header, const std::string& sourceName,
                                  const std::string& password) {
  if (!sealed::ParseHeader(header)) throw Exception(msg::NotContainer(sourceName));
  if (password.empty()) throw Exception(msg::NoPassword(sourceName));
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
  throw Exception(msg::InvalidPassword(sourceName));
}

bool DecodeSealedChunks(File& source, const sealed::FileKeys& keys, const TECLPlainSink& consume,
                        const std::string& sourceName, const TECLProgressEvent& onProgress) {
  const int64_t total = source.Size();
  int64_t position = static_cast<int64_t>(sealed::kHeaderSize);
  sealed::RecordReader reader([&](uint8_t* into, std::size_t size) {
    const int64_t got = source.Read(into, static_cast<int64_t>(size));
    if (got > 0) position += got;
    return got;
  });
  std::vector<uint8_t> sealedBytes;
  uint64_t index = 0;
  bool last = false;
  for (;;) {
    switch (reader.Next(&sealedBytes, &index, &last)) {
      case sealed::RecordReader::Step::kRecord:
        break;
      case sealed::RecordReader::Step::kEnd:
        return true;
      case sealed::RecordReader::Step::kReadError:
        throw Exception(msg::CannotRead(sourceName));
      case sealed::RecordReader::Step::kCut:
      case sealed::RecordReader::Step::kBadLength:
        throw Exception(msg::Damaged(sourceName));
    }
    MallocBuffer plain;
    int32_t plainSize = 0;
    switch (DecodeSealedChunk(keys.payload, index, last, &sealedBytes, &plain, &plainSize)) {
      case SealedChunkResult::kDecoded:
        break;
      case SealedChunkResult::kNotAuthentic:
        throw Exception(msg::Damaged(sourceName));
      case SealedChunkResult::kUndecodable:
        throw Exception(msg::kDecompressionError);
    }
    if (plainSize > 0) consume(plain.get(), plainSize);
    if (ReportProgress(onProgress, position, total) && !last) return false;
  }
}

}  // namespace vm
