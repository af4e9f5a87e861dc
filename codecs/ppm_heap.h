// The model memory of the PPM coder: one block divided into 12-byte units, the records that live
// in it, and the unit allocator. Records refer to each other by 32-bit references (byte offsets
// from a base one unit below the heap, so no unit has the reference 0, which means "none").
// The record sizes and the allocator's rules decide when the memory runs out and the model
// restarts, so both sides of a stream must follow them exactly.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>

namespace vm::ppm {

static_assert(std::endian::native == std::endian::little,
              "the context record overlays a 16-bit field on two byte fields");

inline constexpr uint32_t kUnitSize = 12;
inline constexpr int kClassCount = 38;
inline constexpr uint32_t kMaxUnits = 128;
// Units at the bottom of the heap held back until the two edges meet.
inline constexpr uint32_t kReserveUnits = 16384;
// Reference of unit 0: the base lies one unit below the heap, so no unit's reference is 0.
inline constexpr uint32_t kHeapStart = kUnitSize;

// One symbol of a context: 6 bytes, two to a unit. The successor is kept as two halves so that
// the record needs only 2-byte alignment.
struct [[gnu::may_alias]] State {
  uint8_t symbol;
  uint8_t freq;
  uint16_t successorLow;
  uint16_t successorHigh;

  uint32_t Successor() const { return successorLow | (uint32_t{successorHigh} << 16); }
  void SetSuccessor(uint32_t ref) {
    successorLow = static_cast<uint16_t>(ref);
    successorHigh = static_cast<uint16_t>(ref >> 16);
  }
};
static_assert(sizeof(State) == 6 && alignof(State) == 2);

// One context: 12 bytes, one unit. With two or more symbols, `freqSum` and `states` are live;
// with 0 (a pending node) or 1 (a binary context) symbols, the inline state overlays them from
// byte 2 on, so `freqSum` then reads that state's symbol (low byte) and frequency (high byte).
struct [[gnu::may_alias]] Context {
  uint16_t symbolCount;
  uint16_t freqSum;
  uint32_t states;
  uint32_t suffix;

  State* OnlyState() { return reinterpret_cast<State*>(reinterpret_cast<uint8_t*>(this) + 2); }
};
static_assert(sizeof(Context) == kUnitSize);

// Unit counts of the 38 size classes (1 to 4, 6 to 12 by 2, 15 to 24 by 3, 28 to 128 by 4) and
// the smallest class that holds each request of 1 to 128 units.
struct UnitClasses {
  uint8_t unitsOfClass[kClassCount];
  uint8_t classOfUnits[kMaxUnits];
};

constexpr UnitClasses MakeUnitClasses() {
  UnitClasses t{};
  int cls = 0;
  for (uint32_t u = 1; u <= 4; ++u) t.unitsOfClass[cls++] = static_cast<uint8_t>(u);
  for (uint32_t u = 6; u <= 12; u += 2) t.unitsOfClass[cls++] = static_cast<uint8_t>(u);
  for (uint32_t u = 15; u <= 24; u += 3) t.unitsOfClass[cls++] = static_cast<uint8_t>(u);
  for (uint32_t u = 28; u <= kMaxUnits; u += 4) t.unitsOfClass[cls++] = static_cast<uint8_t>(u);
  int c = 0;
  for (uint32_t u = 1; u <= kMaxUnits; ++u) {
    if (t.unitsOfClass[c] < u) ++c;
    t.classOfUnits[u - 1] = static_cast<uint8_t>(c);
  }
  return t;
}

inline constexpr UnitClasses kUnitClasses = MakeUnitClasses();
static_assert(kUnitClasses.unitsOfClass[kClassCount - 1] == kMaxUnits);

inline int ClassOfUnits(uint32_t units) {
  return kUnitClasses.classOfUnits[units - 1];
}
inline uint32_t UnitsOfClass(int cls) {
  return kUnitClasses.unitsOfClass[cls];
}

// The heap and its allocator. Every Take/Grow call returns 0 when the memory is exhausted.
class Heap {
 public:
  // Makes `bytes` of model memory ready, all zero as if newly obtained; false when the system
  // refuses it. A block from an earlier call is kept when it is large enough, and then only the
  // parts the earlier models wrote (below the highest low edge and above the lowest high edge)
  // are cleared: far cheaper than new memory, whose every page the system must fault in.
  bool Allocate(uint32_t bytes);

  // Empties all free lists and sets both edges and the reserve as after a model restart.
  void Restart();

  template <typename T>
  T* At(uint32_t ref) const {
    return reinterpret_cast<T*>(base_.get() + ref);
  }
  uint32_t RefOf(const void* record) const {
    return static_cast<uint32_t>(static_cast<const uint8_t*>(record) - base_.get());
  }

  // A block of at least `units` (1 to 128) units from the free lists, the low edge or, once
  // the edges have met, the reserve and larger free blocks.
  uint32_t TakeUnits(uint32_t units) {
    const int cls = ClassOfUnits(units);
    if (freeList_[cls] != 0) return Pop(cls);
    const uint32_t bytes = UnitsOfClass(cls) * kUnitSize;
    if (highEdge_ - lowEdge_ >= bytes) {
      const uint32_t block = lowEdge_;
      lowEdge_ += bytes;
      return block;
    }
    return TakeUnitsRare(cls);
  }
  // One unit from the high edge while it lies above the low edge, else as TakeUnits(1).
  uint32_t TakeContextUnit() {
    if (highEdge_ != lowEdge_) {
      highEdge_ -= kUnitSize;
      return highEdge_;
    }
    return TakeUnits(1);
  }
  // Makes room for one more state in an array of `units` full units; returns the (possibly
  // moved) array, or 0 with the old array kept.
  uint32_t GrowStates(uint32_t block, uint32_t units);
  // Gives back the tail of an array that shrank from `oldUnits` to `newUnits` units; returns
  // the (possibly moved) array.
  uint32_t ShrinkStates(uint32_t block, uint32_t oldUnits, uint32_t newUnits);
  void ReturnUnits(uint32_t block, uint32_t units) { Push(block, ClassOfUnits(units)); }

 private:
  void Push(uint32_t block, int cls) {
    *At<uint32_t>(block) = freeList_[cls];
    freeList_[cls] = block;
  }
  uint32_t Pop(int cls) {
    const uint32_t block = freeList_[cls];
    freeList_[cls] = *At<uint32_t>(block);
    return block;
  }
  // Keeps the first UnitsOfClass(newCls) units of a block of class `oldCls` and files the rest
  // as at most two free blocks.
  void Split(uint32_t block, int oldCls, int newCls);
  uint32_t TakeUnitsRare(int cls);

  struct FreeDeleter {
    void operator()(uint8_t* p) const;
  };
  // Widens the written range to the current edges.
  void NoteWrittenRange();

  std::unique_ptr<uint8_t[], FreeDeleter> base_;
  uint32_t capacity_ = 0;  // bytes past the pad that base_ holds
  uint32_t heapBytes_ = 0;
  // Every byte an earlier model may have written lies below writtenLow_ or from writtenHigh_ on.
  uint32_t writtenLow_ = 0;
  uint32_t writtenHigh_ = 0;
  uint32_t freeList_[kClassCount] = {};
  uint32_t lowEdge_ = 0;
  uint32_t highEdge_ = 0;
  bool reserveHeld_ = false;
};

}  // namespace vm::ppm
