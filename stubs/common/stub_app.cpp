#include "stubs/common/stub_app.h"

#include <QSocketNotifier>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/exception.h"
#include "platform/paths.h"
#include "platform/termination_signals.h"
#include "ui/emblem.h"
#include "ui/message_box.h"
#include "ui/style.h"

namespace vm::stubs {
namespace {

bool HasEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// What the program is, on --help, in the language of the system.
const char* HelpText(StubKind kind, bool german) {
  if (kind == StubKind::kSingleFile) {
    return german ? "Ein selbstentschlüsselndes Programm: Es enthält eine verschlüsselte Datei "
                    "und entschlüsselt\nsie nach Eingabe des Passworts in einen wählbaren "
                    "Ordner.\n"
                  : "A self-decrypting program: it holds one encrypted file and, once the "
                    "password is\nentered, decrypts it into a folder of your choice.\n";
  }
  return german ? "Ein selbstentpackendes Archivprogramm: Es enthält ein verschlüsseltes "
                  "Archiv, zeigt nach\nEingabe des Passworts dessen Inhalt und entpackt die "
                  "gewählten Dateien.\n"
                : "A self-extracting archive program: it holds one encrypted archive and, once "
                  "the password\nis entered, lists its content and extracts the files you "
                  "choose.\n";
}

}  // namespace

std::optional<int> HandleTerminalStart(int argc, char** argv, StubKind kind) {
  const bool german = ui::SystemUiLanguage() == ui::Language::kGerman;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf("%s%s\n", HelpText(kind, german),
                  german ? "Es braucht eine grafische Sitzung; Optionen: --help, --version."
                         : "It needs a graphical session; options: --help, --version.");
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("Vaultmere %s %s\n",
                  kind == StubKind::kSingleFile ? "self-decrypting program"
                                                : "self-extracting archive program",
                  VM_STUB_VERSION);
      return 0;
    }
  }
  if (!HasEnvironment("DISPLAY") && !HasEnvironment("WAYLAND_DISPLAY") &&
      !HasEnvironment("QT_QPA_PLATFORM")) {
    std::fprintf(stderr, "%s\n",
                 german ? "Dieses Programm braucht eine grafische Sitzung: Starten Sie es auf "
                          "dem Desktop\n(ohne DISPLAY und WAYLAND_DISPLAY kann es kein Fenster "
                          "öffnen)."
                        : "This program needs a graphical session: start it on the desktop\n"
                          "(without DISPLAY or WAYLAND_DISPLAY it cannot open its window).");
    return 1;
  }
  return std::nullopt;
}

void CloseOnTerminationSignals(QWidget& window) {
  platform::CatchTerminationSignals();
  auto* notifier =
      new QSocketNotifier(platform::TerminationSignalDescriptor(), QSocketNotifier::Read, &window);
  QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
    platform::DrainTerminationSignals();
    window.close();
  });
}

std::optional<StubStart> StartStub(QApplication& app) {
  QApplication::setApplicationName(QStringLiteral("Vaultmere"));
  QApplication::setWindowIcon(ui::ProductIcon());
  ui::ApplyStyle(app);

  StubStart start;
  start.language = ui::SystemUiLanguage();
  ui::InstallQtTranslations(app, start.language);
  start.ownProgramPath = QCoreApplication::applicationFilePath().toStdString();
  start.homeFolder = platform::HomeFolder();
  try {
    start.tempFolder = platform::VmrTempPath();
  } catch (const Exception& e) {
    // Also on the terminal, for a program started from one (or by a script).
    std::fprintf(stderr, "%s\n", e.what());
    ui::ShowWarning(nullptr, QString::fromStdString(e.what()));
    return std::nullopt;
  }
  return start;
}

}  // namespace vm::stubs
