#include "ui/close_button.h"

#include <QEnterEvent>
#include <QPainter>

namespace vm::ui {

CloseButton::CloseButton(QWidget* parent, Glyph glyph) : QAbstractButton(parent), glyph_(glyph) {
  setObjectName(QString::fromLatin1(glyph == Glyph::kCross ? "ButtonClose" : "ButtonMinimize"));
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
  setFixedSize(sizeHint());
  setAccessibleName(glyph == Glyph::kCross ? QStringLiteral("Close") : QStringLiteral("Minimize"));
}

QSize CloseButton::sizeHint() const {
  return {28, 28};
}

void CloseButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void CloseButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void CloseButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  // The whole image moves while the button is held, like a physical key.
  const QPointF shift = isDown() ? QPointF(1.0, 1.0) : QPointF(0.0, 0.0);
  const QRectF face = QRectF(2.0, 2.0, width() - 5.0, height() - 5.0).translated(shift);

  if (hovered_ || isDown()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, isDown() ? 70 : 45));
    painter.drawEllipse(face);
  }
  QPen pen(QColor(255, 255, 255), 1.8, Qt::SolidLine, Qt::RoundCap);
  painter.setPen(pen);
  const QPointF c = face.center();
  const qreal arm = face.width() * 0.2;
  if (glyph_ == Glyph::kDash) {
    painter.drawLine(c + QPointF(-arm, 0.0), c + QPointF(arm, 0.0));
    return;
  }
  painter.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
  painter.drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));
}

}  // namespace vm::ui
