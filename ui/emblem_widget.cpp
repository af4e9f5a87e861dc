#include "ui/emblem_widget.h"

#include <QPainter>

#include "ui/emblem.h"
#include "ui/style.h"

namespace vm::ui {

EmblemWidget::EmblemWidget(Look look, int size, QWidget* parent) : QWidget(parent), look_(look) {
  setFixedSize(size, size);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void EmblemWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  if (look_ == Look::kBadge) {
    painter.drawPixmap(rect(), ProductIcon().pixmap(size() * devicePixelRatioF()));
    return;
  }
  const QRectF disc = QRectF(rect()).adjusted(1, 1, -1, -1);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xe8, 0xef, 0xf8));
  painter.drawEllipse(disc);
  const qreal inset = disc.width() * 0.27;
  PaintEmblem(painter, disc.adjusted(inset, inset, -inset, -inset), palette::kAccent,
              QColor(0xe8, 0xef, 0xf8));
}

}  // namespace vm::ui
