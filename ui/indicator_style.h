// The base style of the look: Fusion with check marks of our own, drawn the same in check
// boxes and in list rows.
#pragma once

#include <QProxyStyle>

namespace vm::ui {

class IndicatorStyle : public QProxyStyle {
 public:
  IndicatorStyle();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
};

}  // namespace vm::ui
