#include "cli/global_options.h"

#include <algorithm>

namespace vm::cli {
namespace {

enum class Taken { kNone, kOne, kMissingValue };

// Takes the global option at `at` with its value out of `args`.
Taken TakeAt(Args& args, std::size_t at, GlobalOptions* options, std::string* missing) {
  const std::string arg = args[at];
  if (arg == "--quiet") {
    options->quiet = true;
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(at));
    return Taken::kOne;
  }
  for (const auto& [name, value] :
       {std::pair{"--lang", &options->language}, std::pair{"--threads", &options->threads}}) {
    const std::string prefix = std::string(name) + "=";
    if (arg.rfind(prefix, 0) == 0) {
      *value = arg.substr(prefix.size());
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(at));
      if (!value->value().empty()) return Taken::kOne;
    } else if (arg == name) {
      const bool hasValue = at + 1 < args.size() && !args[at + 1].empty();
      if (hasValue) *value = args[at + 1];
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(at),
                 args.begin() + static_cast<std::ptrdiff_t>(std::min(at + 2, args.size())));
      if (hasValue) return Taken::kOne;
    } else {
      continue;
    }
    *missing = name;
    return Taken::kMissingValue;
  }
  return Taken::kNone;
}

}  // namespace

std::set<std::string> OptionsWithValue(std::string_view synopsis) {
  std::set<std::string> result;
  for (std::size_t at = synopsis.find("[--"); at != std::string_view::npos;
       at = synopsis.find("[--", at + 1)) {
    const std::size_t end = synopsis.find_first_of(" ]", at);
    if (end != std::string_view::npos && synopsis[end] == ' ') {
      result.insert(std::string(synopsis.substr(at + 1, end - at - 1)));
    }
  }
  return result;
}

bool TakeLeadingGlobalOptions(Args& args, GlobalOptions* options, std::string* missing) {
  for (;;) {
    if (args.empty()) return true;
    switch (TakeAt(args, 0, options, missing)) {
      case Taken::kNone:
        return true;
      case Taken::kMissingValue:
        return false;
      case Taken::kOne:
        break;
    }
  }
}

bool TakeCommandGlobalOptions(Args& args, const std::set<std::string>& withValue,
                              GlobalOptions* options, std::string* missing) {
  for (std::size_t at = 0; at < args.size();) {
    if (args[at] == "--") break;
    switch (TakeAt(args, at, options, missing)) {
      case Taken::kMissingValue:
        return false;
      case Taken::kOne:
        break;
      case Taken::kNone:
        at += withValue.count(args[at]) ? 2 : 1;
        break;
    }
  }
  return true;
}

}  // namespace vm::cli
