#include "gui/page_parts.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "ui/controls.h"
#include "ui/icons.h"

namespace vm::gui {

QPushButton* MakeButton(const char* name) {
  auto* button = ui::Named(new QPushButton, name);
  button->setAutoDefault(true);
  return button;
}

QPushButton* MakeBrowseButton(const char* name) {
  auto* button = MakeButton(name);
  button->setIcon(ui::FolderIcon());
  button->setProperty("role", "browse");
  return button;
}

QHBoxLayout* MakePathRow(QLineEdit* field, QPushButton* browse) {
  auto* row = new QHBoxLayout;
  // Under the text of its check box, past the box itself.
  row->setContentsMargins(26, 0, 0, 0);
  row->setSpacing(6);
  row->addWidget(field, 1);
  row->addWidget(browse);
  return row;
}

}  // namespace vm::gui
