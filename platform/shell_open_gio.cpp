// The default launcher: GIO's application for the file's content type.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <memory>

#include "platform/shell_open.h"

namespace vm::platform {
namespace {

// Frees GLib objects at scope end.
struct GObjectDeleter {
  void operator()(gpointer p) const {
    if (p) g_object_unref(p);
  }
};
template <typename T>
using GPtr = std::unique_ptr<T, GObjectDeleter>;

std::string TakeMessage(GError* err, const std::string& fallback) {
  std::string message = err && err->message ? err->message : fallback;
  if (err) g_error_free(err);
  return message;
}

void RememberPid(GDesktopAppInfo*, GPid pid, gpointer userData) {
  *static_cast<int*>(userData) = static_cast<int>(pid);
}

class GioLauncher : public ShellLauncher {
 public:
  bool Launch(const std::string& file, bool wantProcess, int* processId,
              std::string* error) override {
    if (processId) *processId = -1;
    GPtr<GFile> gfile(g_file_new_for_path(file.c_str()));
    GError* err = nullptr;
    GPtr<GFileInfo> info(g_file_query_info(gfile.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                           G_FILE_QUERY_INFO_NONE, nullptr, &err));
    if (!info) {
      *error = TakeMessage(err, "The type of " + file + " cannot be determined.");
      return false;
    }
    const char* contentType = g_file_info_get_content_type(info.get());
    GPtr<GAppInfo> app(contentType ? g_app_info_get_default_for_type(contentType, FALSE) : nullptr);
    if (!app) {
      *error = "No application is registered for files of the type " +
               std::string(contentType ? contentType : "unknown") + ".";
      return false;
    }
    char* uri = g_file_get_uri(gfile.get());
    GList uris = {uri, nullptr, nullptr};
    bool ok;
    if (wantProcess && G_IS_DESKTOP_APP_INFO(app.get())) {
      // Launched as our own child, so that its end can be waited for.
      int pid = -1;
      ok = g_desktop_app_info_launch_uris_as_manager(
          G_DESKTOP_APP_INFO(app.get()), &uris, nullptr,
          static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr,
          nullptr, RememberPid, &pid, &err);
      if (ok && processId) *processId = pid;
    } else {
      ok = g_app_info_launch_uris(app.get(), &uris, nullptr, &err);
    }
    g_free(uri);
    if (!ok) *error = TakeMessage(err, "The application for " + file + " cannot be started.");
    return ok;
  }

  bool LaunchAddress(const std::string& address, std::string* error) override {
    char* scheme = g_uri_parse_scheme(address.c_str());
    GPtr<GAppInfo> app(scheme ? g_app_info_get_default_for_uri_scheme(scheme) : nullptr);
    const std::string kind = scheme ? std::string(scheme) + ":" : address;
    g_free(scheme);
    if (!app) {
      *error = "No program is set up to open addresses of the kind \"" + kind + "\".";
      return false;
    }
    GList uris = {const_cast<char*>(address.c_str()), nullptr, nullptr};
    GError* err = nullptr;
    if (g_app_info_launch_uris(app.get(), &uris, nullptr, &err)) return true;
    *error = TakeMessage(err, "The program for " + address + " cannot be started.");
    return false;
  }
};

}  // namespace

ShellLauncher& SystemShellLauncher() {
  static GioLauncher launcher;
  return launcher;
}

}  // namespace vm::platform
