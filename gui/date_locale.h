// The user's locale for the password meter's date test, from QLocale's default locale.
#pragma once

#include "app/wizard_checks.h"

namespace vm::gui {

// The date separator of the short date format and a reader that accepts a text written in the
// locale's short or long date format, with or without leading zeros and with a two- or
// four-digit year.
DateLocale CurrentDateLocale();

}  // namespace vm::gui
