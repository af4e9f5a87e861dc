#include "platform/ini_file.h"

#include <glib.h>



namespace vm::platform {

struct IniFile::Impl {
  GKeyFile* file = g_key_file_new();
  ~Impl() { g_key_file_free(file); }
  void Reset() {
    g_key_file_free(file);
    file = g_key_file_new();
  }
};

namespace {

// GLib takes NUL-terminated names.
std::string Z(std::string_view s) {
  return std::string(s);
}

// Takes a string that GLib allocated.
std::optional<std::string> Take(gchar* value, GError* error) {
  if (error) {
    g_error_free(error);
    g_free(value);
    return std::nullopt;
  }
  if (!value) return std::nullopt;
  std::string result(value);
  g_free(value);
  return result;
}

}  // namespace

IniFile::IniFile() : impl_(std::make_unique<Impl>()) {}
IniFile::~IniFile() = default;
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;

bool IniFile::Parse(std::string_view text) {
  impl_->Reset();
  // Editors on other systems often begin a UTF-8 file with a byte order mark, which GLib would
  // take for the start of a line that is neither a group nor a value.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  GError* error = nullptr;
  const bool ok = g_key_file_load_from_data(impl_->file, text.data(), text.size(),
                                            G_KEY_FILE_KEEP_COMMENTS, &error);
  if (!ok) {
    g_clear_error(&error);
    impl_->Reset();
  }
  return ok;
}

bool IniFile::HasKey(std::string_view group, std::string_view key) const {
  return g_key_file_has_key(impl_->file, Z(group).c_str(), Z(key).c_str(), nullptr);
}

std::optional<std::string> IniFile::RawValue(std::string_view group, std::string_view key) const {
  GError* error = nullptr;
  gchar* value = g_key_file_get_value(impl_->file, Z(group).c_str(), Z(key).c_str(), &error);
  return Take(value, error);
}

std::optional<std::string> IniFile::String(std::string_view group, std::string_view key) const {
  GError* error = nullptr;
  gchar* value = g_key_file_get_string(impl_->file, Z(group).c_str(), Z(key).c_str(), &error);
  return Take(value, error);
}

std::optional<std::vector<std::string>> IniFile::StringList(std::string_view group,
                                                            std::string_view key) const {
  GError* error = nullptr;
  gsize length = 0;
  gchar** values =
      g_key_file_get_string_list(impl_->file, Z(group).c_str(), Z(key).c_str(), &length, &error);
  if (error) {
    g_error_free(error);
    g_strfreev(values);
    return std::nullopt;
  }
  if (!values) return std::nullopt;
  std::vector<std::string> result(values, values + length);
  g_strfreev(values);
  return result;
}

std::vector<std::string> IniFile::Keys(std::string_view group) const {
  gsize length = 0;
  gchar** keys = g_key_file_get_keys(impl_->file, Z(group).c_str(), &length, nullptr);
  if (!keys) return {};
  std::vector<std::string> result(keys, keys + length);
  g_strfreev(keys);
  return result;
}

void IniFile::SetRawValue(std::string_view group, std::string_view key, std::string_view value) {
  g_key_file_set_value(impl_->file, Z(group).c_str(), Z(key).c_str(), Z(value).c_str());
}

void IniFile::SetString(std::string_view group, std::string_view key, std::string_view value) {
  g_key_file_set_string(impl_->file, Z(group).c_str(), Z(key).c_str(), Z(value).c_str());
}

void IniFile::RemoveKey(std::string_view group, std::string_view key) {
  g_key_file_remove_key(impl_->file, Z(group).c_str(), Z(key).c_str(), nullptr);
}

std::string IniFile::ToText() const {
  gsize length = 0;
  gchar* text = g_key_file_to_data(impl_->file, &length, nullptr);
  std::string result(text ? text : "", length);
  g_free(text);
  return result;
}

}  // namespace vm::platform
