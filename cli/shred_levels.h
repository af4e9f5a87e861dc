// The names of the shredding levels, one set for shred --level and encrypt --shred.
#pragma once

#include <string>

#include "shredder/file_shredder.h"

namespace vm::cli {

// lowest, lower, normal, higher, highest; "dod" and "gutmann", the names of the settings'
// deletion methods, stand for higher and highest. False for any other name.
bool ParseShredLevel(const std::string& name, TSecurityLevel* level);

}  // namespace vm::cli
