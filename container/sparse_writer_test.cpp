#include "container/sparse_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "container/container.h"
#include "platform/file.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

class SparseWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vm-sparse-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Writes `content` through a TSparseWriter in pieces of `piece` bytes; returns the path.
  std::string WriteInPieces(const std::string& content, std::size_t piece) {
    const std::string path = folder_ + "/out" + std::to_string(piece);
    platform::File file = platform::File::CreateReplace(path);
    TSparseWriter writer(file);
    for (std::size_t at = 0; at < content.size(); at += piece) {
      const std::size_t n = std::min(piece, content.size() - at);
      EXPECT_TRUE(writer.Write(reinterpret_cast<const uint8_t*>(content.data() + at),
                               static_cast<int64_t>(n)));
    }
    EXPECT_TRUE(writer.Finish());
    return path;
  }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The bytes the file takes on the disk; -1 where that is not known (Windows' C runtime does
  // not tell), which the tests take for a file system without holes.
  static int64_t AllocatedBytes(const std::string& path) {
#ifdef _WIN32
    (void)path;
    return -1;
#else
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_blocks) * 512 : -1;
#endif
  }

  std::string folder_;
};

TEST_F(SparseWriterTest, ZeroBlocksBecomeHolesAndTheBytesStayTheSame) {
  // 4 MiB: data at the start, an island in the middle, zeros up to the end (a hole at the end),
  // and zero runs shorter than a block or off the block grid, which are written.
  std::string content(4 << 20, '\0');
  content.replace(0, 5000, std::string(5000, 'a'));
  content.replace(2 << 20, 3, "mid");
  content.replace((2 << 20) + 4096 + 100, 2, "xy");
  const bool holesKept = [&] {
    const std::string probe = folder_ + "/probe";
    std::ofstream(probe).close();
    fs::resize_file(probe, 1 << 20);
    return AllocatedBytes(probe) == 0;
  }();
  for (const std::size_t piece : {std::size_t{1} << 20, std::size_t{4096}, std::size_t{7777},
                                  std::size_t{100}, content.size()}) {
    SCOPED_TRACE(piece);
    const std::string path = WriteInPieces(content, piece);
    EXPECT_EQ(fs::file_size(path), content.size());
    EXPECT_TRUE(Read(path) == content);
    if (holesKept) {
      EXPECT_LT(AllocatedBytes(path), 256 * 1024);
    }
  }
  // Data throughout is written as it comes.
  const std::string dense(100000, 'd');
  EXPECT_EQ(Read(WriteInPieces(dense, 4096)), dense);
}

TEST_F(SparseWriterTest, ADecryptedSparseFileStaysSparse) {
  const std::string plain = folder_ + "/sparse.img";
  std::ofstream(plain).close();
  fs::resize_file(plain, 32 << 20);
  if (AllocatedBytes(plain) != 0) GTEST_SKIP() << "this file system keeps no holes";
  {
    std::fstream island(plain, std::ios::in | std::ios::out | std::ios::binary);
    island.seekp(10 << 20);
    island << "an island of data";
  }
  ECLCompressAndEncryptHugeFile(plain, plain + ".vma", "pw", 1, nullptr);
  ECLDecompressAndDecryptHugeFile(plain + ".vma", folder_ + "/back.img", "pw", nullptr);
  EXPECT_TRUE(Read(folder_ + "/back.img") == Read(plain));
  EXPECT_LT(AllocatedBytes(folder_ + "/back.img"), 1 << 20);
}

}  // namespace
}  // namespace vm
