#include "container/container.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "base/exception.h"
#include "container/crc32.h"
#include "container/format.h"
#include "container/test_support.h"
#include "platform/output_file.h"

namespace vm {
namespace {

using testing_support::ReadAll;
using testing_support::SampleData;
using testing_support::TempDir;
using testing_support::WriteAll;
namespace fs = std::filesystem;

// The message of the vm::Exception that `f` raises, or "" when it raises none.
template <typename F>
std::string MessageOf(F&& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.what();
  }
  return "";
}

class ContainerTest : public ::testing::Test {
 protected:
  std::string Encode(const std::vector<uint8_t>& data, const std::string& password, uint8_t level,
                     const std::string& name = "plain.bin") {
    WriteAll(dir_ / name, data);
    const std::string dest = dir_ / (name + ".vma");
    ECLCompressAndEncryptHugeFile(dir_ / name, dest, password, level, nullptr);
    return dest;
  }
  std::vector<uint8_t> Decode(const std::string& container, const std::string& password) {
    const std::string dest = dir_ / "decoded.bin";
    ECLDecompressAndDecryptHugeFile(container, dest, password, nullptr);
    return ReadAll(dest);
  }
  // No file but the given ones remains in the folder (no temporary output left behind).
  void ExpectOnlyFiles(std::vector<std::string> names) {
    std::vector<std::string> present;
    for (const auto& e : fs::directory_iterator(dir_.path())) {
      present.push_back(e.path().filename().string());
    }
    std::sort(present.begin(), present.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(present, names);
  }

  TempDir dir_;
};

TEST_F(ContainerTest, RoundTripsAtEveryLevelAndSize) {
  const int32_t chunk = 524'288;
  for (uint8_t level : {0, 1, 2, 5, 7, 8, 9}) {
    for (size_t size :
         {size_t{0}, size_t{1}, size_t{chunk}, size_t{chunk} + 1, size_t{3'400'000}}) {
      const auto data = SampleData(size, level);
      const std::string container = Encode(data, "correct horse", level);
      EXPECT_EQ(Decode(container, "correct horse"), data) << int(level) << " " << size;
    }
  }
}

TEST_F(ContainerTest, EmptySourceGivesHeaderOnlyAndChunksGiveBlocks) {
  EXPECT_EQ(ReadAll(Encode({}, "pw", 1)).size(), 128u);
  const auto oneChunk = ReadAll(Encode(SampleData(524'288), "", 0));
  ASSERT_EQ(oneChunk.size(), 128u + 24 + 524'288);
  const auto twoBlocks = ReadAll(Encode(SampleData(524'289), "", 1));
  // Walk the blocks: the second carries the one remaining byte.
  size_t pos = 128;
  std::vector<int32_t> plainSizes;
  while (pos < twoBlocks.size()) {
    ASSERT_EQ(0, std::memcmp(&twoBlocks[pos], "AACS", 4));
    plainSizes.push_back(format::GetI32(&twoBlocks[pos + 8]));
    EXPECT_EQ(twoBlocks[pos + 16], 1);
    EXPECT_EQ(twoBlocks[pos + 17], 0);
    pos += 24 + format::GetI32(&twoBlocks[pos + 4]);
  }
  EXPECT_EQ(pos, twoBlocks.size());
  EXPECT_EQ(plainSizes, (std::vector<int32_t>{524'288, 1}));
}

TEST_F(ContainerTest, HeaderFieldsWithAndWithoutPassword) {
  const auto open = ReadAll(Encode(SampleData(100), "", 7, "a"));
  EXPECT_EQ(0, std::memcmp(open.data(), "EHFS\xD7\xA3\x80\x40", 8));
  EXPECT_EQ(open[13], 7);
  for (int i : {8, 9, 10, 11, 12}) EXPECT_EQ(open[i], 0) << i;
  for (int i = 18; i < 128; ++i) ASSERT_EQ(open[i], 0) << i;
  EXPECT_FALSE(ECLIsEncryptedFile(dir_ / "a.vma"));

  const auto sealed = ReadAll(Encode(SampleData(100), "pw", 7, "b"));
  EXPECT_EQ(sealed[8], 1);
  EXPECT_TRUE(ECLIsEncryptedFile(dir_ / "b.vma"));
  // The check block and its CRC depend on the password only.
  const auto other = ReadAll(Encode(SampleData(5000, 9), "pw", 2, "c"));
  EXPECT_TRUE(std::equal(sealed.begin() + 9, sealed.begin() + 13, other.begin() + 9));
  EXPECT_TRUE(std::equal(sealed.begin() + 28, sealed.begin() + 128, other.begin() + 28));
}

TEST_F(ContainerTest, SameInputGivesByteIdenticalContainers) {
  const auto data = SampleData(1'200'000);
  const auto first = ReadAll(Encode(data, "pw", 9, "x"));
  const auto second = ReadAll(Encode(data, "pw", 9, "y"));
  EXPECT_EQ(first, second);
}

// A stored container depends only on the format, the cipher and the key hash, so its bytes are
// pinned: any change here breaks every container already written.
TEST_F(ContainerTest, StoredContainerBytesArePinned) {
  std::vector<uint8_t> data(3000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 31 + (i >> 5));
  const auto container = ReadAll(Encode(data, "golden", 0));
  ASSERT_EQ(container.size(), 3152u);
  EXPECT_EQ(UpdateCRC32(0, container.data(), static_cast<int32_t>(container.size())), 0xAFD39A4Au);
}

TEST_F(ContainerTest, ContainerWithoutPasswordIgnoresAGivenPassword) {
  const auto data = SampleData(10'000);
  EXPECT_EQ(Decode(Encode(data, "", 2), "anything"), data);
}

TEST_F(ContainerTest, PasswordFailuresLeaveTheDestinationAsItWas) {
  const std::string container = Encode(SampleData(10'000), "right", 5);
  const std::string dest = dir_ / "decoded.bin";
  WriteAll(dest, {'o', 'l', 'd'});
  EXPECT_EQ(MessageOf([&] { ECLDecompressAndDecryptHugeFile(container, dest, "wrong", nullptr); }),
            "Cannot decrypt file \"" + container + "\". Invalid password.");
  EXPECT_EQ(MessageOf([&] { ECLDecompressAndDecryptHugeFile(container, dest, "", nullptr); }),
            "Cannot decrypt file \"" + container + "\". Please specify password.");
  EXPECT_EQ(ReadAll(dest), (std::vector<uint8_t>{'o', 'l', 'd'}));
  fs::remove(dest);
  EXPECT_NE(MessageOf([&] { ECLDecompressAndDecryptHugeFile(container, dest, "x", nullptr); }), "");
  ExpectOnlyFiles({"plain.bin", "plain.bin.vma"});
}

TEST_F(ContainerTest, DamagedAndForeignFilesGiveTheirMessagesAndNoDestination) {
  const std::string container = Encode(SampleData(600'000), "", 1);
  const auto good = ReadAll(container);
  const std::string damaged = dir_ / "damaged.vma";
  const std::string dest = dir_ / "out.bin";
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string message;
  };
  auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
  auto withI32 = [&](size_t offset, int32_t v) {
    auto b = good;
    format::PutI32(&b[offset], v);
    return b;
  };
  auto flipped = good;
  flipped[128 + 24 + 1000] ^= 0xFF;
  auto trailing = good;
  trailing.insert(trailing.end(), 10, 0);
  const std::vector<Case> cases = {
      {"foreign", std::vector<uint8_t>(200, 'x'),
       "File \"" + damaged + "\" is not ECL Huge compressed file or has invalid header."},
      {"short header", cut(100), "Cannot read from file \"" + damaged + "\""},
      {"last block cut", cut(good.size() - 1), "Cannot read buffer from file \"" + damaged + "\""},
      {"data size -1", withI32(128 + 4, -1), "Cannot read buffer from file \"" + damaged + "\""},
      {"data size huge", withI32(128 + 4, INT32_MAX),
       "Cannot read buffer from file \"" + damaged + "\""},
      {"trailing bytes", trailing, "Cannot read buffer header from file \"" + damaged + "\""},
      {"header extra before start", withI32(14, -1000),
       "Cannot read buffer header from file \"" + damaged + "\""},
      {"header extra past end", withI32(14, 100'000'000),
       "Cannot read buffer header from file \"" + damaged + "\""},
      {"header extra largest", withI32(14, INT32_MAX),
       "Cannot read buffer header from file \"" + damaged + "\""},
      {"block extra size", withI32(128 + 20, 4),
       "ECLDecompressAndDecryptBuffer error: Invalid length of compressed data"},
      {"flipped payload", flipped, "Decompression error."},
  };
  for (const Case& c : cases) {
    WriteAll(damaged, c.bytes);
    EXPECT_EQ(MessageOf([&] { ECLDecompressAndDecryptHugeFile(damaged, dest, "", nullptr); }),
              c.message)
        << c.what;
    EXPECT_FALSE(fs::exists(dest)) << c.what;
  }
  ExpectOnlyFiles({"plain.bin", "plain.bin.vma", "damaged.vma"});
}

TEST_F(ContainerTest, OpenAndCreateFailuresNameTheFile) {
  const std::string missing = dir_ / "missing";
  EXPECT_EQ(MessageOf([&] { ECLCompressAndEncryptHugeFile(missing, dir_ / "o", "", 1, nullptr); }),
            "Cannot open file \"" + missing + "\": No such file or directory");
  WriteAll(dir_ / "src", {1, 2, 3});
  const std::string badDest = dir_ / "no-such-folder/o.vma";
  EXPECT_EQ(
      MessageOf([&] { ECLCompressAndEncryptHugeFile(dir_ / "src", badDest, "", 1, nullptr); }),
      "Cannot create file \"" + badDest + "\": No such file or directory");
  const std::string container = Encode({1, 2, 3}, "", 1);
  EXPECT_EQ(MessageOf([&] { ECLDecompressAndDecryptHugeFile(container, badDest, "", nullptr); }),
            "Cannot create file \"" + badDest + "\": No such file or directory");
}

TEST_F(ContainerTest, ProgressRoundsHalvesToEven) {
  WriteAll(dir_ / "eight", SampleData(8 * 524'288));
  std::vector<double> seen;
  ECLCompressAndEncryptHugeFile(dir_ / "eight", dir_ / "eight.vma", "", 1,
                                [&](void* sender, double percent, bool& abort) {
                                  EXPECT_EQ(sender, nullptr);
                                  EXPECT_FALSE(abort);
                                  seen.push_back(percent);
                                });
  EXPECT_EQ(seen, (std::vector<double>{12, 25, 38, 50, 62, 75, 88, 100}));
}

// A stop after any block, with unnamed and with named temporary files: no part of the stopped
// output remains, the file that stood at the destination is byte for byte what it was, and the
// source is intact.
TEST_F(ContainerTest, AStopAfterAnyBlockLeavesNothingAndKeepsTheDestination) {
  const auto data = SampleData(5 * 524'288 + 77);
  WriteAll(dir_ / "src", data);
  ECLCompressAndEncryptHugeFile(dir_ / "src", dir_ / "src.vma", "pw", 1, nullptr);
  const auto container = ReadAll(dir_ / "src.vma");
  const std::vector<uint8_t> kept = {'o', 'l', 'd'};
  for (const bool named : {false, true}) {
    platform::UseNamedTemporaryFilesOnly(named);
    for (int k = 1; k <= 6; ++k) {
      SCOPED_TRACE("named " + std::to_string(named) + ", stop after block " + std::to_string(k));
      auto stopAfterK = [k, calls = 0](void*, double, bool& abort) mutable {
        abort = ++calls == k;
      };
      WriteAll(dir_ / "dest", kept);
      ECLCompressAndEncryptHugeFile(dir_ / "src", dir_ / "dest", "pw", 1, stopAfterK);
      EXPECT_EQ(ReadAll(dir_ / "dest"), k < 6 ? kept : container);
      EXPECT_EQ(ReadAll(dir_ / "src"), data);
      WriteAll(dir_ / "dest", kept);
      ECLDecompressAndDecryptHugeFile(dir_ / "src.vma", dir_ / "dest", "pw", stopAfterK);
      EXPECT_EQ(ReadAll(dir_ / "dest"), k < 6 ? kept : data);
      EXPECT_EQ(ReadAll(dir_ / "src.vma"), container);
      ExpectOnlyFiles({"src", "src.vma", "dest"});
    }
  }
  platform::UseNamedTemporaryFilesOnly(false);
}

// Folders, pipes and sockets at the destination are refused before anything is opened there.
#ifndef _WIN32  // named pipes are this system's
TEST_F(ContainerTest, SpecialFilesAtTheDestinationAreRefusedUntouched) {
  const std::string container = Encode(SampleData(3000), "", 1, "c");
  fs::create_directory(dir_ / "folder");
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  for (const auto& [node, cause] :
       {std::pair{"folder", "Is a directory"}, std::pair{"fifo", "File exists"}}) {
    const std::string dest = dir_ / node;
    const std::string message = "Cannot create file \"" + dest + "\": " + cause;
    EXPECT_EQ(MessageOf([&] { ECLDecompressAndDecryptHugeFile(container, dest, "", nullptr); }),
              message);
    EXPECT_EQ(MessageOf([&] { ECLCompressAndEncryptHugeFile(dir_ / "c", dest, "", 1, nullptr); }),
              message);
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
  EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
}
#endif

// The container keeps its original's permission bits; the plain file gets the container's,
// less the umask.
TEST_F(ContainerTest, PermissionsTravelWithTheData) {
  const mode_t mask = ::umask(027);
  for (const unsigned mode : {0600u, 0640u, 0755u, 0666u}) {
    SCOPED_TRACE(mode);
    WriteAll(dir_ / "p", SampleData(100));
    ASSERT_EQ(::chmod((dir_ / "p").c_str(), mode), 0);
    ECLCompressAndEncryptHugeFile(dir_ / "p", dir_ / "p.vma", "pw", 1, nullptr);
    EXPECT_EQ(fs::status(dir_ / "p.vma").permissions(), fs::perms(mode));
    ECLDecompressAndDecryptHugeFile(dir_ / "p.vma", dir_ / "back", "pw", nullptr);
    EXPECT_EQ(fs::status(dir_ / "back").permissions(), fs::perms(mode & ~027u));
  }
  ::umask(mask);
}

// The stream operations over a source of unknown length (as a pipe is) make and read the same
// container as the file operations; a container cut short fails.
TEST_F(ContainerTest, StreamsOfUnknownLengthGiveTheSameContainer) {
  const auto data = SampleData(3 * 524'288 + 999);
  const std::vector<SecretBytes> candidates = {SecretBytes("other"), SecretBytes("pw")};
  for (const uint8_t level : {0, 1, 9}) {
    SCOPED_TRACE(int(level));
    const std::string file = Encode(data, "pw", level);
    platform::File source = platform::File::OpenRead(dir_ / "plain.bin");
    platform::File dest = platform::File::CreateReplace(dir_ / "streamed.vma");
    ASSERT_TRUE(ECLEncodeStream(source, -1, dest, "in", "out", "pw", level, nullptr));
    dest.Close();
    EXPECT_EQ(ReadAll(dir_ / "streamed.vma"), ReadAll(file));

    std::vector<uint8_t> plain;
    const auto keep = [&plain](const uint8_t* p, int32_t n) {
      plain.insert(plain.end(), p, p + n);
    };
    platform::File container = platform::File::OpenRead(file);
    ASSERT_TRUE(ECLDecodeStream(container, -1, "in", candidates, keep, nullptr));
    EXPECT_EQ(plain, data);

    auto cut = ReadAll(file);
    cut.resize(cut.size() - 100);
    WriteAll(dir_ / "cut.vma", cut);
    platform::File shortened = platform::File::OpenRead(dir_ / "cut.vma");
    EXPECT_EQ(MessageOf([&] { ECLDecodeStream(shortened, -1, "in", candidates, keep, nullptr); }),
              "Cannot read buffer from file \"in\"");
  }
}

TEST_F(ContainerTest, ProbeNeedsAWholeEncryptedHeader) {
  EXPECT_FALSE(ECLIsEncryptedFile(dir_ / "missing"));
  auto header = ReadAll(Encode(SampleData(10), "pw", 1));
  WriteAll(dir_ / "short", std::vector<uint8_t>(header.begin(), header.begin() + 127));
  EXPECT_FALSE(ECLIsEncryptedFile(dir_ / "short"));
  WriteAll(dir_ / "tiny", {'E', 'H'});
  EXPECT_FALSE(ECLIsEncryptedFile(dir_ / "tiny"));
  std::vector<uint8_t> bareBlock(128, 0);
  std::memcpy(bareBlock.data(), "AACS", 4);
  bareBlock[22] = 1;
  WriteAll(dir_ / "block", bareBlock);
  EXPECT_TRUE(ECLIsEncryptedFile(dir_ / "block"));
}

TEST_F(ContainerTest, CreateReplacesALinkAtTheDestinationNotItsTarget) {
  WriteAll(dir_ / "victim", {'k', 'e', 'e', 'p'});
  WriteAll(dir_ / "src", SampleData(1000));
  fs::create_symlink(dir_ / "victim", dir_ / "src.vma");
  ECLCompressAndEncryptHugeFile(dir_ / "src", dir_ / "src.vma", "", 1, nullptr);
  EXPECT_EQ(ReadAll(dir_ / "victim"), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
  EXPECT_FALSE(fs::is_symlink(dir_ / "src.vma"));
  fs::create_symlink(dir_ / "victim", dir_ / "decoded.bin");
  EXPECT_EQ(Decode(dir_ / "src.vma", ""), SampleData(1000));
  EXPECT_EQ(ReadAll(dir_ / "victim"), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
}

TEST_F(ContainerTest, SourceAndDestinationNamingOneFileAreRefusedAndKept) {
  const auto data = SampleData(5000);
  WriteAll(dir_ / "a", data);
  fs::create_hard_link(dir_ / "a", dir_ / "hard");
  const std::string container = Encode(SampleData(3000), "pw", 1, "c");
  const auto sealed = ReadAll(container);
  for (const std::string& dest : {dir_ / "a", dir_ / "./a", dir_ / "hard"}) {
    EXPECT_EQ(MessageOf([&] { ECLCompressAndEncryptHugeFile(dir_ / "a", dest, "", 1, nullptr); }),
              "Cannot create file \"" + dest + "\"");
    EXPECT_EQ(ReadAll(dir_ / "a"), data) << dest;
  }
  const std::string sameContainer = dir_ / "./c.vma";
  EXPECT_EQ(
      MessageOf([&] { ECLDecompressAndDecryptHugeFile(container, sameContainer, "pw", nullptr); }),
      "Cannot create file \"" + sameContainer + "\"");
  EXPECT_EQ(ReadAll(container), sealed);
  // A link to the source at the destination is a file of its own and is replaced.
  fs::create_symlink(dir_ / "a", dir_ / "link");
  ECLCompressAndEncryptHugeFile(dir_ / "a", dir_ / "link", "", 1, nullptr);
  EXPECT_EQ(ReadAll(dir_ / "a"), data);
  EXPECT_FALSE(fs::is_symlink(dir_ / "link"));
  ExpectOnlyFiles({"a", "hard", "c", "c.vma", "link"});
}

// The output is written under a temporary name beside the destination first; a destination
// name near the file system's limit still decodes, and nothing else is left behind.
TEST_F(ContainerTest, DecodesUnderANameNearTheLengthLimit) {
  const auto data = SampleData(2000);
  const std::string container = Encode(data, "pw", 2, "c");
  const std::string longName(250, 'n');
  ECLDecompressAndDecryptHugeFile(container, dir_ / longName, "pw", nullptr);
  EXPECT_EQ(ReadAll(dir_ / longName), data);
  ExpectOnlyFiles({"c", "c.vma", longName});
}

#ifndef _WIN32  // named pipes are this system's
TEST_F(ContainerTest, FoldersAndPipesAreNoFilesToCode) {
  const std::string folder = dir_ / "folder";
  const std::string pipe = dir_ / "pipe";
  fs::create_directory(folder);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const auto& [name, cause] : {std::pair{folder, std::string(": Is a directory")},
                                    std::pair{pipe, std::string(": Invalid argument")}}) {
    // A pipe without a writer must not make any of these wait.
    EXPECT_FALSE(ECLIsEncryptedFile(name)) << name;
    EXPECT_EQ(MessageOf([&] { ECLCompressAndEncryptHugeFile(name, dir_ / "o", "", 1, nullptr); }),
              "Cannot open file \"" + name + "\"" + cause);
    EXPECT_EQ(MessageOf([&] { ECLDecompressAndDecryptHugeFile(name, dir_ / "o", "", nullptr); }),
              "Cannot open file \"" + name + "\"" + cause);
  }
  ExpectOnlyFiles({"folder", "pipe"});
}
#endif

TEST_F(ContainerTest, CandidatesDecodeWithTheOneThatPasses) {
  const auto data = SampleData(3000);
  const std::string container = Encode(data,
                                       "\xFC"
                                       "ber",
                                       1);
  std::vector<SecretBytes> candidates;
  candidates.emplace_back(
      "\xC3\xBC"
      "ber");
  candidates.emplace_back(
      "\xFC"
      "ber");
  ECLDecompressAndDecryptHugeFileWithCandidates(container, dir_ / "out", candidates, nullptr);
  EXPECT_EQ(ReadAll(dir_ / "out"), data);
  candidates.pop_back();
  EXPECT_EQ(MessageOf([&] {
              ECLDecompressAndDecryptHugeFileWithCandidates(container, dir_ / "out2", candidates,
                                                            nullptr);
            }),
            "Cannot decrypt file \"" + container + "\". Invalid password.");
}

}  // namespace
}  // namespace vm
