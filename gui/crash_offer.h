// The next start after a crash: a box tells of the error and offers to show or save the report
// (texts Str2, Str7, Str5 and Str8 of the current language); either way the report is then put
// aside, so it is offered once.
#pragma once

#include <string>

class QWidget;

namespace vm {
class Language;
}

namespace vm::gui {

// Does nothing when no report is waiting in `appDataDir`.
void OfferCrashReport(QWidget* parent, const Language& language, const std::string& appDataDir);

}  // namespace vm::gui
