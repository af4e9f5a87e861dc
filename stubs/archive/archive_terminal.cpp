#include "stubs/archive/archive_terminal.h"

#include "base/secure_wipe.h"
#include "platform/paths.h"

namespace vm::stubs {
namespace {

class ArchiveTerminalView : public ArchiveView {
 public:
  explicit ArchiveTerminalView(TerminalSession& session) : session_(session) {}
  void Attach(ArchiveController* controller) { controller_ = controller; }

  void Render(const ArchiveState& state) override {
    if (state.phase == ArchivePhase::kExtracting || state.phase == ArchivePhase::kClosing) {
      session_.Progress(state.statusText, state.progress);
    } else if (state.phase == ArchivePhase::kAsking && state.panelProgressVisible) {
      session_.Progress(state.panelStatus, state.panelProgress);
    }
  }
  void ShowMessage(const std::string& text) override { session_.Message(text); }
  // A stop signal stops the work the way closing the window does.
  void Pump() override {
    if (controller_ && session_.stopped()) controller_->RequestClose();
  }
  void Beep() override {}
  void FocusPassword() override {}
  bool ConfirmReplace(const std::string& path) override { return session_.ConfirmReplace(path); }
  void EntrySkipped(const std::string& storedName, SkipReason reason) override {
    const TerminalTexts& texts = session_.texts();
    const char* why = texts.skippedDamaged;
    switch (reason) {
      case SkipReason::kUnsafePath:
        why = texts.skippedUnsafe;
        break;
      case SkipReason::kNotNewer:
        why = texts.skippedNotNewer;
        break;
      case SkipReason::kNotReplaced:
        why = texts.skippedNotReplaced;
        break;
      case SkipReason::kWriteFailed:
        why = texts.skippedWriteFailed;
        break;
      case SkipReason::kDamaged:
        break;
    }
    session_.Message(why + storedName);
  }
  void EndProgram() override {}

 private:
  TerminalSession& session_;
  ArchiveController* controller_ = nullptr;
};

// Ends the run: the decrypted archive is destroyed (its progress shown) unless the controller
// has done so already.
int Close(ArchiveController& controller, TerminalSession& session, int exitCode) {
  controller.RequestClose();
  if (session.stopped()) {
    session.Message(session.texts().stopped);
    return session.StopExitCode();
  }
  return exitCode;
}

}  // namespace

int RunArchiveTerminal(const ArchiveSetup& setup, StubEngine& engine, TerminalSession& session) {
  ArchiveTerminalView view(session);
  ArchiveController controller(setup, engine, view);
  view.Attach(&controller);

  std::optional<std::string> password = session.Password(false);
  for (;;) {
    if (session.stopped()) return session.StopExitCode();
    if (!password) return 1;
    controller.SetPassword(*password);
    SecureWipe(*password);
    controller.ShowContent();
    const ArchivePhase phase = controller.state().phase;
    if (phase == ArchivePhase::kListing) break;
    if (phase == ArchivePhase::kEnded) {
      return session.stopped() ? Close(controller, session, 1) : 1;
    }
    session.Message(controller.state().panelStatus);  // the password was wrong
    password = session.Password(true);
  }

  for (const ArchiveRow& row : controller.state().rows) session.Say(row.folderPath + row.fileName);
  session.Say(session.texts().archiveHolds + std::to_string(controller.state().rows.size()));
  if (session.options().list) return Close(controller, session, 0);

  const std::vector<std::string>& names = session.options().names;
  if (names.empty()) {
    controller.MenuSelectAll();
  } else {
    const std::vector<std::string> unmatched = controller.CheckEntriesNamed(names);
    for (const std::string& name : unmatched) session.Message(session.texts().notInArchive + name);
    if (!unmatched.empty()) return Close(controller, session, 1);
  }

  const std::optional<std::string> folder =
      session.Destination(platform::FolderOf(setup.ownProgramPath));
  if (!folder) return Close(controller, session, 1);
  controller.SetDestination(*folder);
  if (session.options().yes) {
    controller.SetReplace(true);
  } else {
    controller.SetAskBeforeReplacing(true);
  }
  controller.Extract();
  if (controller.state().phase == ArchivePhase::kEnded) return Close(controller, session, 1);
  session.Say(controller.state().instruction);  // how many of the chosen files were extracted
  return Close(controller, session, controller.errFiles() == 0 ? 0 : 1);
}

}  // namespace vm::stubs
