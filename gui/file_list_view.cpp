#include "gui/file_list_view.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include "ui/style.h"

namespace vm::gui {

namespace {
constexpr int kNameColumnWidth = 150;
}

QStringList DroppedPaths(const QMimeData* data) {
  QStringList paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) paths << url.toLocalFile();
  }
  return paths;
}

FileListView::FileListView(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(2);
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAllColumnsShowFocus(true);
  setTextElideMode(Qt::ElideMiddle);
  setAcceptDrops(true);
  setDropIndicatorShown(false);
  setDragDropMode(QAbstractItemView::DropOnly);
  header()->setStretchLastSection(true);
  header()->setSectionsClickable(true);
  header()->setSectionsMovable(false);
  header()->setSectionResizeMode(0, QHeaderView::Interactive);
  setColumnWidth(0, kNameColumnWidth);
  connect(header(), &QHeaderView::sectionClicked, this, &FileListView::columnClicked);
}

void FileListView::SetColumnTitles(const QString& name, const QString& folder) {
  setHeaderLabels({name, folder});
  setColumnWidth(0, kNameColumnWidth);
}

void FileListView::ShowRows(const FileList& list) {
  setUpdatesEnabled(false);
  clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(list.Count()));
  for (const TFileEntry& row : list.Rows()) {
    auto* item =
        new QTreeWidgetItem({QString::fromStdString(row.Name), QString::fromStdString(row.Folder)});
    item->setToolTip(1, QString::fromStdString(row.FullPath()));
    items << item;
  }
  addTopLevelItems(items);
  setUpdatesEnabled(true);
}

void FileListView::SetEmptyText(const QString& text) {
  emptyText_ = text;
  viewport()->update();
}

void FileListView::paintEvent(QPaintEvent* event) {
  QTreeWidget::paintEvent(event);
  if (topLevelItemCount() > 0 || emptyText_.isEmpty()) return;
  QPainter painter(viewport());
  painter.setPen(ui::palette::kMuted);
  painter.drawText(viewport()->rect().adjusted(24, 0, -24, 0), Qt::AlignCenter | Qt::TextWordWrap,
                   emptyText_);
}

std::vector<std::size_t> FileListView::SelectedRows() const {
  std::vector<std::size_t> rows;
  for (int i = 0; i < topLevelItemCount(); ++i) {
    if (topLevelItem(i)->isSelected()) rows.push_back(static_cast<std::size_t>(i));
  }
  return rows;
}

void FileListView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete) {
    emit deletePressed();
    event->accept();
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

void FileListView::resizeEvent(QResizeEvent* event) {
  QTreeWidget::resizeEvent(event);
  setColumnWidth(0, kNameColumnWidth);
}

void FileListView::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedPaths(event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
    return;
  }
  event->ignore();
}

void FileListView::dragMoveEvent(QDragMoveEvent* event) {
  if (!DroppedPaths(event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
    return;
  }
  event->ignore();
}

void FileListView::dropEvent(QDropEvent* event) {
  const QStringList paths = DroppedPaths(event->mimeData());
  if (paths.isEmpty()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  emit pathsDropped(paths);
}

}  // namespace vm::gui
