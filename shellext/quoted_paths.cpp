#include "shellext/quoted_paths.h"

namespace vm::shellext {

std::u16string CutToMaxPath(std::u16string_view path) {
  if (path.size() <= kMaxPathLength) return std::u16string(path);
  std::size_t length = kMaxPathLength;
  const char16_t last = path[length - 1];
  if (last >= 0xD800 && last <= 0xDBFF) --length;
  return std::u16string(path.substr(0, length));
}

std::u16string QuotedPathList(const std::vector<std::u16string>& paths) {
  std::u16string list;
  for (const std::u16string& path : paths) {
    const std::u16string cut = CutToMaxPath(path);
    list.push_back(u'"');
    list += cut;
    // Backslashes before the closing quote would escape it ("C:\" of a drive): doubled, they
    // stand for themselves. A path holds no quote, so no other backslash needs it.
    const std::size_t last = cut.find_last_not_of(u'\\');
    list.append(cut.size() - (last == std::u16string::npos ? 0 : last + 1), u'\\');
    list.push_back(u'"');
    list.push_back(u' ');
  }
  return list;
}

}  // namespace vm::shellext
