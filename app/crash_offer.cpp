#include "app/crash_offer.h"

#include <vector>

#include "app/crash_report.h"
#include "app/language.h"
#include "app/window_texts.h"
#include "platform/file.h"
#include "platform/output_file.h"
#include "platform/shell_open.h"

namespace vm {
namespace {

// Copies `from` to `to` through an output that takes its name only when complete.
bool CopyReport(const std::string& from, const std::string& to, std::string* cause) {
  platform::File in = platform::File::OpenRead(from);
  platform::OutputFile out;
  if (in) out = platform::OutputFile::Create(to);
  std::vector<char> buffer(64 * 1024);
  bool copied = in && out;
  while (copied) {
    const int64_t n = in.Read(buffer.data(), static_cast<int64_t>(buffer.size()));
    if (n <= 0) {
      copied = n == 0;
      break;
    }
    copied = out.file().Write(buffer.data(), n) == n;
  }
  if (copied && out.Commit()) return true;
  *cause = platform::LastErrorMessage();
  return false;
}

}  // namespace

void OfferCrashReport(const std::string& appDataDir, const Language& language,
                      CrashOfferView& view) {
  if (!PendingCrashReport(appDataDir)) return;
  const std::string kept = SetCrashReportAside(appDataDir);
  const auto failed = [&](const char* windowText, const std::string& path,
                          const std::string& cause) {
    view.WarnAboutCrashReport(language.WindowText(windowText) + "\n\n" + path + "\n\n" + cause);
  };
  switch (view.AskAboutCrashReport(
      {language.Str(2), language.Str(7), language.Str(5), language.Str(8)})) {
    case CrashReportChoice::kShow: {
      std::string cause;
      if (!platform::ShellOpen(kept, &cause))
        failed(window_text::kCrashReportNotShown, kept, cause);
      break;
    }
    case CrashReportChoice::kSave:
      if (auto target = view.ChooseCrashReportFile(
              {language.Str(5), "Text|*.txt", "crash-report.txt", "txt"})) {
        std::string cause;
        if (!CopyReport(kept, *target, &cause)) {
          failed(window_text::kCrashReportNotSaved, *target, cause);
        }
      }
      break;
    case CrashReportChoice::kCarryOn:
      break;
  }
}

}  // namespace vm
