#include "app/decryption_batch.h"

#include <gtest/gtest.h>
#ifndef _WIN32  // programs started through /bin/sh
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <csignal>
#include <deque>
#include <tuple>

#include "app/batch_support.h"
#include "app/batch_test_support.h"
#include "container/pipeline_threads.h"
#include "platform/path_lock.h"
#include "platform/shell_open.h"
#include "sealed/password_key.h"
#include "sealed/test_support.h"

#ifndef _WIN32  // programs started through /bin/sh
extern char** environ;
#endif

namespace vm {
namespace {

using sealed::testing::kFastKdf;
using testing_support::BatchFixture;

#ifndef _WIN32  // programs started through /bin/sh and reaped as children
// Starts `/bin/sh -c script file` for every opened file instead of the desktop's application.
// With `handOver` it reports no process, as when the file goes to a program that was already
// running.
class ScriptLauncher : public platform::ShellLauncher {
 public:
  ScriptLauncher(std::string script, bool handOver)
      : script_(std::move(script)), handOver_(handOver) {
    platform::SetShellLauncher(this);
  }
  ~ScriptLauncher() override {
    platform::SetShellLauncher(nullptr);
    for (pid_t pid : children_) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  // True while a started program that nobody waited for still runs.
  bool AnyRunning() const {
    for (pid_t pid : children_) {
      if (waitpid(pid, nullptr, WNOHANG) == 0) return true;
    }
    return false;
  }
  bool Launch(const std::string& file, bool wantProcess, int* processId, std::string*) override {
    launches.push_back({file, wantProcess});
    const char* argv[] = {"/bin/sh", "-c", script_.c_str(), "sh", file.c_str(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
      return false;
    }
    if (wantProcess && !handOver_) {
      *processId = pid;  // the wait reaps it
    } else {
      *processId = -1;
      children_.push_back(pid);
    }
    return true;
  }
  std::vector<std::pair<std::string, bool>> launches;

 private:
  std::string script_;
  bool handOver_;
  std::vector<pid_t> children_;
};
#endif

class DecryptionBatchTest : public BatchFixture {
 protected:
  // Encrypts `content` into `relative` (a ".vma" path) with `password`.
  std::string MakeContainer(const std::string& relative, const std::string& content,
                            const std::string& password = "secret",
                            const ContainerWriteOptions& format = {}) {
    const std::string plain = Write("plain.tmp", content);
    const std::string container = Path(relative);
    std::filesystem::create_directories(std::filesystem::path(container).parent_path());
    ECLCompressAndEncryptHugeFile(plain, container, password, 2, nullptr, format);
    std::filesystem::remove(plain);
    return container;
  }
  TDecryptionOptions Options(std::vector<std::string> paths) {
    TDecryptionOptions options;
    for (const std::string& path : paths) options.Files.push_back(Entry(path));
    options.Password = SecretBytes("secret");
    options.WaitTiming = {10, 200};
    return options;
  }
  TBatchResult Run(const TDecryptionOptions& options) {
    const TBatchResult result = RunDecryptionBatch(options, view_, state_, language_);
    EXPECT_FALSE(state_.InProgress);
    EXPECT_FALSE(state_.DecryptionCancelled);
    EXPECT_EQ(view_.Of("end"), std::vector<std::string>{S(30)});
    return result;
  }
  std::string Summary(int done, int rows) const {
    return S(39) + std::to_string(done) + S(40) + std::to_string(rows) + S(41);
  }
};

TEST_F(DecryptionBatchTest, InPlaceReplacesTheContainerWithItsTimes) {
  const std::string container = MakeContainer("docs/report.pdf.vma", "the report");
  const platform::FileTimes times = Stamp(container, 1300000000);
  // A plain file and a missing row are passed over without a message.
  const std::string plain = Write("docs/notes.txt.vma", "not a container");
  const TBatchResult result = Run(Options({container, plain, Path("docs/gone.vma")}));

  const std::string output = Path("docs/report.pdf");
  EXPECT_EQ(platform::GetFileTimes(output).lastWriteNs, times.lastWriteNs);
  EXPECT_EQ(platform::GetFileTimes(output).lastAccessNs, times.lastAccessNs);
  EXPECT_EQ(Read(output), "the report");
  EXPECT_FALSE(Exists(container));
  EXPECT_EQ(Read(plain), "not a container");
  EXPECT_FALSE(Exists(Path("docs/notes.txt")));
  EXPECT_EQ(result.Done, 1);
  EXPECT_EQ(result.Failed, 0);
  EXPECT_EQ(view_.summary, Summary(1, 3));
  EXPECT_EQ(view_.status, S(42));
  EXPECT_TRUE(view_.Of("warn").empty());
  EXPECT_TRUE(view_.Of("confirm").empty());
  EXPECT_EQ(view_.Of("summary").front(), S(22) + "3" + S(23));
}

TEST_F(DecryptionBatchTest, AFileAnotherRunIsWorkingOnIsLeftAlone) {
  for (const std::string lockedName : {"report.pdf.vma", "report.pdf"}) {
    SCOPED_TRACE(lockedName);
    view_ = {};
    std::filesystem::remove_all(Path("docs"));
    const std::string container = MakeContainer("docs/report.pdf.vma", "the report");
    std::optional<platform::PathLock> held =
        platform::PathLock::TryAcquire(Path("docs/") + lockedName);
    ASSERT_TRUE(held);
    const TBatchResult result = Run(Options({container}));

    EXPECT_TRUE(Exists(container));
    EXPECT_FALSE(Exists(Path("docs/report.pdf")));
    EXPECT_EQ(view_.Of("warn"),
              std::vector<std::string>{BatchText(language_, TBatchText::kInUseByOtherRun) + "\r\r" +
                                       Path("docs/") + lockedName});
    EXPECT_EQ(result.Done, 0);
    EXPECT_EQ(result.Failed, 1);
  }
}

TEST_F(DecryptionBatchTest, TwoContainersOfOneNameNeverOverwriteEachOther) {
  // "a.vma" and "a.VMA" both decrypt to "a": the second row fails whatever the confirmations
  // answer (--yes answers OK) and keeps its container.
  const std::string lower = MakeContainer("docs/a.vma", "from the lower-case one");
  const std::string upper = MakeContainer("docs/a.VMA", "from the upper-case one");
  const TBatchResult result = Run(Options({lower, upper}));

  EXPECT_EQ(Read(Path("docs/a")), "from the lower-case one");
  EXPECT_FALSE(Exists(lower));
  EXPECT_TRUE(Exists(upper));
  EXPECT_TRUE(view_.Of("confirm").empty());
  EXPECT_EQ(view_.Of("warn"),
            std::vector<std::string>{BatchText(language_, TBatchText::kOutputOfEarlierRow) +
                                     "\r\r" + upper + "\r" + lower + "\r\r" + Path("docs/a")});
  EXPECT_EQ(result.Done, 1);
  EXPECT_EQ(result.Failed, 1);
}

TEST_F(DecryptionBatchTest, FormatTwoContainersDecryptLikeFormatOne) {
  const std::string container = MakeContainer("docs/two.txt.vma", std::string(70000, 't'), "secret",
                                              {ContainerFormat::kFormat2, kFastKdf});
  ASSERT_GT(sealed::PasswordKeyCache::Shared().keys(), 0u);  // the writer's key
  const TBatchResult result = Run(Options({container}));
  // No key of any password outlives the run.
  EXPECT_EQ(sealed::PasswordKeyCache::Shared().keys(), 0u);
  EXPECT_EQ(Read(Path("docs/two.txt")), std::string(70000, 't'));
  EXPECT_FALSE(Exists(container));
  EXPECT_EQ(result.Done, 1);
  EXPECT_TRUE(view_.Of("warn").empty());
}

TEST_F(DecryptionBatchTest, CopiesGoToANewFolderAndTheContainersStay) {
  const std::string container = MakeContainer("docs/a.txt.vma", "alpha");
  const std::string before = Read(container);
  TDecryptionOptions options = Options({container});
  options.DecryptOriginals = false;
  options.OutputDir = Path("out/deeper");
  const TBatchResult result = Run(options);
  EXPECT_EQ(Read(Path("out/deeper/a.txt")), "alpha");
  EXPECT_EQ(Read(container), before);
  EXPECT_EQ(result.Done, 1);
}

TEST_F(DecryptionBatchTest, CopiesOfATreeGiveTheTreeBack) {
  const std::string first = MakeContainer("enc/one/same.txt.vma", "first");
  const std::string second = MakeContainer("enc/two/deeper/same.txt.vma", "second");
  TDecryptionOptions options = Options({first, second});
  options.DecryptOriginals = false;
  options.OutputDir = Path("back");
  const TBatchResult result = Run(options);
  EXPECT_EQ(Read(Path("back/one/same.txt")), "first");
  EXPECT_EQ(Read(Path("back/two/deeper/same.txt")), "second");
  EXPECT_FALSE(Exists(Path("back/same.txt")));
  EXPECT_TRUE(view_.Of("warn").empty());
  EXPECT_EQ(result.Done, 2);
}

TEST_F(DecryptionBatchTest, AWrongPasswordAsksWhetherToGoOn) {
  for (auto [ok, format] : {std::pair{true, ContainerFormat::kFormat1},
                            {false, ContainerFormat::kFormat1},
                            {true, ContainerFormat::kFormat2}}) {
    SCOPED_TRACE(ok);
    SCOPED_TRACE(static_cast<int>(format));
    std::filesystem::remove_all(Path("docs"));
    const ContainerWriteOptions options{format, kFastKdf};
    const std::string wrong = MakeContainer("docs/w.txt.vma", "other", "not the password", options);
    const std::string right = MakeContainer("docs/r.txt.vma", "right", "secret", options);
    view_ = {};
    view_.answers = {ok};
    const TBatchResult result = Run(Options({wrong, right}));
    // The decoder's own message is the last line.
    EXPECT_EQ(view_.Of("confirm"),
              std::vector<std::string>{S(32) + "\r\r" + wrong + "\r\r" + S(33) + "\r\r" + S(34) +
                                       "\r" + S(35) + "\r\r" + "Cannot decrypt file \"" + wrong +
                                       "\". Invalid password."});
    EXPECT_TRUE(Exists(wrong));
    EXPECT_FALSE(Exists(Path("docs/w.txt")));
    EXPECT_EQ(result.Failed, 1);
    EXPECT_EQ(result.Stopped, !ok);
    EXPECT_EQ(Exists(Path("docs/r.txt")), ok);
    EXPECT_EQ(view_.summary, ok ? Summary(1, 2) : S(31));
  }
}

TEST_F(DecryptionBatchTest, AnExistingOutputIsReplacedOnlyOnOk) {
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    const std::string container = MakeContainer("a.txt.vma", "fresh");
    const std::string output = Write("a.txt", "existing");
    view_ = {};
    view_.answers = {ok};
    const TBatchResult result = Run(Options({container}));
    EXPECT_EQ(view_.Of("confirm"),
              std::vector<std::string>{S(27) + "\r\r" + output + "\r\r" + S(28) + "\r" + S(29)});
    EXPECT_EQ(Read(output), ok ? "fresh" : "existing");
    EXPECT_EQ(Exists(container), !ok);
    EXPECT_EQ(result.Stopped, !ok);
  }
}

TEST_F(DecryptionBatchTest, AnOutputThatIsItselfAContainerIsNotDone) {
  const std::string inner = MakeContainer("x.vma", "deep");
  const std::string outer = Path("x.vma.vma");
  ECLCompressAndEncryptHugeFile(inner, outer, "secret", 1, nullptr);
  std::filesystem::remove(inner);
  const TBatchResult result = Run(Options({outer}));
  EXPECT_TRUE(Exists(outer));
  EXPECT_EQ(Decrypt(Path("x.vma"), "secret"), "deep");
  EXPECT_EQ(result.Done, 0);
}

TEST_F(DecryptionBatchTest, CancelDuringDecodingKeepsTheContainer) {
  std::string content(3 << 20, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 31 >> 7);
  const std::string container = MakeContainer("big.bin.vma", content);
  const std::string second = MakeContainer("second.txt.vma", "second");
  // The file that stood at the output name, which the user agreed to replace.
  const std::string standing = Write("big.bin", "standing");
  view_.onFileProgress = [this](int) { CancelDecryption(state_); };
  const TBatchResult result = Run(Options({container, second}));
  EXPECT_TRUE(Exists(container));
  EXPECT_TRUE(Exists(second));
  EXPECT_EQ(Read(standing), "standing");
  EXPECT_FALSE(Exists(Path("second.txt")));
  EXPECT_TRUE(result.Cancelled);
  // Only the cancel is told, once: no "complete" after it; the total bar shows no row done.
  EXPECT_EQ(view_.summary, S(26));
  EXPECT_EQ(view_.status, "");
  EXPECT_EQ(view_.totalProgress.back(), 0);
}

TEST_F(DecryptionBatchTest, ACancelAfterTheLastRowLeavesTheRunsOwnEnd) {
  const std::string container = MakeContainer("a.txt.vma", "alpha");
  // The click lands in the pump after the row's end.
  view_.onPump = [this, clicked = false]() mutable {
    if (!clicked && !view_.totalProgress.empty() && view_.totalProgress.back() == 1) {
      clicked = true;
      CancelDecryption(state_);
    }
  };
  const TBatchResult result = Run(Options({container}));
  EXPECT_EQ(Read(Path("a.txt")), "alpha");
  EXPECT_FALSE(result.Cancelled);
  EXPECT_EQ(view_.status, S(42));
  EXPECT_NE(view_.summary, S(26));
}

#ifndef _WIN32  // programs started through /bin/sh and reaped as children
TEST_F(DecryptionBatchTest, ACopyIsShreddedOnlyOnceItsProgramHasLetGo) {
  // The program ends (or, when handed over, closes the file) about 300 ms after it started and
  // leaves a mark; the shredding must come after the mark.
  const struct {
    const char* name;
    bool handOver;
    const char* script;
  } cases[] = {
      {"started program", false, "sleep 0.3; touch \"$1.ended\""},
      {"handed to a running program", true, "exec 3<\"$1\"; sleep 0.3; touch \"$1.ended\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string container = MakeContainer("secret.txt.vma", "open me");
    ScriptLauncher launcher(c.script, c.handOver);
    TDecryptionOptions options = Options({container});
    options.DecryptOriginals = false;
    options.OutputDir = Path("view");
    options.OpenAfter = true;
    options.DeleteAfterAccess = true;
    const std::string copy = Path("view/secret.txt");
    bool endedBeforeShredding = false;
    view_ = {};
    view_.onStatus = [&](const std::string& text) {
      if (text == S(36)) endedBeforeShredding = Exists(copy + ".ended");
    };
    const TBatchResult result = Run(options);
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0], std::make_pair(copy, true));
    EXPECT_TRUE(endedBeforeShredding);
    EXPECT_FALSE(Exists(copy));
    EXPECT_TRUE(Exists(container));
    EXPECT_EQ(result.Done, 1);
    EXPECT_EQ(view_.Of("cancel"), (std::vector<std::string>{"off", "on"}));
    std::filesystem::remove_all(Path("view"));
  }
}

TEST_F(DecryptionBatchTest, OpeningWithoutShreddingDoesNotWait) {
  // Shredding after use counts in copy mode only: in place the file is opened and kept.
  const std::string container = MakeContainer("keep.txt.vma", "keep me");
  ScriptLauncher launcher("exec sleep 60", false);
  TDecryptionOptions options = Options({container});
  options.OpenAfter = true;
  options.DeleteAfterAccess = true;
  Run(options);
  EXPECT_TRUE(launcher.AnyRunning());
  ASSERT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(launcher.launches[0], std::make_pair(Path("keep.txt"), false));
  EXPECT_EQ(Read(Path("keep.txt")), "keep me");
  EXPECT_FALSE(Exists(container));
}
#endif

// Rows are decrypted ahead of their turn on several workers, yet the view sees the very calls of
// a run that does one row after the other, and the run leaves the same files: with questions
// (an existing output, a wrong password) answered OK, a large row, rows passed over, and a
// cancel or a declined overwrite part-way through.
TEST_F(DecryptionBatchTest, ManyWorkersShowAndLeaveWhatOneWorkerDoes) {
  struct Case {
    const char* name;
    bool inPlace;
    std::deque<bool> answers;
    bool cancelAtLastSmallRows;
  };
  const Case cases[] = {
      {"copies, a cancel part-way", false, {}, true},
      {"copies, a declined overwrite", false, {true, true, false}, false},
      {"in place, a cancel part-way", true, {}, true},
  };
  struct Outcome {
    std::vector<std::string> calls;
    std::vector<std::string> files;
    int done, failed, refused, position;
    bool stopped, cancelled;
  };
  const std::string large = ScrambledBytes(3 << 20);
  const auto run = [&](const Case& c, int threads) {
    std::filesystem::remove_all(Path("docs"));
    std::filesystem::remove_all(Path("out"));
    std::vector<std::string> rows;
    const auto small = [&](int n) {
      rows.push_back(MakeContainer("docs/s" + std::to_string(n) + ".txt.vma",
                                   "small " + std::to_string(n)));
    };
    for (int n = 0; n < 4; ++n) small(n);
    rows.push_back(MakeContainer("docs/asked.txt.vma", "asked"));
    rows.push_back(MakeContainer("docs/wrong.txt.vma", "another password", "other"));
    rows.push_back(MakeContainer("docs/large.bin.vma", large));
    rows.push_back(Write("docs/plain.txt.vma", "no container"));
    rows.push_back(Path("docs/missing.txt.vma"));
    for (int n = 4; n < 12; ++n) small(n);
    TDecryptionOptions options = Options(rows);
    options.DecryptOriginals = c.inPlace;
    options.OutputDir = Path("out/");
    const std::string outputs = c.inPlace ? "docs/" : "out/";
    Write(outputs + "asked.txt", "an older file");
    Write(outputs + "s9.txt", "another older file");
    view_ = {};
    view_.answers = c.answers;
    if (c.cancelAtLastSmallRows) {
      CancelWhileWorkingOn(Path("docs/s8.txt.vma"), [this] { CancelDecryption(state_); });
    }
    ECLSetThreads(threads);
    const TBatchResult result = Run(options);
    ECLSetThreads(0);
    const auto content = [](const std::string& path) { return Read(path).substr(0, 40); };
    return Outcome{view_.CallsButPumps(), FilesOfTheTree(content), result.Done,
                   result.Failed,         result.PasswordRefused,  result.Position,
                   result.Stopped,        result.Cancelled};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome one = run(c, 1);
    const Outcome many = run(c, 4);
    EXPECT_EQ(many.calls, one.calls);
    EXPECT_EQ(many.files, one.files);
    EXPECT_EQ(std::tie(many.done, many.failed, many.refused, many.position, many.stopped,
                       many.cancelled),
              std::tie(one.done, one.failed, one.refused, one.position, one.stopped,
                       one.cancelled));
    // The cases do what they are about.
    EXPECT_EQ(one.refused, 1);
    EXPECT_EQ(one.stopped, !c.cancelAtLastSmallRows);
    EXPECT_EQ(one.cancelled, c.cancelAtLastSmallRows);
    EXPECT_LT(one.position, 17);
  }
}

}  // namespace
}  // namespace vm
