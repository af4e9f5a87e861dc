#include "app/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/job_file.h"
#include "app/test_support.h"
#include "platform/test_environment.h"

namespace vm {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using vm::testing::RecordingView;

class CommandLineTest : public vm::testing::IsolatedHomeTest {
 protected:
  void SetUp() override {
    IsolatedHomeTest::SetUp();
    WriteFile("My Files/a.txt", "a");
    WriteFile("d/a.txt", "a");
    WriteFile("d/b.vma", "b");
    WriteFile("encrypt/a.txt", "a");
  }

  // Runs the command line and returns the rows of both lists.
  std::pair<std::vector<TFileEntry>, std::vector<TFileEntry>> Run(
      const std::vector<std::string>& args) {
    lists_ = FileLists();
    view_ = RecordingView();
    EncryptionWizard wizard(lists_.Encryption, root() + "/");
    ProcessCommandLine(args, lists_, wizard, german_, view_);
    jobChoices_ = vm::testing::Choices(wizard);
    return {lists_.Encryption.Rows(), lists_.Decryption.Rows()};
  }

  std::string In(const std::string& relative) const { return root() + "/" + relative; }

  const Language german_ = vm::testing::ShippedGerman();
  FileLists lists_;
  RecordingView view_;
  std::vector<std::string> jobChoices_;
};

using Rows = std::vector<TFileEntry>;

TEST(CommandLineSwitchTest, OnlyWholeArgumentsAreSwitchesAndEncryptWinsOverTheOthers) {
  struct Case {
    std::vector<std::string> args;
    CommandLineSwitch expected;
  };
  const Case cases[] = {
      {{"/encrypt", "x"}, CommandLineSwitch::kEncrypt},
      {{"x", "--decrypt"}, CommandLineSwitch::kDecrypt},
      {{"/job", "x.vmf"}, CommandLineSwitch::kJob},
      {{"--job"}, CommandLineSwitch::kJob},
      {{"/decrypt", "/job", "/encrypt"}, CommandLineSwitch::kEncrypt},
      {{"/job", "--decrypt"}, CommandLineSwitch::kDecrypt},
      {{"/home/u/encrypt/a.txt"}, CommandLineSwitch::kNone},
      {{"/encrypted"}, CommandLineSwitch::kNone},
      {{"/ENCRYPT", "-encrypt", "encrypt"}, CommandLineSwitch::kNone},
      {{}, CommandLineSwitch::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindSwitch(c.args), c.expected) << ::testing::PrintToString(c.args);
  }
}

TEST_F(CommandLineTest, APathSplitAtABlankIsJoinedAgain) {
  EXPECT_EQ(Run({In("My"), "Files/a.txt"}).first, (Rows{{In("My Files/"), "a.txt"}}));
  // A piece that is not an absolute path cannot be the start of one.
  EXPECT_EQ(Run({"My", "Files/a.txt"}).first, Rows{});
  // A piece that never forms anything is dropped; the next file is still taken.
  EXPECT_EQ(Run({In("nothing"), "here", "/x/../y", In("d/a.txt")}).first,
            (Rows{{In("d/"), "a.txt"}}));
}

#ifndef _WIN32  // named pipes, /dev/null and symbolic links of this system
TEST_F(CommandLineTest, WhatIsNoFileNeverSwallowsTheArgumentsAfterIt) {
  ASSERT_EQ(::mkfifo(In("pipe").c_str(), 0600), 0);
  fs::create_symlink(In("gone"), In("dangling"));
  const Rows both = {{In("d/"), "a.txt"}, {In("My Files/"), "a.txt"}};
  const struct {
    std::vector<std::string> args;
    Rows encryption;
  } cases[] = {
      {{In("pipe"), In("d/a.txt"), In("My Files/a.txt")}, both},
      {{"/dev/null", In("d/a.txt"), In("My Files/a.txt")}, both},
      {{In("dangling"), In("d/a.txt"), In("My Files/a.txt")}, both},
      // One argument per path, as the file managers pass them: a missing one is passed over.
      {{In("missing"), In("d/a.txt"), In("My Files/a.txt")}, both},
      {{In("d/a.txt"), In("My Files/a.txt")}, both},
      {{In("d/a.txt"), In("d/a.txt"), In("My Files/a.txt")}, both},
      // A path split at its blank still joins when the pieces form it.
      {{In("d/a.txt"), In("My"), "Files/a.txt"}, both},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.args).first, c.encryption) << ::testing::PrintToString(c.args);
  }
}
#endif

TEST_F(CommandLineTest, WithoutASwitchEachFileChoosesItsListAndTheLastWizardStays) {
  const auto [encryption, decryption] = Run({In("d/a.txt"), In("d/b.vma")});
  EXPECT_EQ(encryption, (Rows{{In("d/"), "a.txt"}}));
  EXPECT_EQ(decryption, (Rows{{In("d/"), "b.vma"}}));
  EXPECT_THAT(view_.events, ElementsAre("disable", "instruction enc: " + german_.Str(81),
                                        "instruction dec: " + german_.Str(82), "show enc",
                                        "show dec", "instruction enc: " + german_.Str(77),
                                        "instruction dec: " + german_.Str(77), "enable"));
  EXPECT_GE(view_.pumps, 4);
}

TEST_F(CommandLineTest, ASwitchChoosesTheListForEveryFile) {
  struct Case {
    std::vector<std::string> args;
    Rows encryption, decryption;
    int instruction;
  };
  const Case cases[] = {
      {{"/encrypt", In("d/a.txt"), In("d/b.vma")}, {{In("d/"), "a.txt"}}, {}, 76},
      {{In("d"), "--encrypt"}, {{In("d/"), "a.txt"}}, {}, 76},
      // The decryption list takes whatever file it is given; a folder scan only ".vma" files.
      {{"/decrypt", In("d/a.txt"), In("d/b.vma")},
       {},
       {{In("d/"), "a.txt"}, {In("d/"), "b.vma"}},
       78},
      {{"--decrypt", In("d")}, {}, {{In("d/"), "b.vma"}}, 78},
  };
  for (const Case& c : cases) {
    const auto [encryption, decryption] = Run(c.args);
    EXPECT_EQ(encryption, c.encryption) << ::testing::PrintToString(c.args);
    EXPECT_EQ(decryption, c.decryption) << ::testing::PrintToString(c.args);
    const std::string list = c.instruction == 76 ? "enc" : "dec";
    EXPECT_THAT(view_.events,
                ElementsAre("show " + list, "disable",
                            "instruction " + list + ": " + german_.Str(c.instruction),
                            "instruction " + list + ": " + german_.Str(77), "enable"));
  }
}

TEST_F(CommandLineTest, APathContainingASwitchNameIsJustAPath) {
  EXPECT_EQ(Run({In("encrypt/a.txt")}).first, (Rows{{In("encrypt/"), "a.txt"}}));
  EXPECT_EQ(Run({In("encrypt")}).first, (Rows{{In("encrypt/"), "a.txt"}}));
}

TEST_F(CommandLineTest, FoldersAreScannedAndRelativePathsBecomeAbsoluteWithoutDoubles) {
  const fs::path saved = fs::current_path();
  fs::current_path(root());
  const auto [encryption, decryption] = Run({"d", "./d/a.txt", "d/../d/b.vma"});
  fs::current_path(saved);
  EXPECT_EQ(encryption, (Rows{{In("d/"), "a.txt"}}));
  EXPECT_EQ(decryption, (Rows{{In("d/"), "b.vma"}}));
}

TEST_F(CommandLineTest, AJobIsLoadedOnlyWhenTheLastArgumentNamesAVmfFile) {
  const std::string job = In("task.vmf");
  RecordingView saveView;
  ASSERT_TRUE(SaveJob(job, {{In("d/"), "a.txt"}}, JobSettings(), german_, saveView));

  const auto [encryption, decryption] = Run({"/job", job});
  EXPECT_EQ(encryption, (Rows{{In("d/"), "a.txt"}}));
  EXPECT_EQ(view_.events.front(), "show enc");
  EXPECT_EQ(jobChoices_.back(), "save job " + job);
  EXPECT_THAT(std::vector<std::string>(view_.events.end() - 2, view_.events.end()),
              ElementsAre("instruction enc: " + german_.Str(77), "enable"));

  fs::copy_file(job, In("task.txt"));
  EXPECT_EQ(Run({"/job", In("task.txt")}).first, Rows{});
  EXPECT_TRUE(view_.events.empty());
  EXPECT_EQ(Run({"--job"}).first, Rows{});
  EXPECT_TRUE(view_.events.empty());
}

}  // namespace
}  // namespace vm
