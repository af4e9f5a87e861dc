#include "platform/settings_store.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <random>
#include <string>

namespace vm::platform {
namespace {

// Each test has a branch of the registry of its own (Wine's prefix is private to the build),
// removed afterwards.
class RegistrySettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    branch_ = L"Software\\VaultmereTests\\" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
              std::to_wstring(std::random_device()());
  }
  void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, branch_.c_str()); }

  SettingsStore Store() const {
    return SettingsStore("HKEY_CURRENT_USER\\" + std::string(branch_.begin(), branch_.end()));
  }
  std::wstring Key() const { return branch_ + L"\\Software\\Quillon\\Vaultmere"; }
  // The type and size of a value as any other program sees it.
  std::pair<DWORD, DWORD> Raw(const wchar_t* name) const {
    DWORD type = 0, size = 0;
    if (::RegGetValueW(HKEY_CURRENT_USER, Key().c_str(), name, RRF_RT_ANY, &type, nullptr,
                       &size) != ERROR_SUCCESS) {
      return {REG_NONE, 0};
    }
    return {type, size};
  }

  std::wstring branch_;
};

TEST_F(RegistrySettingsStoreTest, ValuesAreRegistryValuesUnderTheProductsKey) {
  SettingsStore store = Store();
  AppSettings settings(store);
  EXPECT_FALSE(store.ValueExists(AppSettings::kKey, "Compression"));
  EXPECT_EQ(settings.Compression(), std::nullopt);

  ASSERT_TRUE(settings.SetPanelChoices(2, 1, 0, false, 2, "linux"));
  ASSERT_TRUE(settings.SetLanguageTexts("de", "Verschl\xC3\xBCsseln mit Vaultmere", "Hilfe \xE2\x82\xAC"));
  ASSERT_TRUE(store.WriteInteger("\\Software\\Other", "Compression", -7));
  EXPECT_EQ(settings.Compression(), 2);
  EXPECT_EQ(settings.VerifyBeforeShred(), false);
  EXPECT_EQ(settings.ContainerFormat(), 2);
  EXPECT_EQ(settings.SfxTarget(), "linux");
  EXPECT_EQ(settings.ShellLangStr1(), "Verschl\xC3\xBCsseln mit Vaultmere");
  EXPECT_EQ(settings.ShellLangStr2(), "Hilfe \xE2\x82\xAC");
  EXPECT_EQ(store.ReadInteger("\\Software\\Other", "Compression"), -7);

  // What the shell extension reads: DWORD numbers and zero-ended UTF-16 texts.
  EXPECT_EQ(Raw(L"Compression"), std::make_pair(DWORD{REG_DWORD}, DWORD{4}));
  EXPECT_EQ(Raw(L"VerifyBeforeShred"), std::make_pair(DWORD{REG_DWORD}, DWORD{4}));
  EXPECT_EQ(Raw(L"Language"), std::make_pair(DWORD{REG_SZ}, DWORD{3 * sizeof(wchar_t)}));

  ASSERT_TRUE(store.WriteInteger(AppSettings::kKey, "Compression", 0));
  EXPECT_EQ(settings.Compression(), 0);
  EXPECT_EQ(settings.Language(), "de");  // other values kept
}

TEST_F(RegistrySettingsStoreTest, ValuesOfAnotherTypeReadAsAbsentButExist) {
  SettingsStore store = Store();
  HKEY key = nullptr;
  ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, Key().c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                              nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const BYTE bytes[] = {1, 2, 3};
  ::RegSetValueExW(key, L"Compression", 0, REG_BINARY, bytes, sizeof bytes);
  const wchar_t text[] = L"12";
  ::RegSetValueExW(key, L"Priority", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
  ::RegCloseKey(key);

  AppSettings settings(store);
  EXPECT_TRUE(store.ValueExists(AppSettings::kKey, "Compression"));
  EXPECT_EQ(settings.Compression(), std::nullopt);
  EXPECT_EQ(store.ReadString(AppSettings::kKey, "Compression"), std::nullopt);
  EXPECT_EQ(settings.Priority(), std::nullopt);  // a number is a DWORD, not a text
  EXPECT_EQ(store.ReadString(AppSettings::kKey, "Priority"), "12");
}

TEST_F(RegistrySettingsStoreTest, DeletingIsDoneOnceTheValueIsGone) {
  SettingsStore store = Store();
  EXPECT_TRUE(store.DeleteValue(AppSettings::kKey, "Compression"));  // no key yet
  ASSERT_TRUE(store.WriteString(AppSettings::kKey, "UpdateServer", "https://example.org"));
  ASSERT_TRUE(store.WriteInteger(AppSettings::kKey, "Threads", 3));
  EXPECT_TRUE(store.DeleteValue(AppSettings::kKey, "UpdateServer"));
  EXPECT_TRUE(store.DeleteValue(AppSettings::kKey, "UpdateServer"));
  EXPECT_FALSE(store.ValueExists(AppSettings::kKey, "UpdateServer"));
  EXPECT_EQ(store.ReadInteger(AppSettings::kKey, "Threads"), 3);
}

TEST(RegistrySettingsStore, TheDefaultStoreIsTheUsersBranchOrTheOneGiven) {
  const char* given = std::getenv("VM_SETTINGS_BRANCH");
  const std::string saved = given ? given : "";
  ::_putenv_s("VM_SETTINGS_BRANCH", "");
  EXPECT_EQ(SettingsStore().path(), "HKEY_CURRENT_USER");
  ::_putenv_s("VM_SETTINGS_BRANCH", "Software\\Elsewhere");
  EXPECT_EQ(SettingsStore().path(), "HKEY_CURRENT_USER\\Software\\Elsewhere");
  ::_putenv_s("VM_SETTINGS_BRANCH", saved.c_str());
}

}  // namespace
}  // namespace vm::platform
