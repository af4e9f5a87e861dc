#include "app/update_info.h"

#include <gtest/gtest.h>

#include "app/program_version.h"

namespace vm {
namespace {

struct InfoCase {
  const char* name;
  const char* text;
  bool usable;
  const char* netVersion;  // when usable
  const char* size;        // when usable
  bool newer;
};

// The installed version of every case is 3.002.
const InfoCase kInfoCases[] = {
    {"newer version", "[data full]\nversion=3.010\nsize=1536 KB\n", true, "3.010", "1536 KB", true},
    {"equal version", "[data full]\nversion=3.002\nsize=1536 KB\n", true, "3.002", "1536 KB",
     false},
    {"older version", "[data full]\nversion=3.001\nsize=1536 KB\n", true, "3.001", "1536 KB",
     false},
    {"no marker line", "[info]\nversion=3.010\nsize=1536 KB\n", true, "3.002", "0", false},
    {"two lines only", "[data full]\nversion=3.010\n", true, "3.002", "0", false},
    {"marker as last line", "x\ny\n[data full]\n", false, "", "", false},
    {"size line without final line feed", "x\n[data full]\nversion=3.010\nsize=1536 KB", false, "",
     "", false},
    {"offered version too short", "[data full]\nversion=3.1\nsize=1536 KB\n", false, "", "", false},
    {"version line shorter than its key", "[data full]\nversion\nsize=1536 KB\n", false, "", "",
     false},
    {"offered version with a letter", "[data full]\nversion=3.0a0\nsize=1536 KB\n", false, "", "",
     false},
    {"carriage returns anywhere", "[data full]\r\nver\rsion=3.010\r\nsize=1536 KB\r\r\n", true,
     "3.010", "1536 KB", true},
    {"marker inside a line", "; [data full] ;\nversion=3.010\nsize=2 KB\n", true, "3.010", "2 KB",
     true},
    {"marker is case-sensitive", "[Data Full]\nversion=3.010\nsize=2 KB\n", true, "3.002", "0",
     false},
    {"first marker counts", "[data full]\nversion=3.010\nsize=2 KB\n[data full]\nversion=3.020\n",
     true, "3.010", "2 KB", true},
    {"text after the last line feed ignored", "[data full]\nversion=3.010\nsize=2 KB\nversion=9",
     true, "3.010", "2 KB", true},
    {"key length counts characters", "[data full]\nversi\xC3\xB3n=3.010\ngr\xC3\xB6\xC3\x9F=2 KB\n",
     true, "3.010", "2 KB", true},
    {"empty response", "", true, "3.002", "0", false},
};

TEST(UpdateInfoTest, EvaluatesEveryShapeOfInformation) {
  for (const InfoCase& c : kInfoCases) {
    SCOPED_TRACE(c.name);
    const UpdateInfoOutcome outcome = EvaluateUpdateInfo(c.text, "3.002");
    EXPECT_EQ(outcome.usable, c.usable);
    if (!c.usable) continue;
    EXPECT_EQ(outcome.info.ThisVersion, "3.002");
    EXPECT_EQ(outcome.info.NetVersion, c.netVersion);
    EXPECT_EQ(outcome.info.NetVersionSize, c.size);
    EXPECT_EQ(outcome.newer, c.newer);
  }
}

TEST(UpdateInfoTest, UnreadableInstalledVersionMakesTheInformationUnusable) {
  EXPECT_FALSE(EvaluateUpdateInfo("[data full]\nversion=3.010\nsize=2 KB\n", "3.1").usable);
}

TEST(UpdateInfoTest, VersionNumbersReadFourCharacters) {
  const struct {
    const char* text;
    std::optional<int> number;
  } cases[] = {
      {"3.002", 3002},
      {"3.010", 3010},
      {"3.0100", 3010},
      {"3x002", 3002},
      {"3\xC3\xA9"
       "002",
       3002},  // the second character may be any character
      {"3.1", std::nullopt},
      {"3.00", std::nullopt},
      {"3.0a2", std::nullopt},
      {"", std::nullopt},
      {"a.002", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(VersionNumber(c.text), c.number) << c.text;
  // Only single-digit parts compare correctly: 3.0.10.0 is written 3.0100 and compares as 3010.
  EXPECT_EQ(VersionNumber(VersionText({3, 0, 10, 0})), 3010);
}

TEST(UpdateInfoTest, DownloadSizeDropsTheThreeCharactersOfTheUnit) {
  const struct {
    const char* text;
    std::optional<int> kilobytes;
  } cases[] = {
      {"1536 KB", 1536},
      {"1536KB", 153},
      {"12 k\xC3\xB6", 12},
      {"0", std::nullopt},
      {"KB", std::nullopt},
      {" KB", std::nullopt},
      {"abc KB", std::nullopt},
      {"-5 KB", std::nullopt},
      {"99999999999 KB", std::nullopt},
      {"Wird ermittelt...", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(DownloadSizeKilobytes(c.text), c.kilobytes) << c.text;
}

TEST(UpdateInfoTest, DownloadAcceptance) {
  EXPECT_FALSE(DownloadComplete(std::nullopt, 5000));
  EXPECT_FALSE(DownloadComplete(5001, 5000));
  EXPECT_TRUE(DownloadComplete(5000, 5000));
  EXPECT_FALSE(DownloadLargeEnough(2200));
  EXPECT_TRUE(DownloadLargeEnough(2201));
  EXPECT_EQ(WholeKilobytes(2047), 1);
}

}  // namespace
}  // namespace vm
