// What the encryption and decryption batches ask of the window that shows them: two lines of
// text, two progress bars, the cancel button, message boxes and the event pump. The wizard and
// the command-line tool each implement it.
#pragma once

#include <string>

namespace vm {

// How a status text is fitted into the status line.
enum class TStatusFit {
  kAsIs,           // shown as it is
  kEllipsis,       // a path shortened with an ellipsis to the width of the line
  kEllipsisLess10  // the same, to the width of the line less 10 pixels
};

// Why a row was passed over without a message.
enum class TPassedOver {
  kMissing,           // its source no longer exists
  kNotEncrypted,      // decrypting: the source is no encrypted container
  kAlreadyEncrypted,  // encrypting: the source is an encrypted container already
};

class TBatchView {
 public:
  virtual ~TBatchView() = default;

  // One line: the file being worked on or the current step.
  virtual void SetStatusText(const std::string& text, TStatusFit fit) = 0;
  // The counts and the final result.
  virtual void SetSummaryText(const std::string& text) = 0;
  virtual void SetFileProgress(int position, int maximum) = 0;
  virtual void SetTotalProgress(int position, int maximum) = 0;
  virtual void EnableCancel(bool enabled) = 0;
  // A message box titled "Vaultmere" with a warning icon and the buttons OK and Cancel; true
  // for OK.
  virtual bool Confirm(const std::string& text) = 0;
  // A message box titled "Vaultmere" with a warning icon and OK; `systemModal` for the boxes
  // that must be answered before anything else.
  virtual void Warn(const std::string& text, bool systemModal) = 0;
  // A system-modal question with the buttons Yes and No; true for Yes.
  virtual bool AskYesNo(const std::string& text) = 0;
  // The file whose bytes the file progress now counts (it is encrypted, checked or decrypted);
  // the next status text follows. A status text without it (shredding, the archive's steps)
  // ends that count.
  virtual void WorkingOn(const std::string& /*path*/) {}
  // A row passed over without a message. The window shows nothing of it; a front end that
  // reports every row's outcome says so.
  virtual void RowPassedOver(const std::string& /*source*/, TPassedOver /*why*/) {}
  // Lets pending user input run (a click on the cancel button among it); called after every
  // visible change.
  virtual void Pump() = 0;
  // The run has ended: clear the password fields and give the cancel button the caption
  // `cancelCaption` (message Str30), which turns it into the button that starts over.
  virtual void EndOfRun(const std::string& cancelCaption) = 0;
};

}  // namespace vm
