// Drives the real archive window over real self-extracting archives.
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>

#include "stubs/archive/archive_window.h"
#include "stubs/archive/product_link.h"
#include "stubs/archive/testing/zip_builder.h"
#include "stubs/common/desktop_engine.h"
#include "stubs/common/testing/sfx_fixture.h"
#include "ui/close_button.h"
#include "ui/pump.h"
#include "ui/qt_test_main.h"
#include "ui/style.h"
#include "ui/testing/find_control.h"
#include "ui/testing/modal_answerer.h"
#include "ui/testing/nameless_controls.h"

namespace fs = std::filesystem;
using vm::stubs::ArchiveSetup;
using vm::stubs::ArchiveWindow;
using vm::stubs::testing::ReadText;
using vm::stubs::testing::StubFolder;
using vm::ui::testing::Find;
using vm::ui::testing::ModalAnswerer;
using vm::ui::testing::NamelessControls;

namespace {

QStringList Captions(QMenu* menu) {
  QStringList captions;
  for (QAction* a : menu->actions())
    captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return captions;
}

}  // namespace

class ArchiveWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { vm::ui::ApplyStyle(*qApp); }
  void init() {
    dir_ = std::make_unique<StubFolder>();
    const std::time_t old = std::time(nullptr) - 86400 * 5;
    vm::stubs::testing::MakeArchiveProgram(*dir_, {{"Contracts/", "", old},
                                                   {"Contracts/Lease.pdf", "lease", old},
                                                   {"Notes.txt", "notes", old},
                                                   {"Photos/Beach.jpg", "beach", old}});
  }
  void cleanup() { dir_.reset(); }

  void asksInTheSystemLanguage() {
    const struct {
      bool german;
      const char* show;
      const char* decrypt;
      const char* link;
    } cases[] = {
        {true, "Inhalt anzeigen", "Entschlüsseln", "Produktinformationen und Download unter"},
        {false, "Show content", "Decrypt", "Product information and download on"},
    };
    for (const auto& c : cases) {
      auto w = Make(c.german);
      QCOMPARE(Find<QPushButton>(*w, "ButtonShow")->text(), QString::fromUtf8(c.show));
      QVERIFY(Find<QPushButton>(*w, "ButtonShow")->isEnabled());
      QCOMPARE(Find<QPushButton>(*w, "ButtonDecryption")->text(), QString::fromUtf8(c.decrypt));
      QVERIFY(!Find<QPushButton>(*w, "ButtonDecryption")->isVisible());
      QVERIFY(!Find<QTreeWidget>(*w, "ListViewFiles")->isVisible());
      QVERIFY(Find<QWidget>(*w, "LMDSimplePanelShow")->isVisible());
      // The product line names the product; a link only when the build has an address.
      const QString link = Find<QLabel>(*w, "ElHTMLLabelLink")->text();
      QVERIFY(link.contains(QStringLiteral("Vaultmere")));
      QCOMPARE(link.contains(QStringLiteral("href=")), vm::stubs::kProductWebsite[0] != '\0');
      const QString withSite = vm::stubs::ProductLinkHtml(QString::fromUtf8(c.link),
                                                          QStringLiteral("https://example.org/"));
      QVERIFY(withSite.contains(QString::fromUtf8(c.link)));
      QVERIFY(withSite.contains(QStringLiteral("href=\"https://example.org/\"")));
      QVERIFY(!vm::stubs::ProductLinkHtml(QString::fromUtf8(c.link), {})
                   .contains(QString::fromUtf8(c.link)));
      QCOMPARE(NamelessControls(*w).join(u','), QString());
    }
  }

  void aWrongPasswordMarksTheFieldWithoutAMessage() {
    auto w = Make();
    ModalAnswerer answerer;
    Show(*w, "wrong");
    QVERIFY(answerer.seen().empty());
    QCOMPARE(Find<QLabel>(*w, "LabelShow")->text(), QStringLiteral("Password incorrect"));
    QVERIFY(Find<QLabel>(*w, "LabelShow")->isVisible());
    auto* label = Find<QLabel>(*w, "LabelDecryptionPassword");
    QCOMPARE(label->property("role").toString(), QStringLiteral("fieldLabelError"));
    QCOMPARE(label->palette().color(QPalette::WindowText), vm::ui::palette::kDanger);
    QVERIFY(Find<QLineEdit>(*w, "EditPassword")->hasFocus());
    QVERIFY(fs::is_empty(*dir_ / "temp"));

    Show(*w, "pw");
    QVERIFY(Find<QTreeWidget>(*w, "ListViewFiles")->isVisible());
  }

  void listsTheEntriesWithCheckBoxes() {
    auto w = Make();
    Show(*w, "pw");
    auto* list = Find<QTreeWidget>(*w, "ListViewFiles");
    // The password field is disabled now: the keyboard is on the list, which says what it holds.
    QVERIFY(list->hasFocus());
    QCOMPARE(list->accessibleName(), QStringLiteral("Files in the archive"));
    QCOMPARE(list->headerItem()->text(0), QStringLiteral("File"));
    QCOMPARE(list->headerItem()->text(1), QStringLiteral("Directory"));
    QCOMPARE(list->columnWidth(0), 200);
    QCOMPARE(list->topLevelItemCount(), 3);  // the folder entry has no row
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Lease.pdf"));
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("Contracts/"));
    QCOMPARE(list->topLevelItem(1)->text(1), QString());
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      // Every row shows a check box, unchecked.
      QCOMPARE(list->topLevelItem(i)->data(0, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
      QVERIFY(!(list->topLevelItem(i)->flags() & Qt::ItemIsEditable));
    }
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(!Find<QPushButton>(*w, "ButtonShow")->isEnabled());
    QVERIFY(!Find<QLineEdit>(*w, "EditPassword")->isEnabled());
    QVERIFY(Find<QPushButton>(*w, "ButtonDecryption")->isEnabled());
    QVERIFY(Find<QCheckBox>(*w, "CheckBoxKeepStructure")->isVisible());
    QVERIFY(Find<QCheckBox>(*w, "CheckBoxReplace")->isChecked());
  }

  void thePopupMenuFollowsHighlightAndChecks() {
    auto w = Make();
    Show(*w, "pw");
    auto* list = Find<QTreeWidget>(*w, "ListViewFiles");
    auto* menu = Find<QMenu>(*w, "PopupMenuExtract");
    QCOMPARE(Captions(menu), (QStringList{"Select", "Unselect", "-", "Select all", "Unselect all",
                                          "-", "Invert selection"}));
    auto trigger = [&](const char* name) { Find<QAction>(*w, name)->trigger(); };
    auto checks = [&] {
      QList<bool> c;
      for (int i = 0; i < list->topLevelItemCount(); ++i)
        c << (list->topLevelItem(i)->checkState(0) == Qt::Checked);
      return c;
    };
    list->clearSelection();
    trigger("MenuSelect");
    QCOMPARE(checks(), (QList<bool>{false, false, false}));
    list->topLevelItem(1)->setCheckState(0, Qt::Checked);  // the user ticks a row
    QVERIFY(w->controller().state().rows[1].checked);
    trigger("MenuInvert");
    QCOMPARE(checks(), (QList<bool>{true, false, true}));
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(1)->setSelected(true);
    trigger("MenuUnselect");
    QCOMPARE(checks(), (QList<bool>{false, false, true}));
    trigger("MenuSelect");
    QCOMPARE(checks(), (QList<bool>{true, true, true}));
    trigger("MenuUnselectAll");
    QCOMPARE(checks(), (QList<bool>{false, false, false}));
    trigger("MenuSelectAll");
    QCOMPARE(checks(), (QList<bool>{true, true, true}));
  }

  void extractsFlatAndReportsTheResult() {
    auto w = Make();
    Show(*w, "pw");
    Find<QAction>(*w, "MenuSelectAll")->trigger();
    Find<QCheckBox>(*w, "CheckBoxKeepStructure")->click();
    auto* dest = Find<QLineEdit>(*w, "ComboEditDecryptOutput");
    dest->selectAll();
    QTest::keyClicks(dest, QString::fromStdString(*dir_ / "flat"));
    QTest::mouseClick(Find<QPushButton>(*w, "ButtonDecryption"), Qt::LeftButton);
    QCOMPARE(ReadText(*dir_ / "flat/Lease.pdf"), std::string("lease"));
    QCOMPARE(ReadText(*dir_ / "flat/Beach.jpg"), std::string("beach"));
    QCOMPARE(Find<QLabel>(*w, "LabelSettingsInfo")->text(),
             QStringLiteral("3 of 3 files have been successfully decrypted!"));
    QVERIFY(!Find<QProgressBar>(*w, "ProgressBarDecrypt")->isVisible());
    QVERIFY(Find<QPushButton>(*w, "ButtonDecryption")->isEnabled());

    // Again into another folder, with Enter in the folder field as the default button.
    dest->selectAll();
    QTest::keyClicks(dest, QString::fromStdString(*dir_ / "again"));
    QTest::keyClick(dest, Qt::Key_Return);
    QCOMPARE(ReadText(*dir_ / "again/Notes.txt"), std::string("notes"));
  }

  void closingRemovesTheDecryptedArchive() {
    auto w = Make();
    Show(*w, "pw");
    QVERIFY(w->controller().decrypted());
    QVERIFY(fs::exists(w->controller().decrypted()->path()));
    QTest::mouseClick(w->closeButton(), Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QVERIFY(!w->controller().decrypted());
    QVERIFY(fs::is_empty(*dir_ / "temp"));
  }

  void theProgramWithoutPayloadReportsAndEnds() {
    vm::stubs::testing::WriteStubImage(*dir_ / "bundle.run");
    auto w = Make();
    ModalAnswerer answerer;
    Show(*w, "pw");
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Unable to extract archive file!")});
    QCOMPARE(answerer.seen()[0].title, QStringLiteral("Vaultmere"));
    QVERIFY(w->ended());
    QVERIFY(!w->isVisible());
    QVERIFY(fs::is_empty(*dir_ / "temp"));
  }

 private:
  std::unique_ptr<ArchiveWindow> Make(bool german = false) {
    ArchiveSetup setup{*dir_ / "bundle.run", *dir_ / "temp/", *dir_ / "home", german};
    auto w = std::make_unique<ArchiveWindow>(setup, engine_);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get())) qFatal("window not shown");
    return w;
  }
  void Show(ArchiveWindow& w, const char* password) {
    auto* edit = Find<QLineEdit>(w, "EditPassword");
    edit->clear();
    QTest::keyClicks(edit, QString::fromUtf8(password));
    QTest::keyClick(edit, Qt::Key_Return);
  }

  std::unique_ptr<StubFolder> dir_;
  vm::stubs::DesktopEngine engine_{vm::ui::EventPump()};
};

VM_QTEST_MAIN(ArchiveWindowTest)
#include "archive_window_qtest.moc"
