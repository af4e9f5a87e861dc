#include "win32/single_window.h"

#include <commctrl.h>

#include "base/secure_wipe.h"
#include "stubs/common/stub_texts.h"
#include "win32/control_ids.h"
#include "win32/stub_controls.h"

namespace vm::win32 {

namespace {

constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kText = SS_NOPREFIX | SS_LEFT;

}  // namespace

SingleWindow::SingleWindow(stubs::SingleSetup setup, stubs::StubEngine& engine)
    : StubWindow(kSingleWindowClass, 409, 270) {
  const ControlNames& names = ControlNamesFor(setup.german);
  // Each field follows its label, so that a screen reader names it by the label and the label's
  // access key moves to it.
  AddLabel(kSingleInstruction, WS_VISIBLE | kText, {16, 12, 377, 34});
  AddLabel(kSingleHeldFile, WS_VISIBLE | kText | SS_PATHELLIPSIS, {16, 50, 377, 16});
  AddLabel(kSinglePasswordLabel, WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, {16, 76, 82, 22});
  MakePasswordField(Add(WC_EDITW, kSinglePassword, kTab | ES_PASSWORD | ES_AUTOHSCROLL,
                        {100, 76, 293, 22}, WS_EX_CLIENTEDGE));
  AddLabel(kSingleFolderLabel, WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, {16, 106, 82, 22});
  Add(WC_EDITW, kSingleFolder, kTab | ES_AUTOHSCROLL, {100, 106, 263, 22}, WS_EX_CLIENTEDGE);
  MakeBrowseButton(Add(WC_BUTTONW, kSingleBrowse, kTab | BS_PUSHBUTTON, {367, 105, 26, 24}),
                   names.browse);
  SetTooltip(kSingleBrowse, names.browse);
  // The check boxes and the progress line share one place; the window is wide enough for the
  // longer German check box texts.
  Add(WC_BUTTONW, kSingleOpen, kTab | BS_AUTOCHECKBOX, {16, 142, 377, 20});
  Add(WC_BUTTONW, kSingleDeleteAfter, kTab | BS_AUTOCHECKBOX, {16, 166, 377, 20});
  AddLabel(kSingleStatus, kText | SS_PATHELLIPSIS, {16, 142, 377, 18}, true);
  Add(PROGRESS_CLASSW, kSingleProgress, PBS_SMOOTH, {16, 166, 377, 16});
  SetText(kSingleProgress, names.progress);
  SendMessageW(Control(kSingleProgress), PBM_SETRANGE32, 0, 100);
  Add(WC_BUTTONW, kSingleDecrypt, kTab | BS_DEFPUSHBUTTON, {283, 228, 110, 28});
  SetDefaultButton(kSingleDecrypt);

  controller_ = std::make_unique<stubs::SingleController>(std::move(setup), engine, *this);
  Render(controller_->state());
  SetFocus(Control(kSinglePassword));
}

SingleWindow::~SingleWindow() = default;

void SingleWindow::Render(const stubs::SingleState& s) {
  rendering_ = true;
  SetText(kSingleInstruction, s.instruction);
  SetBold(kSingleInstruction, s.instructionIsSuccess);
  SetText(kSingleHeldFile, s.heldFile);
  SetTextsWithAccessKeys(
      {kSinglePasswordLabel, kSingleFolderLabel, kSingleOpen, kSingleDeleteAfter, kSingleDecrypt},
      {s.passwordLabel, s.folderLabel, s.openCheckText, s.deleteCheckText, s.buttonText});
  SetText(kSingleStatus, NativePath(s.statusText));
  // A destination being typed stays as typed.
  if (InternalPath(Text(kSingleFolder)) != s.destination)
    SetText(kSingleFolder, NativePath(s.destination));
  SetChecked(kSingleOpen, s.openChecked);
  SetChecked(kSingleDeleteAfter, s.deleteChecked);
  SetVisible(kSingleOpen, s.checkBoxesVisible);
  SetVisible(kSingleDeleteAfter, s.checkBoxesVisible);
  SetVisible(kSingleStatus, s.statusVisible);
  SetVisible(kSingleProgress, s.progressVisible);
  SendMessageW(Control(kSingleProgress), PBM_SETPOS, WPARAM(s.progress), 0);
  SetEnabled(kSinglePassword, s.passwordEnabled);
  SetEnabled(kSingleFolder, s.destinationEnabled);
  SetEnabled(kSingleBrowse, s.browseEnabled);
  SetEnabled(kSingleOpen, s.openEnabled);
  SetEnabled(kSingleDeleteAfter, s.deleteEnabled);
  SetEnabled(kSingleDecrypt, s.buttonEnabled);
  KeepFocusOnAControl();
  rendering_ = false;
}

void SingleWindow::ShowMessage(const std::string& text) {
  // Paths in the messages (where the file was saved, a folder in the way) as Windows writes them.
  ShowWarning(NativePath(text));
}

bool SingleWindow::ConfirmReplace(const std::string& outputPath) {
  return AskOkCancel(stubs::OverwriteQuestion(controller_->texts(), NativePath(outputPath)));
}

void SingleWindow::OnCommand(int id, int code) {
  if (rendering_) return;
  switch (id) {
    case kSinglePassword:
      if (code == EN_CHANGE) {
        std::string password = ReadPassword(Control(kSinglePassword));
        controller_->SetPassword(password);
        SecureWipe(password);
      }
      break;
    case kSingleFolder:
      if (code == EN_CHANGE) controller_->SetDestination(InternalPath(Text(kSingleFolder)));
      break;
    case kSingleBrowse:
      if (code == BN_CLICKED) {
        const std::string start = Text(kSingleFolder);
        if (auto folder = ChooseFolder(stubs::kFolderDialogTitle, start))
          controller_->SetDestination(*folder);
      }
      break;
    case kSingleOpen:
      if (code == BN_CLICKED) controller_->SetOpenChecked(Checked(kSingleOpen));
      break;
    case kSingleDeleteAfter:
      if (code == BN_CLICKED) controller_->SetDeleteChecked(Checked(kSingleDeleteAfter));
      break;
    case kSingleDecrypt:
      if (code == BN_CLICKED) controller_->Decrypt();
      break;
  }
}

}  // namespace vm::win32
