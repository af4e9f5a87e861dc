// Drives the shared window parts under the offscreen platform.
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>
#include <cstdlib>

#include "ui/close_button.h"
#include "ui/controls.h"
#include "ui/folder_dialog.h"
#include "ui/frameless_window.h"
#include "ui/language.h"
#include "ui/message_box.h"
#include "ui/qt_test_main.h"
#include "ui/style.h"
#include "ui/testing/modal_answerer.h"

using vm::ui::testing::ModalAnswerer;

class UiTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { vm::ui::ApplyStyle(*qApp); }

  void closeButtonShiftsOnePixelWhileHeld() {
    // On the dark header, the cross is the only bright part of the button.
    QWidget header;
    header.setAutoFillBackground(true);
    QPalette dark = header.palette();
    dark.setColor(QPalette::Window, vm::ui::palette::kHeaderTop);
    header.setPalette(dark);
    auto* button = new vm::ui::CloseButton(&header);
    header.resize(button->size());
    auto brightBox = [&] {
      const QImage image = header.grab().toImage();
      QRect box;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if (qRed(image.pixel(x, y)) > 200) box |= QRect(x, y, 1, 1);
      return box;
    };
    const QRect up = brightBox();
    button->setDown(true);
    const QRect down = brightBox();
    QVERIFY(!up.isEmpty());
    QCOMPARE(down, up.translated(1, 1));
  }

  void aNewRoleRestylesAtOnce() {
    QLabel label(QStringLiteral("Password"));
    label.setProperty("role", "fieldLabel");
    label.show();
    QCOMPARE(label.palette().color(QPalette::WindowText), vm::ui::palette::kMuted);
    vm::ui::SetRole(&label, "fieldLabelError");
    QCOMPARE(label.property("role").toString(), QStringLiteral("fieldLabelError"));
    QCOMPARE(label.palette().color(QPalette::WindowText), vm::ui::palette::kDanger);
    vm::ui::SetRole(&label, "fieldLabel");
    QCOMPARE(label.palette().color(QPalette::WindowText), vm::ui::palette::kMuted);
  }

  void passwordFieldsHideTheirTextFromEyesAndInputMethods() {
    QLineEdit edit;
    vm::ui::MakePasswordField(&edit);
    QCOMPARE(edit.echoMode(), QLineEdit::Password);
    for (Qt::InputMethodHint hint :
         {Qt::ImhHiddenText, Qt::ImhNoPredictiveText, Qt::ImhSensitiveData})
      QVERIFY(edit.inputMethodHints() & hint);
  }

  void aNewFieldTextShowsItsBeginningAndAnUnchangedOneKeepsTheCursor() {
    QLineEdit field;
    const QString path = QStringLiteral("/home/someone/Documents/Quarterly reports/2024");
    vm::ui::SetText(&field, path);
    QCOMPARE(field.text(), path);
    QCOMPARE(field.cursorPosition(), 0);
    field.setCursorPosition(5);
    vm::ui::SetText(&field, path);
    QCOMPARE(field.cursorPosition(), 5);
    vm::ui::SetText(&field, path + QStringLiteral("/Q3"));
    QCOMPARE(field.cursorPosition(), 0);
  }

  void windowIsFramelessTitledAndClosesFromItsButton() {
    vm::ui::FramelessWindow window(QSize(349, 270));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(window.windowTitle(), QStringLiteral("Vaultmere"));
    QCOMPARE(window.size(), QSize(349, 270));
    const QRect close = window.closeButton()->geometry();
    QVERIFY(close.right() < window.width() && close.top() >= 0);
    QVERIFY(close.bottom() < vm::ui::FramelessWindow::kHeaderHeight);
    QTest::mouseClick(window.closeButton(), Qt::LeftButton);
    QVERIFY(!window.isVisible());
  }

  void windowGrowsWhenItsContentNeedsMoreRoom() {
    vm::ui::FramelessWindow window(QSize(200, 120));
    auto* layout = new QVBoxLayout(window.body());
    auto* wide = new QLabel(QString(80, QLatin1Char('W')));
    layout->addWidget(wide);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.width() >= wide->minimumSizeHint().width());
    QCOMPARE(window.height(), 120);
  }

  void draggingTheBackgroundMovesTheWindow() {
    vm::ui::FramelessWindow window(QSize(349, 270));
    auto* layout = new QVBoxLayout(window.body());
    auto* button = new QPushButton(QStringLiteral("x"));
    layout->addWidget(button);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint start = window.pos();

    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(100, 20));
    QTest::mouseMove(&window, QPoint(130, 45));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(130, 45));
    QTRY_COMPARE(window.pos(), start + QPoint(30, 25));

    // A press on a control is the control's, not a drag.
    const QPoint before = window.pos();
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseMove(&window, QPoint(200, 200));
    QTest::mouseRelease(button, Qt::LeftButton);
    QCOMPARE(window.pos(), before);
  }

  void messageBoxesAreTitledWarningsWithLineBreaks() {
    QCOMPARE(vm::ui::DisplayText(QStringLiteral("a\r\rb\rc")), QStringLiteral("a\n\nb\nc"));

    ModalAnswerer answerer;
    answerer.QueueAnswers({true, true, false});
    vm::ui::ShowWarning(nullptr, QStringLiteral("First\rSecond"));
    QVERIFY(
        vm::ui::ConfirmOkCancel(nullptr, QStringLiteral("Replace?"), vm::ui::Language::kEnglish));
    QVERIFY(
        !vm::ui::ConfirmOkCancel(nullptr, QStringLiteral("Ersetzen?"), vm::ui::Language::kGerman));

    QCOMPARE(answerer.seen().size(), size_t(3));
    for (const auto& seen : answerer.seen()) {
      QCOMPARE(seen.title, QStringLiteral("Vaultmere"));
      QCOMPARE(seen.icon, QMessageBox::Warning);
    }
    QCOMPARE(answerer.seen()[0].text, QStringLiteral("First\nSecond"));
    QCOMPARE(answerer.seen()[0].buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(answerer.seen()[1].buttons.contains(QStringLiteral("Cancel")));
    QVERIFY(answerer.seen()[2].buttons.contains(QStringLiteral("Abbrechen")));
  }

  void folderDialogOffersFoldersAndReturnsTheChoice() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("inner")));
    const QString inner = QDir(root.path()).filePath(QStringLiteral("inner"));

    ModalAnswerer answerer;
    QString title;
    bool foldersOnly = false;
    answerer.OnOtherDialog([&](QWidget* widget) {
      auto* dialog = qobject_cast<QFileDialog*>(widget);
      QVERIFY(dialog);
      title = dialog->windowTitle();
      foldersOnly = dialog->fileMode() == QFileDialog::Directory &&
                    dialog->testOption(QFileDialog::ShowDirsOnly);
      dialog->setDirectory(inner);
      static_cast<QDialog*>(dialog)->accept();
    });
    const auto chosen = vm::ui::ChooseFolder(
        nullptr, QStringLiteral("Wählen Sie bitte den Zielordner aus."), root.path());
    QCOMPARE(title, QStringLiteral("Wählen Sie bitte den Zielordner aus."));
    QVERIFY(foldersOnly);
    QVERIFY(chosen.has_value());
    QCOMPARE(*chosen, inner);

    ModalAnswerer canceller;  // rejects every dialog
    QVERIFY(!vm::ui::ChooseFolder(nullptr, QStringLiteral("t"), root.path()).has_value());
  }

  void languageFollowsTheSystemLocale() {
    const struct {
      const char* locale;
      vm::ui::Language expected;
    } cases[] = {
        {"de_DE.UTF-8", vm::ui::Language::kGerman},  {"de_AT.UTF-8", vm::ui::Language::kGerman},
        {"de_CH.UTF-8", vm::ui::Language::kGerman},  {"en_US.UTF-8", vm::ui::Language::kEnglish},
        {"fr_FR.UTF-8", vm::ui::Language::kEnglish}, {"C", vm::ui::Language::kEnglish},
    };
    const QByteArray saved = qgetenv("LC_ALL");
    for (const auto& c : cases) {
      qputenv("LC_ALL", c.locale);
      QCOMPARE(vm::ui::SystemUiLanguage(), c.expected);
    }
    qputenv("LC_ALL", saved);
  }
};

VM_QTEST_MAIN(UiTest)
#include "ui_qtest.moc"
