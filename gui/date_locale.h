// The user's locale for the password meter's date test: the formats and names of QLocale's
// default locale, as data for the rule in app/date_reading.h.
#pragma once

#include "app/date_reading.h"

namespace vm::gui {

DateLocale CurrentDateLocale();

}  // namespace vm::gui
