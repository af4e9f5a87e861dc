#include "codecs/zlib_codec.h"

#include <zlib.h>

#include <algorithm>

namespace vm {
namespace {

voidpf AllocateFrom(voidpf memory, uInt items, uInt size) {
  return static_cast<CodecMemory*>(memory)->Allocate(std::size_t{items} * size);
}

void FreeTo(voidpf memory, voidpf area) {
  static_cast<CodecMemory*>(memory)->Free(area);
}

// A library stream from `input` into `room` bytes at `out`, its state from `memory`, ended on
// every path out. Raises the direction's error when the library refuses to start. `level` is
// for compression only.
class Stream {
 public:
  enum Direction { kCompress, kDecompress };
  Stream(Direction direction, int level, const void* input, int32_t inputSize, uint8_t* out,
         int64_t room, CodecMemory& memory)
      : direction_(direction) {
    s.zalloc = AllocateFrom;
    s.zfree = FreeTo;
    s.opaque = &memory;
    s.next_in = static_cast<Bytef*>(const_cast<void*>(input));
    s.avail_in = static_cast<uInt>(inputSize);
    s.next_out = out;
    s.avail_out = static_cast<uInt>(room);
    if (direction == kCompress) {
      if (deflateInit_(&s, level, ZLIB_VERSION, sizeof(z_stream)) != Z_OK) {
        throw ECompressionError("error");
      }
    } else if (inflateInit_(&s, ZLIB_VERSION, sizeof(z_stream)) != Z_OK) {
      throw EDecompressionError("error");
    }
  }
  ~Stream() {
    if (direction_ == kCompress) {
      deflateEnd(&s);
    } else {
      inflateEnd(&s);
    }
  }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  z_stream s{};

 private:
  Direction direction_;
};

}  // namespace

int64_t ZCompressBound(int32_t inputSize) {
  return static_cast<int64_t>(compressBound(static_cast<uLong>(std::max(inputSize, 0))));
}

int64_t ZCompressInto(const void* input, int32_t inputSize, int level, uint8_t* out,
                      CodecMemory& memory) {
  if (inputSize < 0) throw ECompressionError("error");
  Stream stream(Stream::kCompress, level, input, inputSize, out, ZCompressBound(inputSize),
                memory);
  z_stream& zs = stream.s;
  // With room for the bound, one finishing call makes the whole stream.
  const int rc = deflate(&zs, Z_FINISH);
  if (rc == Z_STREAM_END) return static_cast<int64_t>(zs.total_out);
  if (rc < 0 && rc != Z_BUF_ERROR) throw ECompressionError("error");
  return -1;
}

int64_t ZDecompressInto(const void* input, int32_t inputSize, uint8_t* out, int64_t room,
                        CodecMemory& memory) {
  if (inputSize < 0) throw EDecompressionError("error");
  Stream stream(Stream::kDecompress, 0, input, inputSize, out, room, memory);
  z_stream& zs = stream.s;
  for (;;) {
    const int rc = inflate(&zs, Z_NO_FLUSH);
    if (zs.avail_out == 0) return -1;
    if (rc == Z_STREAM_END) return static_cast<int64_t>(zs.total_out);
    if (rc < 0 || rc == Z_NEED_DICT) throw EDecompressionError("error");
    if (zs.avail_in == 0) throw EDecompressionError("error");
  }
}

}  // namespace vm
