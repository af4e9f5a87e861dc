#include "codecs/ppm_heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vm::ppm {
namespace {

constexpr uint32_t kMiB = 1 << 20;
constexpr uint32_t kUnitsInMiB = kMiB / kUnitSize;  // 87,381

uint32_t Unit(uint32_t index) {
  return kHeapStart + index * kUnitSize;
}

TEST(PPMHeapClasses, SmallestClassThatHoldsTheRequest) {
  const struct {
    uint32_t units;
    uint32_t classUnits;
  } cases[] = {{1, 1},   {4, 4},   {5, 6},    {12, 12},   {13, 15},  {24, 24},
               {25, 28}, {29, 32}, {99, 100}, {125, 128}, {128, 128}};
  for (const auto& c : cases) {
    EXPECT_EQ(UnitsOfClass(ClassOfUnits(c.units)), c.classUnits) << c.units;
  }
}

class PPMHeapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(heap.Allocate(kMiB));
    heap.Restart();
  }
  // Takes context units from the top until the high edge meets the low edge.
  void FillFromTheTop() {
    const uint32_t free = kUnitsInMiB - kReserveUnits;
    for (uint32_t i = 0; i < free; ++i)
      ASSERT_EQ(heap.TakeContextUnit(), Unit(kUnitsInMiB - 1 - i));
  }
  Heap heap;
};

TEST_F(PPMHeapTest, EdgesGrowTowardsEachOtherAboveTheReserve) {
  EXPECT_EQ(heap.TakeContextUnit(), Unit(kUnitsInMiB - 1));
  EXPECT_EQ(heap.TakeUnits(5), Unit(kReserveUnits));  // a 6-unit block
  EXPECT_EQ(heap.TakeUnits(1), Unit(kReserveUnits + 6));
  heap.ReturnUnits(Unit(kReserveUnits), 5);
  EXPECT_EQ(heap.TakeUnits(6), Unit(kReserveUnits));  // same class, from its free list
}

TEST_F(PPMHeapTest, ReserveComesOutOnlyWhenTheEdgesMeetDownToUnitZero) {
  FillFromTheTop();
  // The reserve is filed as 128 blocks of 128 units, the highest first to come out; a 1-unit
  // request splits one and files its 127-unit rest as 124 + 3.
  EXPECT_EQ(heap.TakeContextUnit(), Unit(kReserveUnits - 128));
  EXPECT_EQ(heap.TakeUnits(3), Unit(kReserveUnits - 128 + 1 + 124));
  EXPECT_EQ(heap.TakeUnits(124), Unit(kReserveUnits - 128 + 1));

  // Every block of the reserve is usable, the one at unit 0 included, and none reads as "none".
  std::vector<uint32_t> blocks;
  for (uint32_t b; (b = heap.TakeUnits(64)) != 0;) blocks.push_back(b);
  EXPECT_EQ(blocks.size(), 2u * 127);
  EXPECT_EQ(*std::min_element(blocks.begin(), blocks.end()), Unit(0));
  EXPECT_NE(Unit(0), 0u);
}

TEST_F(PPMHeapTest, WholeBlockRequestDoesNotReachTheReserveItJustFiled) {
  FillFromTheTop();
  EXPECT_EQ(heap.TakeUnits(128), 0u);
  // The reserve is on its list now and serves smaller requests.
  EXPECT_EQ(heap.TakeUnits(100), Unit(kReserveUnits - 128));
}

TEST_F(PPMHeapTest, ArraysGrowAndShrinkAcrossClasses) {
  const uint32_t a = heap.TakeUnits(2);
  heap.At<uint8_t>(a)[0] = 0x5A;
  // 2 -> 3 units changes class: the array moves and keeps its content.
  const uint32_t grown = heap.GrowStates(a, 2);
  EXPECT_NE(grown, a);
  EXPECT_EQ(heap.At<uint8_t>(grown)[0], 0x5A);
  // 4 -> 5 units stays in the 6-unit class once there.
  const uint32_t six = heap.TakeUnits(6);
  EXPECT_EQ(heap.GrowStates(six, 5), six);
  // Shrinking 6 -> 2 units with an empty 2-unit list splits in place: 4 units go to their list.
  heap.TakeUnits(2);  // the block the first move freed
  EXPECT_EQ(heap.ShrinkStates(six, 6, 2), six);
  EXPECT_EQ(heap.TakeUnits(4), six + 2 * kUnitSize);
  // With a free block of the new class at hand the array moves into it.
  heap.ReturnUnits(a, 2);
  heap.At<uint8_t>(grown)[0] = 0x33;
  EXPECT_EQ(heap.ShrinkStates(grown, 3, 2), a);
  EXPECT_EQ(heap.At<uint8_t>(a)[0], 0x33);
}

}  // namespace
}  // namespace vm::ppm
