// How a self-extracting program asks in the terminal: the password (without echo, or from the
// first line of standard input for a script), the destination, whether to replace a file, and
// what it shows meanwhile. The rules stay in the controllers; this is how the terminal puts
// their questions and shows their state.
#pragma once

#include <optional>
#include <string>

#include "stubs/terminal/terminal_io.h"
#include "stubs/terminal/terminal_options.h"
#include "stubs/terminal/terminal_texts.h"

namespace vm::stubs {

class TerminalSession {
 public:
  // `io` must outlive the session.
  TerminalSession(TerminalIo& io, TerminalOptions options, bool german);

  const TerminalOptions& options() const { return options_; }
  const TerminalTexts& texts() const { return texts_; }
  bool german() const { return german_; }

  // The password to try: the first line of standard input with --password-stdin (once only),
  // else typed on the terminal without echo, `again` after a wrong one. nullopt when there is
  // none to try: nothing typed, the end of the input, a stop, or no terminal to ask (said).
  std::optional<std::string> Password(bool again);
  // The destination folder: --output (relative to the working folder), else the answer to the
  // question with `programFolder` as its default, which --yes and the end of the input take.
  // nullopt on a stop.
  std::optional<std::string> Destination(const std::string& programFolder);
  // Whether the existing file `path` may be replaced: yes with --yes, else the answer (no at the
  // end of the input).
  bool ConfirmReplace(const std::string& path);

  void Say(const std::string& line) { io_.Say(line); }
  // A message of a controller: its line breaks (carriage returns) made the terminal's.
  void Message(const std::string& text);
  void Progress(const std::string& status, int percent) { io_.Progress(status, percent); }

  bool stopped() const { return io_.StopSignal() != 0; }
  // The exit code of a run ended by a stop signal: 128 and the signal's number.
  int StopExitCode() const { return 128 + io_.StopSignal(); }

 private:
  TerminalIo& io_;
  TerminalOptions options_;
  bool german_;
  const TerminalTexts& texts_;
  bool stdinPasswordTaken_ = false;
};

}  // namespace vm::stubs
