#include "gui/form_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "app/command_line.h"
#include "app/form_texts.h"
#include "app/manual.h"
#include "app/messages.h"
#include "app/program_version.h"
#include "app/window_texts.h"
#include "gui/crash_offer.h"
#include "gui/date_locale.h"
#include "gui/file_list_view.h"
#include "gui/picture_button.h"
#include "gui/progress_page.h"
#include "gui/qstring.h"
#include "gui/settings_page.h"
#include "gui/support_panel.h"
#include "gui/top_label.h"
#include "gui/update_panel.h"
#include "platform/paths.h"
#include "ui/close_button.h"
#include "ui/controls.h"
#include "ui/message_box.h"
#include "ui/pump.h"
#include "ui/style.h"
#include "update/window_update_check.h"

namespace vm::gui {

namespace {

// The text a screen reader announces for a caption: without its "&" markers.
QString Spoken(QString caption) {
  return caption.remove(QLatin1Char('&'));
}

// Gives the keyboard focus to the first control of `container` in the Tab order.
void FocusFirstControl(QWidget* container) {
  for (QWidget* w = container->nextInFocusChain(); w && w != container; w = w->nextInFocusChain()) {
    if (container->isAncestorOf(w) && w->isVisibleTo(container) && w->isEnabled() &&
        (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

}  // namespace

FormMain::FormMain(FormMainSetup setup, QWidget* parent)
    : ui::FramelessWindow(QSize(800, 600), parent),
      setup_(std::move(setup)),
      home_(platform::IncludeTrailingSlash(platform::HomeFolder())),
      settings_(store_),
      language_(setup_.languageFolder),
      encryption_(lists_.Encryption, home_, CurrentDateLocale()),
      decryption_(lists_.Decryption, home_),
      wizards_(state_.Run),
      panels_(state_.Settings, settings_) {
  setObjectName(QStringLiteral("FormMain"));
  if (setup_.programFolder.empty()) setup_.programFolder = platform::ProgramFolder();
  for (const BuiltInFormText& text : BuiltInFormTexts()) {
    builtIn_[text.Control + "." + text.Property] = text.Texts;
  }
  setAcceptDrops(true);

  BuildHeader();
  BuildBody();
  QWidget* const nameless[] = {closeButton(), minimize_, encList_, decList_, passwordBar_};
  for (QWidget* widget : nameless) {
    widget->setProperty("nameFromHint", true);
  }
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  help->setContext(Qt::WindowShortcut);
  connect(help, &QShortcut::activated, this, [this] { OpenHelp(); });
  ApplyFormTexts();
  updatePanel_->ShowInitialState(FormText("LabelUpdateCurrentVersion", "Caption"));
  RestingInstructions();
  encryption_.SetView(this);
  decryption_.SetView(this);
  ShowEncryptionState();
  ShowDecryptionState();
  SwitchTo(ListKind::kEncryption, SwitchOrigin::kProgram);
}

FormMain::~FormMain() = default;

bool FormMain::Start(const std::vector<std::string>& args) {
  if (!RunStartUp(args, settings_, language_, lists_, encryption_, state_, *this, *this)) {
    return false;
  }
  settingsPanel_->Refresh();
  updatePanel_->checkAtStartup()->setChecked(state_.CheckUpdateStartup);
  RefreshLists();
  StartUpdateCheck();
  // Once the window stands: a report of the last run's crash is offered.
  QTimer::singleShot(0, this, [this] {
    OfferCrashReport(this, language_, state_.AppDataDir);
    // Without its private temporary folder the archive mode cannot work: the user learns why.
    if (!state_.TempPathError.empty()) Warn(state_.TempPathError, false);
  });
  return true;
}

QMenu* FormMain::addMenu(ListKind kind) const {
  return kind == ListKind::kEncryption ? encAddMenu_ : decAddMenu_;
}

// ---- Building ---------------------------------------------------------------------------

void FormMain::BuildHeader() {
  closeButton()->setObjectName(QStringLiteral("LMDMMButtonClose"));
  minimize_ = new ui::CloseButton(this, ui::CloseButton::Glyph::kDash);
  minimize_->setObjectName(QStringLiteral("LMDMMButtonMinimize"));
  connect(minimize_, &QAbstractButton::clicked, this, [this] { showMinimized(); });

  tile_ = ui::Named(new QPushButton(this), "AdvMetroTileLanguage");
  tile_->setCursor(Qt::PointingHandCursor);
  tile_->setFixedSize(34, 28);
  tile_->setStyleSheet(QStringLiteral(
      "QPushButton { background: rgba(255,255,255,40); color: #ffffff; border: 1px solid "
      "rgba(255,255,255,90); border-radius: 4px; font-weight: bold; padding: 0px; min-height: "
      "0px; } QPushButton:hover { background: rgba(255,255,255,70); } QPushButton:focus { "
      "border: 1px solid #ffffff; }"));
  tile_->setAutoDefault(false);
  connect(tile_, &QPushButton::clicked, this, [this] { ShowLanguageMenu(); });
  languageMenu_ = ui::Named(new QMenu(this), "PopupMenuLanguages");
}

void FormMain::resizeEvent(QResizeEvent* event) {
  ui::FramelessWindow::resizeEvent(event);
  // The header's right end: language tile, minimise, close (placed by the frame).
  const int closeLeft = width() - closeButton()->width() - 9;
  minimize_->move(closeLeft - minimize_->width() - 2, (kHeaderHeight - minimize_->height()) / 2);
  tile_->move(minimize_->x() - tile_->width() - 10, (kHeaderHeight - tile_->height()) / 2);
}

void FormMain::BuildBody() {
  auto* row = new QHBoxLayout(body());
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  // The side column: the two wizard buttons and the version line.
  auto* side = ui::Named(new QWidget, "PanelSide");
  side->setFixedWidth(180);
  side->setAttribute(Qt::WA_StyledBackground, true);
  side->setStyleSheet(
      QStringLiteral("#PanelSide { background: #e9eef4; border-right: 1px solid #c9d2dc; }"));
  auto* sideColumn = new QVBoxLayout(side);
  sideColumn->setContentsMargins(14, 20, 14, 14);
  sideColumn->setSpacing(12);
  buttonEncrypt_ = ui::Named(new PictureButton(false), "TransButtonEncrypt");
  buttonDecrypt_ = ui::Named(new PictureButton(true), "TransButtonDecrypt");
  sideColumn->addWidget(buttonEncrypt_);
  sideColumn->addWidget(buttonDecrypt_);
  sideColumn->addStretch(1);
  labelVersion_ = ui::Named(new QLabel, "LabelVersion");
  labelVersion_->setProperty("role", "fieldLabel");
  labelVersion_->setAlignment(Qt::AlignHCenter);
  sideColumn->addWidget(labelVersion_);
  row->addWidget(side);
  connect(buttonEncrypt_, &QAbstractButton::clicked, this,
          [this] { SwitchTo(ListKind::kEncryption, SwitchOrigin::kButton); });
  connect(buttonDecrypt_, &QAbstractButton::clicked, this,
          [this] { SwitchTo(ListKind::kDecryption, SwitchOrigin::kButton); });

  // The main column: the top row of labels above the pages.
  auto* main = new QVBoxLayout;
  main->setContentsMargins(22, 8, 22, 16);
  main->setSpacing(8);
  auto* topRow = new QHBoxLayout;
  topRow->setSpacing(4);
  topRow->addStretch(1);
  labelSettings_ = ui::Named(new TopLabel, "LabelSettings");
  labelUpdate_ = ui::Named(new TopLabel, "LabelUpdate");
  labelSupport_ = ui::Named(new TopLabel, "LabelSupport");
  labelHelp_ = ui::Named(new TopLabel, "LabelHelp");
  for (TopLabel* label : {labelSettings_, labelUpdate_, labelSupport_, labelHelp_}) {
    topRow->addWidget(label);
  }
  main->addLayout(topRow);
  connect(labelSettings_, &TopLabel::clicked, this, [this] { ShowPanel(settingsPanel_); });
  connect(labelUpdate_, &TopLabel::clicked, this, [this] {
    if (update_) {
      update_->check().LabelUpdateClick();
    } else {
      ShowPanel(updatePanel_);
    }
  });
  connect(labelSupport_, &TopLabel::clicked, this, [this] { ShowPanel(supportPanel_); });
  connect(labelHelp_, &TopLabel::clicked, this, [this] { OpenHelp(); });

  // Every page and panel in one place; a panel lies over the page in view.
  auto* stack = new QGridLayout;
  stack->setContentsMargins(0, 0, 0, 0);
  encPages_[0] = BuildEncryptionPage1();
  encPages_[1] = BuildEncryptionPage2();
  encPages_[2] = BuildEncryptionPage3();
  encProgress_ = new ProgressPage({"BackPanelEncryption4", "LabelEncryptionTitle4",
                                   "LabelEncryptionFileProgress", "LabelEncryptionInstruction4",
                                   "ProgressBarEncryptionFile", "ProgressBarEncryptionTotal",
                                   "ButtonEncryptionCancel"});
  encPages_[3] = encProgress_;
  decPages_[0] = BuildDecryptionPage1();
  decPages_[1] = BuildDecryptionPage2();
  decPages_[2] = BuildDecryptionPage3();
  decProgress_ = new ProgressPage({"BackPanelDecryption4", "LabelDecryptionTitle4",
                                   "LabelDecryptionFileProgress", "LabelDecryptionInstruction4",
                                   "ProgressBarDecryptionFile", "ProgressBarDecryptionTotal",
                                   "ButtonDecryptionCancel"});
  decPages_[3] = decProgress_;
  connect(encProgress_->cancelButton(), &QPushButton::clicked, this,
          [this] { encryption_.CancelClicked(state_.Run); });
  connect(decProgress_->cancelButton(), &QPushButton::clicked, this,
          [this] { decryption_.CancelClicked(state_.Run); });
  for (QWidget* page : encPages_) stack->addWidget(page, 0, 0);
  for (QWidget* page : decPages_) stack->addWidget(page, 0, 0);

  settingsPanel_ = new SettingsPage(state_.Settings, settings_);
  updatePanel_ = new UpdatePanel;
  supportPanel_ = new SupportPanel;
  for (QWidget* panel :
       std::initializer_list<QWidget*>{settingsPanel_, updatePanel_, supportPanel_}) {
    stack->addWidget(panel, 0, 0);
    panel->hide();
    panel->installEventFilter(this);
  }
  connect(settingsPanel_, &SettingsPage::done, this, [this] {
    panels_.Hide(SecondaryPanel::kSettings);
    ShowPanels();
  });
  connect(settingsPanel_, &SettingsPage::cancelled, this, [this] {
    panels_.CancelSettings();
    ShowPanels();
  });
  connect(settingsPanel_, &SettingsPage::storeFailed, this,
          [this](const QString& path, const QString& cause) {
            WarnWithCause(window_text::kSettingsNotStored, path, cause);
          });
  connect(supportPanel_, &SupportPanel::addressNotOpened, this,
          [this](const QString& address, const QString& cause) {
            WarnWithCause(window_text::kAddressNotOpened, address, cause);
          });
  connect(supportPanel_->okButton(), &QPushButton::clicked, this, [this] {
    panels_.Hide(SecondaryPanel::kInformation);
    ShowPanels();
  });
  main->addLayout(stack, 1);
  row->addLayout(main, 1);
}

QWidget* FormMain::MakeStepPage(const StepNames& names, int step, QWidget* content,
                                QPushButton* back, QPushButton* next, QLabel** instruction,
                                QTimer** timer) {
  auto* page = ui::Named(new QWidget, names.page);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);

  auto* heading = new QHBoxLayout;
  auto* caption = ui::Named(new QLabel, names.title);
  QFont big = caption->font();
  big.setPointSizeF(big.pointSizeF() * 1.35);
  big.setBold(true);
  caption->setFont(big);
  heading->addWidget(caption, 1);
  // The step in view among the three, as three dots.
  auto* dots = new QLabel;
  QString marks;
  for (int i = 1; i <= 3; ++i) {
    marks += QStringLiteral("<span style=\"color:%1; font-size:14pt;\">&#9679;</span> ")
                 .arg(i == step ? QStringLiteral("#2463b5") : QStringLiteral("#c9d2dc"));
  }
  dots->setText(marks);
  dots->setTextFormat(Qt::RichText);
  dots->setAccessibleName(QStringLiteral("%1 / 3").arg(step));
  heading->addWidget(dots);
  column->addLayout(heading);

  column->addWidget(content, 1);

  *instruction = ui::Named(new QLabel, names.instruction);
  (*instruction)->setProperty("role", "instruction");
  (*instruction)->setWordWrap(true);
  (*instruction)->setTextFormat(Qt::PlainText);
  (*instruction)->setMinimumHeight((*instruction)->fontMetrics().lineSpacing() * 2 + 2);
  column->addWidget(*instruction);

  *timer = new QTimer(this);
  (*timer)->setObjectName(QString::fromLatin1(names.timer));
  (*timer)->setInterval(setup_.instructionMs);
  (*timer)->setSingleShot(true);
  (*instruction)->setProperty("restingMessage", names.restingMessage);
  connect(*timer, &QTimer::timeout, this, [this, line = *instruction] { RestLine(line); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {back, next}) {
    if (!button) continue;
    button->setMinimumWidth(110);
    button->setAutoDefault(true);
    buttons->addWidget(button);
  }
  next->setProperty("role", "primary");
  next->setProperty("pageDefault", true);
  column->addLayout(buttons);
  return page;
}

QMenu* FormMain::MakeAddMenu(const char* name, ListKind kind) {
  auto* menu = ui::Named(new QMenu(this), name);
  auto* files = menu->addAction(QString());
  files->setObjectName(QStringLiteral("ActionFiles"));
  menu->addSeparator();
  auto* folder = menu->addAction(QString());
  folder->setObjectName(QStringLiteral("ActionFolder"));
  // Run after the menu has closed, so that the dialog is the only modal thing.
  connect(files, &QAction::triggered, this,
          [this, kind] { QTimer::singleShot(0, this, [this, kind] { AddFilesByDialog(kind); }); });
  connect(folder, &QAction::triggered, this,
          [this, kind] { QTimer::singleShot(0, this, [this, kind] { AddFolderByDialog(kind); }); });
  return menu;
}

// ---- Texts ------------------------------------------------------------------------------

QString FormMain::FormText(const char* control, const char* property) const {
  if (auto text = language_.FormText(control, property)) return Q(*text);
  const auto it = builtIn_.find(std::string(control) + "." + property);
  if (it == builtIn_.end() || it->second.empty()) return QString();
  return Q(it->second.front());
}

std::vector<std::string> FormMain::FormList(const char* control, const char* property) const {
  const std::vector<std::string>& builtIn = builtIn_.at(std::string(control) + "." + property);
  std::vector<std::string> entries = language_.FormList(control, property);
  entries.resize(builtIn.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].empty()) entries[i] = builtIn[i];
  }
  return entries;
}

void FormMain::ApplyFormTexts() {
  for (const BuiltInFormText& text : BuiltInFormTexts()) {
    QWidget* widget = findChild<QWidget*>(Q(text.Control));
    if (text.Property == "Caption") {
      const QString caption = FormText(text.Control.c_str(), "Caption");
      if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(caption);
        button->setAccessibleName(Spoken(caption));
      } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        ui::SetText(label, caption);
        label->setAccessibleName(Spoken(caption));
      }
    } else if (text.Property == "Hint" && widget) {
      const QString hint = FormText(text.Control.c_str(), "Hint");
      widget->setToolTip(hint);
      widget->setAccessibleDescription(hint);
      // Controls without a caption of their own are announced by their hint.
      if (widget->property("nameFromHint").toBool()) widget->setAccessibleName(hint);
    }
  }
  // The cancel buttons keep the caption of their role (Str30 after a run, Str95 after a reset).
  for (auto [page, caption] : {std::pair{encProgress_, encryption_.CancelCaption()},
                               std::pair{decProgress_, decryption_.CancelCaption()}}) {
    if (caption != 0) page->SetCancelCaption(Q(language_.Str(caption)));
  }

  for (auto [view, control] : {std::pair{encList_, "ListViewEncryptionFiles"},
                               std::pair{decList_, "ListViewDecryptionFiles"}}) {
    const std::vector<std::string> titles = FormList(control, "Columns");
    view->SetColumnTitles(Q(titles[0]), Q(titles[1]));
    view->SetEmptyText(FormText(
        view == encList_ ? "LabelEncryptionFilesEmpty" : "LabelDecryptionFilesEmpty", "Caption"));
  }
  for (auto [menu, control] : {std::pair{encAddMenu_, "PopupActionBarFilesAdd"},
                               std::pair{decAddMenu_, "PopupActionBarDecryptionFilesAdd"}}) {
    const std::vector<std::string> items = FormList(control, "Items");
    const QList<QAction*> actions = menu->actions();
    for (qsizetype i = 0; i < actions.size() && i < static_cast<qsizetype>(items.size()); ++i) {
      if (!actions[i]->isSeparator()) actions[i]->setText(Q(items[i]));
    }
  }

  const QString hint = Q(language_.Str(msg::kChooseLanguage));
  tile_->setText(Q(language_.TileCaption()));
  tile_->setToolTip(hint);
  tile_->setAccessibleName(hint.isEmpty() ? tile_->text()
                                          : hint + QLatin1Char(' ') + tile_->text());
  tile_->setAccessibleDescription(hint);
  for (QWidget* browse : std::initializer_list<QWidget*>{browseOutput_, browseDecryptOutput_}) {
    browse->setToolTip(FormText("BrowseForFolderOutput", "Title"));
    browse->setAccessibleName(browse->toolTip());
  }
  browseArchive_->setToolTip(FormText("SaveDialogArchive", "Title"));
  browseArchive_->setAccessibleName(browseArchive_->toolTip());
  browseSave_->setToolTip(FormText("SaveDialogAuftrag", "Title"));
  browseSave_->setAccessibleName(browseSave_->toolTip());
  for (auto [edit, label] : {std::pair{editPassword_, "LabelEncryptionPassword"},
                             std::pair{editPasswordRepeat_, "LabelEncryptionPasswordRepeat"},
                             std::pair{editDecryptPassword_, "LabelDecryptionPassword"}}) {
    edit->setAccessibleName(Spoken(FormText(label, "Caption")).remove(QLatin1Char(':')));
  }
  editOutput_->setAccessibleName(Spoken(checkCopies_->text()));
  editArchive_->setAccessibleName(Spoken(checkArchive_->text()));
  editSave_->setAccessibleName(Spoken(checkSave_->text()).remove(QLatin1Char(':')));
  editDecryptOutput_->setAccessibleName(Spoken(checkDecryptCopies_->text()));

  labelVersion_->setText(Q(language_.VersionLine()));
  supportPanel_->SetVersionLine(labelVersion_->text());
  if (updateMarked_) MarkUpdateAvailable();
}

void FormMain::StartUpdateCheck() {
  update::WindowUpdateParts parts;
  parts.controls = {updatePanel_,
                    updatePanel_->currentVersion(),
                    updatePanel_->availableVersion(),
                    updatePanel_->availableSize(),
                    updatePanel_->downloadButton(),
                    updatePanel_->downloadLabel(),
                    updatePanel_->downloadProgress(),
                    updatePanel_->cancelButton(),
                    updatePanel_->channelNote(),
                    updatePanel_->offerControls()};
  parts.checkAtStartup = updatePanel_->checkAtStartup();
  parts.showPanel = [this] { ShowPanel(updatePanel_); };
  parts.markAvailable = [this] {
    updateMarked_ = true;
    MarkUpdateAvailable();
  };
  parts.dialogParent = this;
  update_ = std::make_unique<update::WindowUpdateCheck>(setup_.update, parts, settings_, language_,
                                                        state_.AppDataDir,
                                                        VersionText(CurrentProgramVersion()));
  update_->check().StartUpCheck(state_.CheckUpdateStartup);
}

void FormMain::MarkUpdateAvailable() {
  const QString caption = QString::fromLatin1(UpdatePanelView::kMarkedCaption);
  labelUpdate_->setText(caption);
  labelUpdate_->setAccessibleName(Spoken(caption));
}

void FormMain::RestLine(QLabel* line) {
  ui::SetRole(line, "instruction");
  line->setText(Q(language_.Str(line->property("restingMessage").toInt())));
}

void FormMain::RestingInstructions() {
  for (int i = 0; i < 3; ++i) {
    encTimer_[i]->stop();
    decTimer_[i]->stop();
    RestLine(encInstruction_[i]);
    RestLine(decInstruction_[i]);
  }
}

void FormMain::LoadLanguage(const std::string& code) {
  if (language_.Load(code, &settings_, this)) return;
  // Without any language file the program cannot go on.
  endRequested_ = true;
  RunEnded();
}

void FormMain::LanguageFilesMissing(const std::string& text) {
  ui::ShowWarning(this, Q(text));
}

void FormMain::LanguageLoaded(const Language&) {
  ApplyFormTexts();
  RestingInstructions();
  const bool german = language_.Code() == "de";
  encProgress_->SetBoxLanguage(german ? ui::Language::kGerman : ui::Language::kEnglish);
  decProgress_->SetBoxLanguage(german ? ui::Language::kGerman : ui::Language::kEnglish);
  for (auto [kind, message] :
       {std::pair{ListKind::kEncryption, encryption_.CountMessage()},
        std::pair{ListKind::kDecryption, decryption_.CountMessage()}}) {
    SetFilesCount(kind, message != 0 ? language_.Str(message)
                                     : FilesCountText(lists_[kind].Count(), language_));
  }
}

// ---- Navigation -------------------------------------------------------------------------

void FormMain::ShowWizardPage() {
  const bool encrypting = wizards_.Visible() == ListKind::kEncryption;
  QWidget* page = encrypting ? encPages_[encryption_.Page() - 1] : decPages_[decryption_.Page() - 1];
  if (page != pageShown_) ShowPage(page);
}

void FormMain::ShowPage(QWidget* page) {
  pageShown_ = page;
  for (QWidget* p : encPages_) p->setVisible(p == page);
  for (QWidget* p : decPages_) p->setVisible(p == page);
  buttonEncrypt_->setChecked(std::find(std::begin(encPages_), std::end(encPages_), page) !=
                             std::end(encPages_));
  buttonDecrypt_->setChecked(!buttonEncrypt_->isChecked());
  // The keyboard starts on the page's first control.
  if (!settingsPanel_->isVisible() && !updatePanel_->isVisible() && !supportPanel_->isVisible()) {
    FocusFirstControl(page);
  }
}

void FormMain::SwitchTo(ListKind kind, SwitchOrigin origin) {
  const std::optional<PanelsToHide> hide = wizards_.SwitchTo(kind, origin);
  if (!hide) return;
  panels_.HideFor(*hide);
  ShowPanels();
  ShowWizardPage();
}

void FormMain::ShowPanel(QWidget* panel) {
  panels_.Show(panel == settingsPanel_ ? SecondaryPanel::kSettings
               : panel == updatePanel_ ? SecondaryPanel::kUpdate
                                       : SecondaryPanel::kInformation);
  ShowPanels(true);
}

void FormMain::ShowPanels(bool focus) {
  settingsPanel_->Refresh();
  QWidget* front = nullptr;
  switch (panels_.Shown()) {
    case SecondaryPanel::kSettings:
      front = settingsPanel_;
      break;
    case SecondaryPanel::kUpdate:
      front = updatePanel_;
      break;
    case SecondaryPanel::kInformation:
      front = supportPanel_;
      break;
    case SecondaryPanel::kNone:
      break;
  }
  for (QWidget* panel :
       std::initializer_list<QWidget*>{settingsPanel_, updatePanel_, supportPanel_}) {
    if (panel != front) panel->hide();
  }
  if (!front) return;
  front->show();
  front->raise();
  if (focus) FocusFirstControl(front);
}

void FormMain::ShowLanguageMenu() {
  languageMenu_->clear();
  for (const std::string& caption : LanguageMenuCaptions(language_.folder())) {
    QAction* item = languageMenu_->addAction(Q(caption));
    item->setCheckable(true);
    item->setChecked(
        Q(LanguageCodeFromCaption(caption)).compare(Q(language_.Code()), Qt::CaseInsensitive) == 0);
    connect(item, &QAction::triggered, this,
            [this, caption] { LoadLanguage(LanguageCodeFromCaption(caption)); });
    Pump();
  }
  languageMenu_->popup(tile_->mapToGlobal(
      QPoint(tile_->width() - languageMenu_->sizeHint().width(), tile_->height() + 2)));
}

void FormMain::OpenHelp() {
  std::string manual, cause;
  if (!OpenManual(setup_.programFolder, tile_->text().toStdString(), &manual, &cause)) {
    WarnWithCause(window_text::kManualNotOpened, Q(manual), Q(cause));
  }
}

void FormMain::Complain(QLabel* line, QTimer* timer, int message) {
  line->setText(Q(language_.Str(message)));
  ui::SetRole(line, "error");
  timer->start(setup_.instructionMs);
}

QPushButton* FormMain::DefaultButtonOfVisiblePage() const {
  for (QWidget* panel :
       std::initializer_list<QWidget*>{settingsPanel_, updatePanel_, supportPanel_}) {
    if (panel->isVisible()) return nullptr;
  }
  for (QWidget* page : std::initializer_list<QWidget*>{encPages_[0], encPages_[1], encPages_[2],
                                                       decPages_[0], decPages_[1], decPages_[2]}) {
    if (!page->isVisible()) continue;
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
      if (button->property("pageDefault").toBool()) return button;
    }
  }
  return nullptr;
}

void FormMain::keyPressEvent(QKeyEvent* event) {
  // Enter anywhere on a step page (but on a button, which takes it itself) is the page's
  // default button; Escape leaves a secondary panel as its Cancel or OK does.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (QPushButton* button = DefaultButtonOfVisiblePage(); button && button->isEnabled()) {
      button->click();
      event->accept();
      return;
    }
  }
  if (event->key() == Qt::Key_Escape && panels_.Covered()) {
    panels_.Escape();
    ShowPanels();
    return;
  }
  ui::FramelessWindow::keyPressEvent(event);
}

bool FormMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show || event->type() == QEvent::Hide) CoverPages();
  return ui::FramelessWindow::eventFilter(watched, event);
}

void FormMain::CoverPages() {
  const bool covered =
      settingsPanel_->isVisible() || updatePanel_->isVisible() || supportPanel_->isVisible();
  for (QWidget* page : encPages_) page->setEnabled(!covered);
  for (QWidget* page : decPages_) page->setEnabled(!covered);
}

void FormMain::closeEvent(QCloseEvent* event) {
  // A run goes on to its end; the window closes then.
  if (state_.Run.InProgress) {
    closeRequested_ = true;
    event->ignore();
    return;
  }
  event->accept();
}

void FormMain::RunEnded() {
  if (state_.Run.InProgress) return;
  if (endRequested_) {
    QTimer::singleShot(0, this, [this] { emit endRequested(1); });
  } else if (closeRequested_) {
    QTimer::singleShot(0, this, [this] { close(); });
  }
}

void FormMain::dragEnterEvent(QDragEnterEvent* event) {
  if (!state_.Run.InProgress && (encPages_[0]->isVisible() || decPages_[0]->isVisible()) &&
      !DroppedPaths(event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
    return;
  }
  event->ignore();
}

void FormMain::dropEvent(QDropEvent* event) {
  const QStringList paths = DroppedPaths(event->mimeData());
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  TakeDrop(encPages_[0]->isVisible() ? ListKind::kEncryption : ListKind::kDecryption, paths);
}

// ---- WizardView -------------------------------------------------------------------------

void FormMain::Pump() {
  ui::PumpEvents();
}

void FormMain::SetFormEnabled(bool enabled) {
  // A disabled window loses its keyboard focus; it comes back where it was.
  if (!enabled && isEnabled()) focusBeforeDisabling_ = focusWidget();
  setEnabled(enabled);
  if (enabled) {
    if (focusBeforeDisabling_ && focusBeforeDisabling_->isVisible()) {
      focusBeforeDisabling_->setFocus(Qt::OtherFocusReason);
    } else {
      for (QWidget* page : std::initializer_list<QWidget*>{encPages_[0], encPages_[1], encPages_[2],
                                                           encPages_[3], decPages_[0], decPages_[1],
                                                           decPages_[2], decPages_[3]}) {
        if (page->isVisible()) FocusFirstControl(page);
      }
    }
  }
}

void FormMain::ShowWizard(ListKind kind) {
  SwitchTo(kind, SwitchOrigin::kProgram);
}

void FormMain::SetInstruction(ListKind kind, const std::string& text) {
  QLabel* line = kind == ListKind::kEncryption ? encInstruction_[0] : decInstruction_[0];
  (kind == ListKind::kEncryption ? encTimer_[0] : decTimer_[0])->stop();
  ui::SetRole(line, "instruction");
  line->setText(Q(text));
}

void FormMain::SetFilesCount(ListKind kind, const std::string& text) {
  QLabel* label = kind == ListKind::kEncryption ? encCount_ : decCount_;
  label->setText(Q(text));
  label->setAccessibleName(label->text());
  RefreshLists();
}

void FormMain::Warn(const std::string& text, bool) {
  ui::ShowWarning(this, Q(text));
}

void FormMain::WarnWithCause(const char* windowText, const QString& what, const QString& cause) {
  ui::ShowWarning(this, Q(language_.WindowText(windowText)) + QStringLiteral("\n\n") + what +
                            QStringLiteral("\n\n") + cause);
}

// ---- WizardModelView --------------------------------------------------------------------

void FormMain::WizardChanged(ListKind wizard) {
  wizard == ListKind::kEncryption ? ShowEncryptionState() : ShowDecryptionState();
  if (wizard == wizards_.Visible()) ShowWizardPage();
}

void FormMain::Complain(ListKind wizard, WizardPage step, int message) {
  const int line = step - 1;
  if (wizard == ListKind::kEncryption) {
    Complain(encInstruction_[line], encTimer_[line], message);
  } else {
    Complain(decInstruction_[line], decTimer_[line], message);
  }
}

void FormMain::RunStarting(ListKind wizard) {
  (wizard == ListKind::kEncryption ? encProgress_ : decProgress_)->Prepare();
  Pump();
}

void FormMain::ListCleared(ListKind wizard, int countMessage) {
  SetFilesCount(wizard, language_.Str(countMessage));
}

// ---- Lists ------------------------------------------------------------------------------

void FormMain::RefreshLists() {
  encList_->ShowRows(lists_.Encryption);
  decList_->ShowRows(lists_.Decryption);
}

void FormMain::RemoveRows(ListKind kind) {
  FileListView* view = kind == ListKind::kEncryption ? encList_ : decList_;
  RemoveSelectedRows(kind, view->SelectedRows(), lists_, language_, *this);
  RefreshLists();
}

void FormMain::TakeDrop(ListKind kind, const QStringList& paths) {
  if (state_.Run.InProgress) return;
  std::vector<std::string> dropped;
  for (const QString& path : paths) dropped.push_back(path.toStdString());
  AddDroppedPaths(kind, dropped, lists_, language_, *this);
  RefreshLists();
}

}  // namespace vm::gui
