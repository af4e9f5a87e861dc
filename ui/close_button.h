// The close button of a frameless window: a cross drawn on the header, lit while the pointer is
// over it, and shifted one pixel right and down while it is held.
#pragma once

#include <QAbstractButton>

namespace vm::ui {

class CloseButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit CloseButton(QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool hovered_ = false;
};

}  // namespace vm::ui
