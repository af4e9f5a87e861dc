// The terminal a self-extracting program talks through: lines out, answers in, a password
// without echo, and the stop signals. An interface, so that the terminal faces can be run from
// a script of answers in tests.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace vm::stubs {

class TerminalIo {
 public:
  virtual ~TerminalIo() = default;
  // A line of what the program holds or did, on standard output.
  virtual void Say(const std::string& line) = 0;
  // A message, on standard error.
  virtual void Tell(const std::string& line) = 0;
  // The progress of a step, on standard error: redrawn in place on a terminal, else the status
  // once when it changes.
  virtual void Progress(const std::string& status, int percent) = 0;
  // Shows `prompt` on standard error and reads a line from standard input; nullopt at the end
  // of the input or when a stop signal came meanwhile.
  virtual std::optional<std::string> ReadLine(const std::string& prompt) = 0;
  // Reads a line from the terminal with the echo off; nullopt when there is no terminal, at the
  // end of its input or on a stop signal.
  virtual std::optional<std::string> ReadHidden(const std::string& prompt) = 0;
  // True when standard input is a terminal, where someone can answer.
  virtual bool InputIsTerminal() const = 0;
  // The first stop signal (SIGINT, SIGTERM, SIGHUP) that came, or 0.
  virtual int StopSignal() const = 0;
};

// The process's own standard streams; from its creation on, the stop signals are caught and
// end the step in hand instead of the process.
std::unique_ptr<TerminalIo> MakeConsoleTerminal();

}  // namespace vm::stubs
