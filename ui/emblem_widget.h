// The emblem as a control: the program icon beside a text, or a large soft picture that fills
// an otherwise empty area.
#pragma once

#include <QWidget>

namespace vm::ui {

class EmblemWidget : public QWidget {
 public:
  enum class Look {
    kBadge,  // the program icon
    kHero,   // the padlock in the accent colour on a pale disc
  };
  EmblemWidget(Look look, int size, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Look look_;
};

}  // namespace vm::ui
