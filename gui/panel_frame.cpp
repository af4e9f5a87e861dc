#include "gui/panel_frame.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/controls.h"
#include "ui/style.h"

namespace vm::gui {

PanelFrame::PanelFrame(const char* name, const char* titleName, QWidget* parent) : QWidget(parent) {
  setObjectName(QString::fromLatin1(name));
  setAutoFillBackground(false);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 18, 24, 18);
  column->setSpacing(12);
  title_ = ui::Named(new QLabel, titleName);
  QFont big = title_->font();
  big.setPointSizeF(big.pointSizeF() * 1.35);
  big.setBold(true);
  title_->setFont(big);
  column->addWidget(title_);
  content_ = new QVBoxLayout;
  content_->setSpacing(8);
  column->addLayout(content_, 1);
}

void PanelFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Opaque to its corners: the page beneath must not show through.
  painter.fillRect(rect(), ui::palette::kSurface);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(ui::palette::kBorder, 1.0));
  painter.setBrush(ui::palette::kField);
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8.0, 8.0);
}

void PanelFrame::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && defaultButton_ && defaultButton_->isVisible() && defaultButton_->isEnabled()) {
    defaultButton_->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

QLabel* MakeGroupCaption(const char* name) {
  auto* label = ui::Named(new QLabel, name);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  label->setContentsMargins(0, 6, 0, 0);
  return label;
}

}  // namespace vm::gui
