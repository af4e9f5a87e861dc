#include "cli/batch_terminal_view.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <sstream>

#include "cli/cli_language.h"
#include "platform/termination_signals.h"

namespace vm::cli {
namespace {

std::string AsciiLower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// True when `answer` is one of the blank-separated words of the text "YesAnswers", in any case.
bool IsYes(const std::string& answer) {
  const std::string lower = AsciiLower(answer);
  std::istringstream words(Text("YesAnswers"));
  for (std::string word; words >> word;) {
    if (AsciiLower(word) == lower) return true;
  }
  return false;
}

// The button words of a question of the main program's texts replaced by what to type.
std::string KeysForButtons(std::string text) {
  for (const auto& [button, keys] : {std::pair{"ClickOkWords", "TypeOkWords"},
                                     std::pair{"OrCancelWords", "OrTypeCancelWords"}}) {
    const std::string from = Text(button);
    const std::string to = Text(keys);
    for (auto at = text.find(from); !from.empty() && at != std::string::npos;
         at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
  }
  return text;
}

}  // namespace

TerminalBatchView::TerminalBatchView(bool assumeYes, std::function<void()> cancel)
    : assumeYes_(assumeYes), cancel_(std::move(cancel)), bar_("") {}

TerminalBatchView::~TerminalBatchView() {
  bar_.Finish();
}

void TerminalBatchView::Line(const std::string& text) {
  if (text.empty() || text == lastLine_) return;
  lastLine_ = text;
  bar_.Finish();
  std::printf("%s\n", TerminalText(text).c_str());
  std::fflush(stdout);
}

void TerminalBatchView::SetStatusText(const std::string& text, TStatusFit) {
  Line(text);
}

void TerminalBatchView::SetSummaryText(const std::string& text) {
  Line(text);
}

void TerminalBatchView::SetFileProgress(int position, int maximum) {
  if (maximum <= 0) return;
  std::string suffix;
  if (totalMaximum_ > 0) {
    suffix = std::to_string(totalPosition_) + "/" + std::to_string(totalMaximum_);
  }
  bar_.Update(100.0 * position / maximum, suffix);
}

void TerminalBatchView::SetTotalProgress(int position, int maximum) {
  totalPosition_ = position;
  totalMaximum_ = maximum;
}

void TerminalBatchView::EnableCancel(bool enabled) {
  cancelEnabled_ = enabled;
}

std::optional<bool> TerminalBatchView::Ask(const std::string& text, const std::string& choices) {
  std::FILE* tty = std::fopen("/dev/tty", "r+");
  if (!tty) return std::nullopt;
  std::fprintf(tty, "%s\n%s ", KeysForButtons(TerminalText(text)).c_str(), choices.c_str());
  std::fflush(tty);
  std::string answer;
  for (int c; (c = std::fgetc(tty)) != EOF && c != '\n';) answer.push_back(static_cast<char>(c));
  std::fclose(tty);
  return IsYes(answer);
}

bool TerminalBatchView::Confirm(const std::string& text) {
  bar_.Finish();
  if (assumeYes_) {
    std::fprintf(stderr, "%s\n%s\n", TerminalText(text).c_str(),
                 Text("ConfirmedByYesOption").c_str());
    return true;
  }
  const std::optional<bool> answer = Ask(text, Text("OkCancelChoices"));
  if (!answer) {
    std::fprintf(stderr, "%s\n%s\n", TerminalText(text).c_str(),
                 Text("CancelledWithoutTerminal").c_str());
    return false;
  }
  return *answer;
}

void TerminalBatchView::Warn(const std::string& text, bool) {
  bar_.Finish();
  std::fprintf(stderr, "%s\n", TerminalText(text).c_str());
}

bool TerminalBatchView::AskYesNo(const std::string& text) {
  bar_.Finish();
  // With --yes the answer is No: a Yes to "try again" could repeat for ever.
  if (!assumeYes_) {
    if (const std::optional<bool> answer = Ask(text, Text("YesNoChoices"))) return *answer;
  }
  std::fprintf(stderr, "%s\n%s\n", TerminalText(text).c_str(), Text("AnsweredNo").c_str());
  return false;
}

void TerminalBatchView::Pump() {
  // A stop signal is the cancel button, pressed once cancelling is enabled.
  if (!cancelled_ && cancelEnabled_ && platform::CaughtTerminationSignal()) {
    cancelled_ = true;
    if (cancel_) cancel_();
  }
}

void TerminalBatchView::EndOfRun(const std::string&) {
  bar_.Finish();
}

}  // namespace vm::cli
