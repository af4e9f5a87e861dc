// The next start after a crash in the Qt window: a box tells of the error and offers to show or
// save the report (the rules are app/crash_offer's).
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
