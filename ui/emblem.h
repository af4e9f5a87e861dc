// The product's emblem, a padlock, drawn in code at any size, and the program icon made of it.
#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

namespace vm::ui {

// Paints the padlock centred in `box` (it keeps its own proportions): the shackle and the body
// in `body`, the keyhole in `keyhole`. An `open` padlock has its shackle lifted out of the body
// on one side.
void PaintEmblem(QPainter& painter, const QRectF& box, const QColor& body, const QColor& keyhole,
                 bool open = false);

// The program icon: the emblem in white on a rounded square in the header colours.
QIcon ProductIcon();

}  // namespace vm::ui
