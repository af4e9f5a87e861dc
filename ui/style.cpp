#include "ui/style.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>
#include <QWidget>

#include "ui/indicator_style.h"

namespace vm::ui {

namespace {

// Colours are written out once here; the palette constants in the header hold the same values.
constexpr char kStyleSheet[] = R"(
QWidget { color: #1c2733; }
QLabel[role="instruction"] { color: #1c2733; }
QLabel[role="status"] { color: #1c2733; font-weight: bold; }
QLabel[role="error"] { color: #c62828; font-weight: bold; }
QLabel[role="fieldLabel"] { color: #5b6b7b; }
QLabel[role="fieldLabelError"] { color: #c62828; font-weight: bold; }
QLabel[role="link"] { color: #5b6b7b; }
QLabel[role="success"] { color: #1b7f3b; font-weight: bold; }
QLabel[role="result"] { color: #1c2733; font-weight: bold; }

QLineEdit {
  background: #ffffff; border: 1px solid #c9d2dc; border-radius: 4px;
  padding: 3px 6px; selection-background-color: #2463b5; min-height: 18px;
}
QLineEdit:focus { border: 1px solid #2463b5; }
QLineEdit:disabled { background: #eef1f5; color: #8a97a5; }

QPushButton {
  background: #ffffff; border: 1px solid #c9d2dc; border-radius: 4px;
  padding: 4px 14px; min-height: 18px;
}
QPushButton:hover { border-color: #2463b5; }
QPushButton:pressed { background: #e6edf6; }
QPushButton:disabled { color: #9aa6b2; background: #eef1f5; border-color: #d9dfe6; }
QPushButton[role="primary"] {
  background: #2463b5; color: #ffffff; border: 1px solid #2463b5; font-weight: bold;
}
QPushButton[role="primary"]:hover { background: #1d5396; border-color: #1d5396; }
QPushButton[role="primary"]:pressed { background: #17457d; border-color: #17457d; }
QPushButton[role="primary"]:disabled { background: #a9bcd6; border-color: #a9bcd6; color: #eef3f9; }
QPushButton[role="browse"] { padding: 3px 6px; min-width: 22px; }

QCheckBox { spacing: 7px; }
QCheckBox:disabled { color: #9aa6b2; }

QProgressBar {
  background: #e3e8ee; border: none; border-radius: 4px; min-height: 8px; max-height: 8px;
  text-align: center; color: transparent;
}
QProgressBar::chunk { background: #2463b5; border-radius: 4px; }

QTreeWidget {
  background: #ffffff; border: 1px solid #c9d2dc; border-radius: 4px;
  selection-background-color: #dce8f7; selection-color: #1c2733; outline: none;
}
QTreeWidget::item { padding: 3px 0px; }
QHeaderView::section {
  background: #eef1f5; color: #5b6b7b; border: none; border-bottom: 1px solid #c9d2dc;
  padding: 4px 6px;
}

QMenu { background: #ffffff; border: 1px solid #c9d2dc; padding: 4px 0px; }
QMenu::item { padding: 4px 22px; }
QMenu::item:selected { background: #dce8f7; color: #1c2733; }
QMenu::separator { height: 1px; background: #e3e8ee; margin: 4px 8px; }

QMessageBox { background: #f5f7fa; }
QMessageBox QPushButton { min-width: 72px; }
)";

}  // namespace

const char* StyleSheet() {
  return kStyleSheet;
}

void ApplyStyle(QApplication& app) {
  // Fusion draws the same on every desktop, so the style sheet meets a known base.
  app.setStyle(new IndicatorStyle);

  QPalette pal = app.palette();
  pal.setColor(QPalette::Window, palette::kSurface);
  pal.setColor(QPalette::Base, palette::kField);
  pal.setColor(QPalette::AlternateBase, palette::kSurface);
  pal.setColor(QPalette::WindowText, palette::kInk);
  pal.setColor(QPalette::Text, palette::kInk);
  pal.setColor(QPalette::ButtonText, palette::kInk);
  pal.setColor(QPalette::Button, palette::kField);
  pal.setColor(QPalette::Highlight, palette::kAccent);
  pal.setColor(QPalette::HighlightedText, Qt::white);
  pal.setColor(QPalette::Link, palette::kAccent);
  pal.setColor(QPalette::LinkVisited, palette::kAccent);
  app.setPalette(pal);

  QFont font = app.font();
  font.setPointSizeF(9.0);
  app.setFont(font);

  app.setStyleSheet(QString::fromLatin1(kStyleSheet));
}

void SetRole(QWidget* widget, const char* role) {
  if (widget->property("role").toString() == QLatin1String(role)) return;
  widget->setProperty("role", role);
  widget->style()->unpolish(widget);
  widget->style()->polish(widget);
}

}  // namespace vm::ui
