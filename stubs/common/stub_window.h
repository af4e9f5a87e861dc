// The part both self-extracting programs' windows share: the frameless window named
// "FormMain", the password field that hands its text on, the choice of the destination folder,
// and the end of the program, which a close by the user first asks about.
#pragma once

#include <QSize>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "ui/frameless_window.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QProgressBar;

namespace vm::stubs {

class StubWindow : public ui::FramelessWindow {
 public:
  // True once the program has ended itself (after its work or through a close).
  bool ended() const { return ended_; }

 protected:
  StubWindow(QSize clientSize, QWidget* parent);

  // Ends the program: the window closes without asking.
  void End();
  // Asked when the user closes the window (and the program has not ended): true lets it close.
  virtual bool AllowClose() = 0;

  // The instruction line at the top, "LabelSettingsInfo": wrapped text in `format`, with room
  // for two lines so that a text of either length does not move the controls below.
  QLabel* MakeInstructionLabel(Qt::TextFormat format);
  // Hands each new text of the password field `field` to `take` as UTF-8 and wipes that copy
  // afterwards.
  void ForwardPassword(QLineEdit* field, std::function<void(const std::string&)> take);
  // Names the progress bars `bars`, which have no caption, for a screen reader.
  static void NameProgressBars(bool german, std::initializer_list<QProgressBar*> bars);
  // Lets the user choose a destination folder, starting at the one in `field` or, when that is
  // empty, at `programFolder`. Returns the chosen folder, or nullopt when the dialog was
  // cancelled.
  std::optional<std::string> ChooseDestination(const QLineEdit* field,
                                               const std::string& programFolder);

  // Shows `text` in `label` within `width` pixels: a longer text (a path) loses its middle to
  // an ellipsis and is shown whole as the tooltip.
  static void SetTextWithin(QLabel* label, const QString& text, int width);

  // Gives the picture-only buttons (the folder button `folderButton`, the close button) their
  // tooltip and accessible name in the window's language.
  void NamePictureButtons(QPushButton* folderButton, bool german);

  void closeEvent(QCloseEvent* event) override;

 private:
  bool ended_ = false;
};

}  // namespace vm::stubs
