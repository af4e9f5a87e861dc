// The Nemo action and the Dolphin service menu as the file managers read them: GLib's key-file
// reader (Nemo's own) parses both; the names must be the menu's built-in texts and the command
// must hand every selected path to the installed program.
#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shellext/menu_texts.h"

namespace vm::shellext {
namespace {

constexpr uint16_t kEnglish = 0x0409;
constexpr uint16_t kGerman = 0x0407;

class KeyFile {
 public:
  explicit KeyFile(const char* path) : file_(g_key_file_new()) {
    GError* error = nullptr;
    if (!g_key_file_load_from_file(file_, path, G_KEY_FILE_KEEP_TRANSLATIONS, &error)) {
      ADD_FAILURE() << path << ": " << error->message;
      g_error_free(error);
    }
  }
  ~KeyFile() { g_key_file_free(file_); }
  KeyFile(const KeyFile&) = delete;
  KeyFile& operator=(const KeyFile&) = delete;

  // The value, or "<missing>".
  std::string Get(const char* group, const char* key, const char* locale = nullptr) const {
    char* value = locale ? g_key_file_get_locale_string(file_, group, key, locale, nullptr)
                         : g_key_file_get_string(file_, group, key, nullptr);
    std::string text = value ? value : "<missing>";
    g_free(value);
    return text;
  }
  std::vector<std::string> List(const char* group, const char* key) const {
    std::vector<std::string> items;
    char** values = g_key_file_get_string_list(file_, group, key, nullptr, nullptr);
    for (char** value = values; value && *value; ++value) items.emplace_back(*value);
    g_strfreev(values);
    return items;
  }

 private:
  GKeyFile* file_;
};

const std::string kCommand = std::string(VM_PROGRAM_PATH) + " %F";

TEST(FileManagerActionsTest, NemoActionOffersTheCommandForEverySelection) {
  const KeyFile action(VM_NEMO_ACTION);
  const char* group = "Nemo Action";
  EXPECT_EQ(action.Get(group, "Name"), BuiltInText(ShellText::kCommand, kEnglish));
  EXPECT_EQ(action.Get(group, "Name", "de"), BuiltInText(ShellText::kCommand, kGerman));
  EXPECT_EQ(action.Get(group, "Comment"), BuiltInText(ShellText::kHelp, kEnglish));
  EXPECT_EQ(action.Get(group, "Comment", "de_AT"), BuiltInText(ShellText::kHelp, kGerman));
  EXPECT_EQ(action.Get(group, "Exec"), kCommand);
  // Each path in its own double quotes, so blanks in names keep paths whole.
  EXPECT_EQ(action.Get(group, "Quote"), "double");
  EXPECT_EQ(action.Get(group, "Selection"), "notnone");
  EXPECT_EQ(action.List(group, "Extensions"), std::vector<std::string>{"any"});
}

TEST(FileManagerActionsTest, DolphinMenuOffersTheCommandForFilesAndFolders) {
  const KeyFile menu(VM_DOLPHIN_MENU);
  const char* entry = "Desktop Entry";
  EXPECT_EQ(menu.Get(entry, "Type"), "Service");
  // Every file type derives from application/octet-stream.
  EXPECT_EQ(menu.List(entry, "MimeType"),
            (std::vector<std::string>{"application/octet-stream", "inode/directory"}));
  ASSERT_EQ(menu.List(entry, "Actions"), std::vector<std::string>{"encrypt"});
  const char* action = "Desktop Action encrypt";
  EXPECT_EQ(menu.Get(action, "Name"), BuiltInText(ShellText::kCommand, kEnglish));
  EXPECT_EQ(menu.Get(action, "Name", "de_CH"), BuiltInText(ShellText::kCommand, kGerman));
  EXPECT_EQ(menu.Get(action, "Exec"), kCommand);
}

}  // namespace
}  // namespace vm::shellext
