#include "cli/shred_levels.h"

namespace vm::cli {

bool ParseShredLevel(const std::string& name, TSecurityLevel* level) {
  static const struct {
    const char* name;
    TSecurityLevel level;
  } kLevels[] = {{"lowest", slLowest},  {"lower", slLower},     {"normal", slNormal},
                 {"higher", slHigher},  {"highest", slHighest}, {"dod", slHigher},
                 {"gutmann", slHighest}};
  for (const auto& l : kLevels) {
    if (name == l.name) {
      *level = l.level;
      return true;
    }
  }
  return false;
}

}  // namespace vm::cli
