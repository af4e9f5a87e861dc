// Photographs the main window in every state worth seeing, in German and in English: both
// wizards' pages with rows in the lists, the password meter weak and strong, an instruction-line
// complaint, the three panels, the language menu, and a progress page during and after a run.
// Meant to run under a virtual X server (scripts/screenshots.sh) in a scratch home;
// usage: window_screenshots OUTPUT-FOLDER
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "app/update_check.h"
#include "gui/form_main.h"
#include "platform/paths.h"
#include "ui/emblem.h"
#include "ui/message_box.h"
#include "ui/style.h"
#include "update/system_update_installer.h"

namespace fs = std::filesystem;
using vm::gui::FormMain;

namespace {

QString outFolder;
int saved = 0;

void Save(QWidget& widget, const QString& name) {
  const QString path = QDir(outFolder).filePath(name + ".png");
  if (widget.grab().save(path)) {
    ++saved;
    std::printf("saved %s\n", qPrintable(path));
  } else {
    std::fprintf(stderr, "cannot save %s\n", qPrintable(path));
  }
}

void SaveScreen(const QRect& area, const QString& name) {
  const QString path = QDir(outFolder).filePath(name + ".png");
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(path)) {
    ++saved;
    std::printf("saved %s\n", qPrintable(path));
  }
}

void Settle(int ms = 120) {
  QTest::qWait(ms);
}

template <typename W>
W* Find(QWidget& window, const char* name) {
  W* widget = window.findChild<W*>(QString::fromLatin1(name));
  if (!widget) qFatal("no control %s", name);
  return widget;
}

void Click(QWidget& window, const char* name) {
  QWidget* widget = Find<QWidget>(window, name);
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->click();
  } else {
    QTest::mouseClick(widget, Qt::LeftButton);
  }
  Settle();
}

void WriteFile(const fs::path& path, std::size_t size) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  std::mt19937 random(7);
  std::string block(64 * 1024, '\0');
  while (size > 0) {
    for (char& c : block) c = static_cast<char>(random());
    const std::size_t n = std::min(size, block.size());
    out.write(block.data(), static_cast<std::streamsize>(n));
    size -= n;
  }
}

void Photograph(const std::string& code, const fs::path& home) {
  const QString lang = QString::fromStdString(code);
  const fs::path docs = home / "Dokumente";
  const fs::path secret = home / "Tresor";
  FormMain window;
  window.show();
  window.Start({"--encrypt", docs.string()});
  window.LoadLanguage(code);
  Settle(300);

  Save(window, lang + "-encryption-1-files");
  Click(window, "ButtonEncryptionNext1");
  Save(window, lang + "-encryption-2-mode");
  Click(window, "CheckBoxArchive");
  Find<QLineEdit>(window, "ComboEditArchive")
      ->setText(QString::fromStdString((home / "backup.RUN").string()));
  Click(window, "ButtonEncryptionNext2");
  Save(window, lang + "-encryption-2-complaint");
  Click(window, "CheckBoxCopies");
  Find<QLineEdit>(window, "ComboEditOutput")
      ->setText(QString::fromStdString(secret.string() + "/"));
  Click(window, "ButtonEncryptionNext2");
  QTest::keyClicks(Find<QLineEdit>(window, "EditEncryptionPassword"), QStringLiteral("abc1"));
  Settle();
  Save(window, lang + "-encryption-3-weak");
  auto* password = Find<QLineEdit>(window, "EditEncryptionPassword");
  password->clear();
  QTest::keyClicks(password, QStringLiteral("Tr0ub4dour&3-Horse_Battery!"));
  QTest::keyClicks(Find<QLineEdit>(window, "EditEncryptionPasswordRepeat"),
                   QStringLiteral("Tr0ub4dour&3-Horse_Battery!"));
  Find<QCheckBox>(window, "CheckBoxSave")->setChecked(true);
  Settle();
  Save(window, lang + "-encryption-3-strong");

  // Encrypting the originals: the question before the run, photographed and answered Cancel.
  Click(window, "ButtonEncryptionBack3");
  Click(window, "CheckBoxOriginals");
  Click(window, "ButtonEncryptionNext2");
  QTimer question;
  question.setInterval(40);
  QObject::connect(&question, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    question.stop();
    Settle();
    SaveScreen(box->frameGeometry(), lang + "-encryption-3-question");
    box->button(QMessageBox::Cancel)->click();
  });
  question.start();
  Click(window, "ButtonEncryptionFinish3");
  question.stop();
  Save(window, lang + "-encryption-3-after-cancel");
  Click(window, "ButtonEncryptionBack3");
  Click(window, "CheckBoxCopies");
  Click(window, "ButtonEncryptionNext2");

  // During the run: photographed from inside the batch's pumping.
  bool during = false;
  QTimer probe;
  probe.setInterval(40);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (during || !window.state().Run.InProgress) return;
    during = true;
    Save(window, lang + "-encryption-4-running");
  });
  probe.start();
  Click(window, "ButtonEncryptionFinish3");
  probe.stop();
  Settle();
  Save(window, lang + "-encryption-4-done");
  Click(window, "ButtonEncryptionCancel");

  // Decryption of the copies just made.
  Click(window, "TransButtonDecrypt");
  Click(window, "ButtonDecryptionNext1");
  Save(window, lang + "-decryption-1-complaint");
  window.Start({"--decrypt", secret.string()});
  Settle();
  Save(window, lang + "-decryption-1-files");
  Click(window, "ButtonDecryptionNext1");
  Click(window, "CheckBoxDecryptCopies");
  Save(window, lang + "-decryption-2-mode");
  Click(window, "ButtonDecryptionNext2");
  QTest::keyClicks(Find<QLineEdit>(window, "EditDecryptionPassword"), QStringLiteral("secret"));
  Save(window, lang + "-decryption-3-password");

  Click(window, "LabelSettings");
  Save(window, lang + "-panel-settings");
  Click(window, "LabelUpdate");
  Save(window, lang + "-panel-update");
  Click(window, "LabelSupport");
  Save(window, lang + "-panel-info");
  Click(window, "ButtonSupportBack");

  Click(window, "AdvMetroTileLanguage");
  Settle(250);
  QRect area = window.frameGeometry();
  area.setHeight(220);
  area.adjust(300, 0, 0, 0);
  SaveScreen(area, lang + "-language-menu");
  window.languageMenu()->close();
  window.close();
  Settle();
}

}  // namespace

// The Update panel of a build with an update channel whose server cannot be reached, and the
// notice shown once a new version has been handed to the package manager.
class KeyedInstaller : public vm::update::SystemUpdateInstaller {
 public:
  KeyedInstaller() : SystemUpdateInstaller(std::string(64, '0')) {}
};

void PhotographUpdateStates(const std::string& code) {
  const QString lang = QString::fromStdString(code);
  KeyedInstaller installer;
  vm::gui::FormMainSetup setup;
  setup.update.server = QStringLiteral("http://127.0.0.1:9");  // nobody listens there
  setup.update.installer = &installer;
  FormMain window(setup);
  window.show();
  window.Start({});
  window.LoadLanguage(code);
  Click(window, "LabelUpdate");
  Settle(1500);
  Save(window, lang + "-panel-update-unreachable");
  QTimer::singleShot(400, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      Save(*box, lang + "-update-handed-over");
      box->close();
    }
  });
  const std::string notice = window.language().UpdateText(vm::kInstallationStartedText);
  vm::ui::ShowInformation(&window, QString::fromStdString(notice).replace("%1", "4.300"));
  window.close();
  Settle();
}

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_screenshots OUTPUT-FOLDER\n");
    return 2;
  }
  outFolder = QString::fromLocal8Bit(argv[1]);
  QApplication::setWindowIcon(vm::ui::ProductIcon());
  vm::ui::ApplyStyle(app);

  const fs::path home = vm::platform::HomeFolder();
  const fs::path docs = home / "Dokumente";
  WriteFile(docs / "Angebot 2027.pdf", 180 * 1024);
  WriteFile(docs / "Steuer" / "Belege-Januar.xlsx", 90 * 1024);
  WriteFile(docs / "Steuer" / "Belege-Februar.xlsx", 85 * 1024);
  WriteFile(docs / "Urlaub" / "Strand.jpg", 24 * 1024 * 1024);
  WriteFile(docs / "notizen.txt", 4 * 1024);

  for (const char* code : {"de", "en"}) {
    fs::remove_all(home / "Tresor");
    Photograph(code, home);
    PhotographUpdateStates(code);
  }
  std::printf("%d pictures\n", saved);
  return saved > 0 ? 0 : 1;
}
