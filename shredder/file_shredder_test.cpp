// DeleteFile as its callers see it: progress, abort, refusals, failures and what is left on disk.
#include "shredder/file_shredder.h"

#include <gtest/gtest.h>
#ifndef _WIN32  // processes and special files of this system
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/exception.h"
#include "platform/os_error.h"
#include "shredder/leftovers.h"
#include "shredder/shred_test_support.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

using testing::RecordWrites;
using testing::TempFolder;
using testing::TRecordingWriter;
using testing::TWrite;

struct TEvent {
  int progress, currentLoop, maxLoop;
  std::thread::id thread;
};

// Lets write k (counted from 0) through only after the calling thread has been handed k
// different progress values, so that every value the worker publishes is seen. (The timeout
// only keeps a broken build from hanging.)
class TGate {
 public:
  void Seen(int distinct) {
    std::lock_guard<std::mutex> lock(mutex_);
    distinct_ = distinct;
    changed_.notify_all();
  }
  void Await(int distinct) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(20), [&] { return distinct_ >= distinct; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int distinct_ = 0;
};

class TGatedWriter : public TOverwriteWriter {
 public:
  TGatedWriter(TGate* gate, std::vector<TWrite>* log, TOverwriteWriter* file)
      : gate_(gate), recorder_(log, file) {}
  int WriteAt(int64_t offset, const void* data, std::size_t size) override {
    gate_->Await(writes_++);
    return recorder_.WriteAt(offset, data, size);
  }

 private:
  TGate* gate_;
  TRecordingWriter recorder_;
  int writes_ = 0;
};

// A shredder at slNormal that ticks every millisecond, records every progress event and every
// pump call, and gates its writes on the events seen. `onEvent` runs inside the handler before
// the event counts as seen.
struct TObservedShredder {
  explicit TObservedShredder(std::function<void(int progress)> onEvent = nullptr) {
    shredder.SetSecurityLevel(slNormal);
    shredder.SetTimerInterval(1);
    shredder.SetOnProgress([this, onEvent](TFileShredder* sender, int progress, int loop, int max) {
      EXPECT_EQ(sender, &shredder);
      events.push_back({progress, loop, max, std::this_thread::get_id()});
      if (onEvent) onEvent(progress);
      if (distinct.empty() || distinct.back() != progress) distinct.push_back(progress);
      gate.Seen(static_cast<int>(distinct.size()));
    });
    shredder.SetPump([this] { pumpThreads.push_back(std::this_thread::get_id()); });
    shredder.SetWriterFactory([this](TOverwriteWriter& file) {
      return std::make_unique<TGatedWriter>(&gate, &writes, &file);
    });
  }

  TFileShredder shredder;
  TGate gate;
  std::vector<TWrite> writes;
  std::vector<TEvent> events;
  std::vector<int> distinct;
  std::vector<std::thread::id> pumpThreads;
};

TEST(FileShredder, ReportsEveryPassOnTheCallingThreadUpTo1000) {
  TempFolder dir;
  dir.Write("f", "x");
  TObservedShredder observed;
  EXPECT_TRUE(observed.shredder.DeleteFile(dir / "f"));

  ASSERT_FALSE(observed.events.empty());
  std::vector<std::pair<int, int>> steps;  // (progress, pass) as they changed
  int last = -1;
  for (const TEvent& e : observed.events) {
    EXPECT_EQ(e.thread, std::this_thread::get_id());
    EXPECT_GE(e.progress, last);
    EXPECT_EQ(e.maxLoop, 7);
    last = e.progress;
    if (steps.empty() || steps.back() != std::pair(e.progress, e.currentLoop)) {
      steps.emplace_back(e.progress, e.currentLoop);
    }
  }
  EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{
                       {142, 1}, {285, 2}, {428, 3}, {571, 4}, {714, 5}, {857, 6}, {1000, 7}}));
  EXPECT_EQ(observed.events.back().progress, 1000);
  EXPECT_EQ(observed.events.back().currentLoop, 7);
  EXPECT_EQ(observed.writes.size(), 7u);
  // The wait pumped (the gate kept the worker waiting for ticks), and so did every rename.
  EXPECT_GT(observed.pumpThreads.size(), 9u);
  for (const auto& id : observed.pumpThreads) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_TRUE(dir.Names().empty());
}

TEST(FileShredder, AbortKeepsThePartlyOverwrittenFileUnderItsPrivateName) {
  TempFolder dir;
  dir.Write("f", "secret");
  TFileShredder* shredder = nullptr;
  std::size_t eventsAtAbort = 0;
  TObservedShredder observed([&](int progress) {
    if (progress >= 285 && !shredder->Aborted()) {  // after the second of seven passes
      shredder->Abort();
      eventsAtAbort = observed.events.size();
    }
  });
  shredder = &observed.shredder;
  EXPECT_FALSE(observed.shredder.DeleteFile(dir / "f"));
  EXPECT_TRUE(observed.shredder.Aborted());

  // The write under way when the abort came was the last one; nothing is reported after it.
  EXPECT_EQ(observed.writes.size(), 3u);
  EXPECT_EQ(observed.distinct, (std::vector<int>{142, 285}));
  EXPECT_EQ(observed.events.size(), eventsAtAbort);
  // Damaged data never stands under the real name.
  ASSERT_EQ(dir.Names().size(), 1u);
  const std::string aside = *dir.Names().begin();
  EXPECT_EQ(aside.rfind(".part-", 0), 0u);
  EXPECT_EQ(dir.Read(aside), std::string(6, '\0'));  // the third pass, at the file's length

  // The next run clears the abort.
  shredder->SetOnProgress(nullptr);
  shredder->SetWriterFactory(nullptr);
  EXPECT_TRUE(shredder->DeleteFile(dir / aside));
  EXPECT_FALSE(shredder->Aborted());
  EXPECT_TRUE(dir.Names().empty());
}

TEST(FileShredder, EmptyFileIsRenamedAndDeletedAndReaches1000) {
  TempFolder dir;
  dir.Write("empty.txt", "");
  TFileShredder shredder;
  shredder.SetSecurityLevel(slHigher);
  shredder.SetTimerInterval(0);  // only the closing delivery
  std::vector<int> seen;
  shredder.SetOnProgress([&](TFileShredder*, int progress, int loop, int max) {
    seen.push_back(progress);
    EXPECT_EQ(loop, 7);
    EXPECT_EQ(max, 7);
  });
  std::set<std::string> names;  // seen at the pump after each rename
  shredder.SetPump([&] {
    for (const std::string& name : dir.Names()) names.insert(name);
  });
  std::vector<TWrite> log;
  RecordWrites(shredder, &log, true);
  EXPECT_TRUE(shredder.DeleteFile(dir / "empty.txt"));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(seen, std::vector<int>{1000});
  // The private name's random part is masked: the nine names keep the private marker.
  std::erase_if(names, [](const std::string& name) {
    const std::string part = name.substr(std::min<std::size_t>(name.size(), 6));
    return part.find_first_not_of(part.empty() ? ' ' : part[0]) != std::string::npos;
  });
  EXPECT_EQ(names, (std::set<std::string>{".part-xxxxxxxx", ".part-yyyyyyyy", ".part-zzzzzzzz",
                                          ".part-88888888", ".part-99999999", ".part-00000000",
                                          ".part-XXXXXXXX", ".part-YYYYYYYY", ".part-ZZZZZZZZ"}));
  EXPECT_TRUE(dir.Names().empty());
}

TEST(FileShredder, HandlerExceptionsDoNotStopTheDeletion) {
  TempFolder dir;
  dir.Write("f", std::string(10000, 'a'));
  TFileShredder shredder;
  int calls = 0;
  shredder.SetOnProgress([&](TFileShredder*, int, int, int) {
    ++calls;
    throw Exception("display failed");
  });
  EXPECT_TRUE(shredder.DeleteFile(dir / "f"));
  EXPECT_GE(calls, 1);
  EXPECT_TRUE(dir.Names().empty());
}

#ifndef _WIN32  // file permissions, special files and processes of this system
// Runs `body` in a child process as an unprivileged user when the test runs as root (whom
// file permissions do not stop), else in this process. The child's gtest failures turn into
// a failing exit status.
template <typename F>
void AsUnprivilegedUser(const std::string& folder, F body) {
  if (::geteuid() != 0) {
    body();
    return;
  }
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    body();
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(FileShredder, RefusesWhatItMustNotOverwriteAndTouchesNothing) {
  TempFolder dir;
  dir.Write("target", "keep");
  fs::create_symlink(dir / "target", dir / "link");
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  fs::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_hard_link(dir / "target", dir / "second-name");
  const std::set<std::string> before = dir.Names();

  const struct {
    const char* name;
    int error;
  } cases[] = {{"link", ELOOP},  {"dangling", ELOOP},     {"folder", EISDIR},
               {"fifo", EINVAL}, {"second-name", EMLINK}, {"target", EMLINK}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFileShredder shredder;
    std::vector<TWrite> log;
    RecordWrites(shredder, &log, true);
    try {
      shredder.DeleteFile(dir / c.name);
      ADD_FAILURE() << "no error raised";
    } catch (const platform::OsError& e) {
      EXPECT_EQ(e.ErrorCode(), c.error);
      EXPECT_EQ(e.Path(), dir / c.name);
    }
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(dir.Names(), before);
  EXPECT_EQ(dir.Read("target"), "keep");
  EXPECT_EQ(fs::read_symlink(dir / "link"), dir / "target");

  TFileShredder shredder;
  EXPECT_FALSE(shredder.DeleteFile(dir / "missing"));
  EXPECT_FALSE(shredder.DeleteFile(dir / "target/below-a-file"));
  EXPECT_EQ(dir.Names(), before);
}
#endif

TEST(FileShredder, OverwritesAFileWithOtherLinksOnlyWhenAskedAndRemovesThisNameOnly) {
  TempFolder dir;
  dir.Write("target", "shared data");
  fs::create_hard_link(dir / "target", dir / "second-name");
  TFileShredder shredder;
  shredder.SetOverwriteOtherLinks(true);
  EXPECT_TRUE(shredder.DeleteFile(dir / "second-name"));
  EXPECT_EQ(dir.Names(), std::set<std::string>{"target"});
  EXPECT_EQ(dir.Read("target"), "");
}

#ifndef _WIN32  // file permissions, special files and processes of this system
TEST(FileShredder, UnwritableFileRaisesAndStaysUntouched) {
  TempFolder dir;
  dir.Write("readonly", "keep");
  ASSERT_EQ(::chmod((dir / "readonly").c_str(), 0444), 0);
  AsUnprivilegedUser(dir.path(), [&] {
    TFileShredder shredder;
    try {
      shredder.DeleteFile(dir / "readonly");
      ADD_FAILURE() << "no error raised";
    } catch (const platform::OsError& e) {
      EXPECT_EQ(e.ErrorCode(), EACCES);
    }
  });
  EXPECT_EQ(dir.Names(), std::set<std::string>{"readonly"});
  EXPECT_EQ(dir.Read("readonly"), "keep");
}
#endif

TEST(FileShredder, AFailedWriteKeepsTheFileAsideAndSaysWhere) {
  TempFolder dir;
  dir.Write("f", std::string(100, 'p'));
  TFileShredder shredder;
  shredder.SetSecurityLevel(slNormal);
  shredder.SetTimerInterval(0);
  int lastProgress = -1;
  shredder.SetOnProgress([&](TFileShredder*, int progress, int, int) { lastProgress = progress; });
  std::vector<TWrite> log;
  RecordWrites(shredder, &log, true, /*failAt=*/3, ENOSPC);
  std::string keptAs;
  try {
    shredder.DeleteFile(dir / "f");
    ADD_FAILURE() << "no error raised";
  } catch (const TShredIncomplete& e) {
    EXPECT_EQ(e.ErrorCode(), ENOSPC);
    EXPECT_EQ(e.Path(), dir / "f");
    keptAs = e.KeptAs();
  }
  EXPECT_EQ(log.size(), 3u);     // no pass after the failure
  EXPECT_EQ(lastProgress, 428);  // the honest figure, not 1000
  // Not deleted: kept, partly overwritten, under the private name the error gives.
  EXPECT_EQ(dir.Names(), std::set<std::string>{fs::path(keptAs).filename().string()});
  EXPECT_EQ(fs::file_size(keptAs), 100u);
}

TEST(FileShredder, AFailureBeforeTheFirstWriteGivesTheNameBack) {
  TempFolder dir;
  dir.Write("f", "intact");
  TFileShredder shredder;
  std::vector<TWrite> log;
  RecordWrites(shredder, &log, /*forward=*/false, /*failAt=*/0, EIO);
  EXPECT_THROW(shredder.DeleteFile(dir / "f"), platform::OsError);
  EXPECT_EQ(dir.Names(), std::set<std::string>{"f"});
  EXPECT_EQ(dir.Read("f"), "intact");
}

#ifndef _WIN32  // file permissions, special files and processes of this system
TEST(FileShredder, PassesNeverGrowTheFile) {
  // Under a file size limit of 2048 bytes a 1-byte file is shredded all the same: no pass
  // writes past its end (which a full disk would refuse). Run in a child so that the limit
  // binds nothing else.
  TempFolder dir;
  dir.Write("f", "x");
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{2048, 2048};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
    int code = 1;
    try {
      TFileShredder shredder;
      shredder.SetSecurityLevel(slHighest);
      code = shredder.DeleteFile(dir / "f") ? 0 : 2;
    } catch (const std::exception&) {
    }
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(dir.Names().empty());
}
#endif

// Moves the folder `folder` away and puts a link to `victim` under its name, as a hostile
// process could between any two steps.
void SwapFolderForLink(const std::string& folder, const std::string& victim) {
  fs::rename(folder, folder + ".moved");
  fs::create_directory_symlink(victim, folder);
}

TEST(FileShredder, AFolderSwappedForALinkNeverLeadsToAnotherFile) {
  enum class When { kAfterTheCheck, kDuringThePasses };
  for (const When when : {When::kAfterTheCheck, When::kDuringThePasses}) {
    SCOPED_TRACE(static_cast<int>(when));
    TempFolder dir;
    fs::create_directories(dir / "victim");
    fs::create_directories(dir / "docs");
    dir.Write("victim/f", "the victim's own file");
    dir.Write("docs/f", "to be shredded");
    TFileShredder shredder;
    bool swapped = false;
    const auto swap = [&] {
      if (!swapped) SwapFolderForLink(dir / "docs", dir / "victim");
      swapped = true;
    };
    if (when == When::kAfterTheCheck) {
      shredder.SetCheckedHook(swap);
      try {
        shredder.DeleteFile(dir / "docs/f");
        ADD_FAILURE() << "no error raised";
      } catch (const platform::OsError& e) {
        EXPECT_EQ(e.ErrorCode(), platform::kReplacedMeanwhile);
      }
      EXPECT_EQ(dir.Read("docs.moved/f"), "to be shredded");
    } else {
      std::vector<TWrite> writes;
      shredder.SetWriterFactory([&](TOverwriteWriter& file) {
        swap();
        return std::make_unique<TRecordingWriter>(&writes, &file);
      });
      // The file checked is the one shredded, in the folder it was found in.
      EXPECT_TRUE(shredder.DeleteFile(dir / "docs/f"));
      EXPECT_TRUE(fs::is_empty(dir / "docs.moved"));
    }
    EXPECT_TRUE(swapped);
    EXPECT_EQ(dir.Read("victim/f"), "the victim's own file");
    EXPECT_EQ(fs::directory_iterator(dir / "victim")->path().filename(), "f");
  }
}

#ifndef _WIN32  // processes of this system; the command line's kill test covers Windows
TEST(FileShredder, AKilledShreddingLeavesNoDamagedFileUnderItsNameAndTheNextStartEndsIt) {
  TempFolder dir;
  TempFolder data;  // a journal folder of this test's own, which no other test's clean-up takes
  const char* oldData = std::getenv("XDG_DATA_HOME");
  const std::string savedData = oldData ? oldData : "";
  ::setenv("XDG_DATA_HOME", data.path().c_str(), 1);
  dir.Write("f", std::string(20000, 'p'));
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    TFileShredder shredder;
    shredder.SetSecurityLevel(slNormal);
    std::vector<TWrite> log;
    shredder.SetWriterFactory([&](TOverwriteWriter& file) {
      struct TKillingWriter : TOverwriteWriter {
        explicit TKillingWriter(TOverwriteWriter& f) : file(f) {}
        int WriteAt(int64_t offset, const void* data, std::size_t size) override {
          if (++writes == 3) ::raise(SIGKILL);
          return file.WriteAt(offset, data, size);
        }
        TOverwriteWriter& file;
        int writes = 0;
      };
      return std::make_unique<TKillingWriter>(file);
    });
    shredder.DeleteFile(dir / "f");
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));

  ASSERT_EQ(dir.Names().size(), 1u);
  const std::string aside = *dir.Names().begin();
  EXPECT_EQ(aside.rfind(".part-", 0), 0u);
  EXPECT_EQ(dir.Read(aside), std::string(20000, '\xFF'));  // two passes done
  RemoveLeftoversOfEndedRuns();
  EXPECT_TRUE(dir.Names().empty());
  if (oldData) {
    ::setenv("XDG_DATA_HOME", savedData.c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
}
#endif

TEST(FileShredder, RejectsASecondRunWhileOneIsUnderWay) {
  TempFolder dir;
  dir.Write("f", "x");
  dir.Write("g", "y");
  TFileShredder shredder;
  int nested = 0;
  shredder.SetPump([&] {
    if (nested++ == 0) {
      EXPECT_THROW(shredder.DeleteFile(dir / "g"), Exception);
    }
  });
  EXPECT_TRUE(shredder.DeleteFile(dir / "f"));
  EXPECT_EQ(dir.Names(), std::set<std::string>{"g"});
  EXPECT_TRUE(shredder.DeleteFile(dir / "g"));
}

}  // namespace
}  // namespace vm
