// The control of one file list: report view with the columns name (150 pixels) and folder (the
// rest), several rows selectable, no editing. It shows the rows of an engine list and reports
// what the user asks: a header click, the Delete key, files and folders dropped onto it.
#pragma once

#include <QStringList>
#include <QTreeWidget>
#include <cstddef>
#include <vector>

#include "app/file_list.h"

namespace vm::gui {

class FileListView : public QTreeWidget {
  Q_OBJECT
 public:
  explicit FileListView(QWidget* parent = nullptr);

  // Shows `list` row by row, in its order.
  void ShowRows(const FileList& list);
  // The indices of the selected rows, in ascending order.
  std::vector<std::size_t> SelectedRows() const;
  void SetColumnTitles(const QString& name, const QString& folder);
  // The line shown in the middle of an empty list.
  void SetEmptyText(const QString& text);

 signals:
  void columnClicked(int column);
  void deletePressed();
  // Local paths dropped onto the list (files and folders).
  void pathsDropped(const QStringList& paths);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QString emptyText_;
};

// The local paths of a drop, empty when it carries none.
QStringList DroppedPaths(const QMimeData* data);

}  // namespace vm::gui
