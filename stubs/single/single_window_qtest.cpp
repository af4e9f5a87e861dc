// Drives the real single-file decryptor window over real self-extracting programs.
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <filesystem>

#include "platform/recording_launcher.h"
#include "platform/shell_open.h"
#include "stubs/common/desktop_engine.h"
#include "stubs/common/testing/sfx_fixture.h"
#include "stubs/single/single_window.h"
#include "ui/pump.h"
#include "ui/qt_test_main.h"
#include "ui/style.h"
#include "ui/testing/find_control.h"
#include "ui/testing/modal_answerer.h"
#include "ui/testing/nameless_controls.h"

namespace fs = std::filesystem;
using vm::stubs::SingleSetup;
using vm::stubs::SingleWindow;
using vm::stubs::testing::ReadText;
using vm::stubs::testing::StubFolder;
using vm::stubs::testing::WriteText;
using vm::testing::RecordingLauncher;
using vm::ui::testing::Find;
using vm::ui::testing::ModalAnswerer;
using vm::ui::testing::NamelessControls;

class SingleWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    vm::ui::ApplyStyle(*qApp);
    vm::platform::SetShellLauncher(&launcher_);
  }
  void cleanupTestCase() { vm::platform::SetShellLauncher(nullptr); }
  void init() {
    dir_ = std::make_unique<StubFolder>();
    launcher_.opened.clear();
  }
  void cleanup() { dir_.reset(); }

  void emptyPasswordDisablesTheButton() {
    auto window = Make(Program("report.doc"));
    auto* button = Find<QPushButton>(*window, "ButtonDecryption");
    auto* edit = Find<QLineEdit>(*window, "EditPassword");
    QVERIFY(!button->isEnabled());
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    QTest::keyClicks(edit, QStringLiteral("p"));
    QVERIFY(button->isEnabled());
    QTest::keyClick(edit, Qt::Key_Backspace);
    QVERIFY(!button->isEnabled());
  }

  void textsFollowTheLanguage() {
    const struct {
      bool german;
      const char* password;
      const char* deleteBox;
      const char* button;
      const char* folderButton;
    } cases[] = {
        {true, "Passwort:", "Entschlüsselte Datei nach Zugriff löschen", "Entschlüsseln",
         "Zielordner auswählen"},
        {false, "Password:", "Delete decrypted file after access", "Decrypt",
         "Choose the destination folder"},
    };
    for (const auto& c : cases) {
      auto window = Make(Program("report.doc"), c.german);
      QCOMPARE(Find<QLabel>(*window, "LabelDecryptionPassword")->text(),
               QString::fromUtf8(c.password));
      QCOMPARE(Find<QCheckBox>(*window, "CheckBoxDecryptionDeleteAfter")->text(),
               QString::fromUtf8(c.deleteBox));
      QCOMPARE(Find<QPushButton>(*window, "ButtonDecryption")->text(), QString::fromUtf8(c.button));
      // The picture-only folder button speaks the window's language too, and every button
      // has a name for assistive technology.
      auto* folder = Find<QPushButton>(*window, "BitBtnDecryptOutput");
      QCOMPARE(folder->toolTip(), QString::fromUtf8(c.folderButton));
      QCOMPARE(folder->accessibleName(), QString::fromUtf8(c.folderButton));
      for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        QVERIFY2(!button->accessibleName().isEmpty() || !button->text().isEmpty(),
                 qPrintable(button->objectName()));
      }
      // A screen reader names the fields by their labels.
      QCOMPARE(NamelessControls(*window).join(u','), QString());
      QCOMPARE(QAccessible::queryAccessibleInterface(Find<QWidget>(*window, "EditPassword"))
                   ->text(QAccessible::Name),
               QString::fromUtf8(c.password));
      QVERIFY(!Find<QLabel>(*window, "LabelStatus")->isVisible());
      QVERIFY(!Find<QProgressBar>(*window, "ProgressBarDecrypt")->isVisible());
      QVERIFY(Find<QCheckBox>(*window, "CheckBoxDecryptionOpen")->isChecked());
      // The folder the program is in.
      QCOMPARE(Find<QLineEdit>(*window, "ComboEditDecryptOutput")->text(),
               QString::fromStdString(dir_->str()));
    }
  }

  void aRenamedProgramWritesItsNewNameWithItsTimes() {
    const std::string program = Program("report.doc");
    fs::rename(program, *dir_ / "copy.run");
    const auto programTime = fs::last_write_time(*dir_ / "copy.run");
    auto window = Make(*dir_ / "copy.run");
    Find<QCheckBox>(*window, "CheckBoxDecryptionOpen")->click();
    Decrypt(*window, "pw", *dir_ / "out");
    QCOMPARE(ReadText(*dir_ / "out/copy"), std::string("content of report.doc"));
    QVERIFY(!fs::exists(*dir_ / "out/report.doc"));
    QVERIFY(fs::last_write_time(*dir_ / "out/copy") == programTime);
    QCOMPARE(Find<QLabel>(*window, "LabelSettingsInfo")->text(),
             QStringLiteral("File has been successfully decrypted!"));
    QVERIFY(!Find<QPushButton>(*window, "ButtonDecryption")->isEnabled());
    QVERIFY(!Find<QLineEdit>(*window, "EditPassword")->isEnabled());
    QVERIFY(window->isVisible());
    QVERIFY(TempFolderIsEmpty());
  }

  void aMissingDeepDestinationIsCreated() {
    auto window = Make(Program("report.doc"));
    Decrypt(*window, "pw", *dir_ / "a/b/c/d");
    QCOMPARE(ReadText(*dir_ / "a/b/c/d/report.doc"), std::string("content of report.doc"));
  }

  void decliningTheOverwriteKeepsTheFile() {
    WriteText(*dir_ / "out/report.doc", "mine");
    auto window = Make(Program("report.doc"));
    ModalAnswerer answerer(false);
    Decrypt(*window, "pw", *dir_ / "out");
    QCOMPARE(answerer.seen().size(), size_t(1));
    QVERIFY(answerer.seen()[0].text.startsWith(
        QStringLiteral("There is already a file of the same name in the destination folder:\n\n")));
    QVERIFY(answerer.seen()[0].buttons.contains(QStringLiteral("Cancel")));
    QCOMPARE(ReadText(*dir_ / "out/report.doc"), std::string("mine"));
    QVERIFY(TempFolderIsEmpty());
    QVERIFY(Find<QPushButton>(*window, "ButtonDecryption")->isEnabled());
  }

  void aWrongPasswordThenTheRightOne() {
    auto window = Make(Program("report.doc"));
    ModalAnswerer answerer;
    Decrypt(*window, "wrong", *dir_ / "out");
    QCOMPARE(
        answerer.texts(),
        QStringList{QStringLiteral("Source file could not be decrypted,\nplease check password!")});
    QCOMPARE(answerer.seen()[0].title, QStringLiteral("Vaultmere"));
    QCOMPARE(answerer.seen()[0].icon, QMessageBox::Warning);
    QVERIFY(!fs::exists(*dir_ / "out/report.doc"));
    QVERIFY(TempFolderIsEmpty());
    QVERIFY(Find<QCheckBox>(*window, "CheckBoxDecryptionOpen")->isVisible());
    QVERIFY(!Find<QProgressBar>(*window, "ProgressBarDecrypt")->isVisible());

    auto* edit = Find<QLineEdit>(*window, "EditPassword");
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("pw"));
    QTest::keyClick(edit, Qt::Key_Return);  // Enter decrypts like the button
    QCOMPARE(answerer.seen().size(), size_t(1));
    QCOMPARE(ReadText(*dir_ / "out/report.doc"), std::string("content of report.doc"));
  }

  void theProgramWithoutPayloadReportsIt() {
    vm::stubs::testing::WriteStubImage(*dir_ / "bare.run");
    auto window = Make(*dir_ / "bare.run");
    ModalAnswerer answerer;
    Decrypt(*window, "pw", *dir_ / "out");
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Unable to extract source file!")});
    QVERIFY(TempFolderIsEmpty());
    QVERIFY(window->isVisible());
  }

  void openingWithDeletionShredsTheFileAndEnds() {
    auto window = Make(Program("report.doc"));
    Find<QCheckBox>(*window, "CheckBoxDecryptionDeleteAfter")->click();
    Decrypt(*window, "pw", *dir_ / "out");
    QCOMPARE(launcher_.opened, std::vector<std::string>{*dir_ / "out/report.doc"});
    QVERIFY(launcher_.existedWhenOpened);
    QVERIFY(!fs::exists(*dir_ / "out/report.doc"));
    QVERIFY(fs::is_empty(*dir_ / "out"));  // no renamed leftovers either
    QVERIFY(window->ended());
    QVERIFY(!window->isVisible());
  }

  void openingAloneKeepsTheFile() {
    auto window = Make(Program("report.doc"));
    Decrypt(*window, "pw", *dir_ / "out");
    QCOMPARE(launcher_.opened, std::vector<std::string>{*dir_ / "out/report.doc"});
    QVERIFY(fs::exists(*dir_ / "out/report.doc"));
    QVERIFY(window->ended());
  }

  void theFolderButtonFillsTheDestination() {
    auto window = Make(Program("report.doc"));
    fs::create_directories(*dir_ / "picked");
    ModalAnswerer answerer;
    QString title;
    answerer.OnOtherDialog([&](QWidget* w) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      title = dialog->windowTitle();
      dialog->setDirectory(QString::fromStdString(*dir_ / "picked"));
      static_cast<QDialog*>(dialog)->accept();
    });
    Find<QPushButton>(*window, "BitBtnDecryptOutput")->click();
    QCOMPARE(title, QStringLiteral("Wählen Sie bitte den Zielordner aus."));
    QCOMPARE(Find<QLineEdit>(*window, "ComboEditDecryptOutput")->text(),
             QString::fromStdString(*dir_ / "picked"));
  }

 private:
  // A self-extracting program carrying `name` with the password "pw".
  std::string Program(const std::string& name) {
    const std::string plain = *dir_ / ("src/" + name);
    WriteText(plain, "content of " + name);
    vm::stubs::testing::SetAge(plain, 86400 * 40);
    const std::string program = *dir_ / (name + ".run");
    vm::stubs::testing::MakeSelfExtracting(plain, program, "pw", *dir_ / "c.vma");
    return program;
  }

  std::unique_ptr<SingleWindow> Make(const std::string& program, bool german = false) {
    SingleSetup setup{program, *dir_ / "temp/", *dir_ / "home", german};
    auto window = std::make_unique<SingleWindow>(setup, engine_);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) qFatal("window not shown");
    return window;
  }

  void Decrypt(SingleWindow& window, const char* password, const std::string& folder) {
    auto* edit = Find<QLineEdit>(window, "EditPassword");
    edit->clear();
    QTest::keyClicks(edit, QString::fromUtf8(password));
    auto* dest = Find<QLineEdit>(window, "ComboEditDecryptOutput");
    dest->selectAll();
    QTest::keyClicks(dest, QString::fromStdString(folder));
    QTest::mouseClick(Find<QPushButton>(window, "ButtonDecryption"), Qt::LeftButton);
  }

  bool TempFolderIsEmpty() { return fs::is_empty(*dir_ / "temp"); }

  std::unique_ptr<StubFolder> dir_;
  RecordingLauncher launcher_;
  vm::stubs::DesktopEngine engine_{vm::ui::EventPump()};
};

VM_QTEST_MAIN(SingleWindowTest)
#include "single_window_qtest.moc"
