#include "stubs/terminal/terminal_main.h"

#include <cstdlib>
#include <iostream>

#include "base/exception.h"
#include "platform/core_dumps.h"
#include "platform/secret_memory.h"
#include "platform/paths.h"
#include "platform/system_language.h"
#include "shredder/leftovers.h"
#include "stubs/common/engine_backend.h"

namespace vm::stubs {
namespace {

bool HasEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

void PrintHelp(const TerminalTexts& texts, const std::string& programName, StubKind kind) {
  const bool archive = kind == StubKind::kArchive;
  std::cout << (archive ? texts.archiveIntro : texts.singleIntro) << "\n\n"
            << texts.usage << programName << (archive ? texts.archiveUsage : texts.singleUsage)
            << "\n"
            << texts.optionsHelp << "\n";
  if (archive) std::cout << texts.archiveNamesHelp << "\n";
}

const char* UsageErrorText(const TerminalTexts& texts, UsageError error) {
  switch (error) {
    case UsageError::kUnknownOption:
      return texts.unknownOption;
    case UsageError::kUnexpectedArgument:
      return texts.unexpectedArgument;
    case UsageError::kOutputNeedsFolder:
      return texts.outputNeedsFolder;
    case UsageError::kNone:
      break;
  }
  return "";
}

}  // namespace

bool HasGraphicalSession() {
  return HasEnvironment("DISPLAY") || HasEnvironment("WAYLAND_DISPLAY") ||
         HasEnvironment("QT_QPA_PLATFORM");
}

int StubMain(const std::vector<std::string>& arguments, const std::string& programName,
             StubKind kind, const TerminalRun& terminal, const WindowRun& window) {
  platform::TurnOffCoreDumps();
  platform::GuardSecretMemory();
  const bool german = platform::SystemLanguageIsGerman();
  const TerminalTexts& texts = TerminalTextsFor(german);
  const TerminalOptions options = ParseTerminalOptions(arguments, kind == StubKind::kArchive);
  if (options.error != UsageError::kNone) {
    std::cerr << UsageErrorText(texts, options.error) << options.errorArgument << "\n"
              << texts.seeHelp << "\n";
    return 2;
  }
  if (options.help) {
    PrintHelp(texts, programName, kind);
    return 0;
  }
  if (options.version) {
    std::cout << "Vaultmere "
              << (kind == StubKind::kSingleFile ? "self-decrypting program"
                                                : "self-extracting archive program")
              << " " << VM_STUB_VERSION << "\n";
    return 0;
  }
  if (!options.WantsTerminal() && HasGraphicalSession()) {
    if (const std::optional<int> code = window()) return *code;
    std::cerr << texts.windowUnavailable << "\n";
  }

  RemoveLeftoversOfEndedRuns();
  const std::unique_ptr<TerminalIo> io = MakeConsoleTerminal();
  StubPlaces places;
  places.ownProgramPath = platform::ProgramPath();
  places.homeFolder = platform::HomeFolder();
  places.german = german;
  try {
    places.tempFolder = platform::VmrTempPath();
  } catch (const Exception& e) {
    io->Tell(e.what());
    return 1;
  }
  EngineBackend engine(nullptr);
  TerminalSession session(*io, options, german);
  return terminal(places, engine, session);
}

}  // namespace vm::stubs
