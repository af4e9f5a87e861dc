#include "ui/indicator_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

#include "ui/style.h"

namespace vm::ui {

namespace {

constexpr int kIndicatorSize = 15;

void PaintCheck(QPainter* painter, const QRect& area, const QStyleOption* option) {
  const bool enabled = option->state & QStyle::State_Enabled;
  const bool on = option->state & QStyle::State_On;
  const bool partial = option->state & QStyle::State_NoChange;
  const bool hover = (option->state & QStyle::State_MouseOver) && enabled;

  const int side = std::min({area.width(), area.height(), kIndicatorSize});
  const QRectF box(area.x() + (area.width() - side) / 2.0 + 0.5,
                   area.y() + (area.height() - side) / 2.0 + 0.5, side - 1.0, side - 1.0);

  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  QColor fill = palette::kField;
  QColor border = hover ? palette::kAccent : QColor(0x8a, 0x97, 0xa5);
  if (on || partial) fill = border = palette::kAccent;
  if (!enabled) {
    fill = (on || partial) ? QColor(0xa9, 0xbc, 0xd6) : QColor(0xee, 0xf1, 0xf5);
    border = (on || partial) ? fill : QColor(0xc9, 0xd2, 0xdc);
  }
  painter->setPen(QPen(border, 1.0));
  painter->setBrush(fill);
  painter->drawRoundedRect(box, 3.0, 3.0);

  painter->setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter->setBrush(Qt::NoBrush);
  if (on) {
    QPainterPath tick;
    tick.moveTo(box.left() + box.width() * 0.24, box.top() + box.height() * 0.52);
    tick.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.72);
    tick.lineTo(box.left() + box.width() * 0.77, box.top() + box.height() * 0.30);
    painter->drawPath(tick);
  } else if (partial) {
    const qreal y = box.center().y();
    painter->drawLine(QPointF(box.left() + box.width() * 0.27, y),
                      QPointF(box.right() - box.width() * 0.27, y));
  }
  painter->restore();
}

}  // namespace

IndicatorStyle::IndicatorStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void IndicatorStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
  if (element == PE_IndicatorCheckBox || element == PE_IndicatorItemViewItemCheck) {
    PaintCheck(painter, option->rect, option);
    return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int IndicatorStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                const QWidget* widget) const {
  if (metric == PM_IndicatorWidth || metric == PM_IndicatorHeight) return kIndicatorSize;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

}  // namespace vm::ui
