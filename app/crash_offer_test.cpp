#include "app/crash_offer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/crash_report.h"
#include "app/test_support.h"
#include "app/window_texts.h"
#include "platform/recording_launcher.h"
#include "platform/test_environment.h"

namespace vm {
namespace {

class ScriptedOfferView : public CrashOfferView {
 public:
  CrashReportChoice AskAboutCrashReport(const CrashReportQuestion& question) override {
    asked.push_back(question);
    return answer;
  }
  std::optional<std::string> ChooseCrashReportFile(const CrashReportSaveDialog& dialog) override {
    dialogs.push_back(dialog);
    return target;
  }
  void WarnAboutCrashReport(const std::string& text) override { warnings.push_back(text); }

  CrashReportChoice answer = CrashReportChoice::kCarryOn;
  std::optional<std::string> target;
  std::vector<CrashReportQuestion> asked;
  std::vector<CrashReportSaveDialog> dialogs;
  std::vector<std::string> warnings;
};

constexpr char kReport[] = "Vaultmere 4.200\nSignal 11 (segmentation fault)\n";

class CrashOfferTest : public vm::testing::IsolatedHomeTest {
 protected:
  void SetUp() override {
    IsolatedHomeTest::SetUp();
    data_ = root() + "/data/";
    WriteFile("data/crash-report.txt", kReport);
    platform::SetShellLauncher(&launcher_);
  }
  void TearDown() override {
    platform::SetShellLauncher(nullptr);
    IsolatedHomeTest::TearDown();
  }
  std::string Kept() const { return data_ + "crash-report.old.txt"; }

  Language german_ = vm::testing::ShippedGerman();
  vm::testing::RecordingLauncher launcher_;
  ScriptedOfferView view_;
  std::string data_;  // the data folder, with its trailing "/"
};

TEST_F(CrashOfferTest, EveryAnswerLeavesTheReportAsideSoItIsOfferedOnce) {
  for (CrashReportChoice answer :
       {CrashReportChoice::kCarryOn, CrashReportChoice::kShow, CrashReportChoice::kSave}) {
    SCOPED_TRACE(static_cast<int>(answer));
    WriteFile("data/crash-report.txt", kReport);
    ScriptedOfferView view;
    view.answer = answer;
    OfferCrashReport(data_, german_, view);
    ASSERT_EQ(view.asked.size(), 1u);
    EXPECT_EQ(view.asked[0].Text, german_.Str(2));
    EXPECT_EQ(view.asked[0].Show, german_.Str(7));
    EXPECT_EQ(view.asked[0].Save, german_.Str(5));
    EXPECT_EQ(view.asked[0].CarryOn, german_.Str(8));
    EXPECT_FALSE(PendingCrashReport(data_));
    EXPECT_EQ(ReadFile(Kept()), kReport);
    OfferCrashReport(data_, german_, view);
    EXPECT_EQ(view.asked.size(), 1u) << "offered twice";
    EXPECT_TRUE(view.warnings.empty());
  }
}

TEST_F(CrashOfferTest, ShowingOpensTheKeptReportAndTellsWhenNothingOpensIt) {
  view_.answer = CrashReportChoice::kShow;
  OfferCrashReport(data_, german_, view_);
  ASSERT_EQ(launcher_.opened, std::vector<std::string>{Kept()});
  EXPECT_TRUE(launcher_.existedWhenOpened);
  EXPECT_TRUE(view_.warnings.empty());

  WriteFile("data/crash-report.txt", kReport);
  launcher_.filesOpen = false;
  OfferCrashReport(data_, german_, view_);
  ASSERT_EQ(view_.warnings.size(), 1u);
  EXPECT_EQ(view_.warnings[0], german_.WindowText(window_text::kCrashReportNotShown) + "\n\n" +
                                   Kept() + "\n\nNo application is registered for files of " +
                                   "this type.");
}

TEST_F(CrashOfferTest, SavingCopiesTheReportOverAnOlderFileAndACancelWritesNothing) {
  view_.answer = CrashReportChoice::kSave;
  const std::string target = WriteFile("saved/report.txt", "an older, longer file of the user\n");
  view_.target = target;
  OfferCrashReport(data_, german_, view_);
  ASSERT_EQ(view_.dialogs.size(), 1u);
  EXPECT_EQ(view_.dialogs[0].Title, german_.Str(5));
  EXPECT_EQ(view_.dialogs[0].Name, "crash-report.txt");
  EXPECT_EQ(ReadFile(target), kReport);
  EXPECT_EQ(ReadFile(Kept()), kReport);
  EXPECT_TRUE(view_.warnings.empty());

  WriteFile("data/crash-report.txt", kReport);
  view_.target.reset();
  OfferCrashReport(data_, german_, view_);
  EXPECT_EQ(view_.dialogs.size(), 2u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root() + "/saved"),
                          std::filesystem::directory_iterator()),
            1);
  EXPECT_TRUE(view_.warnings.empty());
}

TEST_F(CrashOfferTest, ASaveThatFailsIsToldWithTheFileAndLeavesNothingThere) {
  view_.answer = CrashReportChoice::kSave;
  for (const std::string& target : {root() + "/missing folder/report.txt", root() + "/data"}) {
    SCOPED_TRACE(target);
    WriteFile("data/crash-report.txt", kReport);
    view_.target = target;
    view_.warnings.clear();
    OfferCrashReport(data_, german_, view_);
    ASSERT_EQ(view_.warnings.size(), 1u);
    const std::string told =
        german_.WindowText(window_text::kCrashReportNotSaved) + "\n\n" + target + "\n\n";
    EXPECT_EQ(view_.warnings[0].substr(0, told.size()), told);
    EXPECT_GT(view_.warnings[0].size(), told.size()) << "no cause";
    EXPECT_FALSE(std::filesystem::is_regular_file(target));
  }
}

}  // namespace
}  // namespace vm
