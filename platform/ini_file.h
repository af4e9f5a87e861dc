// An INI document: groups ("[name]") of "key=value" lines and "#" comments. Values are stored
// with escapes: "\s" blank (needed for a blank at the start), "\n" line feed, "\r" carriage
// return, "\t" tab, "\\" backslash; in list values ";" separates the entries and "\;" is a
// semicolon. Comments and order survive a change and rewrite.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vm::platform {

class IniFile {
 public:
  enum class LoadResult {
    kLoaded,
    kMissing,     // no file of that name
    kDamaged,     // not an INI document, or larger than allowed
    kUnreadable,  // not a regular file, or reading failed
  };

  IniFile();
  ~IniFile();
  IniFile(IniFile&&) noexcept;
  IniFile& operator=(IniFile&&) noexcept;
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  // Replaces the content with the parsed text; a UTF-8 byte order mark at its start is passed
  // over. False (and empty content) when the text is not an INI document.
  bool Parse(std::string_view text);
  // Parses the regular file at `path` of at most `maxBytes`. Any result but kLoaded leaves the
  // content empty.
  LoadResult Load(const std::string& path, std::size_t maxBytes = 1 << 20);

  bool HasKey(std::string_view group, std::string_view key) const;
  // The value as written in the file, escapes included.
  std::optional<std::string> RawValue(std::string_view group, std::string_view key) const;
  // The value with its escapes resolved; nullopt when absent, when an escape is malformed, or
  // when the text is not valid UTF-8.
  std::optional<std::string> String(std::string_view group, std::string_view key) const;
  // The entries of a list value; nullopt as for String.
  std::optional<std::vector<std::string>> StringList(std::string_view group,
                                                     std::string_view key) const;
  // The keys of the group in file order; empty when the group is missing.
  std::vector<std::string> Keys(std::string_view group) const;

  void SetRawValue(std::string_view group, std::string_view key, std::string_view value);
  // Stores the text with the escapes it needs.
  void SetString(std::string_view group, std::string_view key, std::string_view value);
  void RemoveKey(std::string_view group, std::string_view key);

  // The document as text.
  std::string ToText() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vm::platform
