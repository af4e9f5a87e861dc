// The INI document without GLib, which Windows lacks, read and written as GLib's key files are:
// the same groups, escapes, lists, comments and layout.
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/ini_file.h"

namespace vm::platform {

namespace {

// One line of a group: a value (key set) or a comment or blank line kept as it was.
struct Line {
  std::string key;
  std::string text;
};

struct Group {
  std::string name;  // empty for the lines before the first group
  std::vector<Line> lines;
};

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t extra = c < 0x80         ? 0
                              : (c >> 5) == 6  ? 1
                              : (c >> 4) == 14 ? 2
                              : (c >> 3) == 30 ? 3
                                               : 4;
    if (extra == 4 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) return extra == 0;
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Resolves the escapes of a value; with `separator`, an unescaped ";" ends an entry of a list.
std::optional<std::vector<std::string>> Unescape(std::string_view raw, bool separator) {
  std::vector<std::string> entries(1);
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == ';' && separator) {
      entries.emplace_back();
      continue;
    }
    if (c != '\\') {
      entries.back() += c;
      continue;
    }
    if (++i == raw.size()) return std::nullopt;
    switch (raw[i]) {
      case 's':
        entries.back() += ' ';
        break;
      case 'n':
        entries.back() += '\n';
        break;
      case 't':
        entries.back() += '\t';
        break;
      case 'r':
        entries.back() += '\r';
        break;
      case '\\':
        entries.back() += '\\';
        break;
      case ';':
        if (!separator) return std::nullopt;
        entries.back() += ';';
        break;
      default:
        return std::nullopt;
    }
  }
  // A list ends with its last separator.
  if (separator && entries.back().empty()) entries.pop_back();
  for (const std::string& entry : entries) {
    if (!IsValidUtf8(entry)) return std::nullopt;
  }
  return entries;
}

}  // namespace

struct IniFile::Impl {
  std::vector<Group> groups;

  Group* Find(std::string_view name) {
    for (Group& group : groups) {
      if (!group.name.empty() && group.name == name) return &group;
    }
    return nullptr;
  }
  const Line* FindLine(std::string_view group, std::string_view key) const {
    const Line* found = nullptr;
    for (const Group& g : groups) {
      if (g.name.empty() || g.name != group) continue;
      for (const Line& line : g.lines) {
        if (!line.key.empty() && line.key == key) found = &line;
      }
    }
    return found;
  }
  // The group, added at the end (a blank line after the one before it) when missing.
  Group& Ensure(std::string_view name) {
    if (Group* group = Find(name)) return *group;
    if (!groups.empty() && !groups.back().name.empty()) {
      std::vector<Line>& before = groups.back().lines;
      if (before.empty() || !before.back().key.empty() || !before.back().text.empty()) {
        before.push_back({});
      }
    }
    groups.push_back({std::string(name), {}});
    return groups.back();
  }
};

IniFile::IniFile() : impl_(std::make_unique<Impl>()) {}
IniFile::~IniFile() = default;
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;

bool IniFile::Parse(std::string_view text) {
  impl_->groups.clear();
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::vector<Group> groups(1);
  Group* current = &groups.front();
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!IsValidUtf8(line)) return false;
    std::size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    const std::string_view body = line.substr(start);
    if (body.empty() || body.front() == '#') {
      current->lines.push_back({std::string(), std::string(line)});
      continue;
    }
    if (body.front() == '[') {
      const std::size_t close = body.find(']');
      if (close == std::string_view::npos || close == 1) return false;
      const std::string name(body.substr(1, close - 1));
      current = nullptr;
      for (Group& group : groups) {
        if (!group.name.empty() && group.name == name) current = &group;
      }
      if (!current) {
        groups.push_back({name, {}});
        current = &groups.back();
      }
      continue;
    }
    const std::size_t equals = body.find('=');
    if (equals == std::string_view::npos || current->name.empty()) return false;
    std::size_t keyEnd = equals;
    while (keyEnd > 0 && IsBlank(body[keyEnd - 1])) --keyEnd;
    if (keyEnd == 0) return false;
    std::size_t valueStart = equals + 1;
    while (valueStart < body.size() && IsBlank(body[valueStart])) ++valueStart;
    current->lines.push_back(
        {std::string(body.substr(0, keyEnd)), std::string(body.substr(valueStart))});
  }
  impl_->groups = std::move(groups);
  return true;
}

bool IniFile::HasKey(std::string_view group, std::string_view key) const {
  return impl_->FindLine(group, key) != nullptr;
}

std::optional<std::string> IniFile::RawValue(std::string_view group, std::string_view key) const {
  const Line* line = impl_->FindLine(group, key);
  if (!line) return std::nullopt;
  return line->text;
}

std::optional<std::string> IniFile::String(std::string_view group, std::string_view key) const {
  const Line* line = impl_->FindLine(group, key);
  if (!line) return std::nullopt;
  auto entries = Unescape(line->text, false);
  if (!entries) return std::nullopt;
  return entries->front();
}

std::optional<std::vector<std::string>> IniFile::StringList(std::string_view group,
                                                            std::string_view key) const {
  const Line* line = impl_->FindLine(group, key);
  if (!line) return std::nullopt;
  return Unescape(line->text, true);
}

std::vector<std::string> IniFile::Keys(std::string_view group) const {
  std::vector<std::string> keys;
  for (const Group& g : impl_->groups) {
    if (g.name.empty() || g.name != group) continue;
    for (const Line& line : g.lines) {
      if (line.key.empty()) continue;
      bool seen = false;
      for (const std::string& k : keys) seen = seen || k == line.key;
      if (!seen) keys.push_back(line.key);
    }
  }
  return keys;
}

void IniFile::SetRawValue(std::string_view group, std::string_view key, std::string_view value) {
  if (Line* line = const_cast<Line*>(impl_->FindLine(group, key))) {
    line->text = std::string(value);
    return;
  }
  std::vector<Line>& lines = impl_->Ensure(group).lines;
  // A new value goes after the group's last value, before the blank lines that end it.
  auto at = lines.end();
  while (at != lines.begin() && std::prev(at)->key.empty() && std::prev(at)->text.empty()) --at;
  lines.insert(at, {std::string(key), std::string(value)});
}

void IniFile::SetString(std::string_view group, std::string_view key, std::string_view value) {
  std::string escaped;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == ' ' && i == 0)
      escaped += "\\s";
    else if (c == '\n')
      escaped += "\\n";
    else if (c == '\t')
      escaped += "\\t";
    else if (c == '\r')
      escaped += "\\r";
    else if (c == '\\')
      escaped += "\\\\";
    else
      escaped += c;
  }
  SetRawValue(group, key, escaped);
}

void IniFile::RemoveKey(std::string_view group, std::string_view key) {
  for (Group& g : impl_->groups) {
    if (g.name.empty() || g.name != group) continue;
    std::erase_if(g.lines, [&](const Line& line) { return !line.key.empty() && line.key == key; });
  }
}

std::string IniFile::ToText() const {
  std::string text;
  for (const Group& group : impl_->groups) {
    if (!group.name.empty()) text += "[" + group.name + "]\n";
    for (const Line& line : group.lines) {
      text += line.key.empty() ? line.text + "\n" : line.key + "=" + line.text + "\n";
    }
  }
  return text;
}

}  // namespace vm::platform
