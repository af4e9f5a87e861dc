#include "app/startup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/test_support.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "platform/test_environment.h"

namespace vm {
namespace {

namespace fs = std::filesystem;
using platform::AppSettings;
using platform::SettingsStore;
using ::testing::ElementsAre;

class StartupTest : public vm::testing::IsolatedHomeTest {
 protected:
  void SetUp() override {
    IsolatedHomeTest::SetUp();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* old = std::getenv(name);
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      ::unsetenv(name);
    }
    SetEnv("LANG", "de_DE.UTF-8");
    // Made only now: the store's path follows the private XDG_CONFIG_HOME.
    store_ = std::make_unique<SettingsStore>();
    settings_ = std::make_unique<AppSettings>(*store_);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }
    IsolatedHomeTest::TearDown();
  }

  // Writes the store file as given, then starts up with the shipped language files.
  bool StartWith(const std::string& storeText) {
    if (!storeText.empty()) WriteFile("config/Quillon/Vaultmere.ini", storeText);
    return StartUp(*settings_, language_, state_, languageView_);
  }

  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<AppSettings> settings_;
  Language language_{vm::testing::ShippedLanguageFolder()};
  StartupState state_;
  vm::testing::RecordingLanguageView languageView_;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(StartupTest, AFirstStartWritesCompressionAndPriorityAndShowsTheDefaults) {
  ASSERT_TRUE(StartWith(""));
  EXPECT_EQ(settings_->Compression(), 0);
  EXPECT_EQ(settings_->Priority(), 0);
  EXPECT_EQ(settings_->Deletion(), std::nullopt);
  EXPECT_EQ(state_.Settings.Compression(), cmZlib);
  EXPECT_EQ(state_.Settings.Priority(), 0);
  EXPECT_TRUE(state_.Settings.PriorityEnabled());
  EXPECT_EQ(state_.Settings.Deletion(), dmGermanStandard);
  EXPECT_EQ(state_.Settings.SecurityLevel(), slNormal);
  EXPECT_TRUE(state_.CheckUpdateStartup);

  // The language follows the system and is published for the file manager's menu.
  EXPECT_EQ(language_.Code(), "de");
  EXPECT_EQ(settings_->Language(), "de");
  EXPECT_EQ(settings_->ShellLangStr1(), "Verschlüsseln mit Vaultmere");
  EXPECT_EQ(settings_->ShellLangStr2(), "Dateien verschlüsseln mit Quillon Vaultmere.");
  EXPECT_EQ(languageView_.loaded, 1);

  EXPECT_EQ(state_.AppDataDir, root() + "/data/Quillon Software/Vaultmere/");
  EXPECT_TRUE(fs::is_directory(state_.AppDataDir));
#ifndef _WIN32  // the folder is named by the user's number here
  EXPECT_EQ(state_.VmrTempPath, root() + "/tmp/vaultmere-" + std::to_string(::getuid()) + "/");
#endif
}

TEST_F(StartupTest, EveryStartRecordsTheRunningProgramForTheFileManagerMenus) {
  ASSERT_TRUE(StartWith("[Software\\Quillon\\Vaultmere]\nApplicationPath=/old/place/vaultmere\n"));
  EXPECT_EQ(settings_->ApplicationPath(), vm::platform::ProgramPath());
  EXPECT_EQ(settings_->ApplicationPath()->front(), '/');
}

TEST_F(StartupTest, AnEnglishSystemStartsInEnglish) {
  SetEnv("LANG", "en_GB.UTF-8");
  ASSERT_TRUE(StartWith(""));
  EXPECT_EQ(language_.Code(), "en");
  EXPECT_EQ(settings_->ShellLangStr1(), "Encrypt with Vaultmere");
}

TEST_F(StartupTest, StoredChoicesShowAfterStartAndAfterCancelButOnlyApplyStores) {
  ASSERT_TRUE(
      StartWith("[Software\\Quillon\\Vaultmere]\nCompression=2\nPriority=1\nDeletion=1\n"
                "ContainerFormat=2\nCheckUpdate=0\nLanguage=en\n"));
  SettingsPanel& panel = state_.Settings;
  EXPECT_EQ(panel.Compression(), cmPpm);
  EXPECT_EQ(panel.Priority(), 1);
  EXPECT_EQ(panel.Deletion(), dmDoD);
  EXPECT_EQ(panel.SecurityLevel(), slHigher);
  EXPECT_EQ(panel.Format(), ContainerFormat::kFormat2);
  EXPECT_FALSE(state_.CheckUpdateStartup);
  EXPECT_EQ(language_.Code(), "en");

  // Changing the panel without Apply affects the next run, not the store.
  panel.SelectCompression(cmNone);
  panel.SelectDeletion(dmGutmann);
  EXPECT_FALSE(panel.PriorityEnabled());
  EXPECT_EQ(panel.SecurityLevel(), slHighest);
  EXPECT_EQ(settings_->Compression(), 2);
  EXPECT_EQ(settings_->Deletion(), 1);

  panel.Reload(*settings_);  // Cancel
  EXPECT_EQ(panel.Compression(), cmPpm);
  EXPECT_EQ(panel.Deletion(), dmDoD);
  EXPECT_EQ(panel.SecurityLevel(), slHigher);

  panel.SelectCompression(cmBzip);
  panel.SetPriority(2);
  panel.SelectDeletion(dmGermanStandard);
  EXPECT_TRUE(panel.VerifyBeforeShred());  // on unless stored otherwise
  panel.SetVerifyBeforeShred(false);
  panel.SelectFormat(1);
  ASSERT_TRUE(panel.Apply(*settings_));
  EXPECT_EQ(settings_->ContainerFormat(), 1);
  EXPECT_EQ(settings_->Compression(), 1);
  EXPECT_EQ(settings_->Priority(), 2);
  EXPECT_EQ(settings_->Deletion(), 0);
  EXPECT_EQ(settings_->VerifyBeforeShred(), false);
  SettingsPanel reloaded;
  reloaded.Reload(*settings_);
  EXPECT_FALSE(reloaded.VerifyBeforeShred());
}

TEST_F(StartupTest, OddStoredValuesLeaveThePanelsDefaults) {
  struct Case {
    const char* store;
    TCompressionMethod compression;
    int priority;
    TDeletionMethod deletion;
    std::optional<int32_t> storedCompressionAfter;
  };
  const Case cases[] = {
      // Priority counts only where Compression exists; a first start writes both as 0.
      {"Priority=2\nDeletion=2\n", cmZlib, 0, dmGutmann, 0},
      {"Compression=1\n", cmBzip, 0, dmGermanStandard, 1},
      // Values out of range or not numbers: the boxes keep their state; the track bar holds
      // the position to its range.
      {"Compression=7\nPriority=5\nDeletion=-1\nContainerFormat=3\n", cmZlib, 2, dmGermanStandard,
       7},
      {"Compression=abc\nPriority=x\n", cmZlib, 0, dmGermanStandard, std::nullopt},
  };
  for (const Case& c : cases) {
    fs::remove_all(root() + "/config");
    state_ = StartupState();
    ASSERT_TRUE(StartWith(std::string("[Software\\Quillon\\Vaultmere]\n") + c.store)) << c.store;
    EXPECT_EQ(state_.Settings.Compression(), c.compression) << c.store;
    EXPECT_EQ(state_.Settings.Priority(), c.priority) << c.store;
    EXPECT_EQ(state_.Settings.Deletion(), c.deletion) << c.store;
    EXPECT_EQ(state_.Settings.Format(), ContainerFormat::kFormat1) << c.store;
    EXPECT_EQ(settings_->Compression(), c.storedCompressionAfter) << c.store;
  }
}

TEST_F(StartupTest, ADamagedSettingsFileMeansAFirstStart) {
  ASSERT_TRUE(
      StartWith(std::string("\x7f"
                            "ELF garbage\0\xff[[[",
                            17)));
  EXPECT_EQ(state_.Settings.Compression(), cmZlib);
  EXPECT_TRUE(state_.CheckUpdateStartup);
  EXPECT_EQ(settings_->Compression(), 0);
  EXPECT_EQ(settings_->Language(), "de");
}

TEST_F(StartupTest, AStoredLanguageWithoutAFileFallsBackToGerman) {
  ASSERT_TRUE(StartWith("[Software\\Quillon\\Vaultmere]\nLanguage=fr\n"));
  EXPECT_EQ(language_.Code(), "de");
  EXPECT_EQ(settings_->Language(), "de");
}

TEST_F(StartupTest, MissingLanguageFilesEndTheStart) {
  language_ = Language(root() + "/no-languages");
  EXPECT_FALSE(StartWith(""));
  EXPECT_THAT(languageView_.missing, ElementsAre(std::string(kLanguageFilesMissingText)));
}

#ifndef _WIN32  // the folder is named by the user's number here
TEST_F(StartupTest, ARefusedTempFolderIsReportedAndTheStartGoesOn) {
  fs::create_directories(root() + "/elsewhere");
  fs::create_directory_symlink(root() + "/elsewhere",
                               root() + "/tmp/vaultmere-" + std::to_string(::getuid()));
  ASSERT_TRUE(StartWith(""));
  EXPECT_EQ(state_.VmrTempPath, "");
  EXPECT_THAT(state_.TempPathError, ::testing::HasSubstr("symbolic link"));
}
#endif

TEST_F(StartupTest, TheWholeStartFillsTheListsAndCountLabels) {
  WriteFile("d/a.txt", "a");
  WriteFile("d/b.vma", "b");
  FileLists lists;
  lists.ColumnToSort = 0;
  state_.Run.InProgress = state_.Run.EncryptionCancelled = state_.Run.DecryptionCancelled = true;
  vm::testing::RecordingView view;
  EncryptionWizard wizard(lists.Encryption, root() + "/");
  ASSERT_TRUE(RunStartUp({root() + "/d"}, *settings_, language_, lists, wizard, state_,
                         languageView_, view));
  EXPECT_EQ(lists.ColumnToSort, 2);
  EXPECT_EQ(lists.Encryption.Count(), 1u);
  EXPECT_EQ(lists.Decryption.Count(), 1u);
  EXPECT_THAT(view.Matching("count"), ElementsAre("count enc: 1 Datei(en) ausgewählt",
                                                  "count dec: 1 Datei(en) ausgewählt"));
  EXPECT_FALSE(state_.Run.InProgress || state_.Run.EncryptionCancelled ||
               state_.Run.DecryptionCancelled);
}

}  // namespace
}  // namespace vm
