// The main program's settings below HKEY_CURRENT_USER, read afresh at every call, so a change
// shows in the next menu. The key is opened for reading only and never created.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vm::shellext {

// The text of a string value of the settings key; nullopt when the key or the value is missing
// or the value is not a string.
std::optional<std::u16string> ReadUserSetting(std::string_view valueName);

}  // namespace vm::shellext
