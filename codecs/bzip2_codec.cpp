#include "codecs/bzip2_codec.h"

#include <bzlib.h>

#include <algorithm>
#include <string>

namespace vm {
namespace {

std::string ErrorText(int code) {
  return "error " + std::to_string(code);
}

int64_t TotalOut(const bz_stream& s) {
  return (static_cast<int64_t>(s.total_out_hi32) << 32) | s.total_out_lo32;
}

void* AllocateFrom(void* memory, int items, int size) {
  return static_cast<CodecMemory*>(memory)->Allocate(static_cast<std::size_t>(items) *
                                                     static_cast<std::size_t>(size));
}

void FreeTo(void* memory, void* area) {
  static_cast<CodecMemory*>(memory)->Free(area);
}

// A library stream from `input` into `room` bytes at `out`, its state from `memory`, ended on
// every path out. Raises the direction's error when the library refuses to start.
class Stream {
 public:
  enum Direction { kCompress, kDecompress };
  Stream(Direction direction, int blockSize100k, const void* input, int32_t inputSize,
         uint8_t* out, int64_t room, CodecMemory& memory)
      : direction_(direction) {
    s.bzalloc = AllocateFrom;
    s.bzfree = FreeTo;
    s.opaque = &memory;
    s.next_in = static_cast<char*>(const_cast<void*>(input));
    s.avail_in = static_cast<unsigned>(inputSize);
    s.next_out = reinterpret_cast<char*>(out);
    s.avail_out = static_cast<unsigned>(room);
    if (direction == kCompress) {
      const int rc = BZ2_bzCompressInit(&s, blockSize100k, 0, 0);
      if (rc != BZ_OK) throw EBZCompressionError(ErrorText(rc));
    } else {
      const int rc = BZ2_bzDecompressInit(&s, 0, 0);
      if (rc != BZ_OK) throw EBZDecompressionError(ErrorText(rc));
    }
  }
  ~Stream() {
    if (direction_ == kCompress) {
      BZ2_bzCompressEnd(&s);
    } else {
      BZ2_bzDecompressEnd(&s);
    }
  }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  bz_stream s{};

 private:
  Direction direction_;
};

}  // namespace

int64_t BZCompressBound(int32_t inputSize) {
  // The library's own bound: 1 % more than the input, and 600 bytes.
  const int64_t n = std::max(inputSize, 0);
  return n + n / 100 + 601;
}

int64_t BZCompressInto(const void* input, int32_t inputSize, int blockSize100k, uint8_t* out,
                       CodecMemory& memory) {
  if (inputSize < 0) throw EBZCompressionError(ErrorText(BZ_PARAM_ERROR));
  Stream stream(Stream::kCompress, blockSize100k, input, inputSize, out,
                BZCompressBound(inputSize), memory);
  bz_stream& bs = stream.s;
  int rc = BZ_OK;
  do {
    rc = BZ2_bzCompress(&bs, BZ_FINISH);
    if (rc < 0) throw EBZCompressionError(ErrorText(rc));
  } while (rc != BZ_STREAM_END && bs.avail_out > 0);
  return rc == BZ_STREAM_END ? TotalOut(bs) : -1;
}

int64_t BZDecompressInto(const void* input, int32_t inputSize, uint8_t* out, int64_t room,
                         CodecMemory& memory, int32_t* unread) {
  if (inputSize < 0) throw EBZDecompressionError(ErrorText(BZ_PARAM_ERROR));
  Stream stream(Stream::kDecompress, 0, input, inputSize, out, room, memory);
  bz_stream& bs = stream.s;
  for (;;) {
    const int rc = BZ2_bzDecompress(&bs);
    if (bs.avail_out == 0) return -1;
    if (rc == BZ_STREAM_END) {
      if (unread != nullptr) *unread = static_cast<int32_t>(bs.avail_in);
      return TotalOut(bs);
    }
    if (rc < 0) throw EBZDecompressionError(ErrorText(rc));
    if (bs.avail_in == 0) throw EBZDecompressionError(ErrorText(BZ_UNEXPECTED_EOF));
  }
}

}  // namespace vm
