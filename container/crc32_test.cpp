#include "container/crc32.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vm {
namespace {

TEST(UpdateCRC32, KnownValuesAndEmptyInput) {
  EXPECT_EQ(UpdateCRC32(0, "123456789", 9), 0x2DFD2D88u);
  EXPECT_EQ(UpdateCRC32(0, "", 0), 0u);
  EXPECT_EQ(UpdateCRC32(0x1234, nullptr, 5), 0x1234u);
  EXPECT_EQ(UpdateCRC32(0x1234, "abc", -1), 0x1234u);
}

TEST(UpdateCRC32, WideStepsAgreeWithByteSteps) {
  std::mt19937 gen(3);
  std::vector<uint8_t> data(1000);
  for (auto& b : data) b = static_cast<uint8_t>(gen());
  for (int32_t len : {1, 7, 8, 9, 15, 16, 17, 999, 1000}) {
    uint32_t bytewise = 0;
    for (int32_t i = 0; i < len; ++i) bytewise = UpdateCRC32(bytewise, &data[i], 1);
    EXPECT_EQ(UpdateCRC32(0, data.data(), len), bytewise) << len;
  }
}

}  // namespace
}  // namespace vm
