// The built-in (German) texts of the main window's controls that the language files translate.
// The window shows these until a language file gives a non-empty text for them.
#pragma once

#include <string>
#include <vector>

namespace vm {

struct BuiltInFormText {
  std::string Control;
  std::string Property;            // Caption, Hint, Filter, Title, Items, Columns, ...
  std::vector<std::string> Texts;  // one text; list properties one per entry
};

// Every translated control text of the main window, in the window's order of panels.
const std::vector<BuiltInFormText>& BuiltInFormTexts();

}  // namespace vm
