#include "stubs/single/single_terminal.h"

#include "base/secure_wipe.h"
#include "platform/paths.h"

namespace vm::stubs {
namespace {

class SingleTerminalView : public SingleView {
 public:
  explicit SingleTerminalView(TerminalSession& session) : session_(session) {}
  void Attach(SingleController* controller) { controller_ = controller; }

  void Render(const SingleState& state) override {
    if (controller_ && controller_->busy() && state.progressVisible &&
        !state.instructionIsSuccess) {
      session_.Progress(state.statusText, state.progress);
    }
  }
  void ShowMessage(const std::string& text) override { session_.Message(text); }
  bool ConfirmReplace(const std::string& outputPath) override {
    declined_ = !session_.ConfirmReplace(outputPath);
    return !declined_;
  }
  bool declined() const { return declined_; }
  // A stop signal stops the decode the way closing the window does.
  void Pump() override {
    if (controller_ && session_.stopped()) controller_->RequestClose();
  }
  void EndProgram() override {}

 private:
  TerminalSession& session_;
  SingleController* controller_ = nullptr;
  bool declined_ = false;
};

}  // namespace

int RunSingleTerminal(const SingleSetup& setup, StubEngine& engine, TerminalSession& session) {
  SingleTerminalView view(session);
  SingleController controller(setup, engine, view);
  view.Attach(&controller);
  controller.SetOpenChecked(false);  // no desktop to open it with
  session.Say(controller.state().heldFile);
  if (session.options().list) return 0;

  std::optional<std::string> password = session.Password(false);
  if (session.stopped()) return session.StopExitCode();
  if (!password) return 1;
  const std::optional<std::string> folder =
      session.Destination(platform::FolderOf(setup.ownProgramPath));
  if (!folder) {
    SecureWipe(*password);
    return session.StopExitCode();
  }
  controller.SetDestination(*folder);
  for (;;) {
    controller.SetPassword(*password);
    SecureWipe(*password);
    controller.Decrypt();
    controller.SetPassword("");
    if (session.stopped()) {
      session.Message(session.texts().stopped);
      return session.StopExitCode();
    }
    if (controller.finished()) {
      session.Say(controller.state().statusText);  // where the file went
      return 0;
    }
    if (view.declined()) session.Message(session.texts().notReplaced);
    if (!controller.decodingFailed()) return 1;
    password = session.Password(true);
    if (session.stopped()) return session.StopExitCode();
    if (!password) return 1;
  }
}

}  // namespace vm::stubs
