// Loads the module as GNOME Files does (a GTypeModule that opens it and calls its three entry
// points), hands its menu provider file-info objects and checks the item and its start.
#include <gmodule.h>
#include <nautilus-extension.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/settings_store.h"
#include "platform/test_environment.h"

namespace {

// --- a file-info object over a GFile, as the file manager hands them to its modules ---

struct TestFileInfo {
  GObject parent;
  GFile* location;
};
struct TestFileInfoClass {
  GObjectClass parent_class;
};

GFile* TestFileInfoLocation(NautilusFileInfo* info) {
  return G_FILE(g_object_ref(reinterpret_cast<TestFileInfo*>(info)->location));
}
char* TestFileInfoUri(NautilusFileInfo* info) {
  return g_file_get_uri(reinterpret_cast<TestFileInfo*>(info)->location);
}
char* TestFileInfoName(NautilusFileInfo* info) {
  return g_file_get_basename(reinterpret_cast<TestFileInfo*>(info)->location);
}
gboolean TestFileInfoIsDirectory(NautilusFileInfo*) {
  return FALSE;
}

void test_file_info_iface_init(NautilusFileInfoInterface* iface) {
  iface->get_location = TestFileInfoLocation;
  iface->get_uri = TestFileInfoUri;
  iface->get_name = TestFileInfoName;
  iface->is_directory = TestFileInfoIsDirectory;
}

G_DEFINE_TYPE_WITH_CODE(TestFileInfo, test_file_info, G_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(NAUTILUS_TYPE_FILE_INFO, test_file_info_iface_init))

void test_file_info_finalize(GObject* object) {
  g_clear_object(&reinterpret_cast<TestFileInfo*>(object)->location);
  G_OBJECT_CLASS(test_file_info_parent_class)->finalize(object);
}
void test_file_info_class_init(TestFileInfoClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = test_file_info_finalize;
}
void test_file_info_init(TestFileInfo*) {}

NautilusFileInfo* FileInfoFor(GFile* location) {
  auto* info = static_cast<TestFileInfo*>(g_object_new(test_file_info_get_type(), nullptr));
  info->location = location;
  return NAUTILUS_FILE_INFO(info);
}

// --- the module, loaded through its entry points ---

struct ModuleLoader {
  GTypeModule parent;
  GModule* library;
  void (*list_types)(const GType**, int*);
};
struct ModuleLoaderClass {
  GTypeModuleClass parent_class;
};

G_DEFINE_TYPE(ModuleLoader, module_loader, G_TYPE_TYPE_MODULE)

gboolean ModuleLoaderLoad(GTypeModule* module) {
  auto* self = reinterpret_cast<ModuleLoader*>(module);
  self->library = g_module_open(VM_NAUTILUS_MODULE, static_cast<GModuleFlags>(G_MODULE_BIND_LAZY | G_MODULE_BIND_LOCAL));
  if (!self->library) {
    ADD_FAILURE() << g_module_error();
    return FALSE;
  }
  void (*initialize)(GTypeModule*) = nullptr;
  void (*shutdown)() = nullptr;
  if (!g_module_symbol(self->library, "nautilus_module_initialize",
                       reinterpret_cast<gpointer*>(&initialize)) ||
      !g_module_symbol(self->library, "nautilus_module_shutdown",
                       reinterpret_cast<gpointer*>(&shutdown)) ||
      !g_module_symbol(self->library, "nautilus_module_list_types",
                       reinterpret_cast<gpointer*>(&self->list_types))) {
    ADD_FAILURE() << "entry point missing: " << g_module_error();
    return FALSE;
  }
  initialize(module);
  return TRUE;
}
void ModuleLoaderUnload(GTypeModule*) {}

void module_loader_class_init(ModuleLoaderClass* klass) {
  G_TYPE_MODULE_CLASS(klass)->load = ModuleLoaderLoad;
  G_TYPE_MODULE_CLASS(klass)->unload = ModuleLoaderUnload;
}
void module_loader_init(ModuleLoader*) {}

// The module's menu providers; the module stays loaded for the whole test program, as it does
// in the file manager.
std::vector<NautilusMenuProvider*> MenuProviders() {
  static ModuleLoader* loader = [] {
    auto* module = static_cast<ModuleLoader*>(g_object_new(module_loader_get_type(), nullptr));
    return g_type_module_use(G_TYPE_MODULE(module)) ? module : nullptr;
  }();
  std::vector<NautilusMenuProvider*> providers;
  if (!loader) return providers;
  const GType* types = nullptr;
  int count = 0;
  loader->list_types(&types, &count);
  for (int i = 0; i < count; ++i) {
    GObject* object = G_OBJECT(g_object_new(types[i], nullptr));
    if (NAUTILUS_IS_MENU_PROVIDER(object)) {
      providers.push_back(NAUTILUS_MENU_PROVIDER(object));
    } else {
      g_object_unref(object);
    }
  }
  return providers;
}

struct ItemTexts {
  std::string label;
  std::string tip;
};

class MenuProviderTest : public vm::testing::IsolatedHomeTest {
 protected:
  void SetUp() override {
    IsolatedHomeTest::SetUp();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) ::unsetenv(name);
    store_ = std::make_unique<vm::platform::SettingsStore>();
    settings_ = std::make_unique<vm::platform::AppSettings>(*store_);
    providers_ = MenuProviders();
    ASSERT_EQ(providers_.size(), 1u) << "one menu provider";
  }
  void TearDown() override {
    for (NautilusMenuProvider* provider : providers_) g_object_unref(provider);
    IsolatedHomeTest::TearDown();
  }

  // The items for a selection of GFiles (taken over).
  GList* ItemsFor(const std::vector<GFile*>& locations) {
    GList* files = nullptr;
    for (GFile* location : locations) files = g_list_append(files, FileInfoFor(location));
    GList* items = nautilus_menu_provider_get_file_items(providers_[0], files);
    nautilus_file_info_list_free(files);
    return items;
  }

  std::vector<ItemTexts> TextsFor(const std::vector<GFile*>& locations) {
    GList* items = ItemsFor(locations);
    std::vector<ItemTexts> texts;
    for (GList* node = items; node; node = node->next) {
      char* label = nullptr;
      char* tip = nullptr;
      g_object_get(node->data, "label", &label, "tip", &tip, nullptr);
      texts.push_back({label ? label : "", tip ? tip : ""});
      g_free(label);
      g_free(tip);
    }
    g_list_free_full(items, g_object_unref);
    return texts;
  }

  std::vector<GFile*> TwoFiles() {
    return {g_file_new_for_path(WriteFile("docs/Annual report.pdf", "a").c_str()),
            g_file_new_for_path(WriteFile("docs/notes.txt", "b").c_str())};
  }

  // A program that records its arguments, NUL-terminated, in "<program>.args".
  std::string StandInProgram() {
    const std::string program = root() + "/bin dir/vaultmere";
    WriteFile("bin dir/vaultmere",
              "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$0.tmp\"\n"
              "mv \"$0.tmp\" \"$0.args\"\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    return program;
  }

  static std::vector<std::string> WaitForArguments(const std::string& program) {
    const std::string record = program + ".args";
    for (int i = 0; i < 200 && !std::filesystem::exists(record); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::vector<std::string> arguments;
    const std::string bytes = ReadFile(record);
    for (std::size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos;
         start = end + 1) {
      arguments.push_back(bytes.substr(start, end - start));
    }
    return arguments;
  }

  // Made in SetUp, once the private configuration folder is in place.
  std::unique_ptr<vm::platform::SettingsStore> store_;
  std::unique_ptr<vm::platform::AppSettings> settings_;

 private:
  std::vector<NautilusMenuProvider*> providers_;
};

TEST_F(MenuProviderTest, OneItemWithTheStoredTextsStartsTheProgramWithEveryPath) {
  const std::string program = StandInProgram();
  ASSERT_TRUE(settings_->SetApplicationPath(program));
  ASSERT_TRUE(settings_->SetLanguageTexts("fr", "Chiffrer avec Vaultmere", "Chiffre les fichiers."));

  const std::vector<GFile*> files = TwoFiles();
  std::vector<std::string> paths;
  for (GFile* file : files) {
    char* path = g_file_get_path(file);
    paths.emplace_back(path);
    g_free(path);
  }
  GList* items = ItemsFor(files);
  ASSERT_EQ(g_list_length(items), 1u);
  char* label = nullptr;
  char* tip = nullptr;
  g_object_get(items->data, "label", &label, "tip", &tip, nullptr);
  EXPECT_STREQ(label, "Chiffrer avec Vaultmere");
  EXPECT_STREQ(tip, "Chiffre les fichiers.");
  g_free(label);
  g_free(tip);

  nautilus_menu_item_activate(NAUTILUS_MENU_ITEM(items->data));
  EXPECT_EQ(WaitForArguments(program), paths);
  g_list_free_full(items, g_object_unref);
}

TEST_F(MenuProviderTest, TextsAreReadAtEveryMenuWithTheLocalesFallBack) {
  struct Case {
    const char* locale;
    const char* stored;  // ShellLangStr1, nullptr for none
    const char* label;
    const char* tip;
  };
  const Case cases[] = {
      {"de_AT.UTF-8", nullptr, "Verschl\u00fcsseln mit Vaultmere",
       "Dateien verschl\u00fcsseln mit Quillon Vaultmere."},
      {"en_US.UTF-8", nullptr, "Encrypt with Vaultmere", "Encrypt files with Quillon Vaultmere."},
      {"de_DE.UTF-8", "", "Verschl\u00fcsseln mit Vaultmere",
       "Dateien verschl\u00fcsseln mit Quillon Vaultmere."},
      {"de_DE.UTF-8", "Encrypt now", "Encrypt now", "Dateien verschl\u00fcsseln mit Quillon Vaultmere."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    SetEnv("LANG", c.locale);
    if (c.stored) {
      ASSERT_TRUE(store_->WriteString(vm::platform::AppSettings::kKey, "ShellLangStr1", c.stored));
    }
    const std::vector<ItemTexts> texts = TextsFor(TwoFiles());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].label, c.label);
    EXPECT_EQ(texts[0].tip, c.tip);
  }
}

TEST_F(MenuProviderTest, NoItemWithoutALocalPath) {
  EXPECT_TRUE(TextsFor({}).empty());
  GFile* local = g_file_new_for_path(WriteFile("a.txt", "a").c_str());
  GFile* remote = g_file_new_for_uri("vaultmere-test-none://host/b.txt");
  EXPECT_TRUE(TextsFor({local, remote}).empty());
}

TEST_F(MenuProviderTest, WithoutAProgramPathNothingStarts) {
  const std::string program = StandInProgram();
  GList* items = ItemsFor(TwoFiles());
  ASSERT_EQ(g_list_length(items), 1u);
  nautilus_menu_item_activate(NAUTILUS_MENU_ITEM(items->data));
  g_list_free_full(items, g_object_unref);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(std::filesystem::exists(program + ".args"));
}

}  // namespace
