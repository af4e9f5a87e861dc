// vaultmere-cli turns files into self-extracting programs with the stubs built beside it; the
// stubs' windows open those programs again (their own-program path pointed at them) and every
// byte and time returns, in either container format. Each program also starts as a process of
// its own.
#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>

#include "stubs/archive/archive_window.h"
#include "stubs/common/desktop_engine.h"
#include "stubs/common/stub_app.h"
#include "stubs/common/testing/sfx_fixture.h"
#include "stubs/single/single_window.h"
#include "ui/pump.h"
#include "ui/qt_test_main.h"
#include "ui/style.h"
#include "ui/testing/find_control.h"
#include "ui/testing/modal_answerer.h"

namespace fs = std::filesystem;
using vm::stubs::testing::ReadText;
using vm::stubs::testing::StubFolder;
using vm::stubs::testing::WriteText;
using vm::ui::testing::Find;

namespace {

std::string Noise(size_t size, unsigned seed) {
  std::mt19937 gen(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(gen());
  return bytes;
}

// Runs vaultmere-cli with `arguments`; returns its exit code, with its output in `*output`.
int RunCli(const QStringList& arguments, QString* output) {
  QProcess cli;
  cli.setProcessChannelMode(QProcess::MergedChannels);
  cli.start(QStringLiteral(VM_CLI_PATH), QStringList{"--lang", "en"} + arguments);
  cli.closeWriteChannel();
  if (!cli.waitForFinished(120000)) return -1;
  *output = QString::fromLocal8Bit(cli.readAll());
  return cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
}

}  // namespace

class EndToEndTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    vm::ui::ApplyStyle(*qApp);
    dir_ = std::make_unique<StubFolder>();
    WriteText(*dir_ / "pw", "Zugangsdaten-2024\n");

    // A file of several blocks, and a small tree for the archive, with times of the past.
    WriteText(*dir_ / "src/report.doc", Noise(3 << 20, 1) + std::string(1 << 20, 'r'));
    WriteText(*dir_ / "tree/notes.txt", "notes\n");
    WriteText(*dir_ / "tree/sub/data.bin", Noise(700000, 2));
    WriteText(*dir_ / "tree/sub/empty", "");
    for (const char* f :
         {"src/report.doc", "tree/notes.txt", "tree/sub/data.bin", "tree/sub/empty"})
      vm::stubs::testing::SetAge(*dir_ / f, 86400 * 90 + 7);
  }
  void cleanupTestCase() { dir_.reset(); }

  void theSingleFileProgramRecreatesTheFile_data() { FormatRows(); }
  void theSingleFileProgramRecreatesTheFile() {
    QFETCH(QString, format);
    const std::string made = *dir_ / ("made" + format.toStdString());
    const std::string back = *dir_ / ("back" + format.toStdString());
    QString output;
    const int code = RunCli(
        {"encrypt", "--mode", "copies", "--output-dir", QString::fromStdString(made), "--sfx",
         "--yes", "--format", format, "--password-file", QString::fromStdString(*dir_ / "pw"),
         QString::fromStdString(*dir_ / "src/report.doc")},
        &output);
    QVERIFY2(code == 0, qPrintable(output));
    const std::string program = made + "/report.doc.run";
    QVERIFY2(fs::exists(program), qPrintable(output));
    QVERIFY(!fs::exists(made + "/report.doc.vma"));
    QVERIFY((fs::status(program).permissions() & fs::perms::owner_exec) != fs::perms::none);

    vm::stubs::SingleWindow window({program, *dir_ / "temp/", *dir_ / "home", false}, engine_);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    vm::ui::testing::ModalAnswerer answerer;
    Find<QCheckBox>(window, "CheckBoxDecryptionOpen")->click();
    QTest::keyClicks(Find<QLineEdit>(window, "EditPassword"), QStringLiteral("Zugangsdaten-2024"));
    auto* dest = Find<QLineEdit>(window, "ComboEditDecryptOutput");
    dest->selectAll();
    QTest::keyClicks(dest, QString::fromStdString(back));
    QTest::mouseClick(Find<QPushButton>(window, "ButtonDecryption"), Qt::LeftButton);
    QVERIFY2(answerer.seen().empty(), qPrintable(answerer.texts().join('|')));

    const std::string file = back + "/report.doc";
    QVERIFY(ReadText(file) == ReadText(*dir_ / "src/report.doc"));
    QVERIFY(fs::last_write_time(file) == fs::last_write_time(*dir_ / "src/report.doc"));
    QVERIFY(fs::is_empty(*dir_ / "temp"));
  }

  void theArchiveProgramRecreatesTheTree_data() { FormatRows(); }
  void theArchiveProgramRecreatesTheTree() {
    QFETCH(QString, format);
    const std::string unpacked = *dir_ / ("unpacked" + format.toStdString());
    QString output;
    const std::string program = *dir_ / ("made" + format.toStdString() + "/bundle.run");
    const int code =
        RunCli({"encrypt", "--mode", "archive", "--archive", QString::fromStdString(program),
                "--yes", "--format", format, "--password-file",
                QString::fromStdString(*dir_ / "pw"), QString::fromStdString(*dir_ / "tree")},
               &output);
    QVERIFY2(code == 0, qPrintable(output));
    QVERIFY2(fs::exists(program), qPrintable(output));

    vm::stubs::ArchiveWindow window({program, *dir_ / "temp/", *dir_ / "home", false}, engine_);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    vm::ui::testing::ModalAnswerer answerer;
    QTest::keyClicks(Find<QLineEdit>(window, "EditPassword"), QStringLiteral("Zugangsdaten-2024"));
    QTest::mouseClick(Find<QPushButton>(window, "ButtonShow"), Qt::LeftButton);
    QVERIFY2(answerer.seen().empty(), qPrintable(answerer.texts().join('|')));
    QCOMPARE(window.controller().state().rows.size(), size_t(3));
    Find<QAction>(window, "MenuSelectAll")->trigger();
    auto* dest = Find<QLineEdit>(window, "ComboEditDecryptOutput");
    dest->selectAll();
    QTest::keyClicks(dest, QString::fromStdString(unpacked));
    QTest::mouseClick(Find<QPushButton>(window, "ButtonDecryption"), Qt::LeftButton);
    QCOMPARE(window.controller().errFiles(), 0);

    // The archive keeps each file's path from the folder row on, below the destination.
    const std::string stored = "tree";
    for (const char* f : {"notes.txt", "sub/data.bin", "sub/empty"}) {
      const std::string original = *dir_ / ("tree/" + std::string(f));
      const std::string copy = unpacked + "/" + stored + "/" + f;
      QVERIFY2(fs::exists(copy), copy.c_str());
      QVERIFY2(ReadText(copy) == ReadText(original), f);
      // ZIP keeps times in steps of two seconds.
      const auto drift = fs::last_write_time(copy) - fs::last_write_time(original);
      QVERIFY2(std::chrono::abs(drift) <= std::chrono::seconds(2), f);
    }

    // A stop signal closes the window as its close button does: the decrypted ZIP is shredded.
    QVERIFY(window.controller().decrypted());
    vm::stubs::CloseOnTerminationSignals(window);
    ::raise(SIGTERM);
    QTRY_VERIFY(!window.isVisible());
    QVERIFY(!window.controller().decrypted());
    QVERIFY(fs::is_empty(*dir_ / "temp"));
  }

  // Runs after the two above, which made the programs; those of format 2 are started.
  void eachProgramStartsAsAProcess() {
    for (const char* name : {"made2/report.doc.run", "made2/bundle.run"}) {
      const std::string program = *dir_ / name;
      QVERIFY2(fs::exists(program), name);
      QProcess process;
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
      process.setProcessEnvironment(env);
      process.start(QString::fromStdString(program), {});
      QVERIFY2(process.waitForStarted(10000), name);
      // A program that cannot open its window, or finds its start-up impossible, ends at once.
      QVERIFY2(!process.waitForFinished(1500), name);
      QCOMPARE(process.state(), QProcess::Running);
      // SIGTERM closes the window, and the program ends normally.
      process.terminate();
      QVERIFY(process.waitForFinished(10000));
      QCOMPARE(process.exitStatus(), QProcess::NormalExit);
      QCOMPARE(process.exitCode(), 0);
      QString errors = QString::fromLocal8Bit(process.readAllStandardError());
      errors.remove(QStringLiteral("This plugin does not support propagateSizeHints()\n"));
      QVERIFY2(errors.trimmed().isEmpty(), qPrintable(errors));
    }
  }

  // On a terminal: --version and --help answer without a window, a wrong option is a usage
  // error, and without a graphical session the program works in the terminal, where with no
  // one to ask it says how a script gives the password.
  void eachProgramAnswersOnATerminal() {
    for (const char* name : {"made2/report.doc.run", "made2/bundle.run"}) {
      const QString program = QString::fromStdString(*dir_ / name);
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(variable));
      env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
      const struct {
        QStringList arguments;
        int code;
        const char* says;
      } cases[] = {
          {{"--version"}, 0, "Vaultmere self-"},
          {{"--help"}, 0, "--password-stdin"},
          {{"--bogus"}, 2, "Unknown option: --bogus"},
          {{}, 1, "give it on standard input with --password-stdin"},
      };
      for (const auto& c : cases) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, c.arguments);
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), c.code);
        const QString said = QString::fromLocal8Bit(process.readAllStandardOutput() +
                                                    process.readAllStandardError());
        QVERIFY2(said.contains(QString::fromLatin1(c.says)), qPrintable(said));
      }
    }
  }

 private:
  static void FormatRows() {
    QTest::addColumn<QString>("format");
    QTest::newRow("format 1") << QStringLiteral("1");
    QTest::newRow("format 2") << QStringLiteral("2");
  }

  std::unique_ptr<StubFolder> dir_;
  vm::stubs::DesktopEngine engine_{vm::ui::EventPump()};
};

VM_QTEST_MAIN(EndToEndTest)
#include "end_to_end_qtest.moc"
