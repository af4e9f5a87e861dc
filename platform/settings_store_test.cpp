#include "platform/settings_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/test_environment.h"

namespace vm::platform {
namespace {

class SettingsStoreTest : public vm::testing::IsolatedHomeTest {
 protected:
  std::string StorePath() const { return root() + "/config/Quillon/Vaultmere.ini"; }
};

constexpr std::string_view kKey = AppSettings::kKey;

TEST_F(SettingsStoreTest, LivesUnderTheConfigHomeOrDotConfig) {
  EXPECT_EQ(SettingsStore::DefaultPath(), StorePath());
  for (const char* value : {"", "relative/config"}) {
    SetEnv("XDG_CONFIG_HOME", value);
    EXPECT_EQ(SettingsStore::DefaultPath(), root() + "/home/.config/Quillon/Vaultmere.ini")
        << "XDG_CONFIG_HOME=" << value;
  }
}

TEST_F(SettingsStoreTest, ValuesSurviveInAPrivateFolderAndOtherValuesAreKept) {
  SettingsStore store;
  AppSettings settings(store);
  EXPECT_FALSE(store.ValueExists(kKey, "Compression"));
  EXPECT_EQ(settings.Compression(), std::nullopt);

  ASSERT_TRUE(store.WriteInteger(kKey, "Compression", 2));
  ASSERT_TRUE(settings.SetCheckUpdate(false));
  ASSERT_TRUE(settings.SetLanguage("en"));
  ASSERT_TRUE(store.WriteInteger("\\Software\\Other", "Compression", -7));
  ASSERT_TRUE(settings.SetPanelChoices(1, 2, 0, false, 2, "windows"));

  SettingsStore again;  // a second reader sees what the first wrote
  AppSettings reread(again);
  EXPECT_EQ(reread.Compression(), 1);
  EXPECT_EQ(reread.Priority(), 2);
  EXPECT_EQ(reread.Deletion(), 0);
  EXPECT_EQ(reread.VerifyBeforeShred(), false);
  EXPECT_EQ(reread.ContainerFormat(), 2);
  EXPECT_EQ(reread.SfxTarget(), "windows");
  EXPECT_EQ(reread.CheckUpdate(), false);
  EXPECT_EQ(reread.Language(), "en");
  EXPECT_EQ(again.ReadInteger("Software\\Other", "Compression"), -7);

  struct stat st;
  ASSERT_EQ(::stat((root() + "/config/Quillon").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // No temporary file is left beside the store.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root() + "/config/Quillon"),
                          std::filesystem::directory_iterator()),
            1);

  EXPECT_TRUE(store.DeleteValue(kKey, "Language"));
  EXPECT_FALSE(store.ValueExists(kKey, "Language"));
  EXPECT_TRUE(store.DeleteValue(kKey, "Language"));
}

TEST_F(SettingsStoreTest, TextsKeepBlanksLineBreaksAndBackslashes) {
  SettingsStore store;
  for (const std::string& text :
       {std::string(" leading and trailing "), std::string("two\rlines\nand\\back"),
        std::string("Verschlüsseln mit Vaultmere"), std::string()}) {
    ASSERT_TRUE(store.WriteString(kKey, "ShellLangStr1", text));
    EXPECT_EQ(store.ReadString(kKey, "ShellLangStr1"), text);
  }
}

TEST_F(SettingsStoreTest, UnusableValuesReadAsAbsentButExist) {
  WriteFile("config/Quillon/Vaultmere.ini",
            "[Software\\Quillon\\Vaultmere]\nCompression=abc\nPriority=2147483648\n"
            "Deletion= 1 \nCheckUpdate=7\nLanguage=\\x\n");
  SettingsStore store;
  AppSettings settings(store);
  EXPECT_TRUE(store.ValueExists(kKey, "Compression"));
  EXPECT_EQ(settings.Compression(), std::nullopt);
  EXPECT_EQ(settings.Priority(), std::nullopt);
  EXPECT_EQ(settings.Deletion(), 1);
  EXPECT_EQ(settings.CheckUpdate(), true);
  EXPECT_EQ(settings.Language(), std::nullopt);
}

TEST_F(SettingsStoreTest, ADamagedFileReadsAsEmptyAndIsReplacedByTheNextWrite) {
  const std::string cases[] = {
      "this is not an ini file\n[Software\\Quillon\\Vaultmere]\nCompression=2\n",
      std::string("\x00\xff\xfe[\x01", 5),
      "[Software\\Quillon\\Vaultmere]\nCompression=2\n" + std::string(2 << 20, '#'),
  };
  for (const std::string& bytes : cases) {
    WriteFile("config/Quillon/Vaultmere.ini", bytes);
    SettingsStore store;
    AppSettings settings(store);
    EXPECT_EQ(settings.Compression(), std::nullopt);
    ASSERT_TRUE(store.WriteInteger(kKey, "Priority", 1));
    EXPECT_EQ(settings.Priority(), 1);
    EXPECT_EQ(settings.Compression(), std::nullopt);
  }
}

TEST_F(SettingsStoreTest, AFailedWriteChangesNothing) {
  // A folder stands where the file should be: it reads as empty and is never replaced.
  std::filesystem::create_directories(StorePath());
  SettingsStore store;
  EXPECT_EQ(store.ReadInteger(kKey, "Compression"), std::nullopt);
  EXPECT_FALSE(store.WriteInteger(kKey, "Compression", 1));
  EXPECT_TRUE(std::filesystem::is_directory(StorePath()));
  // The failure keeps its cause.
  EXPECT_EQ(store.LastWriteError(), std::strerror(EISDIR));

  // The store's folder cannot be created because a file has its name.
  WriteFile("blocked", "x");
  SettingsStore blocked(root() + "/blocked/Vaultmere.ini");
  EXPECT_FALSE(blocked.WriteString(kKey, "Language", "de"));
  EXPECT_EQ(ReadFile(root() + "/blocked"), "x");
  EXPECT_NE(blocked.LastWriteError(), "");
}

}  // namespace
}  // namespace vm::platform
