// A window without the system's frame: it draws its own header with the emblem, the caption
// "Vaultmere" and a close button, moves when its background is dragged with the left mouse
// button, and opens centred on the screen.
#pragma once

#include <QPoint>
#include <QSize>
#include <QWidget>

namespace vm::ui {

class CloseButton;

class FramelessWindow : public QWidget {
  Q_OBJECT
 public:
  // `clientSize` is the window's size whenever its content fits; content that needs more room
  // (a larger system font) makes the window grow to the content's minimum size instead.
  explicit FramelessWindow(QSize clientSize, QWidget* parent = nullptr);

  // The area below the header, into which the window's controls go (give it a layout).
  QWidget* body() const { return body_; }
  CloseButton* closeButton() const { return closeButton_; }

  static constexpr int kHeaderHeight = 46;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FitAndCentre();

  QSize clientSize_;
  QWidget* body_;
  CloseButton* closeButton_;
  bool dragging_ = false;
  QPoint dragOffset_;
  bool placed_ = false;
  QPoint placedAt_;  // where FitAndCentre put the window
};

}  // namespace vm::ui
