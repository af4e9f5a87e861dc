#include "ui/emblem.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "ui/style.h"

namespace vm::ui {

void PaintEmblem(QPainter& painter, const QRectF& box, const QColor& body, const QColor& keyhole,
                 bool open) {
  // The padlock is designed on a 20 x 24 grid and scaled into the box.
  const qreal scale = std::min(box.width() / 20.0, box.height() / 24.0);
  const QPointF origin(box.center().x() - 10.0 * scale, box.center().y() - 12.0 * scale);
  auto at = [&](qreal x, qreal y) { return origin + QPointF(x * scale, y * scale); };

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);

  // Shackle: a thick arch whose legs end inside the body; lifted, its right leg ends in the air.
  const qreal lift = open ? 2.5 : 0.0;
  QPainterPath shackle;
  shackle.moveTo(at(5.0, 12.0));
  shackle.lineTo(at(5.0, 7.5 - lift));
  shackle.arcTo(QRectF(at(5.0, 2.5 - lift), QSizeF(10.0 * scale, 10.0 * scale)), 180.0, -180.0);
  shackle.lineTo(at(15.0, open ? 8.0 : 12.0));
  QPen pen(body, 2.6 * scale, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(shackle);

  // Body.
  painter.setPen(Qt::NoPen);
  painter.setBrush(body);
  painter.drawRoundedRect(QRectF(at(1.5, 10.5), QSizeF(17.0 * scale, 13.0 * scale)), 2.5 * scale,
                          2.5 * scale);

  // Keyhole: a round head and a tapering slot.
  painter.setBrush(keyhole);
  painter.drawEllipse(QRectF(at(8.2, 14.0), QSizeF(3.6 * scale, 3.6 * scale)));
  QPainterPath slot;
  slot.moveTo(at(9.2, 16.5));
  slot.lineTo(at(10.8, 16.5));
  slot.lineTo(at(11.3, 20.5));
  slot.lineTo(at(8.7, 20.5));
  slot.closeSubpath();
  painter.drawPath(slot);

  painter.restore();
}

QIcon ProductIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient gradient(0, 0, 0, size);
    gradient.setColorAt(0.0, palette::kHeaderBottom);
    gradient.setColorAt(1.0, palette::kHeaderTop);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    const qreal radius = size * 0.22;
    painter.drawRoundedRect(QRectF(0, 0, size, size), radius, radius);
    const qreal inset = size * 0.18;
    PaintEmblem(painter, QRectF(inset, inset, size - 2 * inset, size - 2 * inset), Qt::white,
                palette::kHeaderTop);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace vm::ui
