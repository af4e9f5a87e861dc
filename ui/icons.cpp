#include "ui/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "ui/style.h"

namespace vm::ui {

QIcon FolderIcon() {
  QIcon icon;
  for (int size : {16, 20, 24, 32, 48}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const qreal u = size / 16.0;
    // Back with its tab, then the front leaf a little lower.
    QPainterPath back;
    back.moveTo(1.5 * u, 3.5 * u);
    back.lineTo(6.0 * u, 3.5 * u);
    back.lineTo(7.5 * u, 5.0 * u);
    back.lineTo(14.5 * u, 5.0 * u);
    back.lineTo(14.5 * u, 13.0 * u);
    back.lineTo(1.5 * u, 13.0 * u);
    back.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette::kHeaderBottom);
    painter.drawPath(back);
    painter.setBrush(palette::kAccent.lighter(135));
    painter.drawRoundedRect(QRectF(1.5 * u, 6.5 * u, 13.0 * u, 6.5 * u), 0.8 * u, 0.8 * u);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace vm::ui
