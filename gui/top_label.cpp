#include "gui/top_label.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>

namespace vm::gui {

namespace {

class TopLabelAccessible : public QAccessibleWidget {
 public:
  explicit TopLabelAccessible(TopLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

  QString text(QAccessible::Text t) const override {
    QString text = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && text.isEmpty()) text = static_cast<TopLabel*>(widget())->text();
    return text;
  }
  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == pressAction()) {
      emit static_cast<TopLabel*>(widget())->clicked();
      return;
    }
    QAccessibleWidget::doAction(action);
  }
};

QAccessibleInterface* TopLabelAccessibleFactory(const QString& key, QObject* object) {
  if (key != QLatin1String(TopLabel::staticMetaObject.className())) return nullptr;
  return new TopLabelAccessible(static_cast<TopLabel*>(object));
}

}  // namespace

TopLabel::TopLabel(QWidget* parent) : QLabel(parent) {
  static const bool installed = [] {
    QAccessible::installFactory(TopLabelAccessibleFactory);
    return true;
  }();
  (void)installed;
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setContentsMargins(6, 2, 6, 2);
  Paint();
}

QColor TopLabel::NormalColour() {
  return QColor(0, 0, 0);
}

QColor TopLabel::HoverColour() {
  return QColor(0, 58, 147);  // 9648640 as the system colour value
}

void TopLabel::Paint() {
  // Under the pointer it is blue; with the keyboard focus it is underlined, so a keyboard user
  // sees where the focus is.
  setStyleSheet(QStringLiteral("QLabel { color: %1; %2 }")
                    .arg((hovered_ ? HoverColour() : NormalColour()).name(),
                         hasFocus() ? QStringLiteral("text-decoration: underline;") : QString()));
}

void TopLabel::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  Paint();
  QLabel::enterEvent(event);
}

void TopLabel::leaveEvent(QEvent* event) {
  hovered_ = false;
  Paint();
  QLabel::leaveEvent(event);
}

void TopLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
    return;
  }
  QLabel::mouseReleaseEvent(event);
}

void TopLabel::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
      event->key() == Qt::Key_Space) {
    emit clicked();
    return;
  }
  QLabel::keyPressEvent(event);
}

void TopLabel::focusInEvent(QFocusEvent* event) {
  Paint();
  QLabel::focusInEvent(event);
}

void TopLabel::focusOutEvent(QFocusEvent* event) {
  Paint();
  QLabel::focusOutEvent(event);
}

}  // namespace vm::gui
