// The two coding loops of the PPM streams. Each position is coded in the current context by
// the binary rule or the first-prediction rule; on an escape the loop moves to shorter
// contexts and codes among the states not yet excluded. The end of the data is an escape past
// the root. Encoder and decoder pick intervals differently and share every model update.
#include "codecs/ppm.h"

#include "codecs/ppm_heap.h"
#include "codecs/ppm_model.h"
#include "codecs/ppm_range_coder.h"
#include "codecs/ppm_stream.h"

namespace vm {

namespace {

using ppm::Context;
using ppm::Model;
using ppm::SeeCell;
using ppm::State;

// Stream header, 32-bit little-endian: bits 0 to 3 the maximum order − 1, bits 4 to 11 the
// model memory in MiB − 1, bits 12 to 31 the model variant.
constexpr int32_t kHeaderSize = 4;
constexpr uint32_t kVariant = 6;
constexpr int kMinMiB = 1;
constexpr int kMaxMiB = 256;

uint32_t HeaderFor(int maxOrder, int memoryMiB) {
  return (kVariant << 12) | (static_cast<uint32_t>(memoryMiB - 1) << 4) |
         static_cast<uint32_t>(maxOrder - 1);
}

// Codes the stream body; returns its length or 0.
int32_t EncodeBody(Model& model, const uint8_t* input, int32_t length, uint8_t* out,
                   uint8_t* outEnd) {
  ppm::RangeEncoder coder(out, outEnd);
  int32_t pos = 0;
  for (;;) {
    const int symbol = pos < length ? input[pos++] : ppm::kEndSymbol;
    Context* cur = model.Current();
    if (cur->symbolCount == 1) {
      uint16_t* cell = model.BinaryCell();
      const uint32_t b = *cell;
      if (cur->OnlyState()->symbol == symbol) {
        coder.EncodeBinary(0, b);
        model.BinaryHit(cell);
      } else {
        coder.EncodeBinary(b, ppm::kBinaryTotal - b);
        model.BinaryEscape(cell);
      }
    } else {
      State* s = model.StatesOf(cur);
      const uint32_t total = cur->freqSum;
      if (s->symbol == symbol) {
        coder.Encode(0, s->freq, total);
        model.FirstHitFront();
      } else {
        uint32_t lo = s->freq;
        State* const end = s + cur->symbolCount;
        for (++s; s != end && s->symbol != symbol; ++s) lo += s->freq;
        if (s != end) {
          coder.Encode(lo, s->freq, total);
          model.FirstHitLater(s);
        } else {
          coder.Encode(lo, total - lo, total);
          model.FirstEscape();
        }
      }
    }

    while (!model.Found()) {
      coder.Normalize();
      if (!model.EscapeToSuffix()) {
        coder.Flush();
        if (coder.Failed() || model.Broken()) return 0;
        return static_cast<int32_t>(coder.Position() - out);
      }
      uint32_t escape;
      SeeCell* cell = model.EscapeEstimate(escape);
      uint32_t lo;
      uint32_t sum;
      State* found = model.FindUnmasked(symbol, lo, sum);
      if (found != nullptr) {
        coder.Encode(lo, found->freq, sum + escape);
        model.MaskedHit(cell, found);
      } else {
        coder.Encode(sum, escape, sum + escape);
        model.MaskedEscape(cell, sum + escape);
      }
    }

    model.Advance();
    coder.Normalize();
    if (coder.Failed() || model.Broken()) return 0;
  }
}

// Decodes the stream body into `output`; returns the bytes produced, or -1 on failure.
int32_t DecodeBody(Model& model, const uint8_t* in, const uint8_t* inEnd, uint8_t* output,
                   int32_t capacity) {
  ppm::RangeDecoder coder(in, inEnd);
  int32_t produced = 0;
  State* open[256];  // the unmasked states of an escape's context
  for (;;) {
    Context* cur = model.Current();
    if (cur->symbolCount == 1) {
      uint16_t* cell = model.BinaryCell();
      const uint32_t b = *cell;
      coder.ScaleBinary();
      if (coder.CountBelow(b)) {
        coder.Decode(0, b);
        model.BinaryHit(cell);
      } else {
        coder.Decode(b, ppm::kBinaryTotal - b);
        model.BinaryEscape(cell);
      }
    } else {
      State* s = model.StatesOf(cur);
      const uint32_t total = cur->freqSum;
      coder.Scale(total);
      uint32_t hi = s->freq;
      if (coder.CountBelow(hi)) {
        coder.Decode(0, hi);
        model.FirstHitFront();
      } else {
        const uint32_t count = coder.Count();
        State* const end = s + cur->symbolCount;
        for (++s; s != end; ++s) {
          hi += s->freq;
          if (hi > count) break;
        }
        if (s != end) {
          coder.Decode(hi - s->freq, s->freq);
          model.FirstHitLater(s);
        } else {
          coder.Decode(hi, total - hi);
          model.FirstEscape();
        }
      }
    }

    while (!model.Found()) {
      coder.Normalize();
      if (coder.Failed()) return -1;
      if (!model.EscapeToSuffix()) return model.Broken() ? -1 : produced;
      uint32_t escape;
      SeeCell* cell = model.EscapeEstimate(escape);
      int openCount;
      const uint32_t sum = model.CollectUnmasked(open, openCount);
      coder.Scale(sum + escape);
      if (coder.CountBelow(sum)) {
        uint32_t lo;
        State* found = Model::UnmaskedAt(open, coder.Count(), lo);
        coder.Decode(lo, found->freq);
        model.MaskedHit(cell, found);
      } else {
        coder.Decode(sum, escape);
        model.Mask(open, openCount);
        model.MaskedEscape(cell, sum + escape);
      }
    }

    if (produced == capacity) return -1;
    output[produced++] = model.Hit()->symbol;
    model.Advance();
    coder.Normalize();
    if (coder.Failed() || model.Broken()) return -1;
  }
}

}  // namespace

namespace ppm {

int32_t CompressStream(const uint8_t* input, int32_t length, uint8_t* output,
                       int32_t outputCapacity, int maxOrder, int memoryMiB, StreamStats* stats,
                       PPMWorkspace* workspace) {
  if (length < 0 || (length > 0 && input == nullptr) || output == nullptr) return 0;
  if (outputCapacity < kHeaderSize) return 0;
  if (maxOrder < kMinOrder || maxOrder > kMaxOrder) return 0;
  if (memoryMiB < kMinMiB || memoryMiB > kMaxMiB) return 0;

  const uint32_t header = HeaderFor(maxOrder, memoryMiB);
  for (int i = 0; i < kHeaderSize; ++i) output[i] = static_cast<uint8_t>(header >> (8 * i));

  Heap ownHeap;
  Heap& heap = workspace != nullptr ? workspace->heap() : ownHeap;
  if (!heap.Allocate(static_cast<uint32_t>(memoryMiB) << 20)) return 0;
  Model model(heap, maxOrder);
  model.Reset();
  const int32_t body =
      EncodeBody(model, input, length, output + kHeaderSize, output + outputCapacity);
  if (stats != nullptr) stats->modelRestarts = model.Restarts();
  return body == 0 ? 0 : kHeaderSize + body;
}

int32_t DecompressStream(const uint8_t* input, int32_t length, uint8_t* output,
                         int32_t outputCapacity, StreamStats* stats, PPMWorkspace* workspace) {
  if (input == nullptr || length < kHeaderSize || outputCapacity < 0) return 0;
  if (output == nullptr && outputCapacity > 0) return 0;
  const uint32_t header = input[0] | (uint32_t{input[1]} << 8) | (uint32_t{input[2]} << 16) |
                          (uint32_t{input[3]} << 24);
  if ((header >> 12) != kVariant) return 0;
  const int maxOrder = static_cast<int>(header & 0xF) + 1;
  const int memoryMiB = static_cast<int>((header >> 4) & 0xFF) + 1;
  if (maxOrder < kMinOrder) return 0;

  Heap ownHeap;
  Heap& heap = workspace != nullptr ? workspace->heap() : ownHeap;
  if (!heap.Allocate(static_cast<uint32_t>(memoryMiB) << 20)) return 0;
  Model model(heap, maxOrder);
  model.Reset();
  const int32_t produced =
      DecodeBody(model, input + kHeaderSize, input + length, output, outputCapacity);
  if (stats != nullptr) stats->modelRestarts = model.Restarts();
  return produced < 0 ? 0 : produced;
}

}  // namespace ppm

PPMWorkspace::PPMWorkspace() : heap_(std::make_unique<ppm::Heap>()) {}
PPMWorkspace::~PPMWorkspace() = default;

int32_t PPMCompressBlock(const uint8_t* input, int32_t length, uint8_t* output,
                         int32_t outputCapacity, int maxOrder, int memoryMiB,
                         PPMWorkspace& workspace) {
  return ppm::CompressStream(input, length, output, outputCapacity, maxOrder, memoryMiB, nullptr,
                             &workspace);
}

int32_t PPMDecompressBlock(const uint8_t* input, int32_t length, uint8_t* output,
                           int32_t outputCapacity, PPMWorkspace& workspace) {
  return ppm::DecompressStream(input, length, output, outputCapacity, nullptr, &workspace);
}

int32_t PPMCompressBlock(const uint8_t* input, int32_t length, uint8_t* output,
                         int32_t outputCapacity, int maxOrder, int memoryMiB) {
  return ppm::CompressStream(input, length, output, outputCapacity, maxOrder, memoryMiB, nullptr);
}

int32_t PPMDecompressBlock(const uint8_t* input, int32_t length, uint8_t* output,
                           int32_t outputCapacity) {
  return ppm::DecompressStream(input, length, output, outputCapacity, nullptr);
}

}  // namespace vm
