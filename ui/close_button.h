// The close button of a frameless window: a cross drawn on the header, lit while the pointer is
// over it, and shifted one pixel right and down while it is held. The same button with a dash
// minimises a window.
#pragma once

#include <QAbstractButton>

namespace vm::ui {

class CloseButton : public QAbstractButton {
  Q_OBJECT
 public:
  enum class Glyph { kCross, kDash };
  explicit CloseButton(QWidget* parent = nullptr, Glyph glyph = Glyph::kCross);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  Glyph glyph_;
  bool hovered_ = false;
};

}  // namespace vm::ui
