// The authenticated format through the container operations: round trips, and every kind of
// damage or tampering refused with a message and no output.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "base/exception.h"
#include "container/container.h"
#include "container/format.h"
#include "container/pipeline_threads.h"
#include "container/test_support.h"
#include "sealed/chunk.h"
#include "sealed/container_keys.h"
#include "sealed/test_support.h"

namespace vm {
namespace {

using testing_support::ReadAll;
using testing_support::SampleData;
using testing_support::TempDir;
using testing_support::WriteAll;
using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

constexpr ContainerWriteOptions kFormat2{ContainerFormat::kFormat2, sealed::testing::kFastKdf};

// A container cut into its header and its records (length field included).
struct Parts {
  Bytes header;
  std::vector<Bytes> records;

  explicit Parts(const Bytes& container)
      : header(container.begin(), container.begin() + sealed::kHeaderSize) {
    for (std::size_t at = sealed::kHeaderSize; at < container.size();) {
      const std::size_t size = sealed::RecordSize(*sealed::SealedSizeOf(&container[at]) - 16);
      records.emplace_back(container.begin() + at, container.begin() + at + size);
      at += size;
    }
  }
  Bytes Join() const {
    Bytes out = header;
    for (const Bytes& r : records) out.insert(out.end(), r.begin(), r.end());
    return out;
  }
};

// Plain text with long repeats: chunks compress to little, so containers of several chunks
// stay small.
Bytes RepetitiveData(std::size_t size) {
  Bytes out(size);
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>("sealed chunks "[i % 14]);
  return out;
}

class SealedContainerTest : public ::testing::Test {
 protected:
  std::string Encode(const Bytes& data, uint8_t level, const std::string& name = "plain.bin",
                     const std::string& password = "pw") {
    WriteAll(dir_ / name, data);
    const std::string dest = dir_ / (name + ".vma");
    ECLCompressAndEncryptHugeFile(dir_ / name, dest, password, level, nullptr, kFormat2);
    return dest;
  }
  Bytes Decode(const std::string& container, const std::string& password = "pw") {
    ECLDecompressAndDecryptHugeFile(container, output(), password, nullptr);
    return ReadAll(output());
  }
  // The message decoding `container` raises; the test fails if it succeeds or leaves output.
  std::string Refusal(const Bytes& container, const std::string& password = "pw") {
    WriteAll(dir_ / "tampered.vma", container);
    std::string message = "(decoded)";
    try {
      ECLDecompressAndDecryptHugeFile(dir_ / "tampered.vma", output(), password, nullptr);
    } catch (const Exception& e) {
      message = e.what();
    }
    EXPECT_FALSE(fs::exists(output()));
    return message;
  }
  std::string output() const { return dir_ / "out.bin"; }
  std::string Damaged() const { return format::msg::Damaged(dir_ / "tampered.vma"); }

  TempDir dir_;
};

TEST_F(SealedContainerTest, RoundTripsAtEveryLevelAndChunkCount) {
  for (uint8_t level = 0; level <= 9; ++level) {
    const std::size_t chunk = static_cast<std::size_t>(ECLChunkSize(level));
    // The block codec is the same as in format 1, tested there on hard data; PPM is slow on
    // noise, so its levels get text that models quickly.
    const bool ppm = format::Level(level).method == format::Method::kPpm;
    for (std::size_t size : {std::size_t{0}, chunk, chunk + 1, 3 * chunk - 5}) {
      const Bytes data = ppm ? RepetitiveData(size) : SampleData(size, level);
      const std::string container = Encode(data, level);
      const Bytes bytes = ReadAll(container);
      ASSERT_TRUE(sealed::HasSealedMagic(bytes.data(), bytes.size()));
      EXPECT_EQ(bytes[sealed::kLevelOffset], level);
      EXPECT_EQ(Parts(bytes).records.size(), std::max<std::size_t>(1, (size + chunk - 1) / chunk));
      EXPECT_TRUE(ECLIsEncryptedFile(container));
      EXPECT_EQ(Decode(container), data) << "level " << int(level) << ", " << size << " bytes";
    }
  }
}

TEST_F(SealedContainerTest, EveryFlippedByteIsRefused) {
  const Bytes container = ReadAll(Encode(SampleData(300), 1));
  for (std::size_t i = 0; i < container.size(); ++i) {
    Bytes changed = container;
    changed[i] ^= 0x01;
    const std::string message = Refusal(changed);
    EXPECT_TRUE(message == Damaged() ||
                message == format::msg::InvalidPassword(dir_ / "tampered.vma") ||
                message == format::msg::NotContainer(dir_ / "tampered.vma"))
        << "byte " << i << ": " << message;
  }
}

TEST_F(SealedContainerTest, MovedDroppedRepeatedOrForeignChunksAreRefused) {
  const Bytes data = RepetitiveData(4 * 524'288 + 100);
  const Parts parts(ReadAll(Encode(data, 1)));
  ASSERT_EQ(parts.records.size(), 5u);
  const Parts other(ReadAll(Encode(data, 1, "other.bin")));  // same password, same salt
  ASSERT_EQ(other.header.size(), parts.header.size());

  const auto with = [&](auto change) {
    Parts p = parts;
    change(p.records);
    return p.Join();
  };
  using Records = std::vector<Bytes>;
  const struct {
    const char* what;
    Bytes container;
  } cases[] = {
      {"first removed", with([](Records& r) { r.erase(r.begin()); })},
      {"middle removed", with([](Records& r) { r.erase(r.begin() + 2); })},
      {"last removed", with([](Records& r) { r.pop_back(); })},
      {"two swapped", with([](Records& r) { std::swap(r[1], r[2]); })},
      {"last two swapped", with([](Records& r) { std::swap(r[3], r[4]); })},
      {"one repeated", with([](Records& r) { r.insert(r.begin() + 1, r[1]); })},
      {"last repeated", with([](Records& r) { r.push_back(r.back()); })},
      {"one from another container", with([&](Records& r) { r[2] = other.records[2]; })},
      {"last from another container", with([&](Records& r) { r[4] = other.records[4]; })},
      {"no chunk at all", with([](Records& r) { r.clear(); })},
      {"header of another container",
       [&] {
         Parts p = parts;
         p.header = other.header;
         return p.Join();
       }()},
  };
  for (const auto& c : cases) EXPECT_EQ(Refusal(c.container), Damaged()) << c.what;
  EXPECT_EQ(Decode(dir_ / "other.bin.vma"), data);
}

TEST_F(SealedContainerTest, ACutAtEveryChunkBoundaryOrInsideAChunkIsRefused) {
  const Bytes container = ReadAll(Encode(RepetitiveData(3 * 524'288 + 7), 1));
  const Parts parts(container);
  std::vector<std::size_t> cuts = {0, 4, sealed::kHeaderSize - 1};
  std::size_t at = sealed::kHeaderSize;
  for (const Bytes& record : parts.records) {
    cuts.insert(cuts.end(), {at, at + 2, at + 4, at + record.size() / 2, at + record.size() - 1});
    at += record.size();
  }
  for (std::size_t cut : cuts) {
    const Bytes shorter(container.begin(), container.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_EQ(Refusal(shorter), cut < sealed::kHeaderSize
                                    ? format::msg::CannotRead(dir_ / "tampered.vma")
                                    : Damaged())
        << "cut at " << cut;
  }
  Bytes longer = container;
  longer.push_back(0);
  EXPECT_EQ(Refusal(longer), Damaged());
}

TEST_F(SealedContainerTest, ALastFlagOnAnyOtherChunkIsRefused) {
  // Chunks sealed by hand with the container's own keys: only a last flag on the real last
  // chunk opens.
  sealed::PasswordKeyCache cache;
  const auto build = [&](std::size_t chunks, std::size_t flagged) {
    sealed::FileKeys keys;
    const sealed::HeaderBytes header =
        sealed::NewHeader("pw", 0, sealed::testing::kFastKdf, cache, &keys);
    Bytes out(header.begin(), header.end());
    for (std::size_t i = 0; i < chunks; ++i) {
      Bytes record(sealed::RecordSize(0));
      sealed::SealChunk(keys.payload, i, i == flagged, nullptr, 0, record.data());
      out.insert(out.end(), record.begin(), record.end());
    }
    return out;
  };
  const auto decodes = [&](const Bytes& container) {
    WriteAll(dir_ / "built.vma", container);
    return Decode(dir_ / "built.vma").empty();
  };
  EXPECT_TRUE(decodes(build(1, 0)));
  EXPECT_TRUE(decodes(build(3, 2)));
  fs::remove(output());
  for (auto [chunks, flagged] : {std::pair<std::size_t, std::size_t>{3, 0}, {3, 1}, {3, 3}}) {
    EXPECT_EQ(Refusal(build(chunks, flagged)), Damaged()) << flagged << " of " << chunks;
  }
}

TEST_F(SealedContainerTest, AWrongPasswordOrHostileCostIsRefusedWithoutWork) {
  const std::string container = Encode(SampleData(1000), 5);
  const Bytes bytes = ReadAll(container);
  EXPECT_EQ(Refusal(bytes, "wrong"), format::msg::InvalidPassword(dir_ / "tampered.vma"));
  EXPECT_EQ(Refusal(bytes, ""), format::msg::NoPassword(dir_ / "tampered.vma"));

  const uint64_t before = sealed::PasswordKeyCache::Shared().derivations();
  for (auto [offset, value] : {std::pair<std::size_t, uint32_t>{sealed::kMemoryOffset, 1u << 26},
                               {sealed::kPassesOffset, 1'000'000'000}}) {
    Bytes hostile = bytes;
    for (int i = 0; i < 4; ++i) hostile[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    EXPECT_EQ(Refusal(hostile), format::msg::NotContainer(dir_ / "tampered.vma"));
  }
  EXPECT_EQ(sealed::PasswordKeyCache::Shared().derivations(), before);
}

TEST_F(SealedContainerTest, ManyContainersOfOneRunCostOneDerivationEachWay) {
  sealed::PasswordKeyCache::Shared().Clear();
  const uint64_t start = sealed::PasswordKeyCache::Shared().derivations();
  std::vector<std::string> containers;
  for (int i = 0; i < 20; ++i) {
    containers.push_back(Encode(SampleData(100, i), 2, "f" + std::to_string(i)));
  }
  EXPECT_EQ(sealed::PasswordKeyCache::Shared().derivations(), start + 1);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(Decode(containers[i]), SampleData(100, i));
  }
  EXPECT_EQ(sealed::PasswordKeyCache::Shared().derivations(), start + 2);
}

TEST_F(SealedContainerTest, EveryNumberOfWorkersDecodesStopsAndFailsAlike) {
  const Bytes data = SampleData(6 * 524'288 - 100, 3);
  WriteAll(dir_ / "plain.bin", data);
  const auto progressOf = [](std::vector<double>& seen, std::size_t stopAt) {
    return [&seen, stopAt](void*, double percent, bool& abort) {
      seen.push_back(percent);
      abort = seen.size() == stopAt;
    };
  };
  std::vector<double> encodeProgressOfOne, decodeProgressOfOne;
  for (int workers : {1, 2, 3, 8}) {
    SCOPED_TRACE(workers);
    ECLSetThreads(workers);
    const std::string container = dir_ / "plain.vma";
    std::vector<double> encoded, decoded;
    ECLCompressAndEncryptHugeFile(dir_ / "plain.bin", container, "pw", 1, progressOf(encoded, 0),
                                  kFormat2);
    ECLDecompressAndDecryptHugeFile(container, output(), "pw", progressOf(decoded, 0));
    EXPECT_EQ(ReadAll(output()), data);
    if (workers == 1) {
      encodeProgressOfOne = encoded;
      decodeProgressOfOne = decoded;
    }
    EXPECT_EQ(encoded, encodeProgressOfOne);
    EXPECT_EQ(decoded, decodeProgressOfOne);

    // A damaged chunk in the middle: the message, and nothing written.
    fs::remove(output());
    Parts parts(ReadAll(container));
    parts.records[3][40] ^= 0x04;
    EXPECT_EQ(Refusal(parts.Join()), Damaged());

    // A stop after chunk k leaves no container and no plain file.
    for (std::size_t k : {1, 3, 5}) {
      std::vector<double> seen;
      fs::remove(output());
      ECLDecompressAndDecryptHugeFile(container, output(), "pw", progressOf(seen, k));
      EXPECT_EQ(seen.size(), k);
      EXPECT_FALSE(fs::exists(output()));
      seen.clear();
      ECLCompressAndEncryptHugeFile(dir_ / "plain.bin", dir_ / "stopped.vma", "pw", 1,
                                    progressOf(seen, k), kFormat2);
      EXPECT_FALSE(fs::exists(dir_ / "stopped.vma")) << k;
    }
  }
  ECLSetThreads(0);
}

TEST_F(SealedContainerTest, CandidatePasswordsAreCheckedAgainstTheHeader) {
  const Bytes data = SampleData(5000);
  const std::string container = Encode(data, 1, "plain.bin", "p\xE4ss");
  ECLDecompressAndDecryptHugeFileWithCandidates(
      container, output(), {SecretBytes("p\xC3\xA4ss"), SecretBytes("p\xE4ss")}, nullptr);
  EXPECT_EQ(ReadAll(output()), data);
}

TEST_F(SealedContainerTest, FormatTwoNeedsAPassword) {
  WriteAll(dir_ / "plain.bin", SampleData(10));
  EXPECT_THROW(
      ECLCompressAndEncryptHugeFile(dir_ / "plain.bin", dir_ / "c.vma", "", 0, nullptr, kFormat2),
      Exception);
}

}  // namespace
}  // namespace vm
