#include "stubs/archive/archive_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/paths.h"
#include "stubs/archive/product_link.h"
#include "ui/controls.h"
#include "ui/emblem_widget.h"
#include "ui/icons.h"
#include "ui/message_box.h"
#include "ui/pump.h"
#include "ui/style.h"

namespace vm::stubs {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

ArchiveWindow::ArchiveWindow(ArchiveSetup setup, StubEngine& engine, QWidget* parent)
    : StubWindow(QSize(550, 450), parent) {
  BuildControls();
  NameProgressBars(setup.german, {progressBarDecrypt_, progressBarDecryptShow_});
  controller_ = std::make_unique<ArchiveController>(std::move(setup), engine, *this);
  NamePictureButtons(bitBtnDecryptOutput_, controller_->setup().german);
  Render(controller_->state());
  editPassword_->setFocus();
}

ArchiveWindow::~ArchiveWindow() = default;

void ArchiveWindow::BuildControls() {
  auto* column = new QVBoxLayout(body());
  column->setContentsMargins(18, 14, 18, 16);
  column->setSpacing(12);

  labelSettingsInfo_ = MakeInstructionLabel(Qt::RichText);
  column->addWidget(labelSettingsInfo_);

  auto* passwordRow = new QHBoxLayout;
  passwordRow->setSpacing(8);
  labelDecryptionPassword_ = ui::Named(new QLabel, "LabelDecryptionPassword");
  labelDecryptionPassword_->setProperty("role", "fieldLabel");
  editPassword_ = ui::Named(new QLineEdit, "EditPassword");
  ui::MakePasswordField(editPassword_);
  labelDecryptionPassword_->setBuddy(editPassword_);
  buttonShow_ = ui::Named(new QPushButton, "ButtonShow");
  buttonShow_->setProperty("role", "primary");
  buttonShow_->setDefault(true);
  passwordRow->addWidget(labelDecryptionPassword_);
  passwordRow->addWidget(editPassword_, 1);
  passwordRow->addWidget(buttonShow_);
  column->addLayout(passwordRow);

  pages_ = new QStackedWidget;
  pages_->addWidget(BuildPanel());
  pages_->addWidget(BuildListing());
  column->addWidget(pages_, 1);

  ForwardPassword(editPassword_,
                  [this](const std::string& password) { controller_->SetPassword(password); });
  connect(editPassword_, &QLineEdit::returnPressed, this, [this] {
    if (buttonShow_->isEnabled()) controller_->ShowContent();
  });
  connect(buttonShow_, &QPushButton::clicked, this, [this] { controller_->ShowContent(); });
}

QWidget* ArchiveWindow::BuildPanel() {
  panelShow_ = ui::Named(new QFrame, "LMDSimplePanelShow");
  panelShow_->setStyleSheet(
      QStringLiteral("#LMDSimplePanelShow { background: #ffffff; border: 1px solid #c9d2dc; "
                     "border-radius: 6px; }"));
  auto* layout = new QVBoxLayout(panelShow_);
  layout->setContentsMargins(24, 20, 24, 18);
  layout->setSpacing(10);
  layout->addStretch(2);
  layout->addWidget(new ui::EmblemWidget(ui::EmblemWidget::Look::kHero, 96), 0, Qt::AlignHCenter);
  layout->addSpacing(6);
  labelShow_ = ui::Named(new QLabel, "LabelShow");
  labelShow_->setAlignment(Qt::AlignCenter);
  labelShow_->setProperty("role", "status");
  progressBarDecryptShow_ = ui::Named(new QProgressBar, "ProgressBarDecryptShow");
  progressBarDecryptShow_->setRange(0, 100);
  progressBarDecryptShow_->setTextVisible(false);
  progressBarDecryptShow_->setMaximumWidth(320);
  layout->addWidget(labelShow_);
  layout->addWidget(progressBarDecryptShow_, 0, Qt::AlignHCenter);
  for (QWidget* w :
       {static_cast<QWidget*>(labelShow_), static_cast<QWidget*>(progressBarDecryptShow_)}) {
    QSizePolicy keep = w->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    w->setSizePolicy(keep);
  }
  progressBarDecryptShow_->setMinimumWidth(260);
  layout->addStretch(3);

  auto* linkRow = new QHBoxLayout;
  linkRow->setSpacing(12);
  linkRow->addWidget(new ui::EmblemWidget(ui::EmblemWidget::Look::kBadge, 40), 0, Qt::AlignTop);
  labelLink_ = ui::Named(new QLabel, "ElHTMLLabelLink");
  labelLink_->setTextFormat(Qt::RichText);
  labelLink_->setProperty("role", "link");
  labelLink_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  connect(labelLink_, &QLabel::linkActivated, this,
          [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });
  linkRow->addWidget(labelLink_, 1);
  layout->addLayout(linkRow);
  return panelShow_;
}

QWidget* ArchiveWindow::BuildListing() {
  listing_ = new QWidget;
  auto* layout = new QVBoxLayout(listing_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(10);

  listViewFiles_ = ui::Named(new QTreeWidget, "ListViewFiles");
  listViewFiles_->setColumnCount(2);
  listViewFiles_->setRootIsDecorated(false);
  listViewFiles_->setUniformRowHeights(true);
  listViewFiles_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  listViewFiles_->setSelectionBehavior(QAbstractItemView::SelectRows);
  listViewFiles_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  listViewFiles_->setContextMenuPolicy(Qt::CustomContextMenu);
  listViewFiles_->setAllColumnsShowFocus(true);
  listViewFiles_->header()->setStretchLastSection(true);
  listViewFiles_->header()->setSectionsMovable(false);
  listViewFiles_->setColumnWidth(0, 200);
  layout->addWidget(listViewFiles_, 1);

  popupMenuExtract_ = ui::Named(new QMenu(this), "PopupMenuExtract");
  auto addItem = [this](const char* name) {
    QAction* action = popupMenuExtract_->addAction(QString());
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };
  QAction* select = addItem("MenuSelect");
  QAction* unselect = addItem("MenuUnselect");
  popupMenuExtract_->addSeparator();
  QAction* selectAll = addItem("MenuSelectAll");
  QAction* unselectAll = addItem("MenuUnselectAll");
  popupMenuExtract_->addSeparator();
  QAction* invert = addItem("MenuInvert");
  connect(select, &QAction::triggered, this,
          [this] { controller_->MenuSelect(HighlightedRows()); });
  connect(unselect, &QAction::triggered, this,
          [this] { controller_->MenuUnselect(HighlightedRows()); });
  connect(selectAll, &QAction::triggered, this, [this] { controller_->MenuSelectAll(); });
  connect(unselectAll, &QAction::triggered, this, [this] { controller_->MenuUnselectAll(); });
  connect(invert, &QAction::triggered, this, [this] { controller_->MenuInvert(); });
  connect(listViewFiles_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    popupMenuExtract_->popup(listViewFiles_->viewport()->mapToGlobal(at));
  });
  connect(listViewFiles_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
    controller_->SetRowChecked(listViewFiles_->indexOfTopLevelItem(item),
                               item->checkState(0) == Qt::Checked);
  });

  auto* folderRow = new QHBoxLayout;
  folderRow->setSpacing(8);
  labelTargetFolder_ = ui::Named(new QLabel, "LabelTargetFolder");
  labelTargetFolder_->setProperty("role", "fieldLabel");
  comboEditDecryptOutput_ = ui::Named(new QLineEdit, "ComboEditDecryptOutput");
  bitBtnDecryptOutput_ = ui::Named(new QPushButton, "BitBtnDecryptOutput");
  bitBtnDecryptOutput_->setIcon(ui::FolderIcon());
  bitBtnDecryptOutput_->setProperty("role", "browse");
  labelTargetFolder_->setBuddy(comboEditDecryptOutput_);
  folderRow->addWidget(labelTargetFolder_);
  folderRow->addWidget(comboEditDecryptOutput_, 1);
  folderRow->addWidget(bitBtnDecryptOutput_);
  layout->addLayout(folderRow);
  connect(comboEditDecryptOutput_, &QLineEdit::textEdited, this,
          [this](const QString& text) { controller_->SetDestination(text.toStdString()); });
  connect(bitBtnDecryptOutput_, &QPushButton::clicked, this, [this] { BrowseForFolder(); });
  // The extract button is the default button of the listing: Enter in the folder field extracts.
  connect(comboEditDecryptOutput_, &QLineEdit::returnPressed, this, [this] {
    if (buttonDecryption_->isEnabled()) controller_->Extract();
  });

  // The check boxes and the progress line share one place beside the button.
  auto* bottom = new QHBoxLayout;
  bottom->setSpacing(12);
  auto* place = new QWidget;
  auto* placeLayout = new QVBoxLayout(place);
  placeLayout->setContentsMargins(0, 0, 0, 0);
  placeLayout->setSpacing(6);
  checkBoxKeepStructure_ = ui::Named(new QCheckBox, "CheckBoxKeepStructure");
  checkBoxReplace_ = ui::Named(new QCheckBox, "CheckBoxReplace");
  labelStatus_ = ui::Named(new QLabel, "LabelStatus");
  labelStatus_->setProperty("role", "status");
  progressBarDecrypt_ = ui::Named(new QProgressBar, "ProgressBarDecrypt");
  progressBarDecrypt_->setRange(0, 100);
  progressBarDecrypt_->setTextVisible(false);
  placeLayout->addWidget(checkBoxKeepStructure_);
  placeLayout->addWidget(checkBoxReplace_);
  placeLayout->addWidget(labelStatus_);
  placeLayout->addWidget(progressBarDecrypt_);
  placeLayout->addStretch(1);
  place->setMinimumHeight(checkBoxKeepStructure_->sizeHint().height() * 2 + 6);
  bottom->addWidget(place, 1);
  buttonDecryption_ = ui::Named(new QPushButton, "ButtonDecryption");
  buttonDecryption_->setProperty("role", "primary");
  buttonDecryption_->setMinimumWidth(120);
  bottom->addWidget(buttonDecryption_, 0, Qt::AlignBottom);
  layout->addLayout(bottom);

  connect(checkBoxKeepStructure_, &QCheckBox::toggled, this,
          [this](bool on) { controller_->SetKeepStructure(on); });
  connect(checkBoxReplace_, &QCheckBox::toggled, this,
          [this](bool on) { controller_->SetReplace(on); });
  connect(buttonDecryption_, &QPushButton::clicked, this, [this] { controller_->Extract(); });
  return listing_;
}

std::vector<int> ArchiveWindow::HighlightedRows() const {
  std::vector<int> rows;
  for (QTreeWidgetItem* item : listViewFiles_->selectedItems())
    rows.push_back(listViewFiles_->indexOfTopLevelItem(item));
  return rows;
}

void ArchiveWindow::BrowseForFolder() {
  if (auto folder = ChooseDestination(comboEditDecryptOutput_,
                                      platform::FolderOf(controller_->setup().ownProgramPath)))
    controller_->SetDestination(*folder);
}

void ArchiveWindow::RenderRows(const ArchiveState& s) {
  const QSignalBlocker block(listViewFiles_);
  if (renderedRowsGeneration_ != s.rowsGeneration) {
    renderedRowsGeneration_ = s.rowsGeneration;
    listViewFiles_->clear();
    for (const ArchiveRow& row : s.rows) {
      auto* item = new QTreeWidgetItem(listViewFiles_, {Q(row.fileName), Q(row.folderPath)});
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      item->setData(0, Qt::UserRole, QVariant::fromValue<qint64>(row.index));
      // Entry names come from the archive: shown as rich text they could carry markup, so the
      // tooltip is marked rich and the name escaped, which shows it literally.
      item->setToolTip(0, QStringLiteral("<qt>") +
                              Q(row.folderPath + row.fileName).toHtmlEscaped() +
                              QStringLiteral("</qt>"));
      // A row shows its check box only once it has a check state.
      item->setCheckState(0, row.checked ? Qt::Checked : Qt::Unchecked);
    }
  }
  for (int i = 0; i < listViewFiles_->topLevelItemCount() && i < int(s.rows.size()); ++i) {
    const Qt::CheckState want = s.rows[size_t(i)].checked ? Qt::Checked : Qt::Unchecked;
    QTreeWidgetItem* item = listViewFiles_->topLevelItem(i);
    if (item->checkState(0) != want) item->setCheckState(0, want);
  }
}

void ArchiveWindow::Render(const ArchiveState& s) {
  const ArchiveTexts& t = controller_ ? controller_->texts() : ArchiveTextsFor(false);
  ui::SetText(labelSettingsInfo_, Q(s.instruction));
  ui::SetRole(labelSettingsInfo_, s.instructionIsResult ? "result" : "instruction");
  ui::SetText(labelDecryptionPassword_, Q(s.passwordLabel));
  ui::SetRole(labelDecryptionPassword_, s.passwordLabelRed ? "fieldLabelError" : "fieldLabel");
  editPassword_->setEnabled(s.passwordEnabled);
  buttonShow_->setText(Q(s.showButtonText));
  buttonShow_->setEnabled(s.showButtonEnabled);
  buttonShow_->setDefault(s.phase == ArchivePhase::kAsking);

  // The password field is disabled once the listing is in view: the keyboard moves to the list.
  const bool listingBefore = pages_->currentIndex() == 1;
  pages_->setCurrentIndex(s.listVisible ? 1 : 0);
  panelShow_->setVisible(s.panelVisible);
  ui::SetText(labelShow_, Q(s.panelStatus));
  ui::SetRole(labelShow_, s.panelStatusIsError ? "error" : "status");
  labelShow_->setVisible(s.panelStatusVisible);
  progressBarDecryptShow_->setVisible(s.panelProgressVisible);
  progressBarDecryptShow_->setValue(s.panelProgress);
  ui::SetText(labelLink_, ProductLinkHtml(Q(s.linkText), QString::fromUtf8(kProductWebsite)));

  listing_->setVisible(s.listVisible);
  listViewFiles_->setHeaderLabels({Q(s.columnFile), Q(s.columnFolder)});
  listViewFiles_->setAccessibleName(QString::fromUtf8(t.listName));
  if (s.listVisible && !listingBefore) listViewFiles_->setFocus(Qt::OtherFocusReason);
  RenderRows(s);
  ui::SetText(labelTargetFolder_, Q(s.folderLabel));
  ui::SetText(comboEditDecryptOutput_, Q(s.destination));
  comboEditDecryptOutput_->setEnabled(s.destinationEnabled);
  bitBtnDecryptOutput_->setEnabled(s.destinationEnabled);
  {
    const QSignalBlocker a(checkBoxKeepStructure_);
    const QSignalBlocker b(checkBoxReplace_);
    checkBoxKeepStructure_->setText(Q(s.keepStructureText));
    checkBoxKeepStructure_->setChecked(s.keepStructureChecked);
    checkBoxReplace_->setText(Q(s.replaceText));
    checkBoxReplace_->setChecked(s.replaceChecked);
  }
  checkBoxKeepStructure_->setVisible(s.checkBoxesVisible);
  checkBoxReplace_->setVisible(s.checkBoxesVisible);
  ui::SetText(labelStatus_, Q(s.statusText));
  labelStatus_->setVisible(s.statusVisible);
  progressBarDecrypt_->setVisible(s.progressVisible);
  progressBarDecrypt_->setValue(s.progress);
  buttonDecryption_->setText(Q(s.decryptText));
  buttonDecryption_->setEnabled(s.decryptEnabled);
  buttonDecryption_->setDefault(s.phase != ArchivePhase::kAsking);

  const QList<QAction*> actions = popupMenuExtract_->actions();
  const char* captions[] = {t.menuSelect,      t.menuUnselect, nullptr,     t.menuSelectAll,
                            t.menuUnselectAll, nullptr,        t.menuInvert};
  for (int i = 0; i < actions.size() && i < 7; ++i)
    if (captions[i]) actions[i]->setText(QString::fromUtf8(captions[i]));
}

void ArchiveWindow::ShowMessage(const std::string& text) {
  ui::ShowWarning(this, Q(text));
}

void ArchiveWindow::Pump() {
  ui::PumpEvents();
}

void ArchiveWindow::Beep() {
  QApplication::beep();
}

void ArchiveWindow::FocusPassword() {
  editPassword_->setFocus(Qt::OtherFocusReason);
  editPassword_->selectAll();
}

void ArchiveWindow::EndProgram() {
  End();
}

bool ArchiveWindow::AllowClose() {
  return controller_->RequestClose();
}

}  // namespace vm::stubs
