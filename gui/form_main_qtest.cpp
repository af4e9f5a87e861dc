// Drives the real main window: the checks and states of the wizards, the lists, the settings
// panel, the language switch, the help key, the command line, and whole runs on real files.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/crash_report.h"
#include "app/form_texts.h"
#include "container/container.h"
#include "gui/form_main.h"
#include "gui/support_panel.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/recording_launcher.h"
#include "platform/settings_store.h"
#include "platform/shell_open.h"
#include "stubs/common/testing/sfx_fixture.h"
#include "ui/message_box.h"
#include "ui/qt_test_main.h"
#include "ui/style.h"
#include "ui/testing/find_control.h"
#include "ui/testing/modal_answerer.h"
#include "ui/testing/nameless_controls.h"

namespace fs = std::filesystem;
using vm::FileList;
using vm::ListKind;
using vm::gui::FormMain;
using vm::gui::FormMainSetup;
using vm::stubs::testing::ReadText;
using vm::stubs::testing::ScratchFolder;
using vm::stubs::testing::WriteText;
using vm::testing::RecordingLauncher;
using vm::ui::testing::Find;
using vm::ui::testing::ModalAnswerer;
using vm::ui::testing::NamelessControls;

namespace {

std::string LangFolder() {
  return vm::platform::ProgramFolder() + "lang/";
}

vm::platform::IniFile Ini(const std::string& code) {
  vm::platform::IniFile ini;
  ini.Load(LangFolder() + code + ".ini");
  return ini;
}

QString Message(const std::string& code, int n) {
  const vm::platform::IniFile ini = Ini(code);
  return QString::fromStdString(ini.String("Messages", "Str" + std::to_string(n)).value_or(""));
}

QStringList Names(const QTreeWidget* list) {
  QStringList names;
  for (int i = 0; i < list->topLevelItemCount(); ++i) names << list->topLevelItem(i)->text(0);
  return names;
}

}  // namespace

class FormMainTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    vm::ui::ApplyStyle(*qApp);
    vm::platform::SetShellLauncher(&launcher_);
  }
  void cleanupTestCase() { vm::platform::SetShellLauncher(nullptr); }
  void init() {
    std::error_code ignored;
    fs::remove(vm::platform::SettingsStore::DefaultPath(), ignored);
    // The test system speaks English; the window starts in German as a German system would.
    vm::platform::SettingsStore store;
    vm::platform::AppSettings(store).SetLanguage("de");
    dir_ = std::make_unique<ScratchFolder>();
    launcher_.opened.clear();
    launcher_.addresses.clear();
    QLocale::setDefault(QLocale::c());
  }
  void cleanup() {
    window_.reset();
    dir_.reset();
  }

  // ---- Wizard checks -------------------------------------------------------------------

  void emptyListsAreRefusedForSevenSecondsThenTheLineReturns() {
    Open({}, 60);
    const struct {
      const char* wizard;
      const char* next;
      const char* line;
      int message;
    } cases[] = {
        {"TransButtonEncrypt", "ButtonEncryptionNext1", "LabelEncryptionInstruction1", 87},
        {"TransButtonDecrypt", "ButtonDecryptionNext1", "LabelDecryptionInstruction1", 100}};
    for (const auto& c : cases) {
      Click(c.wizard);
      auto* line = Find<QLabel>(*window_, c.line);
      QCOMPARE(line->text(), Message("de", 77));
      Click(c.next);
      QCOMPARE(line->text(), Message("de", c.message));
      QVERIFY(Find<QWidget>(*window_, c.next)->parentWidget()->isVisible());
      QTRY_COMPARE_WITH_TIMEOUT(line->text(), Message("de", 77), 2000);
    }
    QCOMPARE(Find<QTimer>(*window_, "TimerEncryptionInstruction1")->isActive(), false);
  }

  void theRealTimerWaitsSevenSeconds() {
    Open({});
    Click("ButtonEncryptionNext1");
    auto* timer = Find<QTimer>(*window_, "TimerEncryptionInstruction1");
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 7000);
  }

  void outputFolderAndArchiveNamesAreChecked() {
    WriteText(*dir_ / "a.txt", "a");
    const struct {
      const char* mode;
      const char* field;
      std::string text;
      bool passes;
      int message;
    } cases[] = {
        {"CheckBoxArchive", "ComboEditArchive", *dir_ / "backup.RUN", false, 89},
        {"CheckBoxArchive", "ComboEditArchive", *dir_ / "backup.run", true, 0},
        {"CheckBoxArchive", "ComboEditArchive", *dir_ / "ba*ckup.run", false, 89},
        {"CheckBoxCopies", "ComboEditOutput", *dir_ / "data?/", false, 88},
        {"CheckBoxCopies", "ComboEditOutput", *dir_ / "data/", true, 0},
        {"CheckBoxCopies", "ComboEditOutput", "", false, 88},
        // An empty folder counts only in copy mode.
        {"CheckBoxOriginals", "ComboEditOutput", "", true, 0},
        {"CheckBoxOriginals", "ComboEditArchive", "x.txt", true, 0},
    };
    for (const auto& c : cases) {
      Open({"--encrypt", *dir_ / "a.txt"});
      Click("ButtonEncryptionNext1");
      Click(c.mode);
      Find<QLineEdit>(*window_, c.field)->setText(QString::fromStdString(c.text));
      Click("ButtonEncryptionNext2");
      QCOMPARE(Find<QWidget>(*window_, "BackPanelEncryption3")->isVisible(), c.passes);
      if (!c.passes) {
        QCOMPARE(Find<QLabel>(*window_, "LabelEncryptionInstruction2")->text(),
                 Message("de", c.message));
      }
    }
    // The decryption wizard's folder.
    WriteText(*dir_ / "b.vma", "b");
    for (const auto& [text, passes] :
         {std::pair{std::string(""), false}, std::pair{dir_->str() + "x|y/", false},
          std::pair{dir_->str(), true}}) {
      Open({"--decrypt", *dir_ / "b.vma"});
      Click("ButtonDecryptionNext1");
      Click("CheckBoxDecryptCopies");
      Find<QLineEdit>(*window_, "ComboEditDecryptOutput")->setText(QString::fromStdString(text));
      Click("ButtonDecryptionNext2");
      QCOMPARE(Find<QWidget>(*window_, "BackPanelDecryption3")->isVisible(), passes);
      if (!passes) {
        QCOMPARE(Find<QLabel>(*window_, "LabelDecryptionInstruction2")->text(), Message("de", 98));
      }
    }
  }

  void passwordsMustMatchAndNotBeEmpty() {
    WriteText(*dir_ / "a.txt", "a");
    Open({"--encrypt", *dir_ / "a.txt"});
    Click("ButtonEncryptionNext1");
    Click("ButtonEncryptionNext2");
    for (const auto& [first, second] : {std::pair{"", ""}, std::pair{"abc", "abd"}}) {
      Find<QLineEdit>(*window_, "EditEncryptionPassword")->setText(QString::fromUtf8(first));
      Find<QLineEdit>(*window_, "EditEncryptionPasswordRepeat")->setText(QString::fromUtf8(second));
      Click("ButtonEncryptionFinish3");
      QVERIFY(Find<QWidget>(*window_, "BackPanelEncryption3")->isVisible());
      QCOMPARE(Find<QLabel>(*window_, "LabelEncryptionInstruction3")->text(), Message("de", 90));
    }
    QVERIFY(fs::exists(*dir_ / "a.txt"));
    WriteText(*dir_ / "b.vma", "b");
    Open({"--decrypt", *dir_ / "b.vma"});
    Click("ButtonDecryptionNext1");
    Click("ButtonDecryptionNext2");
    Click("ButtonDecryptionFinish3");
    QCOMPARE(Find<QLabel>(*window_, "LabelDecryptionInstruction3")->text(), Message("de", 96));
  }

  void thePasswordMeterFollowsTheFormula() {
    Open({});
    auto* edit = Find<QLineEdit>(*window_, "EditEncryptionPassword");
    auto* bar = Find<QProgressBar>(*window_, "ProgressBarPassword");
    QCOMPARE(bar->orientation(), Qt::Vertical);
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    const struct {
      const char* password;
      int position;
    } cases[] = {{"aaaaaaa", 0}, {"ab", 2}, {"Aa1!", 11}};
    for (const auto& c : cases) {
      edit->clear();
      QTest::keyClicks(edit, QString::fromUtf8(c.password));
      QCOMPARE(bar->value(), c.position);
    }
  }

  void aDateInTheUsersLocaleIsMeasuredWithoutItsSeparators() {
    const auto position = [this](const char* password) {
      auto* edit = Find<QLineEdit>(*window_, "EditEncryptionPassword");
      edit->setText(QString::fromUtf8(password));
      return Find<QProgressBar>(*window_, "ProgressBarPassword")->value();
    };
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Open({});
    const int digitsOnly = position("24122026");
    QCOMPARE(position("24.12.2026"), digitsOnly);
    // The German way of writing a day without its year.
    QCOMPARE(position("24.12."), position("2412"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Open({});
    QVERIFY(position("24.12.2026") > digitsOnly);
    QVERIFY(position("24.12.") > position("2412"));
  }

  // Assistive technologies switch a box by its toggle action, not by a click: the boxes stay
  // exclusive, and what runs is what the boxes show.
  void theModeBoxesStayExclusiveWhenToggledByAnAssistiveTechnology() {
    Open({});
    const auto toggle = [this](const char* name) {
      QAccessibleInterface* box =
          QAccessible::queryAccessibleInterface(Find<QCheckBox>(*window_, name));
      QVERIFY(box && box->actionInterface());
      box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };
    const auto checked = [this](std::initializer_list<const char*> names) {
      QStringList on;
      for (const char* name : names) {
        if (Find<QCheckBox>(*window_, name)->isChecked()) on << QString::fromLatin1(name);
      }
      return on.join(QLatin1Char(' '));
    };
    const std::initializer_list<const char*> encryption = {"CheckBoxOriginals", "CheckBoxCopies",
                                                           "CheckBoxArchive"};
    const std::initializer_list<const char*> decryption = {"CheckBoxDecryptOriginals",
                                                           "CheckBoxDecryptCopies"};
    const struct {
      const char* box;
      const char* shown;  // the boxes checked afterwards
      vm::EncryptionMode mode;
    } encryptionSteps[] = {
        {"CheckBoxCopies", "CheckBoxCopies", vm::EncryptionMode::kCopies},
        {"CheckBoxCopies", "CheckBoxCopies", vm::EncryptionMode::kCopies},  // stays checked
        {"CheckBoxArchive", "CheckBoxArchive", vm::EncryptionMode::kArchive},
        {"CheckBoxOriginals", "CheckBoxOriginals", vm::EncryptionMode::kOriginals},
    };
    for (const auto& step : encryptionSteps) {
      toggle(step.box);
      QCOMPARE(checked(encryption), QString::fromLatin1(step.shown));
      QCOMPARE(window_->encryption().Mode(), step.mode);
      QCOMPARE(Find<QCheckBox>(*window_, "CheckBoxEncryptionSfx")->isEnabled(),
               step.mode != vm::EncryptionMode::kArchive);
    }
    const struct {
      const char* box;
      const char* shown;
      vm::DecryptionMode mode;
    } decryptionSteps[] = {
        {"CheckBoxDecryptCopies", "CheckBoxDecryptCopies", vm::DecryptionMode::kCopies},
        {"CheckBoxDecryptCopies", "CheckBoxDecryptCopies", vm::DecryptionMode::kCopies},
        {"CheckBoxDecryptOriginals", "CheckBoxDecryptOriginals", vm::DecryptionMode::kOriginals},
    };
    for (const auto& step : decryptionSteps) {
      toggle(step.box);
      QCOMPARE(checked(decryption), QString::fromLatin1(step.shown));
      QCOMPARE(window_->decryption().Mode(), step.mode);
      QCOMPARE(Find<QCheckBox>(*window_, "CheckBoxDecryptionDeleteAfter")->isEnabled(),
               step.mode == vm::DecryptionMode::kCopies);
    }

    // The settings panel's groups: each box checked alone, the checked one stays.
    QTest::mouseClick(Find<QWidget>(*window_, "LabelSettings"), Qt::LeftButton);
    const std::initializer_list<const char*> groups[] = {
        {"CheckBoxZlib", "CheckBoxBzip", "CheckBoxPpm", "CheckBoxNone"},
        {"CheckBoxGermanStandard", "CheckBoxDOD", "CheckBoxGutmann"},
        {"CheckBoxFormat1", "CheckBoxFormat2"}};
    for (const auto& group : groups) {
      for (const char* box : group) {
        for (int twice = 0; twice < 2; ++twice) {
          toggle(box);
          QCOMPARE(checked(group), QString::fromLatin1(box));
        }
      }
    }
    QCOMPARE(window_->state().Settings.Compression(), vm::cmNone);
    QCOMPARE(window_->state().Settings.Format(), vm::ContainerFormat::kFormat2);
  }

  void dependentBoxesFollowTheModes() {
    Open({});
    auto* sfx = Find<QCheckBox>(*window_, "CheckBoxEncryptionSfx");
    auto* originals = Find<QCheckBox>(*window_, "CheckBoxOriginals");
    QVERIFY(originals->isChecked());
    QVERIFY(sfx->isEnabled());
    Click("CheckBoxArchive");
    QVERIFY(!sfx->isEnabled());
    QVERIFY(!originals->isChecked());
    // Clicking the only checked box leaves it checked.
    Click("CheckBoxArchive");
    QVERIFY(Find<QCheckBox>(*window_, "CheckBoxArchive")->isChecked());
    Click("CheckBoxCopies");
    QVERIFY(sfx->isEnabled());
    QVERIFY(!Find<QCheckBox>(*window_, "CheckBoxArchive")->isChecked());

    auto* deleteAfter = Find<QCheckBox>(*window_, "CheckBoxDecryptionDeleteAfter");
    QVERIFY(Find<QCheckBox>(*window_, "CheckBoxDecryptionOpen")->isChecked());
    QVERIFY(!deleteAfter->isEnabled());
    Click("CheckBoxDecryptCopies");
    QVERIFY(deleteAfter->isEnabled());
    Click("CheckBoxDecryptOriginals");
    QVERIFY(!deleteAfter->isEnabled());
  }

  void wizardsKeepTheirPageAndRunsBlockSwitching() {
    WriteText(*dir_ / "a.txt", "a");
    WriteText(*dir_ / "b.vma", "b");
    Open({*dir_ / "a.txt", *dir_ / "b.vma"});
    QVERIFY(Find<QWidget>(*window_, "BackPanelDecryption1")->isVisible());
    Click("ButtonDecryptionNext1");
    Click("TransButtonEncrypt");
    QVERIFY(Find<QWidget>(*window_, "BackPanelEncryption1")->isVisible());
    QVERIFY(!Find<QWidget>(*window_, "BackPanelDecryption2")->isVisible());
    Click("ButtonEncryptionNext1");
    Click("TransButtonDecrypt");
    QVERIFY(Find<QWidget>(*window_, "BackPanelDecryption2")->isVisible());
    Click("TransButtonEncrypt");
    QVERIFY(Find<QWidget>(*window_, "BackPanelEncryption2")->isVisible());
    window_->state().Run.InProgress = true;
    Click("TransButtonDecrypt");
    QVERIFY(Find<QWidget>(*window_, "BackPanelEncryption2")->isVisible());
    window_->state().Run.InProgress = false;
  }

  void f1AndHelpOpenTheManualOfTheTileLanguage() {
    WriteText(*dir_ / "de.pdf", "%PDF de");
    WriteText(*dir_ / "en.pdf", "%PDF en");
    Open({}, 7000, dir_->str());
    QTest::keyClick(Find<QWidget>(*window_, "ListViewEncryptionFiles"), Qt::Key_F1);
    window_->LoadLanguage("en");
    Click("ButtonEncryptionNext1");  // F1 on another page
    QTest::keyClick(Find<QWidget>(*window_, "ButtonEncryptionNext1"), Qt::Key_F1);
    QTest::mouseClick(Find<QWidget>(*window_, "LabelHelp"), Qt::LeftButton);
    QCOMPARE(launcher_.opened,
             (std::vector<std::string>{*dir_ / "de.pdf", *dir_ / "en.pdf", *dir_ / "en.pdf"}));
    fs::remove(*dir_ / "en.pdf");
    QTest::keyClick(window_.get(), Qt::Key_F1);
    QCOMPARE(launcher_.opened.size(), 3u);
  }

  // Without a program for PDF files, the help key says where the manual lies and why it stays
  // closed; a missing manual still gives no word.
  void theHelpKeyWithoutAViewerSaysWhereTheManualIs() {
    WriteText(*dir_ / "en.pdf", "%PDF en");
    Open({}, 7000, dir_->str());
    window_->LoadLanguage("en");
    launcher_.filesOpen = false;
    ModalAnswerer answerer;
    QTest::keyClick(window_.get(), Qt::Key_F1);
    QTRY_COMPARE(answerer.texts().size(), 1);
    const QString text = answerer.texts().front();
    QVERIFY2(text.contains(QString::fromStdString(*dir_ / "en.pdf")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("No application is registered")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("manual")), qPrintable(text));
    fs::remove(*dir_ / "en.pdf");
    QTest::keyClick(window_.get(), Qt::Key_F1);
    QTest::qWait(50);
    QCOMPARE(answerer.texts().size(), 1);
    launcher_.filesOpen = true;
  }

  // The information panel's links go to the desktop's handler for addresses; when none takes
  // them the user learns why. A build without a product page shows no empty link to one.
  void theInformationLinksSayWhenNothingOpensThem() {
    Open({});
    window_->LoadLanguage("en");
    QTest::mouseClick(Find<QWidget>(*window_, "LabelSupport"), Qt::LeftButton);
    const QString mail = vm::gui::SupportPanel::MailAddress();
    launcher_.addressesOpen = false;
    ModalAnswerer answerer;
    Key(Qt::Key_Space);  // the focus starts on the first link
    QTRY_COMPARE(answerer.texts().size(), 1);
    const QString text = answerer.texts().front();
    QVERIFY2(text.contains(QStringLiteral("could not be opened")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("No program is set up")), qPrintable(text));
    launcher_.addressesOpen = true;
    QVERIFY(launcher_.opened.empty());  // an address is no file name
    if (vm::gui::SupportPanel::WebsiteAddress().isEmpty()) {
      QVERIFY(!window_->findChild<QWidget*>(QStringLiteral("LabelWebsiteLink")));
      QCOMPARE(launcher_.addresses, (std::vector<std::string>{"mailto:" + mail.toStdString()}));
    }
  }

  void theTopRowLightsUnderThePointerAndOpensThePanels() {
    Open({});
    auto* label = Find<QLabel>(*window_, "LabelSettings");
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(label, &enter);
    QVERIFY(label->styleSheet().contains(QColor(0, 58, 147).name()));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    QVERIFY(label->styleSheet().contains(QColor(0, 0, 0).name()));

    const struct {
      const char* label;
      const char* panel;
    } cases[] = {{"LabelSettings", "BackPanelSettings"},
                 {"LabelUpdate", "BackPanelUpdate"},
                 {"LabelSupport", "BackPanelSupport"}};
    for (const auto& c : cases) {
      QTest::mouseClick(Find<QWidget>(*window_, c.label), Qt::LeftButton);
      for (const auto& other : cases) {
        QCOMPARE(Find<QWidget>(*window_, other.panel)->isVisible(), other.panel == c.panel);
      }
    }
    // The update panel shows its initial texts and fetches nothing.
    QTest::mouseClick(Find<QWidget>(*window_, "LabelUpdate"), Qt::LeftButton);
    QCOMPARE(Find<QLabel>(*window_, "LabelUpdateAvailableVersion")->text(),
             QStringLiteral("Wird ermittelt..."));
    QVERIFY(!Find<QWidget>(*window_, "ProgressBarUpdate")->isVisible());
    QVERIFY(!Find<QWidget>(*window_, "ButtonUpdateCancel")->isVisible());
    QVERIFY(Find<QCheckBox>(*window_, "CheckBoxUpdateStartup")->isChecked());
    Click("TransButtonDecrypt");
    QVERIFY(!Find<QWidget>(*window_, "BackPanelUpdate")->isVisible());
  }

  // ---- Lists ---------------------------------------------------------------------------

  void headerClicksSortBothListsAndDeleteRemovesTheSelection() {
    for (const char* name : {"x/b.txt", "y/a.txt", "x/c.vma", "y/a.vma"})
      WriteText(*dir_ / name, "1");
    Open({dir_->str()});
    auto* enc = Find<QTreeWidget>(*window_, "ListViewEncryptionFiles");
    auto* dec = Find<QTreeWidget>(*window_, "ListViewDecryptionFiles");
    QCOMPARE(Names(enc), (QStringList{"b.txt", "a.txt"}));
    QCOMPARE(enc->header()->sectionSize(0), 150);
    QCOMPARE(enc->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(enc->editTriggers(), QAbstractItemView::NoEditTriggers);
    QTest::mouseClick(enc->header()->viewport(), Qt::LeftButton, {},
                      QPoint(enc->header()->sectionPosition(0) + 10, 5));
    QCOMPARE(Names(enc), (QStringList{"a.txt", "b.txt"}));
    QCOMPARE(window_->lists().ColumnToSort, 0);
    // The other list sorts by name at its next addition.
    WriteText(*dir_ / "z/0.vma", "1");
    Click("TransButtonDecrypt");
    Drop(dec->viewport(), {*dir_ / "z"});
    QCOMPARE(Names(dec), (QStringList{"0.vma", "a.vma", "c.vma"}));

    auto* count = Find<QLabel>(*window_, "LabelDecryptionFilesCount");
    dec->clearSelection();
    Click("ButtonDecryptionFilesRemove");
    QCOMPARE(Names(dec).size(), 3);
    QCOMPARE(count->text(), QStringLiteral("3") + Message("de", 84));
    dec->topLevelItem(0)->setSelected(true);
    dec->topLevelItem(2)->setSelected(true);
    QTest::keyClick(dec, Qt::Key_Delete);
    QCOMPARE(Names(dec), (QStringList{"a.vma"}));
    QCOMPARE(count->text(), QStringLiteral("1") + Message("de", 84));
  }

  void theAddMenusHoldTheirTwoItemsAndDroppedFilesJoinTheList() {
    Open({});
    QMenu* menu = window_->addMenu(ListKind::kEncryption);
    QCOMPARE(menu->objectName(), QStringLiteral("PopupActionBarFilesAdd"));
    QStringList items;
    for (QAction* action : menu->actions()) items << (action->isSeparator() ? "-" : action->text());
    QCOMPARE(items, (QStringList{"Einzelne &Dateien laden", "-", "&Verzeichnis einlesen"}));
    Click("ButtonFilesAdd");
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->pos(), window_->mapToGlobal(QPoint(527, 498)));
    menu->close();

    WriteText(*dir_ / "d/one.txt", "1");
    WriteText(*dir_ / "d/two.vma", "2");
    WriteText(*dir_ / "three.txt", "3");
    auto* enc = Find<QTreeWidget>(*window_, "ListViewEncryptionFiles");
    Drop(enc->viewport(), {*dir_ / "d", *dir_ / "three.txt"});
    QCOMPARE(Names(enc), (QStringList{"three.txt", "one.txt"}));
    // Onto the page around the list: the same.
    WriteText(*dir_ / "four.txt", "4");
    Drop(window_.get(), {*dir_ / "four.txt"});
    QCOMPARE(Names(enc), (QStringList{"four.txt", "three.txt", "one.txt"}));
  }

  void filesChosenInTheDialogBecomeRowsOnce() {
    WriteText(*dir_ / "a.txt", "a");
    Open({});
    ModalAnswerer answerer;
    int dialogs = 0;
    answerer.OnOtherDialog([&](QWidget* dialog) {
      ++dialogs;
      auto* files = qobject_cast<QFileDialog*>(dialog);
      QVERIFY(files);
      QCOMPARE(files->objectName(), QStringLiteral("OpenDialogFiles"));
      QCOMPARE(files->windowTitle(), QStringLiteral("Dateien hinzufügen"));
      // As a user would: the name typed into the dialog's field, then Open.
      Find<QLineEdit>(*files, "fileNameEdit")->setText(QString::fromStdString(*dir_ / "a.txt"));
      Find<QDialogButtonBox>(*files, "buttonBox")->button(QDialogButtonBox::Open)->click();
    });
    for (int i = 0; i < 2; ++i) {
      window_->addMenu(ListKind::kEncryption)->actions().first()->trigger();
      QTRY_COMPARE(dialogs, i + 1);
      QTest::qWait(50);
    }
    QCOMPARE(Names(Find<QTreeWidget>(*window_, "ListViewEncryptionFiles")), QStringList{"a.txt"});
  }

  // ---- Settings ------------------------------------------------------------------------

  // A store that cannot be written is told with its cause, and the panel stays for another try.
  void aFailedStoreSaysSoAndThePanelStays() {
    Open({});
    window_->LoadLanguage("en");
    const std::string path = vm::platform::SettingsStore::DefaultPath();
    fs::remove(path);
    fs::create_directories(path);  // a folder where the settings file belongs
    QTest::mouseClick(Find<QWidget>(*window_, "LabelSettings"), Qt::LeftButton);
    Click("CheckBoxPpm");
    ModalAnswerer answerer;
    Click("ButtonSettingsApply");
    QTRY_COMPARE(answerer.texts().size(), 1);
    const QString text = answerer.texts().front();
    QVERIFY2(text.contains(QStringLiteral("could not be stored")), qPrintable(text));
    QVERIFY2(text.contains(QString::fromStdString(path)), qPrintable(text));
    QVERIFY2(text.contains(QString::fromLocal8Bit(std::strerror(EISDIR))), qPrintable(text));
    QVERIFY(Find<QWidget>(*window_, "BackPanelSettings")->isVisible());
    fs::remove(path);
  }

  // With no language file left, choosing a language warns and ends the program.
  void aLanguageThatCannotLoadEndsTheProgram() {
    const std::string folder = dir_->str() + "/lang/";
    fs::create_directories(folder);
    for (const char* code : {"de", "en"}) {
      fs::copy_file(LangFolder() + code + ".ini", folder + code + ".ini");
    }
    FormMainSetup setup;
    setup.languageFolder = folder;
    setup.update.server = QString();
    window_ = std::make_unique<FormMain>(setup);
    window_->show();
    QVERIFY(window_->Start({}));
    QSignalSpy ended(window_.get(), &FormMain::endRequested);
    fs::remove(folder + "de.ini");
    fs::remove(folder + "en.ini");
    ModalAnswerer answerer;
    window_->LoadLanguage("en");
    QCOMPARE(answerer.texts().size(), 1);
    QTRY_COMPARE(ended.size(), 1);
    QCOMPARE(ended.front().front().toInt(), 1);
  }

  void theSettingsPanelShowsStoresAndReloadsTheChoices() {
    Open({});
    vm::platform::SettingsStore store;
    vm::platform::AppSettings settings(store);
    QCOMPARE(settings.Compression(), 0);
    QCOMPARE(settings.Priority(), 0);
    QVERIFY(Find<QCheckBox>(*window_, "CheckBoxZlib")->isChecked());
    QVERIFY(Find<QCheckBox>(*window_, "CheckBoxGermanStandard")->isChecked());
    QCOMPARE(Find<QSlider>(*window_, "TrackBarSettingsPriority")->value(), 0);

    settings.SetPanelChoices(2, 1, 1, true, 1, "windows");
    Open({});
    QVERIFY(Find<QCheckBox>(*window_, "CheckBoxPpm")->isChecked());
    QVERIFY(Find<QCheckBox>(*window_, "CheckBoxSfxTargetWindows")->isChecked());
    QVERIFY(!Find<QCheckBox>(*window_, "CheckBoxSfxTargetLinux")->isChecked());
    QCOMPARE(window_->state().Settings.Target(), vm::SfxTarget::kWindows);
    QVERIFY(!Find<QCheckBox>(*window_, "CheckBoxZlib")->isChecked());
    QVERIFY(Find<QCheckBox>(*window_, "CheckBoxDOD")->isChecked());
    QCOMPARE(window_->state().Settings.SecurityLevel(), vm::slHigher);

    // A change without Apply holds for the next run but is not stored; Cancel reloads it.
    QTest::mouseClick(Find<QWidget>(*window_, "LabelSettings"), Qt::LeftButton);
    Click("CheckBoxNone");
    QVERIFY(!Find<QSlider>(*window_, "TrackBarSettingsPriority")->isEnabled());
    Click("CheckBoxNone");  // the checked box stays checked
    QVERIFY(Find<QCheckBox>(*window_, "CheckBoxNone")->isChecked());
    Click("CheckBoxGutmann");
    Click("CheckBoxVerifyBeforeShred");
    Click("CheckBoxFormat2");
    Click("CheckBoxFormat2");  // the checked box stays checked
    QVERIFY(Find<QCheckBox>(*window_, "CheckBoxFormat2")->isChecked());
    QVERIFY(!Find<QCheckBox>(*window_, "CheckBoxFormat1")->isChecked());
    Click("TransButtonEncrypt");
    QVERIFY(!window_->state().Settings.VerifyBeforeShred());
    QCOMPARE(window_->state().Settings.Format(), vm::ContainerFormat::kFormat2);
    QCOMPARE(window_->state().Settings.Compression(), vm::cmNone);
    QCOMPARE(window_->state().Settings.SecurityLevel(), vm::slHighest);
    QCOMPARE(settings.Compression(), 2);
    QTest::mouseClick(Find<QWidget>(*window_, "LabelSettings"), Qt::LeftButton);
    Click("ButtonSettingsCancel");
    QVERIFY(!Find<QWidget>(*window_, "BackPanelSettings")->isVisible());
    QCOMPARE(window_->state().Settings.Compression(), vm::cmPpm);
    QVERIFY(Find<QCheckBox>(*window_, "CheckBoxDOD")->isChecked());
    QVERIFY(Find<QCheckBox>(*window_, "CheckBoxVerifyBeforeShred")->isChecked());
    QVERIFY(Find<QCheckBox>(*window_, "CheckBoxFormat1")->isChecked());

    QTest::mouseClick(Find<QWidget>(*window_, "LabelSettings"), Qt::LeftButton);
    Click("CheckBoxBzip");
    Click("CheckBoxFormat2");
    Find<QSlider>(*window_, "TrackBarSettingsPriority")->setValue(2);
    Click("CheckBoxGermanStandard");
    Click("ButtonSettingsApply");
    QCOMPARE(settings.Compression(), 1);
    QCOMPARE(settings.Priority(), 2);
    QCOMPARE(settings.Deletion(), 0);
    QCOMPARE(settings.ContainerFormat(), 2);
    // Opening the information panel reloads the stored choices too.
    QTest::mouseClick(Find<QWidget>(*window_, "LabelSettings"), Qt::LeftButton);
    Click("CheckBoxPpm");
    QTest::mouseClick(Find<QWidget>(*window_, "LabelSupport"), Qt::LeftButton);
    QCOMPARE(window_->state().Settings.Compression(), vm::cmBzip);
  }

  // ---- Languages -----------------------------------------------------------------------

  void aLanguageSwitchChangesEveryText() {
    Open({});
    QCOMPARE(Find<QPushButton>(*window_, "AdvMetroTileLanguage")->text(), QStringLiteral("DE"));
    Click("AdvMetroTileLanguage");
    QMenu* menu = window_->languageMenu();
    QTRY_VERIFY(menu->isVisible());
    QStringList items;
    for (QAction* action : menu->actions()) items << action->text();
    QCOMPARE(items, (QStringList{"DE", "EN"}));
    menu->actions().at(1)->trigger();
    menu->close();

    const vm::platform::IniFile en = Ini("en");
    for (const vm::BuiltInFormText& text : vm::BuiltInFormTexts()) {
      const std::string key = text.Control + "." + text.Property;
      const QString expected = QString::fromStdString(en.String("Form", key).value_or(""));
      QWidget* widget = window_->findChild<QWidget*>(QString::fromStdString(text.Control));
      if (!widget) continue;
      // What a screen reader is told: the caption as the name, the hint as the description.
      QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(widget);
      QVERIFY(spoken);
      if (text.Property == "Caption") {
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
          QCOMPARE(button->text(), expected);
        if (auto* label = qobject_cast<QLabel*>(widget)) QCOMPARE(label->text(), expected);
        QCOMPARE(spoken->text(QAccessible::Name), QString(expected).remove(QLatin1Char('&')));
      } else if (text.Property == "Hint") {
        QCOMPARE(widget->toolTip(), expected);
        QCOMPARE(spoken->text(QAccessible::Description), expected);
      }
    }
    QCOMPARE(Find<QTreeWidget>(*window_, "ListViewEncryptionFiles")->headerItem()->text(1),
             QStringLiteral("Folder"));
    QCOMPARE(window_->addMenu(ListKind::kDecryption)->actions().at(2)->text(),
             QStringLiteral("Read a &folder"));
    QCOMPARE(Find<QLabel>(*window_, "LabelEncryptionInstruction1")->text(), Message("en", 77));
    QCOMPARE(Find<QLabel>(*window_, "LabelEncryptionFilesCount")->text(),
             QStringLiteral("0") + Message("en", 84));
    QVERIFY(Find<QLabel>(*window_, "LabelVersion")->text().startsWith(Message("en", 14) + " "));
    QCOMPARE(Find<QPushButton>(*window_, "AdvMetroTileLanguage")->text(), QStringLiteral("EN"));
    QCOMPARE(Find<QPushButton>(*window_, "AdvMetroTileLanguage")->toolTip(), Message("en", 11));
    QCOMPARE(Find<QWidget>(*window_, "EditEncryptionPassword")->accessibleName(),
             QStringLiteral("Password"));

    vm::platform::SettingsStore store;
    vm::platform::AppSettings settings(store);
    QCOMPARE(settings.Language(), "en");
    QCOMPARE(QString::fromStdString(*settings.ShellLangStr1()), Message("en", 12));
    QCOMPARE(QString::fromStdString(*settings.ShellLangStr2()), Message("en", 13));
  }

  // What a screen reader finds on every page and panel, shown or not: each control and bar is
  // named, and the top row's labels are links that it can press.
  void aScreenReaderFindsEveryControlNamed() {
    Open({});
    QCOMPARE(NamelessControls(*window_).join(u','), QString());
    QAccessibleInterface* settings =
        QAccessible::queryAccessibleInterface(Find<QWidget>(*window_, "LabelSettings"));
    QCOMPARE(settings->role(), QAccessible::Link);
    QCOMPARE(settings->text(QAccessible::Name), QStringLiteral("Optionen"));
    QVERIFY(settings->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    settings->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(Find<QWidget>(*window_, "BackPanelSettings")->isVisible());
  }

  // Enter on a panel is its default button (Apply, OK); a focused button takes Enter itself,
  // on the panels as on the progress page.
  void enterPressesThePanelsDefaultOrTheFocusedButton() {
    WriteText(*dir_ / "a.txt", "alpha");
    Open({"--encrypt", *dir_ / "a.txt"});
    vm::platform::SettingsStore store;
    vm::platform::AppSettings settings(store);
    QTest::mouseClick(Find<QWidget>(*window_, "LabelSettings"), Qt::LeftButton);
    Click("CheckBoxBzip");
    Find<QWidget>(*window_, "CheckBoxGutmann")->setFocus();
    Key(Qt::Key_Return);
    QVERIFY(!Find<QWidget>(*window_, "BackPanelSettings")->isVisible());
    QCOMPARE(settings.Compression(), 1);

    QTest::mouseClick(Find<QWidget>(*window_, "LabelSettings"), Qt::LeftButton);
    Click("CheckBoxPpm");
    Find<QWidget>(*window_, "ButtonSettingsCancel")->setFocus();
    Key(Qt::Key_Return);
    QVERIFY(!Find<QWidget>(*window_, "BackPanelSettings")->isVisible());
    QCOMPARE(settings.Compression(), 1);
    QCOMPARE(window_->state().Settings.Compression(), vm::cmBzip);

    QTest::mouseClick(Find<QWidget>(*window_, "LabelSupport"), Qt::LeftButton);
    Find<QWidget>(*window_, "ButtonSupportBack")->setFocus();
    Key(Qt::Key_Return);
    QVERIFY(!Find<QWidget>(*window_, "BackPanelSupport")->isVisible());

    Encrypt("secret");
    // The question before shredding had the activation; the window takes it back.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    Find<QWidget>(*window_, "ButtonEncryptionCancel")->setFocus();
    Key(Qt::Key_Return);  // after the run: start over
    QVERIFY(Find<QWidget>(*window_, "BackPanelEncryption1")->isVisible());
    QVERIFY(vm::ECLIsEncryptedFile(*dir_ / "a.txt.vma"));
  }

  // The information panel's links take the focus as a whole: Tab goes on from one to the next
  // and to OK (it used to stay inside the first), Enter and Space open them.
  void theInformationLinksOpenByKeysAndLetTabPass() {
    Open({});
    QTest::mouseClick(Find<QWidget>(*window_, "LabelSupport"), Qt::LeftButton);
    std::vector<std::string> addresses;
    const QString website = vm::gui::SupportPanel::WebsiteAddress();
    if (!website.isEmpty()) {
      QWidget* link = Find<QWidget>(*window_, "LabelWebsiteLink");
      QCOMPARE(QApplication::focusWidget(), link);
      QCOMPARE(QAccessible::queryAccessibleInterface(link)->role(), QAccessible::Link);
      Key(Qt::Key_Return);
      Key(Qt::Key_Tab);
      addresses.push_back(website.toStdString());
    }
    QWidget* mail = Find<QWidget>(*window_, "LabelMailLink");
    QCOMPARE(QApplication::focusWidget(), mail);
    QCOMPARE(QAccessible::queryAccessibleInterface(mail)->role(), QAccessible::Link);
    Key(Qt::Key_Space);
    Key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Find<QWidget>(*window_, "ButtonSupportBack"));
    addresses.push_back("mailto:" + vm::gui::SupportPanel::MailAddress().toStdString());
    QCOMPARE(launcher_.addresses, addresses);
  }

  // ---- Command line --------------------------------------------------------------------

  void theCommandLineFillsTheLists() {
    WriteText(*dir_ / "My Files/a.txt", "a");
    WriteText(*dir_ / "d/a.txt", "a");
    WriteText(*dir_ / "d/b.vma", "b");
    const std::string my = *dir_ / "My";

    Open({my, "Files/a.txt"});
    QCOMPARE(window_->lists().Encryption.Rows().at(0).FullPath(), *dir_ / "My Files/a.txt");
    QCOMPARE(Find<QLabel>(*window_, "LabelEncryptionFilesCount")->text(),
             QStringLiteral("1") + Message("de", 84));

    Open({*dir_ / "d/a.txt", *dir_ / "d/b.vma"});
    QCOMPARE(window_->lists().Encryption.Count(), 1u);
    QCOMPARE(window_->lists().Decryption.Count(), 1u);
    QVERIFY(Find<QWidget>(*window_, "BackPanelDecryption1")->isVisible());

    Open({"--encrypt", *dir_ / "d/a.txt", *dir_ / "d/b.vma"});
    QCOMPARE(window_->lists().Encryption.Count(), 1u);
    QCOMPARE(window_->lists().Decryption.Count(), 0u);
    QVERIFY(Find<QWidget>(*window_, "BackPanelEncryption1")->isVisible());

    WriteText(*dir_ / "job.txt", "x");
    Open({"--job", *dir_ / "job.txt"});
    QCOMPARE(window_->lists().Encryption.Count(), 0u);

    WriteText(*dir_ / "job.vmf", "[Vaultmere]\r\n[FILES]\r\n" + (*dir_ / "d/a.txt") +
                                     "\r\n[SETTINGS]\r\nfalse\r\ntrue\r\n" + dir_->str() +
                                     "out/\r\nfalse\r\n/x.run\r\nfalse\r\n");
    Open({"--job", *dir_ / "job.vmf"});
    QCOMPARE(window_->lists().Encryption.Count(), 1u);
    QVERIFY(Find<QWidget>(*window_, "BackPanelEncryption1")->isVisible());
    QVERIFY(Find<QCheckBox>(*window_, "CheckBoxCopies")->isChecked());
    QCOMPARE(Find<QLineEdit>(*window_, "ComboEditOutput")->text(),
             QString::fromStdString(dir_->str() + "out/"));
    QVERIFY(Find<QCheckBox>(*window_, "CheckBoxSave")->isChecked());
    QVERIFY(fs::exists(*dir_ / "d/a.txt"));
  }

  // ---- Whole runs ----------------------------------------------------------------------

  void encryptOriginalsThenDecryptInPlace() {
    WriteText(*dir_ / "a.txt", "alpha");
    WriteText(*dir_ / "sub/b.txt", "beta");
    Open({"--encrypt", *dir_ / "a.txt", *dir_ / "sub"});
    Encrypt("secret");
    QVERIFY(!fs::exists(*dir_ / "a.txt"));
    QVERIFY(!fs::exists(*dir_ / "sub/b.txt"));
    QVERIFY(vm::ECLIsEncryptedFile(*dir_ / "a.txt.vma"));
    QVERIFY(vm::ECLIsEncryptedFile(*dir_ / "sub/b.txt.vma"));
    QCOMPARE(Find<QPushButton>(*window_, "ButtonEncryptionCancel")->text(), Message("de", 30));
    QVERIFY(Find<QLineEdit>(*window_, "EditEncryptionPassword")->text().isEmpty());

    // Reset after the run.
    Click("ButtonEncryptionCancel");
    QVERIFY(Find<QWidget>(*window_, "BackPanelEncryption1")->isVisible());
    QCOMPARE(window_->lists().Encryption.Count(), 0u);
    QCOMPARE(Find<QLabel>(*window_, "LabelEncryptionFilesCount")->text(), Message("de", 94));
    QCOMPARE(Find<QPushButton>(*window_, "ButtonEncryptionCancel")->text(), Message("de", 95));

    window_->Start({"--decrypt", dir_->str()});
    Find<QCheckBox>(*window_, "CheckBoxDecryptionOpen")->setChecked(false);
    Decrypt("secret");
    QCOMPARE(ReadText(*dir_ / "a.txt"), std::string("alpha"));
    QCOMPARE(ReadText(*dir_ / "sub/b.txt"), std::string("beta"));
    QVERIFY(!fs::exists(*dir_ / "a.txt.vma"));
    Click("ButtonDecryptionCancel");
    QCOMPARE(Find<QLabel>(*window_, "LabelDecryptionFilesCount")->text(), Message("de", 99));
  }

  // Encrypting the originals shreds them: the window asks once, with the number of files; Cancel
  // goes back to step 3 with nothing touched, OK runs. Copies are made without a question.
  void theWindowAsksOnceBeforeShreddingTheOriginals() {
    WriteText(*dir_ / "a.txt", "alpha");
    WriteText(*dir_ / "b.txt", "beta");
    Open({"--encrypt", *dir_ / "a.txt", *dir_ / "b.txt"});
    Click("ButtonEncryptionNext1");
    QVERIFY(Find<QCheckBox>(*window_, "CheckBoxOriginals")->isChecked());
    Click("ButtonEncryptionNext2");
    const QString question = QString::fromStdString(
        vm::FillIn(window_->language().BatchText("ShredOriginalsQuestion"), {"2"}));
    QVERIFY(!question.isEmpty());
    {
      ModalAnswerer answerer(false);
      Finish("pw");
      QCOMPARE(answerer.seen().size(), 1u);
      QCOMPARE(answerer.seen()[0].title, QStringLiteral("Vaultmere"));
      QCOMPARE(answerer.seen()[0].text, vm::ui::DisplayText(question));
      QCOMPARE(answerer.seen()[0].buttons, (QStringList{"OK", "Abbrechen"}));
    }
    QVERIFY(Find<QWidget>(*window_, "BackPanelEncryption3")->isVisible());
    QVERIFY(!Find<QWidget>(*window_, "BackPanelEncryption4")->isVisible());
    QCOMPARE(ReadText(*dir_ / "a.txt"), std::string("alpha"));
    QCOMPARE(ReadText(*dir_ / "b.txt"), std::string("beta"));
    QVERIFY(!fs::exists(*dir_ / "a.txt.vma"));
    QCOMPARE(Find<QLineEdit>(*window_, "EditEncryptionPassword")->text(), QStringLiteral("pw"));
    {
      ModalAnswerer answerer(true);
      Click("ButtonEncryptionFinish3");
      QCOMPARE(answerer.seen().size(), 1u);
    }
    QVERIFY(!fs::exists(*dir_ / "a.txt"));
    QVERIFY(vm::ECLIsEncryptedFile(*dir_ / "b.txt.vma"));

    WriteText(*dir_ / "c.txt", "gamma");
    Click("ButtonEncryptionCancel");
    window_->Start({"--encrypt", *dir_ / "c.txt"});
    Click("ButtonEncryptionNext1");
    Click("CheckBoxCopies");
    Find<QLineEdit>(*window_, "ComboEditOutput")->setText(QString::fromStdString(*dir_ / "out/"));
    Click("ButtonEncryptionNext2");
    ModalAnswerer none(false);
    Finish("pw");
    QVERIFY(none.seen().empty());
    QVERIFY(vm::ECLIsEncryptedFile(*dir_ / "out/c.txt.vma"));
  }

  void encryptCopiesAndSelfDecryptingProgramsThenDecryptCopies() {
    WriteText(*dir_ / "a.txt", "alpha");
    fs::create_directories(*dir_ / "out");
    fs::create_directories(*dir_ / "back");
    Open({"--encrypt", *dir_ / "a.txt"});
    Click("ButtonEncryptionNext1");
    Click("CheckBoxCopies");
    Find<QLineEdit>(*window_, "ComboEditOutput")->setText(QString::fromStdString(*dir_ / "out/"));
    Click("ButtonEncryptionNext2");
    Find<QCheckBox>(*window_, "CheckBoxSave")->setChecked(true);
    Find<QLineEdit>(*window_, "ComboEditSave")->setText(QString::fromStdString(*dir_ / "job.vmf"));
    Finish("pw");
    QCOMPARE(ReadText(*dir_ / "a.txt"), std::string("alpha"));
    QVERIFY(vm::ECLIsEncryptedFile(*dir_ / "out/a.txt.vma"));
    QVERIFY(ReadText(*dir_ / "job.vmf").find(*dir_ / "a.txt") != std::string::npos);
    QVERIFY(ReadText(*dir_ / "job.vmf").find("pw") == std::string::npos);

    window_->Start({"--decrypt", *dir_ / "out/a.txt.vma"});
    Click("ButtonDecryptionNext1");
    Click("CheckBoxDecryptCopies");
    Find<QLineEdit>(*window_, "ComboEditDecryptOutput")
        ->setText(QString::fromStdString(*dir_ / "back/"));
    Click("ButtonDecryptionNext2");
    Find<QCheckBox>(*window_, "CheckBoxDecryptionOpen")->setChecked(false);
    FinishDecryption("pw");
    QCOMPARE(ReadText(*dir_ / "back/a.txt"), std::string("alpha"));
    QVERIFY(fs::exists(*dir_ / "out/a.txt.vma"));

    // Again as a self-decrypting program. The reset keeps the mode, not the folder.
    Click("TransButtonEncrypt");
    Click("ButtonEncryptionCancel");
    QVERIFY(Find<QCheckBox>(*window_, "CheckBoxCopies")->isChecked());
    QCOMPARE(Find<QLineEdit>(*window_, "ComboEditOutput")->text().toStdString(),
             vm::platform::HomeFolder() + "/");
    QVERIFY(!Find<QCheckBox>(*window_, "CheckBoxSave")->isChecked());
    window_->Start({"--encrypt", *dir_ / "a.txt"});
    Click("ButtonEncryptionNext1");
    fs::create_directories(*dir_ / "programs");
    Find<QLineEdit>(*window_, "ComboEditOutput")
        ->setText(QString::fromStdString(*dir_ / "programs/"));
    Click("ButtonEncryptionNext2");
    Find<QCheckBox>(*window_, "CheckBoxEncryptionSfx")->setChecked(true);
    Finish("pw");
    const std::string program = *dir_ / "programs/a.txt.run";
    QVERIFY(fs::exists(program));
    QVERIFY((fs::status(program).permissions() & fs::perms::owner_exec) != fs::perms::none);
    QVERIFY(fs::file_size(program) >
            fs::file_size(vm::platform::ProgramFolder() + "vaultmereSFX.run"));
    QVERIFY(!fs::exists(*dir_ / "programs/a.txt.vma"));
  }

  void encryptAnArchiveProgram() {
    WriteText(*dir_ / "in/a.txt", "alpha");
    WriteText(*dir_ / "in/b.txt", "beta");
    Open({"--encrypt", *dir_ / "in"});
    Click("ButtonEncryptionNext1");
    Click("CheckBoxArchive");
    Find<QLineEdit>(*window_, "ComboEditArchive")
        ->setText(QString::fromStdString(*dir_ / "all.run"));
    Click("ButtonEncryptionNext2");
    Finish("pw");
    QVERIFY(fs::file_size(*dir_ / "all.run") >
            fs::file_size(vm::platform::ProgramFolder() + "bundleSFX.run"));
    QVERIFY(fs::exists(*dir_ / "in/a.txt"));
    QCOMPARE(Find<QLabel>(*window_, "LabelEncryptionFileProgress")->text(), Message("de", 42));
  }

  void aWrongPasswordKeepsTheContainer() {
    WriteText(*dir_ / "a.txt", "alpha");
    Open({"--encrypt", *dir_ / "a.txt"});
    Encrypt("right");
    Open({"--decrypt", *dir_ / "a.txt.vma"});
    Find<QCheckBox>(*window_, "CheckBoxDecryptionOpen")->setChecked(false);
    ModalAnswerer answerer(true);
    Decrypt("wrong");
    QCOMPARE(answerer.seen().size(), 1u);
    QCOMPARE(answerer.seen()[0].title, QStringLiteral("Vaultmere"));
    QVERIFY(answerer.seen()[0].text.contains(Message("de", 33)));
    QVERIFY(vm::ECLIsEncryptedFile(*dir_ / "a.txt.vma"));
    QVERIFY(!fs::exists(*dir_ / "a.txt"));
  }

  // A run that decrypted nothing because the password was refused (answered OK at every file,
  // or Cancel at the first) goes back to the password step: the list, the mode and the folder
  // stay, the password field is empty and has the focus, and the right password then works.
  void aRefusedPasswordReturnsToThePasswordStepWithTheJobKept() {
    for (const bool goOn : {true, false}) {
      WriteText(*dir_ / "a.txt", "alpha");
      WriteText(*dir_ / "b.txt", "beta");
      Open({"--encrypt", *dir_ / "a.txt", *dir_ / "b.txt"});
      Encrypt("right");
      Open({"--decrypt", *dir_ / "a.txt.vma", *dir_ / "b.txt.vma"});
      window_->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(window_.get()));
      Click("ButtonDecryptionNext1");
      Click("CheckBoxDecryptCopies");
      const QString folder = QString::fromStdString(*dir_ / (goOn ? "back-ok/" : "back-cancel/"));
      Find<QLineEdit>(*window_, "ComboEditDecryptOutput")->setText(folder);
      Click("ButtonDecryptionNext2");
      Find<QCheckBox>(*window_, "CheckBoxDecryptionOpen")->setChecked(false);
      {
        ModalAnswerer answerer(goOn);
        FinishDecryption("wrong");
        QCOMPARE(answerer.seen().size(), goOn ? 2u : 1u);
      }
      QVERIFY(Find<QWidget>(*window_, "BackPanelDecryption3")->isVisible());
      QVERIFY(!Find<QWidget>(*window_, "BackPanelDecryption4")->isVisible());
      auto* password = Find<QLineEdit>(*window_, "EditDecryptionPassword");
      QVERIFY(password->text().isEmpty());
      window_->activateWindow();
      QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(password));
      QCOMPARE(window_->lists().Decryption.Count(), 2u);
      QVERIFY(Find<QCheckBox>(*window_, "CheckBoxDecryptCopies")->isChecked());
      QCOMPARE(Find<QLineEdit>(*window_, "ComboEditDecryptOutput")->text(), folder);
      QCOMPARE(Find<QPushButton>(*window_, "ButtonDecryptionCancel")->text(), Message("de", 95));

      FinishDecryption("right");
      QCOMPARE(ReadText(folder.toStdString() + "a.txt"), std::string("alpha"));
      QCOMPARE(ReadText(folder.toStdString() + "b.txt"), std::string("beta"));
      QVERIFY(Find<QWidget>(*window_, "BackPanelDecryption4")->isVisible());
      QCOMPARE(Find<QPushButton>(*window_, "ButtonDecryptionCancel")->text(), Message("de", 30));
      fs::remove(*dir_ / "a.txt.vma");
      fs::remove(*dir_ / "b.txt.vma");
    }
  }

  void cancelDuringARunKeepsTheOriginal() {
    const std::string big(24 * 1024 * 1024, 'x');
    WriteText(*dir_ / "big.bin", big);
    WriteText(*dir_ / "later.txt", "later");
    Open({"--encrypt", *dir_ / "big.bin", *dir_ / "later.txt"});
    QTimer cancel;
    cancel.setInterval(5);
    QObject::connect(&cancel, &QTimer::timeout, [this, &cancel] {
      auto* button = Find<QPushButton>(*window_, "ButtonEncryptionCancel");
      if (window_->state().Run.InProgress && button->isEnabled()) {
        cancel.stop();
        button->click();
      }
    });
    cancel.start();
    // A close during the run waits for its end.
    QTimer::singleShot(20, window_.get(), [this] { window_->close(); });
    Encrypt("pw");
    QCOMPARE(ReadText(*dir_ / "big.bin").size(), big.size());
    QCOMPARE(ReadText(*dir_ / "later.txt"), std::string("later"));
    QVERIFY(!fs::exists(*dir_ / "later.txt.vma"));
    QCOMPARE(Find<QLabel>(*window_, "LabelEncryptionInstruction4")->text(), Message("de", 31));
    // The cancel is said once; the total bar shows what was done: nothing.
    QVERIFY(Find<QLabel>(*window_, "LabelEncryptionFileProgress")->text().isEmpty());
    QCOMPARE(Find<QProgressBar>(*window_, "ProgressBarEncryptionTotal")->value(), 0);
    QTRY_VERIFY(!window_->isVisible());
  }

  void aCrashReportIsOfferedOnceAtTheNextStart() {
    const std::string data = vm::platform::AppDataDir();
    WriteText(vm::CrashReportPath(data), "Vaultmere 4.200\nSignal 11\n");
    QStringList buttons;
    QString text;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || box->objectName() != "CrashReportOffer") return;
      answer.stop();
      text = box->text();
      for (QAbstractButton* b : box->buttons()) buttons << b->text();
      box->escapeButton()->click();
    });
    answer.start();
    Open({});
    QTRY_VERIFY(!text.isEmpty());
    QCOMPARE(text, Message("de", 2));
    buttons.sort();
    QStringList expected{Message("de", 7), Message("de", 5), Message("de", 8)};
    expected.sort();
    QCOMPARE(buttons, expected);
    QVERIFY(!vm::PendingCrashReport(data));
    QVERIFY(fs::exists(data + "crash-report.old.txt"));
    text.clear();
    Open({});
    QTest::qWait(100);
    QVERIFY(text.isEmpty());
  }

  void anUnusableTemporaryFolderIsToldAtTheStart() {
    WriteText(*dir_ / "not-a-folder", "x");
    const std::optional<QByteArray> saved =
        qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt;
    qputenv("TMPDIR", QByteArray::fromStdString(*dir_ / "not-a-folder"));
    ModalAnswerer answerer;
    Open({});
    // An empty TMPDIR is no folder either: unset stays unset for the tests after this one.
    saved ? qputenv("TMPDIR", *saved) : qunsetenv("TMPDIR");
    QTRY_COMPARE(answerer.seen().size(), 1u);
    QVERIFY(answerer.seen()[0].text.contains(QStringLiteral("not-a-folder")));
    QVERIFY(window_->state().VmrTempPath.empty());
  }

  // ---- Keyboard ------------------------------------------------------------------------

  void aWholeEncryptionAndDecryptionByKeyboardAlone() {
    WriteText(*dir_ / "a.txt", "alpha");
    fs::create_directories(*dir_ / "out");
    Open({"--encrypt", *dir_ / "a.txt"});
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ListViewEncryptionFiles"));
    Key(Qt::Key_Return);  // next
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("CheckBoxOriginals"));
    Key(Qt::Key_Tab);
    Key(Qt::Key_Space);  // copies
    Key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ComboEditOutput"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    Type(QString::fromStdString(*dir_ / "out/"));
    Key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("EditEncryptionPassword"));
    Type(QStringLiteral("Key!board1"));
    Key(Qt::Key_Tab);
    Type(QStringLiteral("Key!board1"));
    Key(Qt::Key_Return);  // finish: the run
    QVERIFY(vm::ECLIsEncryptedFile(*dir_ / "out/a.txt.vma"));

    // To the decryption wizard: Tab to its button, Space.
    for (int i = 0; i < 40 && QApplication::focusWidget()->objectName() != "TransButtonDecrypt";
         ++i) {
      Key(Qt::Key_Tab);
    }
    Key(Qt::Key_Space);
    QVERIFY(Find<QWidget>(*window_, "BackPanelDecryption1")->isVisible());
    // The container comes through the add menu and the file dialog, typed in.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ListViewDecryptionFiles"));
    Key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ButtonDecryptionFilesAdd"));
    QTimer typeIntoDialog;
    typeIntoDialog.setInterval(10);
    QObject::connect(&typeIntoDialog, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog || !QApplication::focusWidget() ||
          !dialog->isAncestorOf(QApplication::focusWidget()))
        return;
      typeIntoDialog.stop();
      Type(QString::fromStdString(*dir_ / "out/a.txt.vma"));
      Key(Qt::Key_Return);
    });
    typeIntoDialog.start();
    Key(Qt::Key_Space);  // the menu
    QMenu* menu = window_->addMenu(ListKind::kDecryption);
    QTRY_VERIFY(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);  // single files: the dialog
    QTRY_COMPARE(window_->lists().Decryption.Count(), 1u);
    QTRY_VERIFY(QApplication::focusWidget() == Find<QWidget>(*window_, "ListViewDecryptionFiles"));
    Key(Qt::Key_Return);
    Key(Qt::Key_Tab);
    Key(Qt::Key_Space);  // copies, into the default folder: the home folder
    Key(Qt::Key_Return);
    Key(Qt::Key_Tab);
    Key(Qt::Key_Space);  // do not open
    QVERIFY(!Find<QCheckBox>(*window_, "CheckBoxDecryptionOpen")->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    Type(QStringLiteral("Key!board1"));
    Key(Qt::Key_Return);
    QCOMPARE(ReadText(vm::platform::HomeFolder() + "/a.txt"), std::string("alpha"));
    fs::remove(vm::platform::HomeFolder() + "/a.txt");
  }

 private:
  void Open(const std::vector<std::string>& args, int instructionMs = 7000,
            std::string programFolder = {}) {
    window_.reset();
    FormMainSetup setup;
    setup.languageFolder = LangFolder();
    setup.instructionMs = instructionMs;
    setup.programFolder = programFolder;
    setup.update.server = QString();  // no address: the update check fetches nothing
    window_ = std::make_unique<FormMain>(setup);
    window_->show();
    QVERIFY(window_->Start(args));
  }

  void Click(const char* name) {
    auto* button = Find<QAbstractButton>(*window_, name);
    button->click();
  }

  void Drop(QWidget* target, const std::vector<std::string>& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& path : paths) urls << QUrl::fromLocalFile(QString::fromStdString(path));
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
  }

  void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
  void Type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }

  void Finish(const char* password) {
    Find<QLineEdit>(*window_, "EditEncryptionPassword")->setText(QString::fromUtf8(password));
    Find<QLineEdit>(*window_, "EditEncryptionPasswordRepeat")->setText(QString::fromUtf8(password));
    Click("ButtonEncryptionFinish3");
    QVERIFY(!window_->state().Run.InProgress);
  }
  // Steps 1 to 3 with the mode as it stands; the question before shredding originals is
  // answered OK.
  void Encrypt(const char* password) {
    Click("ButtonEncryptionNext1");
    Click("ButtonEncryptionNext2");
    ModalAnswerer answerer(true);
    Finish(password);
  }
  void FinishDecryption(const char* password) {
    Find<QLineEdit>(*window_, "EditDecryptionPassword")->setText(QString::fromUtf8(password));
    Click("ButtonDecryptionFinish3");
    QVERIFY(!window_->state().Run.InProgress);
  }
  void Decrypt(const char* password) {
    Click("ButtonDecryptionNext1");
    Click("ButtonDecryptionNext2");
    FinishDecryption(password);
  }

  RecordingLauncher launcher_;
  std::unique_ptr<ScratchFolder> dir_;
  std::unique_ptr<FormMain> window_;
};

VM_QTEST_MAIN(FormMainTest)
#include "form_main_qtest.moc"
