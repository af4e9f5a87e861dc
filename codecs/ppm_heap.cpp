#include "codecs/ppm_heap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vm::ppm {

void Heap::FreeDeleter::operator()(uint8_t* p) const {
  std::free(p);
}

bool Heap::Allocate(uint32_t bytes) {
  // Zeroed memory keeps the model's bytes reproducible even where a record is read before
  // every field of it has been written (the pad below unit 0 reads as an empty context).
  if (base_ != nullptr && capacity_ >= bytes) {
    NoteWrittenRange();
    std::memset(base_.get(), 0, writtenLow_);
    if (writtenHigh_ < kHeapStart + capacity_) {
      std::memset(base_.get() + writtenHigh_, 0, kHeapStart + capacity_ - writtenHigh_);
    }
  } else {
    base_.reset(static_cast<uint8_t*>(std::calloc(1, size_t{kHeapStart} + bytes)));
    capacity_ = base_ != nullptr ? bytes : 0;
  }
  heapBytes_ = bytes;
  writtenLow_ = 0;
  writtenHigh_ = kHeapStart + capacity_;
  lowEdge_ = highEdge_ = 0;
  return base_ != nullptr;
}

void Heap::NoteWrittenRange() {
  if (lowEdge_ == 0) return;  // no model since the memory was made ready
  // The reserve and the pad lie below the low edge's starting point.
  writtenLow_ = std::max(writtenLow_, lowEdge_);
  writtenHigh_ = std::min(writtenHigh_, highEdge_);
}

void Heap::Restart() {
  NoteWrittenRange();
  std::memset(freeList_, 0, sizeof freeList_);
  highEdge_ = kHeapStart + heapBytes_ / kUnitSize * kUnitSize;
  lowEdge_ = kHeapStart + kReserveUnits * kUnitSize;
  reserveHeld_ = true;
}

uint32_t Heap::TakeUnitsRare(int cls) {
  if (reserveHeld_) {
    reserveHeld_ = false;
    for (uint32_t i = 0; i < kReserveUnits / kMaxUnits; ++i) {
      Push(kHeapStart + i * kMaxUnits * kUnitSize, kClassCount - 1);
    }
  }
  // The request's own list was empty a moment ago; it is not looked at again even when the
  // reserve has just been filed there.
  int from = cls + 1;
  while (from < kClassCount && freeList_[from] == 0) ++from;
  if (from == kClassCount) return 0;
  const uint32_t block = Pop(from);
  Split(block, from, cls);
  return block;
}

void Heap::Split(uint32_t block, int oldCls, int newCls) {
  uint32_t rest = UnitsOfClass(oldCls) - UnitsOfClass(newCls);
  uint32_t at = block + UnitsOfClass(newCls) * kUnitSize;
  const int cls = ClassOfUnits(rest);
  if (UnitsOfClass(cls) != rest) {
    const uint32_t first = UnitsOfClass(cls - 1);
    Push(at, cls - 1);
    at += first * kUnitSize;
    rest -= first;
  }
  Push(at, ClassOfUnits(rest));
}

uint32_t Heap::GrowStates(uint32_t block, uint32_t units) {
  const int oldCls = ClassOfUnits(units);
  if (oldCls == ClassOfUnits(units + 1)) return block;
  const uint32_t grown = TakeUnits(units + 1);
  if (grown == 0) return 0;
  std::memcpy(At<uint8_t>(grown), At<uint8_t>(block), units * kUnitSize);
  Push(block, oldCls);
  return grown;
}

uint32_t Heap::ShrinkStates(uint32_t block, uint32_t oldUnits, uint32_t newUnits) {
  const int oldCls = ClassOfUnits(oldUnits);
  const int newCls = ClassOfUnits(newUnits);
  if (oldCls == newCls) return block;
  if (freeList_[newCls] != 0) {
    const uint32_t moved = Pop(newCls);
    std::memcpy(At<uint8_t>(moved), At<uint8_t>(block), newUnits * kUnitSize);
    Push(block, oldCls);
    return moved;
  }
  Split(block, oldCls, newCls);
  return block;
}

}  // namespace vm::ppm
