// The checks that guard the steps of the wizards and the strength meter of the encryption
// password. Free of any window, so every front end applies the same rules.
#pragma once

#include <string>
#include <string_view>

#include "app/date_reading.h"

namespace vm {

// An output folder or archive path the wizard accepts: not empty and free of the characters
// > | * ? < and the double quote. ("/" separates the folders of a path here and is allowed.)
bool IsUsableOutputPath(std::string_view path);

// An archive program path the wizard accepts: a usable output path whose last four characters
// are exactly a programs' suffix, ".run" for Linux or ".exe" for Windows (case-sensitive).
bool IsUsableArchivePath(std::string_view path);

// The strength of `password` (UTF-8) from 0 to 1: trimmed of blanks and control characters at
// both ends; measured without its date separators when it reads as a date in `locale` (one
// trailing separator aside); with every run of equal characters collapsed to one; from the
// classes of characters present (digits 1.5, capitals A-Z 2.1, small letters a-z 1.9, any other
// character 2.5), the share of distinct characters and the length up to 64. Below two
// characters (after collapsing) the strength is 0.
float PasswordStrength(std::string_view password, const DateLocale& locale);

// The position of the strength bar (0 to 100): the strength times 100, rounded.
int PasswordStrengthPosition(std::string_view password, const DateLocale& locale);

}  // namespace vm
