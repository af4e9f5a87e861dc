// The wizard models without a window: every rule of their steps, checks, resets and runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/batch_test_support.h"
#include "app/decryption_wizard.h"
#include "app/encryption_wizard.h"
#include "app/messages.h"
#include "app/settings_panel.h"
#include "app/test_support.h"
#include "app/wizard_switch.h"
#include "container/container.h"
#include "payload/payload_names.h"

namespace vm {
namespace {

using ::testing::ElementsAre;
using testing_support::BatchFixture;
using Mode = EncryptionMode;

// Records what the models tell their face.
class ModelRecorder : public WizardModelView {
 public:
  void WizardChanged(ListKind kind) override { ++changes[kind == ListKind::kEncryption ? 0 : 1]; }
  void Complain(ListKind kind, WizardPage step, int message) override {
    complaints.push_back(vm::testing::ListName(kind) + " " + std::to_string(step) + ": " +
                         std::to_string(message));
  }
  void RunStarting(ListKind kind) override { events.push_back("run " + vm::testing::ListName(kind)); }
  void ListCleared(ListKind kind, int message) override {
    events.push_back("cleared " + vm::testing::ListName(kind) + " " + std::to_string(message));
  }
  int changes[2] = {};
  std::vector<std::string> complaints;
  std::vector<std::string> events;
};

class EncryptionWizardTest : public ::testing::Test {
 protected:
  EncryptionWizardTest() { wizard_.SetView(&view_); }
  FileList rows_;
  EncryptionWizard wizard_{rows_, "/home/u/"};
  ModelRecorder view_;
};

TEST_F(EncryptionWizardTest, TheModeBoxesExcludeEachOtherAndOneStaysChecked) {
  const struct {
    Mode box;
    bool checked;
    Mode after;
  } steps[] = {
      {Mode::kCopies, true, Mode::kCopies},        {Mode::kCopies, false, Mode::kCopies},
      {Mode::kOriginals, false, Mode::kCopies},    {Mode::kArchive, true, Mode::kArchive},
      {Mode::kArchive, false, Mode::kArchive},     {Mode::kOriginals, true, Mode::kOriginals},
  };
  EXPECT_EQ(wizard_.Mode(), Mode::kOriginals);
  for (const auto& step : steps) {
    const int before = view_.changes[0];
    wizard_.SetModeBox(step.box, step.checked);
    EXPECT_EQ(wizard_.Mode(), step.after);
    // Every switch is shown again, so a box that refused to change shows its true state.
    EXPECT_EQ(view_.changes[0], before + 1);
    int checked = 0;
    for (Mode box : {Mode::kOriginals, Mode::kCopies, Mode::kArchive}) {
      checked += wizard_.IsChecked(box);
    }
    EXPECT_EQ(checked, 1);
  }
}

TEST_F(EncryptionWizardTest, WhatIsEnabledFollowsTheMode) {
  const struct {
    Mode mode;
    bool output, archive, sfx;
  } cases[] = {
      {Mode::kOriginals, false, false, true},
      {Mode::kCopies, true, false, true},
      {Mode::kArchive, false, true, false},
  };
  for (const auto& c : cases) {
    wizard_.ChooseMode(c.mode);
    EXPECT_EQ(wizard_.OutputFolderEnabled(), c.output);
    EXPECT_EQ(wizard_.ArchiveFileEnabled(), c.archive);
    EXPECT_EQ(wizard_.SelfExtractingEnabled(), c.sfx);
  }
  EXPECT_FALSE(wizard_.JobFileEnabled());
  wizard_.SetSaveJob(true);
  EXPECT_TRUE(wizard_.JobFileEnabled());
}

TEST_F(EncryptionWizardTest, TheStepsCheckInTheirOrderAndStayOnAComplaint) {
  const struct {
    bool rows;
    Mode mode;
    const char* output;
    const char* archive;
    int complaint;  // 0: the step is passed
    WizardPage page;
  } cases[] = {
      {false, Mode::kOriginals, "/o/", "/a.run", msg::kAddFilesFirst, kStepFiles},
      {true, Mode::kOriginals, "", "", 0, kStepPassword},  // paths count only in their mode
      {true, Mode::kCopies, "/data/", "", 0, kStepPassword},
      {true, Mode::kCopies, "", "/a.run", msg::kInvalidOutputFolder, kStepChoices},
      {true, Mode::kCopies, "out?*", "/a.run", msg::kInvalidOutputFolder, kStepChoices},
      {true, Mode::kArchive, "?", "/out/backup.run", 0, kStepPassword},
      {true, Mode::kArchive, "/o/", "/out/backup.RUN", msg::kInvalidArchiveFile, kStepChoices},
      {true, Mode::kArchive, "/o/", "/out/ba|ck.run", msg::kInvalidArchiveFile, kStepChoices},
  };
  for (const auto& c : cases) {
    rows_.Clear();
    if (c.rows) rows_.Add({"/d/", "a.txt"});
    wizard_.ShowPage(kStepFiles);
    wizard_.ChooseMode(c.mode);
    wizard_.SetOutputFolder(c.output);
    wizard_.SetArchiveFile(c.archive);
    view_.complaints.clear();
    wizard_.Next();
    if (wizard_.Page() == kStepChoices) wizard_.Next();
    EXPECT_EQ(wizard_.Page(), c.page) << c.output << " " << c.archive;
    if (c.complaint == 0) {
      EXPECT_TRUE(view_.complaints.empty());
    } else {
      EXPECT_THAT(view_.complaints,
                  ElementsAre("enc " + std::to_string(c.page) + ": " + std::to_string(c.complaint)));
    }
  }
  wizard_.ShowPage(kStepPassword);
  wizard_.Back();
  EXPECT_EQ(wizard_.Page(), kStepChoices);
  wizard_.Back();
  wizard_.Back();
  EXPECT_EQ(wizard_.Page(), kStepFiles);
}

TEST_F(EncryptionWizardTest, ThePasswordsMustMatchAndNotBeEmpty) {
  const struct {
    const char *password, *repeat;
    int complaint;
  } cases[] = {
      {"", "", msg::kPasswordsDiffer},
      {"secret", "Secret", msg::kPasswordsDiffer},
      {"secret", "", msg::kPasswordsDiffer},
      {"secret", "secret", 0},
  };
  for (const auto& c : cases) {
    wizard_.SetPassword(c.password);
    wizard_.SetPasswordRepeat(c.repeat);
    EXPECT_EQ(wizard_.PasswordComplaint(), c.complaint) << c.password << "/" << c.repeat;
  }
  wizard_.SetPassword("Aa1!");
  EXPECT_EQ(wizard_.StrengthPosition(), 11);
}

TEST_F(EncryptionWizardTest, TheOptionsAndTheJobCarryOneMode) {
  SettingsPanel settings;
  settings.SelectCompression(2);
  settings.SelectFormat(2);
  rows_.Add({"/d/", "a.txt"});
  wizard_.SetSelfExtracting(true);
  wizard_.SetPassword("pw");
  for (Mode mode : {Mode::kOriginals, Mode::kCopies, Mode::kArchive}) {
    wizard_.ChooseMode(mode);
    const TEncryptionOptions options = wizard_.Options(settings, "/prog/", "/tmp/x/");
    EXPECT_EQ(options.Mode, mode);
    EXPECT_EQ(options.Files, rows_.Rows());
    EXPECT_EQ(options.OutputDir, "/home/u/");
    // A program of the system the window runs on.
    EXPECT_EQ(options.ArchiveFile, "/home/u/sample" + std::string(ProgramSuffix(kNativeSfxTarget)));
    EXPECT_EQ(options.Password.str(), "pw");
    // No self-extracting containers inside an archive program.
    EXPECT_EQ(options.SelfExtracting, mode != Mode::kArchive);
    EXPECT_EQ(options.Compression, 2);
    EXPECT_EQ(options.Container.format, ContainerFormat::kFormat2);
    EXPECT_EQ(options.ProgramFolder, "/prog/");
    EXPECT_EQ(options.TempPath, "/tmp/x/");
    const JobSettings job = wizard_.Job();
    EXPECT_EQ(job.Mode, mode);
    EXPECT_TRUE(job.SelfExtracting);  // the box as it is, as the job file always kept it
  }
}

TEST_F(EncryptionWizardTest, ALoadedJobSetsTheModeByItsLastFlag) {
  const struct {
    std::optional<bool> originals, copies, archive;
    Mode mode;
  } cases[] = {
      {true, false, false, Mode::kOriginals},
      {false, true, false, Mode::kCopies},
      {true, true, true, Mode::kArchive},
      {false, false, false, Mode::kCopies},  // none set: the mode stays as it was
      {std::nullopt, std::nullopt, std::nullopt, Mode::kCopies},
  };
  for (const auto& c : cases) {
    wizard_.ChooseMode(Mode::kCopies);
    JobFileContent job;
    job.EncryptOriginals = c.originals;
    job.CreateCopies = c.copies;
    job.CreateArchive = c.archive;
    wizard_.TakeJob(job, "/j.vmf");
    EXPECT_EQ(wizard_.Mode(), c.mode);
    EXPECT_FALSE(wizard_.SaveJob());  // an incomplete job is no job to save into
  }
}

TEST(DecryptionWizardTest, TheStepsTheBoxesAndTheOptions) {
  FileList rows;
  DecryptionWizard wizard(rows, "/home/u/");
  ModelRecorder view;
  wizard.SetView(&view);
  wizard.Next();
  EXPECT_THAT(view.complaints, ElementsAre("dec 1: 100"));
  rows.Add({"/d/", "a.vma"});
  wizard.Next();
  EXPECT_EQ(wizard.Page(), kStepChoices);

  EXPECT_FALSE(wizard.DeleteAfterAccessEnabled());
  EXPECT_FALSE(wizard.OutputFolderEnabled());
  wizard.SetModeBox(DecryptionMode::kOriginals, false);  // the only checked box stays checked
  EXPECT_TRUE(wizard.IsChecked(DecryptionMode::kOriginals));
  wizard.SetModeBox(DecryptionMode::kCopies, true);
  EXPECT_FALSE(wizard.IsChecked(DecryptionMode::kOriginals));
  EXPECT_TRUE(wizard.DeleteAfterAccessEnabled());
  EXPECT_TRUE(wizard.OutputFolderEnabled());

  for (const char* bad : {"", "/data?/", "a<b"}) {
    view.complaints.clear();
    wizard.SetOutputFolder(bad);
    wizard.Next();
    EXPECT_THAT(view.complaints, ElementsAre("dec 2: 98")) << bad;
  }
  wizard.SetOutputFolder("/data/");
  wizard.Next();
  EXPECT_EQ(wizard.Page(), kStepPassword);
  EXPECT_EQ(wizard.PasswordComplaint(), msg::kEnterPassword);

  wizard.SetPassword("pw");
  wizard.SetDeleteAfterAccess(true);
  SettingsPanel settings;
  TDecryptionOptions options = wizard.Options(settings);
  EXPECT_FALSE(options.DecryptOriginals);
  EXPECT_EQ(options.OutputDir, "/data/");
  EXPECT_TRUE(options.OpenAfter);
  EXPECT_TRUE(options.DeleteAfterAccess);
  // Back in place the box is disabled, and a disabled box asks for nothing.
  wizard.SetModeBox(DecryptionMode::kOriginals, true);
  EXPECT_FALSE(wizard.Options(settings).DeleteAfterAccess);
}

TEST(WizardSwitchTest, ARunBlocksTheSwitchAndTheButtonsHideEveryPanel) {
  TBatchState run;
  WizardSwitch wizards(run);
  EXPECT_EQ(wizards.Visible(), ListKind::kEncryption);
  EXPECT_EQ(wizards.SwitchTo(ListKind::kDecryption, SwitchOrigin::kButton), PanelsToHide::kAll);
  EXPECT_EQ(wizards.SwitchTo(ListKind::kEncryption, SwitchOrigin::kProgram),
            PanelsToHide::kInformation);
  run.InProgress = true;
  EXPECT_EQ(wizards.SwitchTo(ListKind::kDecryption, SwitchOrigin::kButton), std::nullopt);
  EXPECT_EQ(wizards.Visible(), ListKind::kEncryption);
}

// Whole runs: the progress page, the job saved, the passwords gone, the cancel button's roles.
class WizardRunTest : public BatchFixture {
 protected:
  SettingsPanel settings_;
  vm::testing::RecordingView warnings_;
  ModelRecorder models_;
};

TEST_F(WizardRunTest, AnEncryptionRunEndsWithoutPasswordsAndTheCancelButtonStartsOver) {
  FileList rows;
  rows.Add(Entry(Write("in/a.txt", "alpha")));
  EncryptionWizard wizard(rows, root_);
  wizard.SetView(&models_);
  wizard.ChooseMode(Mode::kCopies);
  std::filesystem::create_directories(Path("out"));
  wizard.SetOutputFolder(Path("out/"));
  wizard.SetSaveJob(true);
  wizard.SetJobFile(Path("job.vmf"));
  wizard.SetSelfExtracting(false);
  wizard.Next();
  wizard.Next();
  ASSERT_EQ(wizard.Page(), kStepPassword);
  wizard.SetPassword("secret");
  wizard.SetPasswordRepeat("secret");
  EXPECT_EQ(wizard.CancelCaption(), 0);

  const EncryptionRunContext context{view_, state_, language_, settings_, programFolder_,
                                     tempPath_, warnings_};
  wizard.Finish(context);
  EXPECT_EQ(Decrypt(Path("out/a.txt.vma"), "secret"), "alpha");
  EXPECT_NE(Read(Path("job.vmf")).find("[SETTINGS]\r\nfalse\r\ntrue\r\n"), std::string::npos);
  EXPECT_EQ(wizard.Page(), kStepProgress);
  EXPECT_TRUE(wizard.Password().empty());
  EXPECT_TRUE(wizard.PasswordRepeat().empty());
  EXPECT_EQ(wizard.StrengthPosition(), 0);
  EXPECT_EQ(wizard.CancelCaption(), msg::kStartOverCaption);
  EXPECT_THAT(models_.events, ElementsAre("run enc"));

  wizard.CancelClicked(state_);
  EXPECT_THAT(models_.events, ElementsAre("run enc", "cleared enc 94"));
  EXPECT_EQ(wizard.Page(), kStepFiles);
  EXPECT_TRUE(rows.Empty());
  EXPECT_EQ(wizard.CancelCaption(), msg::kCancelCaption);
  EXPECT_EQ(wizard.CountMessage(), msg::kNoFilesSelected);
  // The reset gives back the paths of the start; the mode stays.
  EXPECT_THAT(
      vm::testing::Choices(wizard),
      ElementsAre("mode copies", "output " + root_,
                  "archive " + root_ + "sample" + std::string(ProgramSuffix(kNativeSfxTarget)),
                  "sfx off", "no job"));
  EXPECT_EQ(wizard.JobFile(), root_ + "encryption.vmf");
  EXPECT_EQ(wizard.JobDialogFile(), root_ + "encryption.vmf");
}

TEST_F(WizardRunTest, ADecryptionRunEndsWithoutThePasswordAndResets) {
  const std::string container = Path("in/a.txt.vma");
  Write("in/a.txt", "alpha");
  ECLCompressAndEncryptHugeFile(Path("in/a.txt"), container, "pw", 1, nullptr);
  std::filesystem::remove(Path("in/a.txt"));
  FileList rows;
  rows.Add(Entry(container));
  DecryptionWizard wizard(rows, root_);
  wizard.SetView(&models_);
  wizard.SetOpenAfter(false);
  wizard.Next();
  wizard.Next();
  wizard.Finish({view_, state_, language_, settings_});
  EXPECT_THAT(models_.complaints, ElementsAre("dec 3: 96"));
  wizard.SetPassword("pw");
  wizard.Finish({view_, state_, language_, settings_});
  EXPECT_EQ(Read(Path("in/a.txt")), "alpha");
  EXPECT_TRUE(wizard.Password().empty());
  EXPECT_EQ(wizard.CancelCaption(), msg::kStartOverCaption);
  wizard.CancelClicked(state_);
  EXPECT_EQ(wizard.Page(), kStepFiles);
  EXPECT_TRUE(wizard.OpenAfter());
  EXPECT_FALSE(wizard.DeleteAfterAccess());
  EXPECT_EQ(wizard.CountMessage(), msg::kNoContainersSelected);
}

}  // namespace
}  // namespace vm
