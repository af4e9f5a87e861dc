// The keys of the main window's own messages, in the language files' "[Window]" group.
#pragma once

namespace vm::window_text {

// No program took a link of the information panel; the address and the cause follow.
inline constexpr const char* kAddressNotOpened = "AddressNotOpened";
// "Übernehmen" could not store the settings; the file and the cause follow.
inline constexpr const char* kSettingsNotStored = "SettingsNotStored";
// The manual is there but nothing opens it; its path and the cause follow.
inline constexpr const char* kManualNotOpened = "ManualNotOpened";

// The report of the last crash could not be opened; its path and the cause follow.
inline constexpr const char* kCrashReportNotShown = "CrashReportNotShown";
// The report of the last crash could not be saved; the chosen file and the cause follow.
inline constexpr const char* kCrashReportNotSaved = "CrashReportNotSaved";

inline constexpr const char* kAll[] = {kAddressNotOpened, kSettingsNotStored, kManualNotOpened,
                                       kCrashReportNotShown, kCrashReportNotSaved};

}  // namespace vm::window_text
