// A label of the window's top row that acts as a link: it turns blue while the pointer is over
// it, and a click, Enter or Space (it takes the keyboard focus) activates it. A screen reader
// is told it is a link and can press it.
#pragma once

#include <QLabel>

namespace vm::gui {

class TopLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TopLabel(QWidget* parent = nullptr);

  // The colours of the label: black, and red 0, green 58, blue 147 under the pointer.
  static QColor NormalColour();
  static QColor HoverColour();

 signals:
  void clicked();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Paint();

  bool hovered_ = false;
};

}  // namespace vm::gui
