#include "app/encryption_batch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <deque>
#include <tuple>
#include <fstream>

#include "app/batch_support.h"
#include "app/batch_test_support.h"
#include "app/compression_levels.h"
#include "container/format.h"
#include "container/pipeline_threads.h"
#include "payload/payload.h"
#include "platform/file.h"
#include "platform/path_lock.h"
#include "sealed/header.h"
#include "sealed/password_key.h"
#include "sealed/test_support.h"

namespace vm {
namespace {

using testing_support::BatchFixture;

class EncryptionBatchTest : public BatchFixture {
 protected:
  TEncryptionOptions Options(std::vector<std::string> paths) {
    TEncryptionOptions options;
    for (const std::string& path : paths) options.Files.push_back(Entry(path));
    options.Password = SecretBytes("secret");
    options.ProgramFolder = programFolder_;
    options.TempPath = tempPath_;
    // The cases name Linux programs on every system; one case makes those of both.
    options.Target = SfxTarget::kLinux;
    return options;
  }
  TBatchResult Run(const TEncryptionOptions& options) {
    const TBatchResult result = RunEncryptionBatch(options, view_, state_, language_);
    EXPECT_FALSE(state_.InProgress);
    EXPECT_FALSE(state_.EncryptionCancelled);
    EXPECT_EQ(view_.Of("end"), std::vector<std::string>{S(30)});
    return result;
  }
  std::string Summary(int done, int rows) const {
    return S(70) + std::to_string(done) + S(71) + std::to_string(rows) + S(58);
  }
  std::string PayloadOf(const std::string& program) {
    const std::string out = Path("payload.out");
    platform::File dest = platform::File::CreateReplace(out);
    EXPECT_TRUE(ExtractPayload(program, dest));
    dest.Close();
    return out;
  }
};

TEST_F(EncryptionBatchTest, OriginalsAreEncryptedTimedAndShredded) {
  const std::string a = Write("docs/a.txt", "alpha alpha alpha");
  const std::string b = Write("docs/b.bin", std::string(100000, 'b'));
  // A container among the sources is passed over, and so is a row whose file is gone.
  const std::string old = Path("docs/old.vma");
  ECLCompressAndEncryptHugeFile(a, old, "other", 1, nullptr);
  const std::string oldContent = Read(old);
  const platform::FileTimes aTimes = Stamp(a, 1500000000);
  chmod(b.c_str(), 0400);  // read-only originals are shredded too

  const TBatchResult result = Run(Options({a, old, Path("docs/missing.txt"), b}));

  // The times first: reading the container moves its access time.
  const platform::FileTimes times = platform::GetFileTimes(a + ".vma");
  EXPECT_EQ(times.lastWriteNs, aTimes.lastWriteNs);
  EXPECT_EQ(times.lastAccessNs, aTimes.lastAccessNs);
  EXPECT_FALSE(Exists(a));
  EXPECT_FALSE(Exists(b));
  EXPECT_EQ(Decrypt(a + ".vma", "secret"), "alpha alpha alpha");
  EXPECT_EQ(Decrypt(b + ".vma", "secret"), std::string(100000, 'b'));
  EXPECT_EQ(Read(old), oldContent);
  EXPECT_FALSE(Exists(old + ".vma"));

  EXPECT_EQ(result.Done, 2);
  EXPECT_EQ(result.Position, 4);
  EXPECT_EQ(result.Failed, 0);
  EXPECT_FALSE(result.Stopped);
  EXPECT_EQ(view_.summary, Summary(2, 4));
  EXPECT_EQ(view_.status, S(73));
  EXPECT_EQ(view_.Of("summary").front(), S(43) + "4" + S(44));
  // The status line names what happens now: encrypting, checking, shredding, each file named.
  const auto status = [this](TBatchText text, const std::string& path) {
    return FillIn(BatchText(language_, text), {path});
  };
  EXPECT_EQ(
      view_.Of("status"),
      (std::vector<std::string>{
          status(TBatchText::kEncryptingFile, a), status(TBatchText::kVerifyingFile, a), S(66),
          status(TBatchText::kEncryptingFile, old), status(TBatchText::kEncryptingFile, b),
          status(TBatchText::kVerifyingFile, b), S(66), S(73)}));
  EXPECT_EQ(view_.Of("cancel"), (std::vector<std::string>{"off", "on", "off", "on"}));
  EXPECT_TRUE(view_.Of("warn").empty());
  EXPECT_EQ(view_.totalProgress.back(), 4);
}

TEST_F(EncryptionBatchTest, ShredStatusFollowsTheLevel) {
  const struct {
    TSecurityLevel level;
    int message;
  } cases[] = {{slNormal, 66}, {slHigher, 67}, {slHighest, 68}};
  for (const auto& c : cases) {
    view_ = {};
    const std::string a = Write("a.txt", "x");
    TEncryptionOptions options = Options({a});
    options.ShredLevel = c.level;
    RunEncryptionBatch(options, view_, state_, language_);
    EXPECT_FALSE(Exists(a));
    EXPECT_EQ(view_.Of("status")[2], S(c.message));
    std::filesystem::remove(a + ".vma");
  }
}

TEST_F(EncryptionBatchTest, CopiesKeepTheirFoldersInANewOutputFolder) {
  // Two rows with the same name in different folders: each container lies at its source's place
  // below the folder both share, so neither meets the other.
  const std::string first = Write("one/same.txt", "first");
  const std::string second = Write("two/same.txt", "second");
  const std::string output = Path("out/nested");  // missing, and without a trailing "/"
  TEncryptionOptions options = Options({first, second});
  options.Mode = EncryptionMode::kCopies;
  options.OutputDir = output;
  const TBatchResult result = Run(options);

  EXPECT_EQ(Read(first), "first");
  EXPECT_EQ(Read(second), "second");
  EXPECT_EQ(Decrypt(output + "/one/same.txt.vma", "secret"), "first");
  EXPECT_EQ(Decrypt(output + "/two/same.txt.vma", "secret"), "second");
  EXPECT_FALSE(Exists(output + "/same.txt.vma"));
  EXPECT_TRUE(view_.Of("confirm").empty());
  EXPECT_TRUE(view_.Of("warn").empty());
  EXPECT_EQ(result.Done, 2);
  EXPECT_EQ(view_.summary, Summary(2, 2));

  // Rows of one folder lie flat in the output folder.
  view_ = {};
  options.Files = {FileEntryFromPath(first)};
  options.OutputDir = Path("flat");
  EXPECT_EQ(Run(options).Done, 1);
  EXPECT_EQ(Decrypt(Path("flat/same.txt.vma"), "secret"), "first");
}

TEST_F(EncryptionBatchTest, AFileAnotherRunIsWorkingOnIsLeftAlone) {
  // Another run holds the lock on one of a row's names: the source, or the container it would
  // write (the first run's container must be neither replaced nor removed).
  for (const std::string lockedName : {"a.txt", "a.txt.vma", "a.txt.run"}) {
    SCOPED_TRACE(lockedName);
    view_ = {};
    std::filesystem::remove_all(Path("docs"));
    const std::string a = Write("docs/a.txt", "plain a");
    const std::string b = Write("docs/b.txt", "plain b");
    const std::string otherRuns = Write("docs/a.txt.vma", "the other run's container");
    std::optional<platform::PathLock> held =
        platform::PathLock::TryAcquire(Path("docs/") + lockedName);
    ASSERT_TRUE(held);
    const TBatchResult result = Run(Options({a, b}));

    EXPECT_EQ(Read(a), "plain a");
    EXPECT_EQ(Read(otherRuns), "the other run's container");
    EXPECT_FALSE(Exists(b));
    EXPECT_EQ(Decrypt(b + ".vma", "secret"), "plain b");
    EXPECT_EQ(view_.Of("warn"),
              std::vector<std::string>{BatchText(language_, TBatchText::kInUseByOtherRun) + "\r\r" +
                                       Path("docs/") + lockedName});
    EXPECT_TRUE(view_.Of("confirm").empty());
    EXPECT_EQ(result.Done, 1);
    EXPECT_EQ(result.Failed, 1);
  }
}

#ifndef _WIN32  // file size limits and processes of this system
TEST_F(EncryptionBatchTest, AShreddingThatFailsPartWayKeepsTheOriginalAsideAndSaysSo) {
  // A file size limit below the original's size makes the overwriting fail part-way, as a full
  // disk on a file system that writes to new blocks would. Run in a child, which the limit binds.
  const std::string a = Write("docs/a.txt", std::string(20000, 'a'));
  const std::string report = Path("warnings");
  const int status = testing_support::WithFileSizeLimit(8192, [&] {
    const TBatchResult result = RunEncryptionBatch(Options({a}), view_, state_, language_);
    std::ofstream(report) << (view_.Of("warn").empty() ? "" : view_.Of("warn")[0]);
    return result.Done * 10 + result.Failed;
  });
  EXPECT_EQ(status, 11);  // done (the container is whole), and a warning

  EXPECT_FALSE(Exists(a));
  EXPECT_EQ(Decrypt(a + ".vma", "secret"), std::string(20000, 'a'));
  const std::string warning = Read(report);
  const std::string head = BatchText(language_, TBatchText::kShredIncomplete) + "\r\r" + a + "\r";
  ASSERT_EQ(warning.rfind(head, 0), 0u) << warning;
  const std::string keptAs =
      warning.substr(head.size(), warning.find('\r', head.size()) - head.size());
  EXPECT_EQ(std::filesystem::file_size(keptAs), 20000u);
  EXPECT_NE(warning.find(std::strerror(EFBIG)), std::string::npos);
}
#endif

TEST_F(EncryptionBatchTest, AnOriginalWithOtherHardLinksLosesOnlyThisName) {
  const std::string a = Write("docs/a.txt", "shared plain data");
  const std::string outside = Path("elsewhere");
  std::filesystem::create_hard_link(a, outside);
  const TBatchResult result = Run(Options({a}));

  EXPECT_EQ(Read(outside), "shared plain data");
  EXPECT_FALSE(Exists(a));
  EXPECT_EQ(Decrypt(a + ".vma", "secret"), "shared plain data");
  EXPECT_EQ(view_.Of("warn"),
            std::vector<std::string>{BatchText(language_, TBatchText::kOtherLinksKeepPlainData) +
                                     "\r\r" + a});
  EXPECT_EQ(result.Done, 1);
  EXPECT_EQ(result.Failed, 0);
}

TEST_F(EncryptionBatchTest, AContainerThatDoesNotDecodeToItsOriginalKeepsTheOriginal) {
  // The original changes after it was encoded, as a file being written to would.
  for (const bool verify : {true, false}) {
    SCOPED_TRACE(verify);
    view_ = {};
    const std::string a = Write("a.txt", "the content that was encoded");
    const std::string b = Write("b.txt", "a later row");
    std::filesystem::remove(a + ".vma");
    // The encoder's last progress report comes after its last block.
    bool changed = false;
    view_.onFileProgress = [&](int percent) {
      if (percent == 100 && !changed) {
        changed = true;
        std::ofstream(a, std::ios::app) << " and more";
      }
    };
    TEncryptionOptions options = Options({a, b});
    options.VerifyBeforeShred = verify;
    const TBatchResult result = Run(options);

    EXPECT_FALSE(Exists(b));
    if (verify) {
      EXPECT_EQ(Read(a), "the content that was encoded and more");
      EXPECT_FALSE(Exists(a + ".vma"));
      ASSERT_EQ(view_.Of("warn").size(), 1u);
      EXPECT_EQ(view_.Of("warn")[0].rfind(
                    BatchText(language_, TBatchText::kNotVerified) + "\r\r" + a + "\r\r", 0),
                0u);
      EXPECT_EQ(result.Failed, 1);
      EXPECT_EQ(result.Done, 1);
    } else {
      // Without the check the change shows in the size and status-change time.
      EXPECT_EQ(Read(a), "the content that was encoded and more");
      EXPECT_FALSE(Exists(a + ".vma"));
      EXPECT_EQ(view_.Of("warn"),
                std::vector<std::string>{BatchText(language_, TBatchText::kChangedWhileEncrypted) +
                                         "\r\r" + a});
      EXPECT_EQ(result.Failed, 1);
      EXPECT_EQ(result.Done, 1);
    }
  }
}

TEST_F(EncryptionBatchTest, DecliningToOverwriteAContainerStopsAndKeepsBoth) {
  const std::string a = Write("a.txt", "plain");
  const std::string existing = Write("a.txt.vma", "an older container");
  const std::string b = Write("b.txt", "later row");
  view_.answers = {false};
  const TBatchResult result = Run(Options({a, b}));
  EXPECT_TRUE(result.Stopped);
  EXPECT_EQ(Read(a), "plain");
  EXPECT_EQ(Read(existing), "an older container");
  EXPECT_EQ(Read(b), "later row");
  EXPECT_FALSE(Exists(b + ".vma"));
  EXPECT_EQ(view_.summary, S(31));
}

TEST_F(EncryptionBatchTest, CancelDuringEncodingLeavesTheSourceAndNoContainer) {
  // Several chunks, so that the encoder reports progress before its end.
  std::string content(3 << 20, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7919 >> 5);
  const std::string a = Write("a.bin", content);
  const std::string b = Write("b.txt", "never reached");
  view_.onFileProgress = [this](int) { CancelEncryption(state_); };
  const TBatchResult result = Run(Options({a, b}));

  EXPECT_EQ(Read(a), content);
  EXPECT_FALSE(Exists(a + ".vma"));
  EXPECT_FALSE(Exists(b + ".vma"));
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(a).parent_path())) {
    EXPECT_EQ(entry.path().string().find(".part-"), std::string::npos) << entry.path();
  }
  // The cancel is said once, and the total bar shows that no row was done.
  EXPECT_EQ(view_.summary, S(31));
  EXPECT_EQ(view_.status, "");
  EXPECT_EQ(view_.totalProgress.back(), 0);
  EXPECT_EQ(result.Done, 0);
  EXPECT_TRUE(result.Cancelled);
  for (const std::string& status : view_.Of("status")) EXPECT_NE(status, S(66));
}

TEST_F(EncryptionBatchTest, CancelDuringTheLastRowStillReadsCancelled) {
  std::string content(3 << 20, 'z');
  for (size_t i = 0; i < content.size(); i += 3) content[i] = static_cast<char>(i >> 9);
  const std::string a = Write("a.bin", content);
  view_.onFileProgress = [this](int) { CancelEncryption(state_); };
  const TBatchResult result = Run(Options({a}));
  EXPECT_EQ(Read(a), content);
  EXPECT_EQ(view_.summary, S(31));
  EXPECT_TRUE(result.Cancelled);
}

TEST_F(EncryptionBatchTest, LevelTable) {
  const int expected[4][5] = {
      // priority -1, 0, 1, 2, 3
      {1, 1, 2, 5, 1},
      {1, 7, 8, 9, 1},
      {1, 6, 3, 4, 1},
      {0, 0, 0, 0, 0},
  };
  for (int compression = 0; compression < 4; ++compression) {
    for (int priority = -1; priority <= 3; ++priority) {
      EXPECT_EQ(CompressionLevelFor(compression, priority), expected[compression][priority + 1])
          << compression << "/" << priority;
    }
  }
}

TEST_F(EncryptionBatchTest, PpmPrioritiesGiveLevelsSixThreeAndFour) {
  const std::string text = "a text that the PPM coder compresses well, repeated. ";
  for (const auto& [priority, level] : {std::pair{0, 6}, std::pair{1, 3}, std::pair{2, 4}}) {
    SCOPED_TRACE(priority);
    std::string content;
    while (content.size() < 20000) content += text;
    const std::string a = Write("p.txt", content);
    TEncryptionOptions options = Options({a});
    options.Mode = EncryptionMode::kCopies;
    options.OutputDir = Path("out/");
    options.Compression = 2;
    options.Priority = priority;
    view_ = {};
    view_.answers = {true};
    Run(options);
    const std::string header = Read(Path("out/p.txt.vma")).substr(0, format::kFileHeaderSize);
    ASSERT_EQ(header.size(), static_cast<size_t>(format::kFileHeaderSize));
    EXPECT_EQ(static_cast<uint8_t>(header[format::kFileLevelOffset]), level);
    EXPECT_EQ(Decrypt(Path("out/p.txt.vma"), "secret"), content);
  }
}

TEST_F(EncryptionBatchTest, FormatTwoIsWrittenOnRequestForContainersAndPrograms) {
  MakeStub("vaultmereSFX.run");
  const std::string content(600000, 'c');  // two chunks
  for (bool program : {false, true}) {
    SCOPED_TRACE(program);
    std::filesystem::remove_all(Path("out"));
    view_ = {};
    TEncryptionOptions options = Options({Write("c.txt", content)});
    options.Mode = EncryptionMode::kCopies;
    options.OutputDir = Path("out/");
    options.SelfExtracting = program;
    options.Container = {ContainerFormat::kFormat2, sealed::testing::kFastKdf};
    Run(options);
    // The run's password keys end with the run.
    EXPECT_EQ(sealed::PasswordKeyCache::Shared().keys(), 0u);
    const std::string container =
        program ? PayloadOf(Path("out/c.txt.run")) : Path("out/c.txt.vma");
    const std::string bytes = Read(container);
    EXPECT_TRUE(
        sealed::HasSealedMagic(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_EQ(Decrypt(container, "secret"), content);
  }
}

TEST_F(EncryptionBatchTest, SelfExtractingProgramsCarryTheContainerAndTheTimes) {
  const std::string stub = MakeStub("vaultmereSFX.run");
  const std::string a = Write("docs/report.pdf", "the report");
  const platform::FileTimes times = Stamp(a, 1400000000);
  TEncryptionOptions options = Options({a});
  options.SelfExtracting = true;
  const TBatchResult result = Run(options);

  const std::string program = Path("docs/report.pdf.run");
  EXPECT_EQ(platform::GetFileTimes(program).lastWriteNs, times.lastWriteNs);
  EXPECT_EQ(platform::GetFileTimes(program).lastAccessNs, times.lastAccessNs);
  EXPECT_EQ(result.Done, 1);
  EXPECT_FALSE(Exists(a));
  EXPECT_FALSE(Exists(a + ".vma"));
  const std::string bytes = Read(program);
  EXPECT_EQ(bytes.substr(0, Read(stub).size()), Read(stub));
  EXPECT_EQ(Decrypt(PayloadOf(program), "secret"), "the report");
  EXPECT_NE(std::filesystem::status(program).permissions() & std::filesystem::perms::owner_exec,
            std::filesystem::perms::none);
}

TEST_F(EncryptionBatchTest, DecliningToReplaceAProgramDeletesTheContainerAndStops) {
  MakeStub("vaultmereSFX.run");
  const std::string a = Write("a.txt", "plain");
  const std::string program = Write("a.txt.run", "someone else's program");
  TEncryptionOptions options = Options({a});
  options.SelfExtracting = true;
  view_.answers = {false};
  const TBatchResult result = Run(options);
  EXPECT_TRUE(result.Stopped);
  EXPECT_EQ(Read(a), "plain");
  EXPECT_EQ(Read(program), "someone else's program");
  EXPECT_FALSE(Exists(a + ".vma"));
  ASSERT_EQ(view_.Of("confirm").size(), 1u);
  EXPECT_EQ(view_.Of("confirm")[0], S(63) + "\r\r" + program + "\r\r" + S(64) + "\r" + S(65));
}

TEST_F(EncryptionBatchTest, ProgramsForEachSystemUseItsStubAndSuffix) {
  const std::string linuxStub = MakeStub("vaultmereSFX.run");
  const std::string windowsStub = MakeStub("vaultmereSFX.exe");
  for (const auto& [target, stub, suffix] :
       {std::tuple{SfxTarget::kLinux, linuxStub, ".run"},
        std::tuple{SfxTarget::kWindows, windowsStub, ".exe"}}) {
    SCOPED_TRACE(suffix);
    std::filesystem::remove_all(Path("out"));
    view_ = {};
    TEncryptionOptions options = Options({Write("a.txt", "plain")});
    options.Mode = EncryptionMode::kCopies;
    options.OutputDir = Path("out/");
    options.SelfExtracting = true;
    options.Target = target;
    EXPECT_EQ(Run(options).Done, 1);
    const std::string program = Path("out/a.txt") + suffix;
    EXPECT_EQ(Read(program).substr(0, Read(stub).size()), Read(stub));
    EXPECT_EQ(Decrypt(PayloadOf(program), "secret"), "plain");
    EXPECT_FALSE(Exists(Path("out/a.txt.vma")));
  }
}

TEST_F(EncryptionBatchTest, WithoutTheStubTheRunStopsWithTheMissingFileBeforeAnyWork) {
  MakeStub("vaultmereSFX.run");  // the other system's stub does not stand in
  const std::string a = Write("a.txt", "plain");
  TEncryptionOptions options = Options({a});
  options.SelfExtracting = true;
  options.Target = SfxTarget::kWindows;
  options.Mode = EncryptionMode::kCopies;
  options.OutputDir = Path("out");
  const TBatchResult result = Run(options);
  EXPECT_TRUE(result.Stopped);
  EXPECT_EQ(result.Done, 0);
  EXPECT_FALSE(Exists(Path("out")));  // not even the output folder is made
  EXPECT_EQ(view_.Of("warn!"),
            std::vector<std::string>{BatchText(language_, TBatchText::kSfxStubMissing) + "\r\r" +
                                     Path("program/vaultmereSFX.exe")});
}

TEST_F(EncryptionBatchTest, AFailingEncoderWarnsAndKeepsTheSource) {
  const std::string a = Write("a.txt", "plain");
  const std::string b = Write("b.txt", "fine");
  // The container cannot be created: a folder stands at its name.
  std::filesystem::create_directories(a + ".vma");
  view_.answers = {true};
  const TBatchResult result = Run(Options({a, b}));
  EXPECT_EQ(Read(a), "plain");
  EXPECT_FALSE(Exists(b));
  // The encoder's own message is the last line.
  EXPECT_EQ(view_.Of("warn"),
            std::vector<std::string>{S(62) + "\r\r" + a + "\r\r" + "Cannot create file \"" + a +
                                     ".vma\": Is a directory"});
  EXPECT_EQ(result.Failed, 1);
  EXPECT_EQ(result.Done, 1);
  EXPECT_EQ(view_.summary, Summary(1, 2));
}

TEST_F(EncryptionBatchTest, AnEncoderFailingPartWayLeavesNoShortContainer) {
  // The source shrinks to its first chunk while it is read: the blocks written so far would
  // make a container that decrypts without error to a cut-off file. A container that stood at
  // the name before, whose replacement the user agreed to, is not lost to the failure either.
  // One worker reads one chunk at a time, so the shrinking lands between two reads.
  ECLSetThreads(1);
  for (const bool previous : {false, true}) {
    SCOPED_TRACE(previous);
    const std::string a = Write("a.bin", std::string(2 << 20, 'a'));
    const std::string container = a + ".vma";
    std::filesystem::remove(container);
    if (previous) Write("a.bin.vma", "an older container");
    view_ = {};
    view_.onFileProgress = [&](int) { std::filesystem::resize_file(a, 512 * 1024); };
    const TBatchResult result = Run(Options({a}));

    ASSERT_EQ(view_.Of("warn").size(), 1u);
    EXPECT_EQ(view_.Of("warn")[0].rfind(S(62) + "\r\r" + a + "\r\r", 0), 0u);
    EXPECT_EQ(result.Failed, 1);
    EXPECT_TRUE(Exists(a));
    if (previous) {
      EXPECT_EQ(Read(container), "an older container");
    } else {
      EXPECT_FALSE(Exists(container));
    }
    // Nothing else is left beside the source.
    for (const auto& entry : std::filesystem::directory_iterator(root_)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "a.bin" || name == "a.bin.vma" || name == "program" || name == "temp")
          << name;
    }
  }
  ECLSetThreads(0);
}

// Rows are encrypted ahead of their turn on several workers, yet the view sees the very calls of
// a run that does one row after the other, and the run leaves the same files: with a question
// answered OK, a failed row, a large row, rows passed over, and a cancel or a declined overwrite
// part-way through.
TEST_F(EncryptionBatchTest, ManyWorkersShowAndLeaveWhatOneWorkerDoes) {
  struct Case {
    const char* name;
    EncryptionMode mode;
    std::deque<bool> answers;
    bool cancelAtLastSmallRows;
  };
  const Case cases[] = {
      {"copies, a cancel part-way", EncryptionMode::kCopies, {}, true},
      {"copies, a declined overwrite", EncryptionMode::kCopies, {true, true, false}, false},
      {"originals, a cancel part-way", EncryptionMode::kOriginals, {}, true},
  };
  struct Outcome {
    std::vector<std::string> calls;
    std::vector<std::string> files;
    int done, failed, position;
    bool stopped, cancelled;
  };
  const auto run = [&](const Case& c, int threads) {
    std::filesystem::remove_all(Path("docs"));
    std::filesystem::remove_all(Path("out"));
    std::vector<std::string> rows;
    const auto small = [&](int n) {
      rows.push_back(Write("docs/s" + std::to_string(n) + ".txt", "small " + std::to_string(n)));
    };
    for (int n = 0; n < 4; ++n) small(n);
    rows.push_back(Write("docs/asked.txt", "asked"));
    rows.push_back(Write("docs/large.bin", ScrambledBytes(3 << 20)));
    rows.push_back(Write("docs/fails.txt", "its container's name is a folder"));
    ECLCompressAndEncryptHugeFile(rows[0], Path("docs/already.vma"), "other", 1, nullptr);
    rows.push_back(Path("docs/already.vma"));
    rows.push_back(Path("docs/missing.txt"));
    for (int n = 4; n < 12; ++n) small(n);
    TEncryptionOptions options = Options(rows);
    options.Mode = c.mode;
    options.OutputDir = Path("out/");
    const std::string outputs = c.mode == EncryptionMode::kCopies ? "out/" : "docs/";
    Write(outputs + "asked.txt.vma", "an older container");
    Write(outputs + "s9.txt.vma", "another older container");
    std::filesystem::create_directories(Path(outputs + "fails.txt.vma"));
    view_ = {};
    view_.answers = c.answers;
    if (c.cancelAtLastSmallRows) {
      CancelWhileWorkingOn(Path("docs/s8.txt"), [this] { CancelEncryption(state_); });
    }
    ECLSetThreads(threads);
    const TBatchResult result = Run(options);
    ECLSetThreads(0);
    const auto content = [&](const std::string& path) {
      const std::string bytes = Read(path);
      if (!path.ends_with(".vma") || bytes.rfind("an", 0) == 0) return bytes.substr(0, 40);
      return "encrypted " +
             Decrypt(path, path.ends_with("already.vma") ? "other" : "secret").substr(0, 40);
    };
    // While an original is shredded (cancelling is off), its progress comes with the shredder's
    // timer and the disk's speed: only the other calls are compared.
    std::vector<std::string> calls;
    bool shredding = false;
    for (const std::string& call : view_.CallsButPumps()) {
      if (call == "cancel:off" || call == "cancel:on") shredding = call == "cancel:off";
      if (!shredding || !call.starts_with("file:")) calls.push_back(call);
    }
    return Outcome{calls,           FilesOfTheTree(content), result.Done,     result.Failed,
                   result.Position, result.Stopped,          result.Cancelled};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome one = run(c, 1);
    const Outcome many = run(c, 4);
    EXPECT_EQ(many.calls, one.calls);
    EXPECT_EQ(many.files, one.files);
    EXPECT_EQ(std::tie(many.done, many.failed, many.position, many.stopped, many.cancelled),
              std::tie(one.done, one.failed, one.position, one.stopped, one.cancelled));
    // The cases do what they are about.
    EXPECT_EQ(one.failed, 1);
    EXPECT_EQ(one.stopped, !c.cancelAtLastSmallRows);
    EXPECT_EQ(one.cancelled, c.cancelAtLastSmallRows);
    EXPECT_LT(one.position, 16);
  }
}

}  // namespace
}  // namespace vm
