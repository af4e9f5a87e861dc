// The adaptive context model of the PPM coder. The coding loops (ppm.cpp) choose each
// interval by the symbol (encoder) or by the count (decoder) and then call the same update
// below, so both sides keep identical models. A Model and its heap live for one call; nothing
// is shared between calls.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "codecs/ppm_heap.h"

namespace vm::ppm {

inline constexpr int kMinOrder = 2;
inline constexpr int kMaxOrder = 16;
inline constexpr uint32_t kMaxFreq = 124;
inline constexpr uint32_t kBinaryTotal = 1u << 14;
// The end of the data is coded as a symbol that no state holds, so it escapes past the root.
inline constexpr int kEndSymbol = -1;

namespace detail {

constexpr std::array<uint8_t, 256> MakeBinColumn() {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(i < 6 ? 2 * i : i < 50 ? 12 : 14);
  return t;
}

constexpr std::array<uint8_t, 256> MakeSeeRow() {
  std::array<uint8_t, 256> t{};
  for (int n = 0; n < 256; ++n) {
    t[n] = static_cast<uint8_t>(n < 4    ? n
                                : n < 12 ? (n - 4) / 2 + 4
                                : n < 44 ? (n - 12) / 4 + 8
                                         : (n - 44) / 8 + 16);
  }
  return t;
}

}  // namespace detail

// Column of a binary context's probability by the symbol count of its suffix, minus one.
inline constexpr std::array<uint8_t, 256> kBinColumn = detail::MakeBinColumn();
// Row of the escape estimates by the number of unmasked states, minus one.
inline constexpr std::array<uint8_t, 256> kSeeRow = detail::MakeSeeRow();
static_assert(kSeeRow[255] == 42);
// Initial escape estimate for new states, by the last binary probability's top bits.
inline constexpr uint8_t kEscapeOfProb[16] = {25, 14, 9, 7, 5, 5, 4, 4, 4, 3, 3, 3, 2, 2, 2, 2};

// An adaptive escape estimate: `sum` >> `shift` is the estimate; `count` steps down to the
// next doubling of the precision.
struct SeeCell {
  uint16_t sum;
  uint8_t shift;
  uint8_t count;
};

class Model {
 public:
  // A model of the given order (kMinOrder to kMaxOrder) over `heap`, which must be allocated.
  Model(Heap& heap, int maxOrder);

  // Builds the initial model; also run whenever the heap runs out while learning.
  void Reset();

  // True when the model met an inconsistency that no stream of any input can cause; the call
  // then fails instead of reading outside the model.
  bool Broken() const { return broken_; }
  // Restarts because the memory ran out (the initial Reset not counted).
  int Restarts() const { return restarts_; }

  Context* Current() const { return cur_; }
  bool Found() const { return hit_ != nullptr; }
  const State* Hit() const { return hit_; }
  State* StatesOf(Context* c) const { return reinterpret_cast<State*>(base_ + c->states); }
  Context* Ctx(uint32_t ref) const { return reinterpret_cast<Context*>(base_ + ref); }

  // --- binary context (one inline state) ---
  // The probability b (of 2^14) that the inline state's symbol follows: the interval is
  // [0, b) for it and [b, 2^14) for the escape. After coding, call BinaryHit or BinaryEscape.
  uint16_t* BinaryCell() {
    const State* s = cur_->OnlyState();
    const Context* suffix = Ctx(cur_->suffix);
    return &binProb_[s->freq - 1][lastHit_ + kBinColumn[suffix->symbolCount - 1]];
  }
  void BinaryHit(uint16_t* cell) {
    State* s = cur_->OnlyState();
    hit_ = s;
    if (s->freq < 128) ++s->freq;
    *cell = static_cast<uint16_t>(*cell + 128 - ((*cell + 32) >> 7));
    lastHit_ = 1;
  }
  void BinaryEscape(uint16_t* cell) {
    *cell = static_cast<uint16_t>(*cell - ((*cell + 32) >> 7));
    initEscape_ = kEscapeOfProb[*cell >> 10];
    maskedCount_ = 1;
    symbolMask_[cur_->OnlyState()->symbol] = maskStamp_;
    lastHit_ = 0;
    hit_ = nullptr;
  }

  // --- first prediction in a context of two or more states, nothing masked ---
  // The total is the context's freqSum; the states take their frequencies in order and the
  // escape the rest. After coding, call one of the three updates.
  void FirstHitFront() {
    State* s = StatesOf(cur_);
    lastHit_ = 2u * s->freq > cur_->freqSum ? 1 : 0;
    hit_ = s;
    s->freq = static_cast<uint8_t>(s->freq + 4);
    cur_->freqSum = static_cast<uint16_t>(cur_->freqSum + 4);
    if (s->freq > kMaxFreq) HalveFrequencies(cur_);
  }
  // `s` is a state after the first one.
  void FirstHitLater(State* s) {
    lastHit_ = 0;
    hit_ = s;
    s->freq = static_cast<uint8_t>(s->freq + 4);
    cur_->freqSum = static_cast<uint16_t>(cur_->freqSum + 4);
    if (s[0].freq > s[-1].freq) {
      SwapStates(s, s - 1);
      hit_ = s - 1;
      if (hit_->freq > kMaxFreq) HalveFrequencies(cur_);
    }
  }
  void FirstEscape() {
    lastHit_ = 0;
    State* s = StatesOf(cur_);
    const int n = cur_->symbolCount;
    for (int i = 0; i < n; ++i) symbolMask_[s[i].symbol] = maskStamp_;
    maskedCount_ = n;
    hit_ = nullptr;
  }

  // --- escaping: to the next context that has unmasked states ---
  // Returns false when the escape went past the root (end of data).
  bool EscapeToSuffix() {
    do {
      ++orderGap_;
      if (cur_->suffix == 0) return false;
      cur_ = Ctx(cur_->suffix);
    } while (cur_->symbolCount == maskedCount_);
    return true;
  }

  // --- prediction among the unmasked states after an escape ---
  // The unmasked states take their frequencies in order and the escape `escape`, of their sum
  // plus `escape`; after coding, call MaskedHit or MaskedEscape with the returned cell.
  SeeCell* EscapeEstimate(uint32_t& escape) {
    const int n = cur_->symbolCount;
    if (n == 256) {
      escape = 1;
      return &dummySee_;
    }
    const int d = n - maskedCount_;
    const int suffixCount = Ctx(cur_->suffix)->symbolCount;
    const int column = (d < suffixCount - n ? 1 : 0) + (cur_->freqSum < 11 * n ? 2 : 0) +
                       (maskedCount_ > d ? 4 : 0);
    SeeCell* cell = &see_[kSeeRow[d - 1]][column];
    const uint32_t v = cell->sum >> cell->shift;
    cell->sum = static_cast<uint16_t>(cell->sum - v);
    escape = v & 1023;
    if (escape == 0) escape = 1;
    return cell;
  }
  // Encoder: the unmasked state of `symbol` (null when there is none, i.e. an escape), with
  // `lo` the unmasked total before it and `sum` the unmasked total of the context. Every
  // unmasked state is masked on the way: an escape needs them masked, and a hit voids every
  // mask anyway.
  State* FindUnmasked(int symbol, uint32_t& lo, uint32_t& sum) {
    State* s = StatesOf(cur_);
    State* const end = s + cur_->symbolCount;
    const uint8_t stamp = maskStamp_;
    State* match = nullptr;
    uint32_t total = 0;
    uint32_t before = 0;
    // The masked states are those of the context escaped from, all of which this one holds.
    // Masked and unmasked states alternate unpredictably, so the walk takes every state
    // without a branch on its mask and lets a masked one add nothing.
    int open = cur_->symbolCount - maskedCount_;
    for (; open > 0 && s != end; ++s) {
      const uint8_t sym = s->symbol;
      const uint32_t unmasked = symbolMask_[sym] != stamp ? 1u : 0u;
      symbolMask_[sym] = stamp;
      // A masked state never holds the symbol: its context was escaped from.
      if (sym == symbol) {
        match = s;
        before = total;
      }
      total += s->freq & (0u - unmasked);
      open -= static_cast<int>(unmasked);
    }
    if (open > 0) broken_ = true;
    lo = before;
    sum = total;
    return match;
  }
  // Decoder: the unmasked states in order into `open` (room for 256), their number into
  // `count`; returns their frequency total.
  uint32_t CollectUnmasked(State** open, int& count) {
    State* s = StatesOf(cur_);
    State* const end = s + cur_->symbolCount;
    const uint8_t stamp = maskStamp_;
    uint32_t total = 0;
    const int wanted = cur_->symbolCount - maskedCount_;
    int n = 0;
    // Without a branch on the mask, as in FindUnmasked: a masked state is written to the next
    // free place and overwritten by the next state.
    for (; n < wanted && s != end; ++s) {
      const uint32_t unmasked = symbolMask_[s->symbol] != stamp ? 1u : 0u;
      open[n] = s;
      n += static_cast<int>(unmasked);
      total += s->freq & (0u - unmasked);
    }
    if (n < wanted) broken_ = true;
    count = n;
    return total;
  }
  // Decoder: the first of the `open` states at which their running total exceeds `count`
  // (which must lie below their total); `lo` receives the total before it.
  static State* UnmaskedAt(State* const* open, uint32_t count, uint32_t& lo) {
    uint32_t total = 0;
    for (;; ++open) {
      if (total + (*open)->freq > count) break;
      total += (*open)->freq;
    }
    lo = total;
    return *open;
  }
  // Decoder: masks the `open` states before an escape.
  void Mask(State* const* open, int count) {
    for (int i = 0; i < count; ++i) symbolMask_[open[i]->symbol] = maskStamp_;
  }
  void MaskedHit(SeeCell* cell, State* s) {
    if (cell->shift < 7 && --cell->count == 0) {
      cell->sum = static_cast<uint16_t>(cell->sum << 1);
      cell->count = static_cast<uint8_t>(3 << cell->shift);
      ++cell->shift;
    }
    hit_ = s;
    s->freq = static_cast<uint8_t>(s->freq + 4);
    cur_->freqSum = static_cast<uint16_t>(cur_->freqSum + 4);
    if (s->freq > kMaxFreq) HalveFrequencies(cur_);
    ++maskStamp_;
  }
  // `total` is the unmasked sum plus the escape estimate. Every state of the context must be
  // masked by now (FindUnmasked, Mask).
  void MaskedEscape(SeeCell* cell, uint32_t total) {
    cell->sum = static_cast<uint16_t>(cell->sum + total);
    maskedCount_ = cur_->symbolCount;
    hit_ = nullptr;
  }

  // After a symbol was found: moves to its successor context, learning it where needed.
  void Advance() {
    if (orderGap_ == 0) {
      const uint32_t next = hit_->Successor();
      if (next != 0 && Ctx(next)->symbolCount != 0) {
        cur_ = top_ = Ctx(next);
        return;
      }
    }
    LearnSymbol();
    if (maskStamp_ == 0) {
      maskStamp_ = 1;
      std::memset(symbolMask_, 0, sizeof symbolMask_);
    }
  }

 private:
  static void SwapStates(State* a, State* b) {
    const State t = *a;
    *a = *b;
    *b = t;
  }
  // The state of `symbol` in a context of two or more states, or null (and the model marked
  // broken) when it is missing.
  State* FindState(Context* c, uint8_t symbol);
  void HalveFrequencies(Context* x);
  void LearnSymbol();
  bool LearnSymbolOrFail();
  enum class Successors { kWithHit, kFromSuffixes, kSkipOwnSuffix };
  bool MakeSuccessors(Successors mode, State* start);

  Heap& heap_;
  // The heap's base, held here so that a record's address costs one load less.
  uint8_t* const base_;
  const int maxOrder_;
  Context* cur_ = nullptr;
  Context* top_ = nullptr;
  State* hit_ = nullptr;
  uint32_t pending_ = 0;
  int orderGap_ = 0;
  uint32_t lastHit_ = 0;
  uint32_t initEscape_ = 0;
  int maskedCount_ = 0;
  uint8_t maskStamp_ = 0;
  bool broken_ = false;
  int restarts_ = 0;
  uint8_t symbolMask_[256] = {};
  uint16_t binProb_[128][16] = {};
  SeeCell see_[43][8] = {};
  SeeCell dummySee_ = {};
};

}  // namespace vm::ppm
