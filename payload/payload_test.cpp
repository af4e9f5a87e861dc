#include "payload/payload.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/exception.h"
#include "payload/payload_names.h"

namespace vm {
namespace {

namespace fs = std::filesystem;
using platform::File;

class PayloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vmpayload-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::string Trailer(uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  }

  // Extracts the payload of `program` into a fresh file; returns the result and the bytes.
  std::pair<bool, std::string> Extract(const std::string& program) {
    const std::string out = Path("extracted");
    File dest = File::CreateReplace(out);
    EXPECT_TRUE(dest.valid());
    const bool ok = ExtractPayload(program, dest);
    dest.Close();
    return {ok, Read(out)};
  }

  fs::path dir_;
};

TEST_F(PayloadTest, AppendThenExtractRoundTrips) {
  // Sizes around the copy buffer of 1 MiB as well as the empty payload.
  const std::string stub = std::string("STUB-IMAGE") + std::string(4, '\0');
  for (size_t size : {size_t{0}, size_t{1}, size_t{4093}, size_t{1} << 20, (size_t{3} << 20) + 7}) {
    SCOPED_TRACE(size);
    std::string payload(size, '\0');
    for (size_t i = 0; i < size; ++i) payload[i] = static_cast<char>(i * 131 + size);
    Write(Path("program.run"), stub);
    Write(Path("payload.vma"), payload);

    File source = File::OpenRead(Path("payload.vma"));
    // The stream is taken from its first byte whatever its position.
    if (size > 0) {
      ASSERT_TRUE(source.Seek(static_cast<int64_t>(size / 2)));
    }
    ASSERT_TRUE(AppendPayload(Path("program.run"), source));

    const std::string whole = Read(Path("program.run"));
    EXPECT_EQ(whole, stub + payload + Trailer(static_cast<uint32_t>(size + 4)));
    const auto [ok, extracted] = Extract(Path("program.run"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(extracted, payload);
  }
}

TEST_F(PayloadTest, ASecondPayloadHidesTheFirst) {
  Write(Path("program.run"), std::string(8, '\0'));
  for (const char* text : {"first payload", "second"}) {
    Write(Path("payload"), text);
    File source = File::OpenRead(Path("payload"));
    ASSERT_TRUE(AppendPayload(Path("program.run"), source));
  }
  EXPECT_EQ(Extract(Path("program.run")), std::make_pair(true, std::string("second")));
}

TEST_F(PayloadTest, AppendToAMissingTargetWritesNothing) {
  Write(Path("payload"), "data");
  File source = File::OpenRead(Path("payload"));
  EXPECT_FALSE(AppendPayload(Path("missing.run"), source));
  EXPECT_FALSE(fs::exists(Path("missing.run")));
}

TEST_F(PayloadTest, APayloadTooLargeForTheTrailerIsRefusedBeforeWriting) {
  Write(Path("program.run"), "stub");
  {
    File big = File::CreateReplace(Path("big"));
    ASSERT_TRUE(big.Truncate(kMaxPayloadSize + 1));  // sparse: costs no disk space
  }
  File source = File::OpenRead(Path("big"));
  EXPECT_THROW(AppendPayload(Path("program.run"), source), Exception);
  EXPECT_EQ(Read(Path("program.run")), "stub");
}

TEST_F(PayloadTest, FilesWithoutAUsablePayloadYieldFalse) {
  struct Case {
    const char* name;
    std::string content;
  };
  const std::string body = "0123456789";  // 10 bytes in front of the trailer
  const Case cases[] = {
      {"stub without payload", body + Trailer(0)},
      {"trailer below 4", body + Trailer(3)},
      {"negative trailer", body + Trailer(0xFFFFFFFFu)},
      {"trailer one past the file", body + Trailer(15)},
      {"shorter than a trailer", "abc"},
      {"empty file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(Path("program.run"), c.content);
    EXPECT_EQ(Extract(Path("program.run")), std::make_pair(false, std::string()));
  }
  EXPECT_EQ(Extract(Path("missing.run")), std::make_pair(false, std::string()));
}

TEST_F(PayloadTest, TrailerBoundsSelectThePayload) {
  const std::string body = "0123456789";
  // A trailer equal to the file size makes everything before the trailer the payload; 4 gives
  // an empty one.
  Write(Path("program.run"), body + Trailer(14));
  EXPECT_EQ(Extract(Path("program.run")), std::make_pair(true, body));
  Write(Path("program.run"), body + Trailer(4));
  EXPECT_EQ(Extract(Path("program.run")), std::make_pair(true, std::string()));
}

TEST_F(PayloadTest, RangeChecksUseSixtyFourBits) {
  struct Case {
    int64_t fileSize;
    int32_t trailer;
    std::optional<std::pair<int64_t, int64_t>> range;
  };
  const int64_t huge = int64_t{5} << 30;
  const Case cases[] = {
      {INT32_MAX, INT32_MAX, std::make_pair(int64_t{0}, kMaxPayloadSize)},
      {huge, INT32_MAX, std::make_pair(huge - INT32_MAX, kMaxPayloadSize)},
      {huge, 100, std::make_pair(huge - 100, int64_t{96})},
      {int64_t{INT32_MAX} - 1, INT32_MAX, std::nullopt},
      {huge, INT32_MIN, std::nullopt},
      {huge, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fileSize << " " << c.trailer);
    const auto range = PayloadRangeOf(c.fileSize, c.trailer);
    ASSERT_EQ(range.has_value(), c.range.has_value());
    if (range) {
      EXPECT_EQ(std::make_pair(range->offset, range->length), *c.range);
    }
  }
}

TEST_F(PayloadTest, ExtractsFromAProgramLargerThanFourGigabytes) {
  const int64_t holeSize = int64_t{5} << 30;  // sparse, costs no disk space
  const std::string tail = std::string("payload!") + Trailer(12);
  {
    File program = File::CreateReplace(Path("program.run"));
    ASSERT_TRUE(program.Truncate(holeSize));
    ASSERT_TRUE(program.Seek(holeSize));
    ASSERT_EQ(program.Write(tail.data(), static_cast<int64_t>(tail.size())),
              static_cast<int64_t>(tail.size()));
  }
  EXPECT_EQ(Extract(Path("program.run")), std::make_pair(true, std::string("payload!")));
}

TEST(PayloadNames, TheLastFourCharactersAreCutWhateverTheyAre) {
  const struct {
    const char* text;
    const char* cut;
  } cases[] = {
      {"/docs/report.pdf.vma", "/docs/report.pdf"},
      {"noextension", "noexten"},  // no dot is looked for
      {".vma", ""},
      {"abc", ""},
      {"", ""},
      {"Bericht.ädöü", "Bericht."},    // characters, not bytes
      {"aéb.x", "a"},                  // no half character stays
      {"Grüße.txt.vma", "Grüße.txt"},  // characters in front stay whole
  };
  for (const auto& c : cases) EXPECT_EQ(CutLastFour(c.text), c.cut) << c.text;
  EXPECT_EQ(SelfExtractingProgramPath("/docs/report.doc.vma", SfxTarget::kLinux),
            "/docs/report.doc.run");
  EXPECT_EQ(SelfExtractingProgramPath("/docs/report.doc.vma", SfxTarget::kWindows),
            "/docs/report.doc.exe");
}

TEST(PayloadNames, AProgramsSuffixTellsItsSystem) {
  EXPECT_EQ(SfxTargetOfProgram("/a/b.run"), SfxTarget::kLinux);
  EXPECT_EQ(SfxTargetOfProgram("/a/b.exe"), SfxTarget::kWindows);
  EXPECT_EQ(SfxTargetOfProgram("/a/b.EXE"), std::nullopt);
  EXPECT_EQ(SfxTargetOfProgram("/a/b.exe.txt"), std::nullopt);
  EXPECT_EQ(SfxTargetNamed("windows"), SfxTarget::kWindows);
  EXPECT_EQ(SfxTargetNamed("Windows"), std::nullopt);
}

}  // namespace
}  // namespace vm
