// Photographs the windows of both self-extracting programs in the states worth seeing, and the
// shipped programs as they open. Meant to run under a virtual X server (scripts/screenshots.sh);
// usage: stub_screenshots OUTPUT-FOLDER PROGRAM-FOLDER
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>

#include "payload/payload.h"
#include "stubs/archive/archive_window.h"
#include "stubs/archive/testing/zip_builder.h"
#include "stubs/common/desktop_engine.h"
#include "stubs/common/testing/sfx_fixture.h"
#include "stubs/single/single_window.h"
#include "ui/pump.h"
#include "ui/style.h"

namespace fs = std::filesystem;
using namespace vm::stubs;

namespace {

QString outFolder;
int saved = 0;

void Save(QWidget& widget, const char* name) {
  const QString path = QDir(outFolder).filePath(QString::fromLatin1(name) + ".png");
  if (widget.grab().save(path)) {
    ++saved;
    std::printf("saved %s\n", qPrintable(path));
  } else {
    std::fprintf(stderr, "cannot save %s\n", qPrintable(path));
  }
}

// What the screen shows in `area`: popups and message boxes are windows of their own.
void SaveScreen(const QRect& area, const char* name) {
  const QString path = QDir(outFolder).filePath(QString::fromLatin1(name) + ".png");
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(path)) {
    ++saved;
    std::printf("saved %s\n", qPrintable(path));
  }
}

void Settle(int ms = 150) {
  QTest::qWait(ms);
}

// Photographs the next message box and closes it with OK.
void PhotographNextMessage(const char* name) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, name] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    timer->stop();
    timer->deleteLater();
    QTimer::singleShot(150, box, [box, name] {
      Save(*box, name);
      box->button(QMessageBox::Ok)->click();
    });
  });
  timer->start();
}

template <typename W>
W* Find(QWidget& window, const char* name) {
  return window.findChild<W*>(QString::fromLatin1(name));
}

// A window that photographs itself once while a long step is half done.
template <typename Base, typename State>
class Photographing : public Base {
 public:
  using Base::Base;
  std::function<bool(const State&)> when;
  const char* name = nullptr;
  void Render(const State& state) override {
    Base::Render(state);
    if (when && when(state)) {
      when = nullptr;
      QApplication::processEvents();
      Save(*this, name);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: stub_screenshots OUTPUT-FOLDER PROGRAM-FOLDER\n");
    return 2;
  }
  outFolder = QString::fromLocal8Bit(argv[1]);
  const std::string programs = argv[2];
  QDir().mkpath(outFolder);
  vm::ui::ApplyStyle(app);

  testing::StubFolder dir;
  fs::create_directories(dir / "home/Documents");
  DesktopEngine engine(vm::ui::EventPump());

  // A self-decrypting program of a file large enough to show the bar half way.
  std::string big(12 * 1024 * 1024, '\0');
  std::mt19937 noise(7);
  for (char& c : big) c = static_cast<char>(noise());
  testing::WriteText(dir / "src/Quarterly report.pdf", big);
  testing::MakeSelfExtracting(dir / "src/Quarterly report.pdf", dir / "Quarterly report.pdf.run",
                              "pw", dir / "c.vma");
  const SingleSetup single{dir / "Quarterly report.pdf.run", dir / "temp/", dir / "home", false};

  {
    SingleWindow w(single, engine);
    w.show();
    Settle();
    Save(w, "single-asking");
  }
  {
    SingleSetup de = single;
    de.german = true;
    SingleWindow w(de, engine);
    w.show();
    QTest::keyClicks(Find<QLineEdit>(w, "EditPassword"), QStringLiteral("secret"));
    Settle();
    Save(w, "single-asking-de");
  }
  {
    Photographing<SingleWindow, SingleState> w(single, engine);
    w.when = [](const SingleState& s) { return s.progressVisible && s.progress >= 40; };
    w.name = "single-decrypting";
    w.show();
    Find<QCheckBox>(w, "CheckBoxDecryptionOpen")->setChecked(false);
    QTest::keyClicks(Find<QLineEdit>(w, "EditPassword"), QStringLiteral("pw"));
    Find<QLineEdit>(w, "ComboEditDecryptOutput")->setText(QString::fromStdString(dir / "out1"));
    w.controller().SetDestination(dir / "out1");
    Settle();
    Find<QPushButton>(w, "ButtonDecryption")->click();
    Settle();
    Save(w, "single-done");
  }
  {
    SingleWindow w(single, engine);
    w.show();
    QTest::keyClicks(Find<QLineEdit>(w, "EditPassword"), QStringLiteral("wrong"));
    Settle();
    PhotographNextMessage("single-wrong-password-message");
    Find<QPushButton>(w, "ButtonDecryption")->click();
    Settle();
  }

  // A self-extracting archive with folders, and big entries for the extraction bar.
  const std::time_t t = std::time(nullptr) - 86400 * 30;
  testing::MakeArchiveProgram(dir,
                              {{"Contracts/", "", t},
                               {"Contracts/Lease 2024.pdf", "lease", t},
                               {"Contracts/Insurance.pdf", "insurance", t},
                               {"Photos/", "", t},
                               {"Photos/Holiday/", "", t},
                               {"Photos/Holiday/Beach.jpg", big.substr(0, 6 << 20), t},
                               {"Photos/Holiday/Harbour.jpg", big.substr(6 << 20), t},
                               {"Tax return.ods", "tax", t},
                               {"Passwords.kdbx", "kdbx", t},
                               {"Notes.txt", "notes", t}},
                              "Family papers.run");
  const ArchiveSetup archive{dir / "Family papers.run", dir / "temp/", dir / "home", false};

  {
    ArchiveWindow w(archive, engine);
    w.show();
    Settle();
    Save(w, "archive-asking");
    QTest::keyClicks(Find<QLineEdit>(w, "EditPassword"), QStringLiteral("nope"));
    Find<QPushButton>(w, "ButtonShow")->click();
    Settle();
    Save(w, "archive-wrong-password");
  }
  {
    ArchiveSetup de = archive;
    de.german = true;
    Photographing<ArchiveWindow, ArchiveState> w(de, engine);
    w.when = [](const ArchiveState& s) {
      return s.panelProgressVisible && s.panelProgress > 0 && s.panelProgress < 100;
    };
    w.name = "archive-decrypting-de";
    w.show();
    QTest::keyClicks(Find<QLineEdit>(w, "EditPassword"), QStringLiteral("pw"));
    Find<QPushButton>(w, "ButtonShow")->click();
    Settle();
    Save(w, "archive-listing-de");
    w.close();
  }
  {
    Photographing<ArchiveWindow, ArchiveState> w(archive, engine);
    w.show();
    QTest::keyClicks(Find<QLineEdit>(w, "EditPassword"), QStringLiteral("pw"));
    Find<QPushButton>(w, "ButtonShow")->click();
    Settle();
    auto* list = Find<QTreeWidget>(w, "ListViewFiles");
    for (int row : {0, 2, 3, 4}) list->topLevelItem(row)->setCheckState(0, Qt::Checked);
    list->topLevelItem(2)->setSelected(true);
    list->topLevelItem(5)->setSelected(true);
    Settle();
    Save(w, "archive-listing");

    auto* menu = Find<QMenu>(w, "PopupMenuExtract");
    const QPoint at = list->viewport()->mapToGlobal(QPoint(120, 60));
    menu->popup(at);
    Settle(300);
    const QRect area = w.frameGeometry().united(menu->geometry()).adjusted(-4, -4, 4, 4);
    SaveScreen(area, "archive-menu");
    menu->hide();

    w.controller().SetDestination(dir / "home/Documents/Family papers");
    w.when = [](const ArchiveState& s) {
      return s.progressVisible && s.progress >= 30 && s.progress <= 80;
    };
    w.name = "archive-extracting";
    Find<QPushButton>(w, "ButtonDecryption")->click();
    Settle();
    Save(w, "archive-result");
    w.close();
  }

  // The shipped programs as a recipient sees them when they open: a copy of each stub with a
  // payload appended, started as its own process.
  const struct {
    const char* stub;
    std::string content;
    const char* program;
    QSize size;
    const char* shot;
  } shipped[] = {
      {"vaultmereSFX.run", dir / "src/Quarterly report.pdf", "Quarterly report.pdf.run",
       QSize(349, 270), "program-vaultmereSFX"},
      {"bundleSFX.run", dir / "bundle.zip", "Family papers.run", QSize(550, 450),
       "program-bundleSFX"},
  };
  for (const auto& s : shipped) {
    const std::string program = dir / ("shipped/" + std::string(s.program));
    fs::create_directories(dir / "shipped");
    fs::copy_file(programs + "/" + s.stub, program, fs::copy_options::overwrite_existing);
    testing::MakeContainer(s.content, dir / "p.vma", "pw");
    vm::platform::File payload = vm::platform::File::OpenRead(dir / "p.vma");
    vm::AppendPayload(program, payload);
    payload.Close();
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QString::fromStdString(program), {});
    if (!process.waitForStarted(5000)) {
      std::fprintf(stderr, "cannot start %s\n", program.c_str());
      continue;
    }
    QTest::qWait(2000);
    const QRect all = QGuiApplication::primaryScreen()->geometry();
    const QRect area(all.center() - QPoint(s.size.width() / 2, s.size.height() / 2), s.size);
    SaveScreen(area.adjusted(-6, -6, 6, 6), s.shot);
    process.kill();
    process.waitForFinished(3000);
  }

  std::printf("%d screenshots\n", saved);
  return saved > 0 ? 0 : 1;
}
