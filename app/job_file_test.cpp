#include "app/job_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/test_support.h"
#include "payload/payload_names.h"
#include "platform/test_environment.h"

namespace vm {
namespace {

using ::testing::ElementsAre;
using vm::testing::Choices;
using vm::testing::RecordingView;

class JobFileTest : public vm::testing::IsolatedHomeTest {
 protected:
  const Language german_ = vm::testing::ShippedGerman();
};

const std::vector<TFileEntry> kRows = {{"/home/u/My Files/", "z.txt"}, {"/x/", "a.vma"}};

JobSettings CopyModeSettings() {
  JobSettings settings;
  settings.Mode = EncryptionMode::kCopies;
  settings.OutputDir = "/home/u/out";
  settings.ArchiveFile = "/home/u/sample.run";
  settings.SelfExtracting = true;
  return settings;
}

TEST_F(JobFileTest, SavesExactlyTheDocumentedLines) {
  const std::string path = root() + "/job.vmf";
  RecordingView view;
  ASSERT_TRUE(SaveJob(path, kRows, CopyModeSettings(), german_, view));
  EXPECT_EQ(ReadFile(path),
            "[Version 3.002]\r\n"
            "[FILES]\r\n"
            "/home/u/My Files/z.txt\r\n"
            "/x/a.vma\r\n"
            "[SETTINGS]\r\n"
            "false\r\n"
            "true\r\n"
            "/home/u/out\r\n"
            "false\r\n"
            "/home/u/sample.run\r\n"
            "true\r\n");
  EXPECT_TRUE(view.events.empty());
  // No temporary file is left beside the job: the root holds the private folders and the job.
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(root())) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"config", "data", "home", "job.vmf", "runtime", "tmp"}));
}

TEST_F(JobFileTest, ALoadedJobFillsTheListUnsortedAndSetsTheWizard) {
  const std::string path = root() + "/job.vmf";
  RecordingView saveView;
  ASSERT_TRUE(SaveJob(path, kRows, CopyModeSettings(), german_, saveView));

  FileList list;
  list.Add({"/old/", "row"});
  EncryptionWizard wizard(list, "/home/v/");
  RecordingView view;
  ASSERT_TRUE(LoadJob(path, wizard, german_, view));
  EXPECT_EQ(list.Rows(), kRows);
  EXPECT_THAT(view.events, ElementsAre("count enc: 0 Datei(en) aus dem Auftrag geladen",
                                       "count enc: 1 Datei(en) aus dem Auftrag geladen",
                                       "count enc: 2 Datei(en) aus dem Auftrag geladen"));
  EXPECT_THAT(Choices(wizard), ElementsAre("mode copies", "output /home/u/out",
                                           "archive /home/u/sample.run", "sfx on",
                                           "save job " + path));
  EXPECT_EQ(view.pumps, 2);
}

TEST_F(JobFileTest, AnEmptyListSavesAndLoadsAsAnEmptyList) {
  const std::string path = root() + "/empty.vmf";
  RecordingView view;
  JobSettings settings;  // originals mode
  ASSERT_TRUE(SaveJob(path, {}, settings, german_, view));
  EXPECT_NE(ReadFile(path).find("[FILES]\r\n[SETTINGS]\r\ntrue\r\nfalse\r\n"), std::string::npos);

  FileList list;
  list.Add({"/old/", "row"});
  EncryptionWizard wizard(list, "/home/v/");
  wizard.ChooseMode(EncryptionMode::kArchive);
  wizard.SetSelfExtracting(true);
  ASSERT_TRUE(LoadJob(path, wizard, german_, view));
  EXPECT_TRUE(list.Empty());
  EXPECT_THAT(view.events, ElementsAre("count enc: 0 Datei(en) aus dem Auftrag geladen"));
  EXPECT_THAT(Choices(wizard), ElementsAre("mode originals", "output ", "archive ", "sfx off",
                                           "save job " + path));
}

TEST_F(JobFileTest, ATruncatedFileKeepsWhatWasReadAndSaysSo) {
  const std::string warning = "system-modal warn: " + german_.Str(72) + "\r\r";
  struct Case {
    const char* bytes;
    std::size_t rows;
    std::vector<std::string> choices;
  };
  // The wizard's default archive is a program of the system it runs on.
  const std::string archive = "archive /h/sample" + std::string(ProgramSuffix(kNativeSfxTarget));
  const std::vector<std::string> untouched = {"mode originals", "output /h/", archive, "sfx off",
                                              "no job"};
  const Case cases[] = {
      // Ends before "[SETTINGS]", with and without a last line ending.
      {"[Version 3.002]\r\n[FILES]\r\n/a/one\r\n/b/two", 2, untouched},
      {"[Version 3.002]\r\n[FILES]\r\n/a/one\r\n", 1, untouched},
      {"", 0, untouched},
      // Ends inside the settings: the lines that are there count.
      {"[V]\r\n[FILES]\r\n/a/one\r\n[SETTINGS]\r\nfalse\r\ntrue\r\n/out",
       1,
       {"mode copies", "output /out", archive, "sfx off", "no job"}},
  };
  for (const Case& c : cases) {
    const std::string path = WriteFile("cut.vmf", c.bytes);
    FileList list;
    EncryptionWizard wizard(list, "/h/");
    RecordingView view;
    EXPECT_FALSE(LoadJob(path, wizard, german_, view)) << c.bytes;
    EXPECT_EQ(list.Count(), c.rows) << c.bytes;
    std::vector<std::string> expected = view.Matching("count");
    expected.push_back(warning + path);
    EXPECT_EQ(view.events, expected) << c.bytes;
    EXPECT_EQ(Choices(wizard), c.choices) << c.bytes;
  }
}

TEST_F(JobFileTest, AnUnreadableFileLeavesTheListAlone) {
  std::filesystem::create_directory(root() + "/folder.vmf");
  for (const std::string& path : {root() + "/missing.vmf", root() + "/folder.vmf"}) {
    FileList list;
    list.Add({"/old/", "row"});
    EncryptionWizard wizard(list, "/h/");
    RecordingView view;
    EXPECT_FALSE(LoadJob(path, wizard, german_, view));
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_THAT(view.events, ElementsAre("system-modal warn: " + german_.Str(72) + "\r\r" + path));
  }
}

TEST_F(JobFileTest, ReadingIsExactAboutFlagsAndTheSettingsLineButNotAboutLineEnds) {
  const JobFileContent content = ParseJobFile(
      "anything\nat all\n/a/[settings]\n\n/b/c:d\r[SETTINGS]\rTrue\nyes\r\nout\r\ntrue\r\n\r\n"
      "TRUE\r\n");
  EXPECT_EQ(content.Files, (std::vector<TFileEntry>{{"/a/", "[settings]"}, {"/b/", "c:d"}}));
  EXPECT_TRUE(content.HasSettingsLine);
  EXPECT_EQ(content.EncryptOriginals, false);
  EXPECT_EQ(content.CreateCopies, false);
  EXPECT_EQ(content.OutputDir, "out");
  EXPECT_EQ(content.CreateArchive, true);
  EXPECT_EQ(content.ArchiveFile, "");
  EXPECT_EQ(content.SelfExtracting, false);
  EXPECT_TRUE(content.Complete());
}

TEST_F(JobFileTest, ASaveThatCannotBeWrittenWarnsAndKeepsTheOldFile) {
  RecordingView view;
  const std::string missingFolder = root() + "/no/such/job.vmf";
  EXPECT_FALSE(SaveJob(missingFolder, kRows, JobSettings(), german_, view));
  EXPECT_THAT(view.events,
              ElementsAre("system-modal warn: " + german_.Str(75) + "\r\r" + missingFolder));

  // A line break in a name cannot be carried by the format: the old job stays as it was.
  const std::string path = WriteFile("old.vmf", "old job");
  RecordingView second;
  EXPECT_FALSE(SaveJob(path, {{"/x/", "two\nlines"}}, JobSettings(), german_, second));
  EXPECT_EQ(ReadFile(path), "old job");
  EXPECT_EQ(second.events.size(), 1u);
}

}  // namespace
}  // namespace vm
