#include "gui/gui_app.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "app/crash_report.h"
#include "app/program_version.h"
#include "gui/form_main.h"
#include "platform/crash_handler.h"
#include "platform/paths.h"
#include "ui/emblem.h"
#include "ui/style.h"

namespace vm::gui {

std::string UsageText() {
  return "Usage: vaultmere [--encrypt | --decrypt | --job] [PATH...]\n"
         "\n"
         "Opens the Vaultmere window. Files and folders given are read into the lists:\n"
         "  --encrypt     into the encryption list (.vma files are left out)\n"
         "  --decrypt     into the decryption list\n"
         "  --job FILE    loads the job FILE (.vmf) into the encryption wizard\n"
         "  (no switch)   .vma files into the decryption list, all others into the encryption "
         "list\n"
         "The switches are also accepted as /encrypt, /decrypt and /job.\n"
         "\n"
         "  -h, --help    shows this text\n"
         "  --version     shows the version\n"
         "\n"
         "Without a display, use vaultmere-cli.\n";
}

std::string NoDisplayText() {
  return "vaultmere: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set, or the "
         "display cannot be reached).\nvaultmere needs a graphical desktop; on a terminal use "
         "vaultmere-cli.\n";
}

std::optional<int> HandleInformationArguments(const std::vector<std::string>& args) {
  if (args.size() != 1) return std::nullopt;
  if (args[0] == "--help" || args[0] == "-h") {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (args[0] == "--version") {
    std::printf("vaultmere %s\n", VersionText(CurrentProgramVersion()).c_str());
    return 0;
  }
  return std::nullopt;
}

bool DisplayAvailable() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

namespace {
// Set once the application object stands: later fatal messages are no display problem.
bool displayReached = false;
}  // namespace

void InstallFatalDisplayHandler() {
  static QtMessageHandler previous = nullptr;
  previous = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type == QtFatalMsg && !displayReached) {
          std::fputs(NoDisplayText().c_str(), stderr);
          std::fflush(stderr);
          std::_Exit(2);
        }
        if (previous) previous(type, context, message);
      });
}

int RunMainWindow(QApplication& app, const std::vector<std::string>& args) {
  displayReached = true;
  platform::InstallCrashHandler(CrashReportPath(platform::AppDataDir()), CrashReportHeading());
  QApplication::setApplicationName(QStringLiteral("Vaultmere"));
  QApplication::setApplicationDisplayName(QStringLiteral("Vaultmere"));
  QApplication::setWindowIcon(ui::ProductIcon());
  ui::ApplyStyle(app);
  FormMain window;
  QObject::connect(&window, &FormMain::endRequested, &app, [](int code) { QApplication::exit(code); });
  window.show();
  if (!window.Start(args)) return 1;
  return app.exec();
}

}  // namespace vm::gui
