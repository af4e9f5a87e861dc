#include "stubs/terminal/terminal_io.h"

#include <iostream>

#include "base/secure_wipe.h"
#include "platform/terminal.h"
#include "platform/termination_signals.h"

namespace vm::stubs {
namespace {

// Longest line read; a longer one is cut there (no answer or password needs more).
constexpr size_t kLongestLine = 4096;

class ConsoleTerminal : public TerminalIo {
 public:
  ConsoleTerminal()
      : errorIsTerminal_(platform::IsTerminal(platform::StandardStream::kError)),
        inputIsTerminal_(platform::IsTerminal(platform::StandardStream::kInput)) {
    platform::CatchTerminationSignals();
  }
  ~ConsoleTerminal() override { EndProgressLine(); }

  void Say(const std::string& line) override {
    EndProgressLine();
    std::cout << line << '\n' << std::flush;
  }
  void Tell(const std::string& line) override {
    EndProgressLine();
    std::cerr << line << '\n' << std::flush;
  }
  void Progress(const std::string& status, int percent) override {
    if (errorIsTerminal_) {
      // A new step keeps the last line of the one before.
      if (progressShown_ && status != lastStatus_) std::cerr << '\n';
      std::cerr << "\r\033[K" << status << ' ' << percent << '%' << std::flush;
      progressShown_ = true;
    } else if (status != lastStatus_) {
      std::cerr << status << '\n' << std::flush;
    }
    lastStatus_ = status;
  }
  std::optional<std::string> ReadLine(const std::string& prompt) override {
    EndProgressLine();
    std::cerr << prompt << std::flush;
    std::string line;
    // An answer from a pipe is not echoed: the line the question is on ends here.
    const bool endLine = !inputIsTerminal_ && !prompt.empty();
    // Byte by byte: a stop signal interrupts the read, and no more than the line is taken.
    for (int c; (c = std::cin.get()) != std::char_traits<char>::eof();) {
      if (c == '\n') {
        if (endLine) std::cerr << '\n';
        return Finish(line);
      }
      if (line.size() < kLongestLine) line.push_back(static_cast<char>(c));
    }
    std::cin.clear();
    const bool stopped = platform::CaughtTerminationSignal() != 0;
    if (endLine || (stopped && !prompt.empty())) std::cerr << '\n';
    if (stopped || line.empty()) {
      SecureWipe(line);
      return std::nullopt;
    }
    return Finish(line);  // a last line without its line break
  }
  std::optional<std::string> ReadHidden(const std::string& prompt) override {
    EndProgressLine();
    std::string line;
    if (!platform::ReadHiddenLine(prompt, &line) || platform::CaughtTerminationSignal() != 0) {
      SecureWipe(line);
      return std::nullopt;
    }
    return Finish(line);
  }
  bool InputIsTerminal() const override { return inputIsTerminal_; }
  int StopSignal() const override { return platform::CaughtTerminationSignal(); }

 private:
  static std::optional<std::string> Finish(std::string& line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::optional<std::string> result(std::move(line));
    SecureWipe(line);
    return result;
  }
  void EndProgressLine() {
    if (progressShown_) std::cerr << '\n' << std::flush;
    progressShown_ = false;
    lastStatus_.clear();
  }

  const bool errorIsTerminal_;
  const bool inputIsTerminal_;
  bool progressShown_ = false;
  std::string lastStatus_;
};

}  // namespace

std::unique_ptr<TerminalIo> MakeConsoleTerminal() {
  return std::make_unique<ConsoleTerminal>();
}

}  // namespace vm::stubs
