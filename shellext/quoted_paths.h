// The parameter text with which the context-menu command starts the main program: every
// selected path in double quotes, each followed by one blank.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vm::shellext {

// The shell hands each path over in a buffer of 260 characters with its terminating zero, so
// a longer path arrives cut to 259 characters.
inline constexpr std::size_t kMaxPathLength = 259;

// The first `kMaxPathLength` characters (UTF-16 code units) of `path`; a cut that would leave
// the first half of a surrogate pair drops that half too, so the text stays valid.
std::u16string CutToMaxPath(std::u16string_view path);

// Quote, path, quote, blank for each path in order, each path cut as by CutToMaxPath. Two
// paths give "\"a\" \"b\" ". The backslashes that end a path (a drive's "C:\\") are doubled,
// so that the program's command-line parser reads them as backslashes and not as an escaped
// closing quote.
std::u16string QuotedPathList(const std::vector<std::u16string>& paths);

}  // namespace vm::shellext
