// GNOME Files (API 4) module: one menu item for every selection of local files. The texts are
// read from the settings store whenever the menu is built, so a language change in the main
// program shows in the next menu; choosing the item starts the main program named by
// "ApplicationPath" with every selected path as an argument of its own.
#include <gio/gio.h>
#include <glib-object.h>
// The header declares the module entry points outside its C block; the file manager looks them
// up by their C names.
extern "C" {
#include <nautilus-extension.h>
}

#include <string>
#include <vector>

#include "platform/settings_store.h"
#include "platform/system_language.h"
#include "shellext/menu_texts.h"

namespace {

using vm::platform::AppSettings;
using vm::platform::SettingsStore;
using vm::shellext::ShellText;
using vm::shellext::TextOrBuiltIn;

constexpr char kPathsKey[] = "vaultmere-paths";

struct VmMenuProvider {
  GObject parent;
};
struct VmMenuProviderClass {
  GObjectClass parent_class;
};

void StartProgram(NautilusMenuItem* item, gpointer) {
  auto* paths = static_cast<char**>(g_object_get_data(G_OBJECT(item), kPathsKey));
  SettingsStore store;
  const std::string program = AppSettings(store).ApplicationPath().value_or("");
  if (program.empty()) {
    g_warning("Vaultmere: no program path (ApplicationPath) in %s; start vaultmere once",
              store.path().c_str());
    return;
  }
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (char** path = paths; path && *path; ++path) argv.push_back(*path);
  argv.push_back(nullptr);
  GError* error = nullptr;
  if (!g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr,
                     &error)) {
    g_warning("Vaultmere: cannot start %s: %s", program.c_str(), error->message);
    g_error_free(error);
  }
}

// The local paths of the selection, or nothing when a file has none (a remote location):
// the main program opens files by path.
std::vector<std::string> LocalPaths(GList* files) {
  std::vector<std::string> paths;
  for (GList* node = files; node; node = node->next) {
    GFile* location = nautilus_file_info_get_location(NAUTILUS_FILE_INFO(node->data));
    char* path = location ? g_file_get_path(location) : nullptr;
    if (location) g_object_unref(location);
    if (!path) return {};
    paths.emplace_back(path);
    g_free(path);
  }
  return paths;
}

GList* GetFileItems(NautilusMenuProvider*, GList* files) {
  const std::vector<std::string> paths = LocalPaths(files);
  if (paths.empty()) return nullptr;

  SettingsStore store;
  AppSettings settings(store);
  const uint16_t language = vm::platform::SystemDefaultLanguageId();
  const std::string label = TextOrBuiltIn(ShellText::kCommand, settings.ShellLangStr1(), language);
  const std::string tip = TextOrBuiltIn(ShellText::kHelp, settings.ShellLangStr2(), language);

  NautilusMenuItem* item =
      nautilus_menu_item_new("VaultmereMenuProvider::Encrypt", label.c_str(), tip.c_str(), nullptr);
  char** strv = g_new0(char*, paths.size() + 1);
  for (std::size_t i = 0; i < paths.size(); ++i) strv[i] = g_strdup(paths[i].c_str());
  g_object_set_data_full(G_OBJECT(item), kPathsKey, strv, reinterpret_cast<GDestroyNotify>(g_strfreev));
  g_signal_connect(item, "activate", G_CALLBACK(StartProgram), nullptr);
  return g_list_append(nullptr, item);
}

void vm_menu_provider_iface_init(NautilusMenuProviderInterface* iface) {
  iface->get_file_items = GetFileItems;
}

G_DEFINE_DYNAMIC_TYPE_EXTENDED(VmMenuProvider, vm_menu_provider, G_TYPE_OBJECT, 0,
                               G_IMPLEMENT_INTERFACE_DYNAMIC(NAUTILUS_TYPE_MENU_PROVIDER,
                                                             vm_menu_provider_iface_init))

void vm_menu_provider_class_init(VmMenuProviderClass*) {}
void vm_menu_provider_class_finalize(VmMenuProviderClass*) {}
void vm_menu_provider_init(VmMenuProvider*) {}

GType g_provider_types[1];

}  // namespace

extern "C" {

G_MODULE_EXPORT void nautilus_module_initialize(GTypeModule* module) {
  vm_menu_provider_register_type(module);
  g_provider_types[0] = vm_menu_provider_get_type();
}

G_MODULE_EXPORT void nautilus_module_shutdown(void) {}

G_MODULE_EXPORT void nautilus_module_list_types(const GType** types, int* count) {
  *types = g_provider_types;
  *count = 1;
}

}  // extern "C"
