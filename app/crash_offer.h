// The next start after a crash: the window tells of the error and offers to show or save the
// report that the crash handler left (texts Str2, Str7, Str5 and Str8 of the current language).
// The report is put aside before the question, so it is offered once whatever the answer.
#pragma once

#include <optional>
#include <string>

namespace vm {

class Language;

enum class CrashReportChoice { kShow, kSave, kCarryOn };

// The question's text and its three answers; carrying on is also the answer of a question
// closed without one.
struct CrashReportQuestion {
  std::string Text;
  std::string Show;
  std::string Save;
  std::string CarryOn;
};

// Where the report is saved to: a save dialog titled `Title` that proposes `Name`, showing
// `Filter` ("Text|*.txt") and adding `Extension` (without the dot) to a name without one.
struct CrashReportSaveDialog {
  std::string Title;
  std::string Filter;
  std::string Name;
  std::string Extension;
};

// The face that asks: each window's own boxes and dialogs.
class CrashOfferView {
 public:
  virtual ~CrashOfferView() = default;
  virtual CrashReportChoice AskAboutCrashReport(const CrashReportQuestion& question) = 0;
  // The file chosen to save the report as; nullopt when the user cancels.
  virtual std::optional<std::string> ChooseCrashReportFile(const CrashReportSaveDialog& dialog) = 0;
  virtual void WarnAboutCrashReport(const std::string& text) = 0;
};

// Asks about the report waiting in `appDataDir` and does what the user chose: opens the kept
// report with the program for text files, or copies it to the chosen file (which takes its
// name only when complete); a failure is told with its cause. Does nothing when no report
// waits.
void OfferCrashReport(const std::string& appDataDir, const Language& language,
                      CrashOfferView& view);

}  // namespace vm
