#include "stubs/common/stub_app.h"

#include <QSocketNotifier>
#include <QWidget>
#include <cstdio>

#include "base/exception.h"
#include "platform/paths.h"
#include "platform/termination_signals.h"
#include "ui/emblem.h"
#include "ui/message_box.h"
#include "ui/style.h"

namespace vm::stubs {

void CloseOnTerminationSignals(QWidget& window) {
  platform::CatchTerminationSignals();
  auto* notifier =
      new QSocketNotifier(platform::TerminationSignalDescriptor(), QSocketNotifier::Read, &window);
  QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
    platform::DrainTerminationSignals();
    window.close();
  });
}

std::optional<StubStart> StartStub(QApplication& app, const std::string& ownProgramPath) {
  QApplication::setApplicationName(QStringLiteral("Vaultmere"));
  QApplication::setWindowIcon(ui::ProductIcon());
  ui::ApplyStyle(app);

  StubStart start;
  start.language = ui::SystemUiLanguage();
  ui::InstallQtTranslations(app, start.language);
  start.ownProgramPath = ownProgramPath;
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
