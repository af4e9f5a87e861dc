// The look of the secondary panels that lie over the wizard pages: a white card with a title.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vm::gui {

class PanelFrame : public QWidget {
 public:
  // `name` is the panel's object name, `titleName` that of its title label.
  PanelFrame(const char* name, const char* titleName, QWidget* parent = nullptr);

  QLabel* title() const { return title_; }
  // The layout below the title, into which the panel's controls go.
  QVBoxLayout* content() const { return content_; }
  // The button that Enter clicks anywhere on the panel (a focused button takes Enter itself).
  void SetDefaultButton(QPushButton* button) { defaultButton_ = button; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QLabel* title_;
  QVBoxLayout* content_;
  QPushButton* defaultButton_ = nullptr;
};

// A bold caption above a group of controls.
QLabel* MakeGroupCaption(const char* name);

}  // namespace vm::gui
