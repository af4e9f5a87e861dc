// The archive mode of the encryption batch: one ZIP file of every row, encrypted and appended
// to a copy of the archive stub.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <set>

#include "app/batch_support.h"
#include "app/batch_test_support.h"
#include "app/encryption_batch.h"
#include "payload/payload.h"
#include "platform/file.h"

namespace vm {
namespace {

using testing_support::BatchFixture;

// Runs a shell command and returns its standard output and exit status.
std::pair<std::string, int> Shell(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {"", -1};
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof(buffer), pipe)) output.append(buffer, n);
  const int status = pclose(pipe);
  return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

class ArchiveBatchTest : public BatchFixture {
 protected:
  void SetUp() override {
    BatchFixture::SetUp();
    a_ = Write("data/docs/a.txt", "alpha");
    b_ = Write("data/docs/sub/b.txt", std::string(50000, 'b'));
    hidden_ = Write("data/.hidden", "hidden content");
    archive_ = Path("out/new/backup.run");  // its folder does not exist yet
  }

  TEncryptionOptions Options() {
    TEncryptionOptions options;
    for (const std::string& path : {a_, b_, hidden_}) options.Files.push_back(Entry(path));
    options.Mode = EncryptionMode::kArchive;
    options.ArchiveFile = archive_;
    options.Password = SecretBytes("secret");
    options.ProgramFolder = programFolder_;
    options.TempPath = tempPath_;
    return options;
  }

  TBatchResult Run(const TEncryptionOptions& options) {
    const TBatchResult result = RunEncryptionBatch(options, view_, state_, language_);
    EXPECT_FALSE(state_.InProgress);
    EXPECT_EQ(view_.Of("end"), std::vector<std::string>{S(30)});
    // The temporary files never stay behind, nor does their folder.
    EXPECT_TRUE(std::filesystem::is_empty(tempPath_));
    return result;
  }

  // The ZIP file inside an archive program.
  std::string ZipOf(const std::string& program) {
    const std::string container = Path("payload.vma");
    platform::File dest = platform::File::CreateReplace(container);
    EXPECT_TRUE(ExtractPayload(program, dest));
    dest.Close();
    const std::string zip = Path("inner.zip");
    ECLDecompressAndDecryptHugeFile(container, zip, "secret", nullptr);
    return zip;
  }

  // The stored name of a path: from the folder all rows share ("data") on.
  std::string Stored(const std::string& path) const { return path.substr(Path("").size()); }

  // The temporary ZIP file of the run under way: in the run's own folder in the temporary one.
  std::string TemporaryZip() const {
    for (const auto& folder : std::filesystem::directory_iterator(tempPath_)) {
      return (folder.path() / "backup.zip").string();
    }
    return {};
  }

  std::string a_, b_, hidden_, archive_;
};

TEST_F(ArchiveBatchTest, PacksEveryRowIntoOneSelfExtractingProgram) {
  const std::string stub = MakeStub("bundleSFX.run");
  const TBatchResult result = Run(Options());

  ASSERT_TRUE(Exists(archive_));
  EXPECT_EQ(Read(archive_).substr(0, Read(stub).size()), Read(stub));
  const std::string zip = ZipOf(archive_);
  // An independent reader accepts the ZIP file and finds the stored paths.
  EXPECT_EQ(Shell("unzip -tq '" + zip + "' >/dev/null 2>&1").second, 0);
  EXPECT_EQ(Shell("python3 -m zipfile -t '" + zip + "' >/dev/null 2>&1").second, 0);
  const auto [listing, status] = Shell("unzip -Z1 '" + zip + "'");
  EXPECT_EQ(status, 0);
  std::vector<std::string> names;
  for (size_t start = 0, end; (end = listing.find('\n', start)) != std::string::npos;
       start = end + 1) {
    names.push_back(listing.substr(start, end - start));
  }
  for (const std::string& file : {a_, b_, hidden_}) {
    EXPECT_NE(std::find(names.begin(), names.end(), Stored(file)), names.end()) << file;
  }
  // Every folder on the way to a file has its own entry, each once.
  for (const std::string& folder : {Path("data/"), Path("data/docs/"), Path("data/docs/sub/")}) {
    EXPECT_EQ(std::count(names.begin(), names.end(), Stored(folder)), 1) << folder;
  }
  EXPECT_EQ(Shell("unzip -p '" + zip + "' '" + Stored(b_) + "'").first, std::string(50000, 'b'));

  // The done count is the number of entries, folders included, so it exceeds the rows.
  EXPECT_EQ(result.Done, static_cast<int>(names.size()));
  EXPECT_GT(result.Done, 3);
  EXPECT_EQ(view_.summary, S(56) + std::to_string(names.size()) + S(57) + "3" + S(58));
  EXPECT_EQ(view_.status, S(42));
  EXPECT_EQ(view_.totalMaximum, 300);
  EXPECT_EQ(view_.totalProgress.back(), 300);
  EXPECT_TRUE(view_.Of("warn!").empty());
  // The sources are never touched.
  EXPECT_EQ(Read(a_), "alpha");
  EXPECT_EQ(Read(hidden_), "hidden content");
  // The steps in order, with cancelling disabled while the list is filled.
  const auto statuses = view_.Of("status");
  for (int message : {47, 49, 51, 42}) {
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), S(message)), statuses.end()) << message;
  }
  EXPECT_EQ(view_.Of("cancel"), (std::vector<std::string>{"off", "on"}));
}

TEST_F(ArchiveBatchTest, TheProgramsSuffixChoosesTheStubOfItsSystem) {
  const std::string linuxStub = MakeStub("bundleSFX.run");
  const std::string windowsStub = MakeStub("bundleSFX.exe");
  for (const auto& [name, stub] : {std::pair{"all.exe", windowsStub}, {"all.run", linuxStub}}) {
    SCOPED_TRACE(name);
    view_ = {};
    TEncryptionOptions options = Options();
    options.ArchiveFile = Path(std::string("out/") + name);
    // The setting is the other system: the name the user gave wins.
    options.Target = std::string(name).ends_with(".exe") ? SfxTarget::kLinux : SfxTarget::kWindows;
    EXPECT_FALSE(Run(options).Stopped);
    EXPECT_EQ(Read(options.ArchiveFile).substr(0, Read(stub).size()), Read(stub));
  }
}

TEST_F(ArchiveBatchTest, AMissingRowIsReportedAndLeftOut) {
  MakeStub("bundleSFX.run");
  TEncryptionOptions options = Options();
  const std::string missing = Path("data/gone.txt");
  options.Files.push_back(Entry(missing));
  const TBatchResult result = Run(options);
  EXPECT_TRUE(Exists(archive_));
  EXPECT_EQ(view_.Of("warn!"), std::vector<std::string>{S(105) + missing + "\".\r\r" + S(104)});
  EXPECT_EQ(result.Failed, 0);
  EXPECT_FALSE(result.Stopped);
}

TEST_F(ArchiveBatchTest, ACorruptedZipFailsTheReadBackTest) {
  MakeStub("bundleSFX.run");
  const std::string before = Write("out/new/backup.run", "an existing program");
  // Flip bytes in the middle of the temporary ZIP once it is written.
  std::string zip;
  view_.onStatus = [&](const std::string& text) {
    if (text != S(49)) return;
    zip = TemporaryZip();
    std::FILE* f = std::fopen(zip.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    for (long at = 60; at < size / 2; at += 97) {
      std::fseek(f, at, SEEK_SET);
      std::fputc(0x5A, f);
    }
    std::fclose(f);
  };
  const TBatchResult result = Run(Options());
  EXPECT_TRUE(result.Stopped);
  const auto warnings = view_.Of("warn!");
  ASSERT_FALSE(warnings.empty());
  // The message keeps the cause the ZIP library gave.
  const std::string message = S(45) + zip + S(50) + "\r\r";
  EXPECT_EQ(warnings.back().substr(0, message.size()), message);
  EXPECT_GT(warnings.back().size(), message.size());
  EXPECT_EQ(Read(archive_), "an existing program");
  EXPECT_EQ(view_.summary, S(31));
}

TEST_F(ArchiveBatchTest, TheTemporaryFilesGoToAFreshFolderOfTheRunsOwn) {
  MakeStub("bundleSFX.run");
  // Names that another user could have taken in advance are neither used nor touched.
  const std::string fixedName = "vaultmere-" + std::to_string(::getuid());
  std::filesystem::create_directories(tempPath_ + fixedName);
  Write("temp/backup.zip", "planted");
  const std::set<std::string> planted = {fixedName, "backup.zip"};
  std::set<std::string> made;
  view_.onStatus = [&](const std::string& text) {
    if (text != S(49)) return;
    for (const auto& entry : std::filesystem::directory_iterator(tempPath_)) {
      const std::string name = entry.path().filename().string();
      if (planted.count(name)) continue;
      made.insert(name);
      EXPECT_TRUE(std::filesystem::exists(entry.path() / "backup.zip"));
      EXPECT_EQ(std::filesystem::status(entry.path()).permissions() & std::filesystem::perms::all,
                std::filesystem::perms::owner_all);
    }
  };
  const TBatchResult result = RunEncryptionBatch(Options(), view_, state_, language_);
  EXPECT_FALSE(result.Stopped);
  EXPECT_TRUE(Exists(archive_));
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made.begin()->rfind("vaultmere-", 0), 0u);
  EXPECT_EQ(made.begin()->size(), 16u);
  std::set<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(tempPath_)) {
    left.insert(entry.path().filename().string());
  }
  EXPECT_EQ(left, planted);
  EXPECT_EQ(Read(tempPath_ + "backup.zip"), "planted");
}

TEST_F(ArchiveBatchTest, AFullTemporaryFolderSaysWhy) {
  MakeStub("bundleSFX.run");
  {
    std::ofstream noise(Path("data/noise.bin"), std::ios::binary);
    std::mt19937 random(29);
    for (int i = 0; i < 200000; ++i) noise.put(static_cast<char>(random()));
  }
  TEncryptionOptions options = Options();
  options.Files.push_back(Entry(Path("data/noise.bin")));
  const std::string report = Path("warnings");
  const int stopped = testing_support::WithFileSizeLimit(16384, [&] {
    const TBatchResult result = RunEncryptionBatch(options, view_, state_, language_);
    std::ofstream(report) << (view_.Of("warn!").empty() ? "" : view_.Of("warn!").back());
    return result.Stopped ? 0 : 1;
  });
  EXPECT_EQ(stopped, 0);
  const std::string warning = Read(report);
  EXPECT_EQ(warning.rfind(S(45) + tempPath_ + "vaultmere-", 0), 0u) << warning;
  EXPECT_NE(warning.find(S(48) + "\r\r"), std::string::npos) << warning;
  EXPECT_NE(warning.find(std::strerror(EFBIG)), std::string::npos) << warning;
  EXPECT_TRUE(std::filesystem::is_empty(tempPath_));
  EXPECT_FALSE(Exists(archive_));
}

TEST_F(ArchiveBatchTest, AMissingStubIsReportedAndNothingIsAppended) {
  // Into a folder yet to be made, which stays unmade.
  EXPECT_TRUE(Run(Options()).Stopped);
  EXPECT_FALSE(Exists(Path("out")));

  view_ = {};
  Write("out/new/backup.run", "an existing program");
  const TBatchResult result = Run(Options());
  EXPECT_TRUE(result.Stopped);
  EXPECT_EQ(Read(archive_), "an existing program");
  EXPECT_EQ(view_.Of("warn!"),
            std::vector<std::string>{BatchText(language_, TBatchText::kArchiveStubMissing) +
                                     "\r\r" + programFolder_ + "bundleSFX.run"});
  EXPECT_EQ(view_.summary, S(31));
}

TEST_F(ArchiveBatchTest, CancellingMakesNoArchiveProgram) {
  // Cancel while the ZIP is built, and while it is encrypted (whose short container must never
  // become an archive program).
  for (int step : {47, 51}) {
    SCOPED_TRACE(step);
    MakeStub("bundleSFX.run");
    Write("out/new/backup.run", "an existing program");
    view_ = {};
    bool armed = false;
    view_.onStatus = [&](const std::string& text) { armed = armed || text == S(step); };
    view_.onPump = [&] {
      if (armed && !view_.fileProgress.empty() && view_.fileProgress.back() > 0) {
        CancelEncryption(state_);
        armed = false;
      }
    };
    const TBatchResult result = Run(Options());
    EXPECT_TRUE(result.Stopped);
    EXPECT_TRUE(result.Cancelled);
    EXPECT_EQ(Read(archive_), "an existing program");
    EXPECT_EQ(view_.summary, S(31));
    EXPECT_FALSE(state_.EncryptionCancelled);
  }
}

TEST_F(ArchiveBatchTest, AnExistingArchiveIsReplacedOnlyOnOk) {
  MakeStub("bundleSFX.run");
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    Write("out/new/backup.run", "an existing program");
    view_ = {};
    view_.answers = {ok};
    const TBatchResult result = Run(Options());
    EXPECT_EQ(view_.Of("confirm"),
              std::vector<std::string>{S(53) + "\r\r" + archive_ + "\r\r" + S(54) + "\r" + S(55)});
    EXPECT_EQ(result.Stopped, !ok);
    if (ok) {
      EXPECT_EQ(Shell("unzip -tq '" + ZipOf(archive_) + "' >/dev/null 2>&1").second, 0);
    } else {
      EXPECT_EQ(Read(archive_), "an existing program");
    }
  }
}

}  // namespace
}  // namespace vm
