#include "ui/frameless_window.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include "ui/close_button.h"
#include "ui/emblem.h"
#include "ui/style.h"

namespace vm::ui {

FramelessWindow::FramelessWindow(QSize clientSize, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), clientSize_(clientSize) {
  setWindowTitle(QStringLiteral("Vaultmere"));
  setWindowIcon(ProductIcon());
  setAttribute(Qt::WA_StyledBackground, false);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(1, kHeaderHeight, 1, 1);
  outer->setSpacing(0);
  body_ = new QWidget(this);
  body_->setObjectName(QStringLiteral("WindowBody"));
  outer->addWidget(body_);

  closeButton_ = new CloseButton(this);
  connect(closeButton_, &QAbstractButton::clicked, this, &QWidget::close);
  resize(clientSize_);
}

void FramelessWindow::FitAndCentre() {
  const QSize needed = layout() ? layout()->minimumSize() : QSize();
  setFixedSize(clientSize_.expandedTo(needed));
  closeButton_->move(width() - closeButton_->width() - 9,
                     (kHeaderHeight - closeButton_->height()) / 2);
  if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    placedAt_ = area.center() - QPoint(width() / 2, height() / 2);
    move(placedAt_);
  }
}

void FramelessWindow::showEvent(QShowEvent* event) {
  if (!placed_) {
    FitAndCentre();
    placed_ = true;
    // Once the window is on the screen its place is set again (see eventFilter).
    if (QWindow* window = windowHandle()) window->installEventFilter(this);
  }
  QWidget::showEvent(event);
}

bool FramelessWindow::eventFilter(QObject* watched, QEvent* event) {
  // A reparenting window manager (openbox) can leave the toolkit believing a frameless window
  // stands at 0,0 when it first maps it; menus and dialogs, placed from that belief, would then
  // open off by the window's position until the window is moved. Moving it to where it was put
  // once it is exposed makes the manager tell its true place again.
  if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
    windowHandle()->removeEventFilter(this);
    move(placedAt_ + QPoint(1, 0));
    move(placedAt_);
  }
  return QWidget::eventFilter(watched, event);
}

void FramelessWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect all = rect();

  painter.fillRect(all, palette::kSurface);

  QLinearGradient header(0, 0, 0, kHeaderHeight);
  header.setColorAt(0.0, palette::kHeaderBottom);
  header.setColorAt(1.0, palette::kHeaderTop);
  painter.fillRect(QRect(0, 0, width(), kHeaderHeight), header);

  PaintEmblem(painter, QRectF(14, 11, 20, 24), Qt::white, palette::kHeaderTop);

  QFont title = font();
  title.setPointSizeF(font().pointSizeF() * 1.35);
  title.setBold(true);
  painter.setFont(title);
  painter.setPen(palette::kHeaderText);
  painter.drawText(QRect(44, 0, width() - 90, kHeaderHeight), Qt::AlignVCenter | Qt::AlignLeft,
                   windowTitle());

  // A hairline frame keeps the window apart from a background of the same colour.
  painter.setPen(palette::kHeaderTop);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(all.adjusted(0, 0, -1, -1));
}

void FramelessWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  // Wayland lets no client place its own window; the compositor moves it for us there.
  if (QGuiApplication::platformName() == QLatin1String("wayland") && windowHandle() &&
      windowHandle()->startSystemMove()) {
    event->accept();
    return;
  }
  dragging_ = true;
  dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
  event->accept();
}

void FramelessWindow::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ && (event->buttons() & Qt::LeftButton)) {
    move(event->globalPosition().toPoint() - dragOffset_);
    event->accept();
    return;
  }
  QWidget::mouseMoveEvent(event);
}

void FramelessWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_ = false;
  QWidget::mouseReleaseEvent(event);
}

}  // namespace vm::ui
