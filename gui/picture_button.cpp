#include "gui/picture_button.h"

#include <QEnterEvent>
#include <QPainter>

#include "ui/emblem.h"
#include "ui/style.h"

namespace vm::gui {

PictureButton::PictureButton(bool open, QWidget* parent) : QAbstractButton(parent), open_(open) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
}

QSize PictureButton::sizeHint() const {
  return {150, 112};
}

void PictureButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void PictureButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QPointF shift = isDown() ? QPointF(1.0, 1.0) : QPointF(0.0, 0.0);
  const QRectF face = QRectF(rect()).adjusted(4.5, 4.5, -5.5, -5.5).translated(shift);

  const bool marked = isChecked();
  QColor fill = marked ? ui::palette::kAccent : QColor(255, 255, 255);
  if (!marked && (hovered_ || isDown())) fill = QColor(0xe6, 0xed, 0xf6);
  painter.setPen(QPen(marked ? ui::palette::kAccent : ui::palette::kBorder, 1.0));
  painter.setBrush(fill);
  painter.drawRoundedRect(face, 8.0, 8.0);
  if (hasFocus()) {
    painter.setPen(QPen(ui::palette::kAccentPressed, 1.5, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(face.adjusted(3, 3, -3, -3), 6.0, 6.0);
  }

  const QColor ink = marked ? QColor(255, 255, 255) : ui::palette::kAccent;
  const QRectF picture(face.center().x() - 20.0, face.top() + 14.0, 40.0, 46.0);
  ui::PaintEmblem(painter, picture, ink, marked ? ui::palette::kAccent : QColor(255, 255, 255),
                  open_);

  QFont caption = font();
  caption.setBold(true);
  caption.setPointSizeF(font().pointSizeF() * 1.1);
  painter.setFont(caption);
  painter.setPen(marked ? QColor(255, 255, 255) : ui::palette::kInk);
  painter.drawText(QRectF(face.left(), picture.bottom() + 6.0, face.width(), 24.0),
                   Qt::AlignHCenter | Qt::AlignTop, text());
}

}  // namespace vm::gui
