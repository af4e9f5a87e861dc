// The made programs as a recipient starts them without a desktop: each works in the terminal,
// decrypts with a password from standard input, and leaves nothing behind on a wrong password, a
// damaged payload or a kill. Where bubblewrap can make a sandbox, the same runs happen with the
// libraries the programs must not need (Qt, libsodium, libzip, libbz2, zlib, the C++ runtime)
// hidden from the loader.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "stubs/archive/testing/zip_builder.h"
#include "stubs/common/testing/sfx_fixture.h"

extern char** environ;

namespace vm::stubs {
namespace {

namespace fs = std::filesystem;
using testing::ReadText;
using testing::WriteText;

constexpr char kPassword[] = "Zugangsdaten-2024";

struct Outcome {
  int code = -1;  // the exit code, or 128 + the signal that ended the program
  std::string out;
  std::string err;
};

// The files of the libraries that a made program must run without, where the loader finds them
// (the names are links to them; an empty file bound over the file itself hides it).
std::vector<std::string> LibrariesToHide() {
  std::set<std::string> found;
  const char* names[] = {"libQt6Widgets.so.6", "libQt6Gui.so.6", "libQt6Core.so.6",
                         "libsodium.so.23",    "libzip.so.4",    "libbz2.so.1.0",
                         "libz.so.1",          "libstdc++.so.6", "libgcc_s.so.1"};
  for (const char* folder : {"/lib/x86_64-linux-gnu/", "/usr/lib/x86_64-linux-gnu/"}) {
    for (const char* name : names) {
      std::error_code error;
      const fs::path file = fs::canonical(std::string(folder) + name, error);
      if (!error) found.insert(file.string());
    }
  }
  return {found.begin(), found.end()};
}

// True when bubblewrap can make a sandbox here (it cannot in some containers).
bool SandboxWorks() {
  static const bool works = std::system("bwrap --dev-bind / / true >/dev/null 2>&1") == 0;
  return works;
}

class TerminalProgramsTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    hidden_ = GetParam();
#ifdef VM_SANITIZED
    // The sanitizers' runtime is a shared library that needs the C++ runtime.
    if (hidden_) GTEST_SKIP() << "a sanitized program needs the libraries it would hide";
#endif
    if (hidden_ && !SandboxWorks()) GTEST_SKIP() << "bubblewrap cannot make a sandbox here";
    fs::create_directories(dir / "tmp");
    fs::create_directories(dir / "data");
    WriteText(dir / "empty", "");
    // Random bytes, so that the container spans several blocks whatever the level.
    std::mt19937 random(26);
    std::string figures(300000, '\0');
    for (char& c : figures) c = static_cast<char>(random());
    WriteText(dir / "report.doc", figures);
    testing::MakeSelfExtracting(dir / "report.doc", dir / "report.doc.run", kPassword,
                                dir / "c.vma", VM_SINGLE_STUB);
    MakeArchive({{"tree/notes.txt", "notes\n"}, {"tree/sub/data.bin", std::string(200000, 'd')}},
                "bundle.run");
  }

  void MakeArchive(const std::vector<testing::ZipItem>& items, const std::string& name) {
    testing::WriteZip(dir / "a.zip", items);
    testing::MakeSelfExtracting(dir / "a.zip", dir / name, kPassword, dir / "c.vma",
                                VM_ARCHIVE_STUB);
    fs::remove(dir / "a.zip");
  }

  // The command that starts `program`: in a sandbox with the libraries hidden, or as it is.
  std::vector<std::string> Command(const std::string& program,
                                   const std::vector<std::string>& arguments) const {
    std::vector<std::string> command;
    if (hidden_) {
      // A kill of the sandbox kills the program in it.
      command = {"bwrap", "--dev-bind", "/", "/", "--die-with-parent"};
      for (const std::string& library : LibrariesToHide()) {
        command.insert(command.end(), {"--ro-bind", dir / "empty", library});
      }
      command.push_back("--");
    }
    command.push_back(program);
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
  }

  // Starts the program without a display, in English, with a temporary and a data folder of
  // the test's own; `input` is its standard input. Returns its process id; `Wait` ends it.
  pid_t Start(const std::string& program, const std::vector<std::string>& arguments,
              const std::string& inputFile, const std::map<std::string, std::string>& extra = {},
              bool display = false) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      const std::string name = entry.substr(0, entry.find('='));
      if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM" ||
          name == "LANG" || name == "LC_ALL" || name == "LC_MESSAGES" || name == "TMPDIR" ||
          name == "XDG_DATA_HOME" || extra.count(name)) {
        continue;
      }
      env.push_back(entry);
    }
    if (display) env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("LANG=C");
    env.push_back("TMPDIR=" + (dir / "tmp"));
    env.push_back("XDG_DATA_HOME=" + (dir / "data"));
    for (const auto& [name, value] : extra) env.push_back(name + "=" + value);
    const std::vector<std::string> command = Command(program, arguments);

    const pid_t pid = ::fork();
    if (pid == 0) {
      const int in = ::open(inputFile.c_str(), O_RDONLY);
      const int out = ::open((dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = ::open((dir / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (in < 0 || out < 0 || err < 0) ::_exit(126);
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(err, 2);
      std::vector<char*> argv, envp;
      for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
      envp.push_back(nullptr);
      ::execvpe(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    return pid;
  }

  // The process of the program itself: `started`, or in a sandbox the sandbox's child, which the
  // sandbox reaps before it ends, so that the program is gone once the sandbox has ended.
  pid_t ProgramOf(pid_t started) const {
    if (!hidden_) return started;
    const std::string children =
        "/proc/" + std::to_string(started) + "/task/" + std::to_string(started) + "/children";
    return static_cast<pid_t>(std::stol(ReadText(children)));
  }

  Outcome Wait(pid_t pid) {
    int status = 0;
    Outcome outcome;
    if (::waitpid(pid, &status, 0) != pid) return outcome;
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.out = ReadText(dir / "out.txt");
    outcome.err = ReadText(dir / "err.txt");
    return outcome;
  }

  Outcome Run(const std::string& program, const std::vector<std::string>& arguments,
              const std::string& input) {
    WriteText(dir / "in.txt", input);
    return Wait(Start(program, arguments, dir / "in.txt"));
  }

  // Every file below the test's temporary folder.
  std::vector<std::string> TemporaryFiles() const {
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(dir / "tmp"))
      if (!e.is_directory()) found.push_back(e.path().filename().string());
    return found;
  }

  testing::StubFolder dir;
  bool hidden_ = false;
};

TEST_P(TerminalProgramsTest, BothProgramsDecryptInTheTerminal) {
  const std::string password = std::string(kPassword) + "\n";
  Outcome single =
      Run(dir / "report.doc.run", {"--password-stdin", "--output", dir / "one"}, password);
  EXPECT_EQ(single.code, 0) << single.err;
  EXPECT_TRUE(ReadText(dir / "one/report.doc") == ReadText(dir / "report.doc"));
  EXPECT_EQ(single.out, "File: report.doc\nSaved as: " + (dir / "one/report.doc") + "\n");

  Outcome archive =
      Run(dir / "bundle.run", {"--password-stdin", "--output", dir / "two"}, password);
  EXPECT_EQ(archive.code, 0) << archive.err;
  EXPECT_EQ(ReadText(dir / "two/tree/notes.txt"), "notes\n");
  EXPECT_TRUE(ReadText(dir / "two/tree/sub/data.bin") == std::string(200000, 'd'));
  EXPECT_NE(archive.out.find("tree/sub/data.bin\nFiles in the archive: 2\n"), std::string::npos)
      << archive.out;
  EXPECT_NE(archive.out.find("2 of 2 files have been successfully decrypted!"), std::string::npos);
  EXPECT_NE(archive.err.find("Archive file is being securely deleted..."), std::string::npos);
  EXPECT_TRUE(TemporaryFiles().empty());

  // The default destination is the folder the program is in.
  archive = Run(dir / "bundle.run", {"--password-stdin", "tree/notes.txt"}, password);
  EXPECT_EQ(archive.code, 0) << archive.err;
  EXPECT_EQ(ReadText(dir / "tree/notes.txt"), "notes\n");
  EXPECT_FALSE(fs::exists(dir / "tree/sub"));
}

TEST_P(TerminalProgramsTest, AWrongPasswordExitsOneAndLeavesNothing) {
  for (const char* program : {"report.doc.run", "bundle.run"}) {
    SCOPED_TRACE(program);
    const Outcome o = Run(dir / program, {"--password-stdin", "--output", dir / "out"}, "nope\n");
    EXPECT_EQ(o.code, 1) << o.err;
    EXPECT_FALSE(fs::exists(dir / "out"));
    EXPECT_TRUE(TemporaryFiles().empty());
  }
  // Without a terminal a password must come with --password-stdin.
  const Outcome o = Run(dir / "report.doc.run", {}, std::string(kPassword) + "\n");
  EXPECT_EQ(o.code, 1);
  EXPECT_NE(o.err.find("--password-stdin"), std::string::npos) << o.err;
}

TEST_P(TerminalProgramsTest, HostilePayloadsFailWithACauseAndLeaveNothing) {
  const std::string single = ReadText(dir / "report.doc.run");
  const std::string stub = ReadText(VM_SINGLE_STUB);
  auto trailer = [](uint32_t value) {
    return std::string{static_cast<char>(value), static_cast<char>(value >> 8),
                       static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
  };
  const size_t containerSize = single.size() - stub.size() - 4;
  ASSERT_GT(containerSize, 100000u);
  const std::string cut =
      single.substr(0, stub.size() + containerSize - 5000) + trailer(containerSize - 5000 + 4);
  std::string flipped = single;
  flipped[flipped.size() - 100] ^= 0x20;  // inside the container's last block
  const struct {
    const char* name;
    std::string program;
    const char* says;
  } singleCases[] = {
      {"no payload", stub, "Unable to extract source file!"},
      {"trailer past the start", stub + trailer(0x7fffffff), "Unable to extract source file!"},
      {"trailer below four", stub + trailer(3), "Unable to extract source file!"},
      {"no container", stub + "plain words" + trailer(15), "Source file is unencrypted!"},
      {"cut container", cut, "could not be decrypted"},
      {"damaged block", flipped, "could not be decrypted"},
  };
  for (const auto& c : singleCases) {
    SCOPED_TRACE(c.name);
    WriteText(dir / "hostile.run", c.program);
    fs::permissions(dir / "hostile.run", fs::perms::owner_all);
    const Outcome o = Run(dir / "hostile.run", {"--password-stdin", "--output", dir / "out"},
                          "Zugangsdaten-2024\n");
    EXPECT_EQ(o.code, 1) << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    EXPECT_FALSE(fs::exists(dir / "out/hostile"));
    EXPECT_TRUE(TemporaryFiles().empty());
  }

  WriteText(dir / "hostile.run", ReadText(VM_ARCHIVE_STUB));
  const Outcome bare = Run(dir / "hostile.run", {"--password-stdin"}, "Zugangsdaten-2024\n");
  EXPECT_EQ(bare.code, 1);
  EXPECT_NE(bare.err.find("Unable to extract archive file!"), std::string::npos) << bare.err;
  EXPECT_TRUE(TemporaryFiles().empty());

  // An archive whose entries reach out of the destination extracts only the harmless one.
  fs::create_directories(dir / "outside");
  MakeArchive({{"../escaped", "x"},
               {dir / "outside/absolute", "x"},
               {"link", dir / "outside", 0, 0120777},
               {"fine.txt", "ok"}},
              "evil.run");
  const Outcome o =
      Run(dir / "evil.run", {"--password-stdin", "--output", dir / "out"}, "Zugangsdaten-2024\n");
  EXPECT_EQ(o.code, 1);
  EXPECT_NE(o.out.find("1 of 4 files have been successfully decrypted!"), std::string::npos)
      << o.out;
  EXPECT_EQ(ReadText(dir / "out/fine.txt"), "ok");
  for (const char* name : {"../escaped", "link"}) {
    EXPECT_NE(o.err.find(std::string("Not extracted, its path leads out of the destination or it "
                                     "is a link: ") +
                         name),
              std::string::npos)
        << o.err;
  }
  EXPECT_TRUE(fs::is_empty(dir / "outside"));
  EXPECT_FALSE(fs::exists(dir / "escaped"));
  EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_P(TerminalProgramsTest, AKilledArchiveProgramLeavesNoPlainArchiveAfterItsNextStart) {
  for (const bool namedOnly : {false, true}) {
    SCOPED_TRACE(namedOnly ? "without unnamed files" : "with unnamed files");
    // The password comes through a pipe that stays open: the program lists the archive and
    // waits at the destination question, with its decrypted archive in hand, and is killed.
    const std::string fifo = dir / "fifo";
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::map<std::string, std::string> extra;
    if (namedOnly) extra["VM_NAMED_TEMPORARY_FILES"] = "1";
    const pid_t pid = Start(dir / "bundle.run", {"--password-stdin"}, fifo, extra);
    const int writer = ::open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    const std::string line = std::string(kPassword) + "\n";
    ASSERT_EQ(::write(writer, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadText(dir / "err.txt").find("Destination folder") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_NE(ReadText(dir / "err.txt").find("Destination folder"), std::string::npos);
    ::kill(ProgramOf(pid), SIGKILL);
    EXPECT_EQ(Wait(pid).code, 128 + SIGKILL);
    ::close(writer);
    // Unnamed, the archive went with the process; named, it waits for the next start.
    EXPECT_EQ(TemporaryFiles().size(), namedOnly ? 1u : 0u);

    const Outcome listed =
        Run(dir / "bundle.run", {"--password-stdin", "--list"}, std::string(kPassword) + "\n");
    EXPECT_EQ(listed.code, 0) << listed.err;
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
  }
}

TEST_P(TerminalProgramsTest, WhereQtIsMissingTheWindowGivesWayToTheTerminal) {
  if (!hidden_) GTEST_SKIP() << "with Qt installed the window opens";
  for (const char* program : {"report.doc.run", "bundle.run"}) {
    SCOPED_TRACE(program);
    WriteText(dir / "in.txt", "");
    const Outcome o = Wait(Start(dir / program, {}, dir / "in.txt", {}, true));
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find("The window cannot open here; the program works in the terminal."),
              std::string::npos)
        << o.err;
    EXPECT_NE(o.err.find("--password-stdin"), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("error while loading shared libraries"), std::string::npos) << o.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Loader, TerminalProgramsTest, ::testing::Values(false, true),
                         [](const auto& info) {
                           return info.param ? "LibrariesHidden" : "AsInstalled";
                         });

}  // namespace
}  // namespace vm::stubs
