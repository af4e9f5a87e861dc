#include "app/language.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/batch_support.h"
#include "app/form_texts.h"
#include "app/test_support.h"
#include "app/update_check.h"
#include "app/window_texts.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "platform/test_environment.h"

namespace vm {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using vm::testing::RecordingLanguageView;
using vm::testing::ShippedLanguageFolder;

// The keys that vaultmere-cli prints.
const char* const kCliKeys[] = {
    "Usage", "Commands", "PasswordOptions", "LanguageOption", "ThreadsOption", "UnknownCommand",
    "LanguageNeedsCode", "ThreadsNeedsNumber", "NoSuchLanguage", "CommandUsage",
    // Usage errors.
    "UnknownOption", "OptionNeedsValue", "PasswordFileNeedsFile", "OnePasswordOption",
    "LevelNeedsNumber", "FormatValues", "SfxTargetValues", "SfxTargetSuffix", "SfxTargetNeedsSfx", "FormatTwoNeedsPassword", "ExpectedSourceAndDest",
    "ExpectedFile", "ExpectedFiles", "ShredLevelValues", "MethodValues", "PriorityValues",
    "EncryptModeValues", "DecryptModeValues", "SfxNotWithArchive", "DeleteAfterAccessNeeds",
    "ArchiveOrOutputDir", "OptionNotForMode", "ReplaceOriginalsQuestion",
    "ReplaceOriginalsNeedsYes", "PathUnusable",
    // The password.
    "PasswordPrompt", "RepeatPasswordPrompt", "NoPasswordGiven", "PasswordsDiffer",
    "PasswordFileUnreadable", "PasswordTooLong", "PasswordNotRepresentable",
    "EmptyPasswordForEncode",
    // Progress bars and shred.
    "EncodingLabel", "DecodingLabel", "ShredPass", "WholeRunShare", "FileBytesProgress", "RowOfRun",
    "CannotShred", "ShredNoSuchFile", "ShredNotDeleted", "ShredKeptAside",
    "ReplaceDestinationQuestion", "DestinationExists", "ProbeEncrypted", "ProbeNotEncrypted",
    "ShredHasOtherLinks", "NotAContainer", "ContainerToTerminal", "QuietOption",
    // The batches on a terminal.
    "AlreadyEncryptedPassedOver", "MissingPassedOver", "NotEncryptedPassedOver", "OkCancelChoices",
    "YesNoChoices", "YesAnswers", "ClickOkWords", "TypeOkWords", "OrCancelWords",
    "OrTypeCancelWords", "ConfirmedByYesOption", "CancelledWithoutTerminal", "AnsweredNo",
    "StoppedBySignal",
    // Help.
    "EncodeHelp", "DecodeHelp", "ProbeHelp", "ShredHelp", "EncryptHelp", "DecryptHelp"};

platform::IniFile Shipped(const std::string& code) {
  platform::IniFile ini;
  EXPECT_EQ(ini.Load(ShippedLanguageFolder() + code + ".ini"),
            platform::IniFile::LoadResult::kLoaded)
      << code;
  return ini;
}

std::string Message(const platform::IniFile& ini, int n) {
  return ini.String("Messages", "Str" + std::to_string(n)).value_or("");
}

class ShippedLanguageTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedLanguageTest, DefinesEveryTextTheProgramUses) {
  const platform::IniFile ini = Shipped(GetParam());
  for (int n : kUsedMessages) EXPECT_NE(Message(ini, n), "") << "Str" << n;
  for (const BuiltInFormText& text : BuiltInFormTexts()) {
    const std::string key = text.Control + "." + text.Property;
    if (text.Texts.size() == 1 && text.Property != "Columns") {
      EXPECT_NE(ini.String("Form", key).value_or(""), "") << key;
      if (GetParam() == "de") {
        EXPECT_EQ(ini.String("Form", key), text.Texts[0]) << key;
      }
    } else {
      const auto entries = ini.StringList("Form", key);
      ASSERT_TRUE(entries) << key;
      EXPECT_EQ(entries->size(), text.Texts.size()) << key;
      for (const std::string& entry : *entries) EXPECT_NE(entry, "") << key;
      if (GetParam() == "de") {
        EXPECT_EQ(*entries, text.Texts) << key;
      }
    }
  }
  for (const char* key : kCliKeys) EXPECT_NE(ini.String("Cli", key).value_or(""), "") << key;
  for (TBatchText text : kAllBatchTexts) {
    EXPECT_NE(ini.String("Batch", BatchTextKey(text)).value_or(""), "") << BatchTextKey(text);
  }
  for (const char* key : kUpdateTextKeys) {
    EXPECT_NE(ini.String("Update", key).value_or(""), "") << key;
  }
  for (const char* key : window_text::kAll) {
    EXPECT_NE(ini.String("Window", key).value_or(""), "") << key;
  }
}

// The placeholders %1 to %9 that stand in `text`.
std::set<char> Placeholders(const std::string& text) {
  std::set<char> found;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') found.insert(text[i + 1]);
  }
  return found;
}

TEST_P(ShippedLanguageTest, CliTextsFitHowTheToolFillsThem) {
  const platform::IniFile ini = Shipped(GetParam());
  const platform::IniFile german = Shipped("de");
  const std::set<std::string> known(std::begin(kCliKeys), std::end(kCliKeys));
  // A key the tool does not know is a misspelt or forgotten one.
  for (const std::string& key : ini.Keys("Cli")) EXPECT_TRUE(known.count(key)) << key;
  // Every translation takes the values the German text takes.
  for (const char* key : kCliKeys) {
    EXPECT_EQ(Placeholders(ini.String("Cli", key).value_or("")),
              Placeholders(german.String("Cli", key).value_or("")))
        << key;
  }
  // The file has to escape the blank that parts a prompt from the answer, or it is lost.
  for (const char* key : {"PasswordPrompt", "RepeatPasswordPrompt"}) {
    EXPECT_THAT(ini.String("Cli", key).value_or(""), ::testing::EndsWith(" ")) << key;
  }
}

TEST_P(ShippedLanguageTest, MessagesFitTheWayTheyAreJoined) {
  const platform::IniFile ini = Shipped(GetParam());
  // The cancel button tells its two roles apart by Str30.
  EXPECT_NE(Message(ini, 30), Message(ini, 95));
  EXPECT_NE(Message(ini, 30), ini.String("Form", "ButtonEncryptionCancel.Caption").value_or(""));
  EXPECT_NE(Message(ini, 30), ini.String("Form", "ButtonDecryptionCancel.Caption").value_or(""));

  // Pieces that a number follows end in a blank; pieces that follow a number begin with one.
  for (int n : {22, 24, 39, 40, 43, 56, 57, 70, 71}) {
    EXPECT_EQ(Message(ini, n).back(), ' ') << "Str" << n;
  }
  for (int n : {23, 25, 40, 41, 44, 57, 58, 71, 74, 84}) {
    EXPECT_EQ(Message(ini, n).front(), ' ') << "Str" << n;
  }
  // A quoted path or name follows these and the closing quote starts the next piece.
  for (int n : {45, 103, 105}) EXPECT_EQ(Message(ini, n).back(), '"') << "Str" << n;
  for (int n : {46, 48, 50, 52}) EXPECT_EQ(Message(ini, n).front(), '"') << "Str" << n;
  // Lines that stand alone have no blanks around them.
  for (int n : {27, 28, 29, 32, 33, 34, 35, 59, 60, 61, 62, 72, 75, 106, 107, 108}) {
    const std::string text = Message(ini, n);
    EXPECT_TRUE(text.front() != ' ' && text.back() != ' ') << "Str" << n;
  }
}

TEST_P(ShippedLanguageTest, TheBuildPutsTheFileBesideThePrograms) {
  const std::string built = platform::ProgramFolder() + "lang/" + GetParam() + ".ini";
  EXPECT_EQ(vm::testing::ReadWholeFile(built),
            vm::testing::ReadWholeFile(ShippedLanguageFolder() + GetParam() + ".ini"));
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedLanguageTest, ::testing::Values("de", "en"),
                         [](const auto& info) { return info.param; });

class LanguageTest : public vm::testing::IsolatedHomeTest {
 protected:
  void SetUp() override {
    IsolatedHomeTest::SetUp();
    store_ = std::make_unique<platform::SettingsStore>();
    settings_ = std::make_unique<platform::AppSettings>(*store_);
  }
  std::unique_ptr<platform::SettingsStore> store_;
  std::unique_ptr<platform::AppSettings> settings_;
  RecordingLanguageView view_;
};

TEST_F(LanguageTest, LoadingSwitchesEveryMessageFormTextAndPublishesTheMenuTexts) {
  Language language(ShippedLanguageFolder(), ProgramVersion{3, 0, 0, 2});
  for (const std::string code : {"en", "de", "EN"}) {
    ASSERT_TRUE(language.Load(code, settings_.get(), &view_)) << code;
    const std::string lower = code == "EN" ? "en" : code;
    const platform::IniFile ini = Shipped(lower);
    for (int n : kUsedMessages) EXPECT_EQ(language.Str(n), Message(ini, n)) << code << " " << n;
    EXPECT_EQ(language.FormText("CheckBoxCopies", "Caption"),
              ini.String("Form", "CheckBoxCopies.Caption"));
    EXPECT_EQ(language.FormList("ListViewEncryptionFiles", "Columns"),
              ini.StringList("Form", "ListViewEncryptionFiles.Columns"));
    EXPECT_EQ(language.CliText("Usage"), ini.String("Cli", "Usage"));
    EXPECT_EQ(language.Code(), lower);
    EXPECT_EQ(language.TileCaption(), lower == "en" ? "EN" : "DE");
    EXPECT_EQ(language.VersionLine(), Message(ini, 14) + " 3.002");
    EXPECT_EQ(settings_->Language(), lower);
    EXPECT_EQ(settings_->ShellLangStr1(), Message(ini, 12));
    EXPECT_EQ(settings_->ShellLangStr2(), Message(ini, 13));
    EXPECT_EQ(language.CrashReporterTexts()[9], Message(ini, 10));
  }
  EXPECT_EQ(view_.loaded, 3);
  EXPECT_EQ(language.Str(0), "");
  EXPECT_EQ(language.Str(111), "");
}

TEST_F(LanguageTest, AnEmptyOrMissingValueKeepsThePreviousText) {
  WriteFile("lang/de.ini",
            "[Messages]\nStr5=eins\nStr6=zwei\nStr14=Version\n"
            "[Form]\nX.Caption=A\nX.Items=a;b\n[Cli]\nUsage=Aufruf\n");
  WriteFile("lang/xx.ini",
            "[Messages]\nStr5=\nStr6=drei\nStr14=Ausgabe\nStr111=ignored\n"
            "[Form]\nX.Caption=\nX.Items=;c;d\nY.Hint=\n[Cli]\nUsage=\n");
  Language language(root() + "/lang", ProgramVersion{4, 2, 0, 0});
  ASSERT_TRUE(language.Load("de", nullptr, &view_));
  ASSERT_TRUE(language.Load("xx", nullptr, &view_));
  EXPECT_EQ(language.Str(5), "eins");
  EXPECT_EQ(language.Str(6), "drei");
  EXPECT_EQ(language.Str(7), "");
  EXPECT_EQ(language.FormText("X", "Caption"), "A");
  EXPECT_THAT(language.FormList("X", "Items"), ElementsAre("a", "c", "d"));
  EXPECT_EQ(language.FormText("Y", "Hint"), std::nullopt);
  EXPECT_EQ(language.CliText("Usage"), "Aufruf");
  // The version line is rebuilt with the new prefix.
  EXPECT_EQ(language.VersionLine(), "Ausgabe 4.200");
}

TEST_F(LanguageTest, TextsTheProgramSetsItselfAreNeverTakenFromTheFile) {
  WriteFile("lang/de.ini",
            "[Form]\n"
            "LabelVersion.Caption=Version 9.999\nAdvMetroTileLanguage.Caption=FR\n"
            "AdvMetroTileLanguage.Hint=Langue\nLabelMailLink.Caption=x@y\n"
            "AdvMetroTaskDialogError.Instruction=Fehler\nLabelEdition.Caption=Pro\n"
            "LabelProducerLink.Caption=a\nLabelWebsiteLink.Caption=b\n"
            "FormMain.Caption=Fremd\nListViewEncryptionFiles.Items=/etc/passwd\n"
            "TreeViewFolders.Items=x\nCheckBoxCopies.Width=10\n.Caption=nobody\n"
            // Translatable texts of the same kinds still count.
            "FormMain.Hint=Hinweis\nListViewEncryptionFiles.Columns=Name;Ort\n"
            "PopupActionBarFilesAdd.Items=a;-;b\nCheckBoxCopies.Caption=Kopien\n");
  Language language(root() + "/lang");
  ASSERT_TRUE(language.Load("de", nullptr, &view_));
  std::vector<std::string> keys;
  for (const auto& [key, texts] : language.FormTexts()) keys.push_back(key);
  EXPECT_THAT(keys, ElementsAre("CheckBoxCopies.Caption", "FormMain.Hint",
                                "ListViewEncryptionFiles.Columns", "PopupActionBarFilesAdd.Items"));
  EXPECT_EQ(language.FormText("LabelVersion", "Caption"), std::nullopt);
  EXPECT_TRUE(language.FormList("ListViewEncryptionFiles", "Items").empty());
}

TEST_F(LanguageTest, AFileThatBeginsWithAByteOrderMarkLoads) {
  WriteFile("lang/de.ini", "[Messages]\nStr12=Menü\n");
  WriteFile("lang/en.ini", "\xEF\xBB\xBF[Messages]\nStr12=Menu\n");
  Language language(root() + "/lang");
  ASSERT_TRUE(language.Load("en", settings_.get(), &view_));
  EXPECT_EQ(language.Code(), "en");
  EXPECT_EQ(language.Str(12), "Menu");
}

TEST_F(LanguageTest, AnUnusableCodeFallsBackToGermanAndWritesItBack) {
  WriteFile("lang/de.ini", "[Messages]\nStr12=Menü\nStr13=Hilfe\n");
  WriteFile("lang/en.ini", "[Messages]\nStr12=Menu\n");
  WriteFile("lang/broken.ini", "not an ini file\n");
  WriteFile("secret.ini", "[Messages]\nStr12=outside\n");
  Language language(root() + "/lang");
  for (const char* code : {"fr", "broken", "../secret", "", "e n"}) {
    ASSERT_TRUE(language.Load("en", settings_.get(), &view_));
    ASSERT_TRUE(language.Load(code, settings_.get(), &view_)) << code;
    EXPECT_EQ(language.Code(), "de") << code;
    EXPECT_EQ(language.Str(12), "Menü") << code;
    EXPECT_EQ(settings_->Language(), "de") << code;
    EXPECT_EQ(settings_->ShellLangStr1(), "Menü") << code;
  }
}

TEST_F(LanguageTest, WithoutTheGermanFileTheUserIsToldAndNothingChanges) {
  WriteFile("lang/en.ini", "[Messages]\nStr12=Menu\n");
  Language language(root() + "/lang");
  ASSERT_TRUE(language.Load("en", nullptr, &view_));
  EXPECT_FALSE(language.Load("fr", settings_.get(), &view_));
  EXPECT_THAT(view_.missing, ElementsAre(std::string(kLanguageFilesMissingText)));
  EXPECT_EQ(language.Code(), "en");
  EXPECT_EQ(language.Str(12), "Menu");
  EXPECT_FALSE(fs::exists(store_->path()));
}

TEST_F(LanguageTest, TheMenuListsEveryIniFileByItsFirstTwoLetters) {
  WriteFile("lang/en.ini", "[Messages]\nStr12=Menu\n");
  WriteFile("lang/de.ini", "[Messages]\nStr12=Menü\n");
  WriteFile("lang/french.ini", "");
  WriteFile("lang/notes.txt", "");
  WriteFile("lang/folder.ini/inner", "");
  const std::vector<std::string> captions = LanguageMenuCaptions(root() + "/lang");
  EXPECT_THAT(captions, ElementsAre("DE", "EN", "FR"));
  EXPECT_TRUE(LanguageMenuCaptions(root() + "/missing").empty());

  // A menu item loads the code of its caption without accelerator marks.
  Language language(root() + "/lang");
  ASSERT_TRUE(language.Load(LanguageCodeFromCaption("&EN"), settings_.get(), &view_));
  EXPECT_EQ(language.Code(), "en");
  EXPECT_EQ(language.TileCaption(), "EN");
  EXPECT_EQ(settings_->Language(), "en");
}

TEST(LanguageTextTest, VersionTextAndPlaceholders) {
  EXPECT_EQ(VersionText({3, 0, 0, 2}), "3.002");
  EXPECT_EQ(VersionText({3, 0, 10, 0}), "3.0100");
  EXPECT_EQ(FillIn("a %1 b %2 %3 %% %x", {"one", "%2"}), "a one b %2 %3 %% %x");
}

}  // namespace
}  // namespace vm
