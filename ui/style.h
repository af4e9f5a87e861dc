// The look shared by every window of the system: one palette, one style sheet, one font size.
#pragma once

#include <QColor>

class QApplication;
class QWidget;

namespace vm::ui {

// The colours of the look. Windows draw their own backgrounds with these, so that painted
// parts and styled controls always match.
namespace palette {
inline const QColor kHeaderTop{0x14, 0x30, 0x4f};
inline const QColor kHeaderBottom{0x1f, 0x4f, 0x80};
inline const QColor kHeaderText{0xff, 0xff, 0xff};
inline const QColor kSurface{0xf5, 0xf7, 0xfa};
inline const QColor kField{0xff, 0xff, 0xff};
inline const QColor kBorder{0xc9, 0xd2, 0xdc};
inline const QColor kInk{0x1c, 0x27, 0x33};
inline const QColor kMuted{0x5b, 0x6b, 0x7b};
inline const QColor kAccent{0x24, 0x63, 0xb5};
inline const QColor kAccentHover{0x1d, 0x53, 0x96};
inline const QColor kAccentPressed{0x17, 0x45, 0x7d};
inline const QColor kDanger{0xc6, 0x28, 0x28};
}  // namespace palette

// Gives the application the system's look: a neutral base style, the palette and the style
// sheet of all controls. Call once, before the first window is created.
void ApplyStyle(QApplication& app);

// The style sheet that ApplyStyle installs; exposed for windows that restyle a child.
const char* StyleSheet();

// Gives `widget` the style sheet role `role` (its "role" property) and restyles it, so that the
// change shows at once; nothing happens when it has that role already.
void SetRole(QWidget* widget, const char* role);

}  // namespace vm::ui
