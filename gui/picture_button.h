// The large buttons that choose a wizard: a padlock picture above a caption, marked while its
// wizard is in view, and shifted one pixel right and down while pressed.
#pragma once

#include <QAbstractButton>

namespace vm::gui {

class PictureButton : public QAbstractButton {
  Q_OBJECT
 public:
  // `open` draws the padlock opened (the decryption wizard).
  PictureButton(bool open, QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool open_;
  bool hovered_ = false;
};

}  // namespace vm::gui
