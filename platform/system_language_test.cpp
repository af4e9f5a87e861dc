#include "platform/system_language.h"

#include "platform/test_environment.h"

namespace vm::platform {
namespace {

TEST(SystemLanguageTest, LocaleNamesGiveWindowsLanguageIdentifiers) {
  struct Case {
    const char* locale;
    uint16_t id;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", 0x0407},
      {"de_CH.UTF-8", 0x0807},
      {"de_AT", 0x0C07},
      {"de_LU.UTF-8", 0x1007},
      {"de_LI", 0x1407},
      {"de", 0x0407},
      {"de_BE.UTF-8", 0x0407},
      {"DE_de", 0x0407},
      {"en_US.UTF-8", 0x0409},
      {"en_GB.ISO-8859-1", 0x0809},
      {"fr_CA.UTF-8@euro", 0x0C0C},
      {"pt_BR", 0x0416},
      {"zh_TW.UTF-8", 0x0404},
      {"zh_CN.UTF-8", 0x0804},
      {"C", 0x0409},
      {"POSIX", 0x0409},
      {"C.UTF-8", 0x0409},
      {"", 0x0409},
      {"xx_YY", 0x0409},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageIdFromLocale(c.locale), c.id) << c.locale;
  EXPECT_EQ(PrimaryLanguageId(0x0C07), kLangGerman);
}

class SystemLanguageEnvTest : public vm::testing::IsolatedHomeTest {
 protected:
  void SetUp() override {
    IsolatedHomeTest::SetUp();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* old = std::getenv(name);
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      ::unsetenv(name);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    IsolatedHomeTest::TearDown();
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SystemLanguageEnvTest, TheFirstSetVariableOfLcAllLcMessagesLangDecides) {
  EXPECT_EQ(SystemDefaultLanguageId(), 0x0409);
  SetEnv("LANG", "de_AT.UTF-8");
  EXPECT_EQ(SystemDefaultLanguageId(), 0x0C07);
  EXPECT_TRUE(SystemLanguageIsGerman());
  SetEnv("LC_MESSAGES", "en_GB.UTF-8");
  EXPECT_EQ(SystemDefaultLanguageId(), 0x0809);
  EXPECT_FALSE(SystemLanguageIsGerman());
  SetEnv("LC_ALL", "de_CH.UTF-8");
  EXPECT_EQ(SystemDefaultLanguageId(), 0x0807);
  SetEnv("LC_ALL", "");  // an empty variable is passed over
  EXPECT_EQ(SystemDefaultLanguageId(), 0x0809);
}

}  // namespace
}  // namespace vm::platform
