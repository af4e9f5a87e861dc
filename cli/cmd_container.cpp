// encode, decode and probe: the container operations on single files.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/exception.h"
#include "cli/cli_language.h"
#include "cli/commands.h"
#include "cli/password_option.h"
#include "cli/progress_bar.h"
#include "cli/usage.h"
#include "container/container.h"
#include "platform/password.h"
#include "platform/termination_signals.h"

namespace vm::cli {
namespace {

// Prints why the command failed; returns 1, the exit code of a failure.
int Fail(const std::string& message) {
  PrintError(message);
  return 1;
}

// Any remaining argument that looks like an option is a usage error.
bool HasUnknownOption(const Args& args, std::string* which) {
  for (const auto& a : args) {
    if (a.size() > 1 && a[0] == '-') {
      *which = a;
      return true;
    }
  }
  return false;
}

// The progress on the bar; a stop signal stops the operation.
TECLProgressEvent BarCallback(ProgressBar& bar) {
  return [&bar](void*, double percent, bool& abort) {
    if (bar.enabled()) bar.Update(percent);
    if (platform::CaughtTerminationSignal()) abort = true;
  };
}

}  // namespace

int RunEncode(const Args& input) {
  if (WantsHelp(input)) return PrintHelp(kEncodeSynopsis, "EncodeHelp");
  Args args = input;
  PasswordSource source;
  std::string problem;
  if (!TakePasswordOption(args, &source, &problem)) return UsageError(kEncodeSynopsis, problem);
  int level = 1;
  for (auto it = args.begin(); it != args.end(); ++it) {
    if (*it != "--level") continue;
    char* end = nullptr;
    const long value =
        std::next(it) == args.end() ? -1 : std::strtol(std::next(it)->c_str(), &end, 10);
    if (value < 0 || value > 9 || !end || *end != '\0') {
      return UsageError(kEncodeSynopsis, Text("LevelNeedsNumber"));
    }
    level = static_cast<int>(value);
    args.erase(it, it + 2);
    break;
  }
  if (HasUnknownOption(args, &problem)) {
    return UsageError(kEncodeSynopsis, Text("UnknownOption", {problem}));
  }
  if (args.size() != 2) return UsageError(kEncodeSynopsis, Text("ExpectedSourceAndDest"));

  auto text = ReadPasswordText(source, true, &problem);
  if (!text) return Fail(problem);
  // An empty line typed or read means no encryption at all; that must be asked for explicitly.
  if (text->empty() && source.kind != PasswordSourceKind::kNone) {
    return Fail(Text("EmptyPasswordForEncode"));
  }
  auto bytes = platform::PasswordBytesForEncryption(text->str());
  if (!bytes) return Fail(Text("PasswordNotRepresentable"));
  try {
    ProgressBar bar(Text("EncodingLabel"));
    ECLCompressAndEncryptHugeFile(args[0], args[1], bytes->str(), static_cast<uint8_t>(level),
                                  BarCallback(bar));
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return 0;
}

int RunDecode(const Args& input) {
  if (WantsHelp(input)) return PrintHelp(kDecodeSynopsis, "DecodeHelp");
  Args args = input;
  PasswordSource source;
  std::string problem;
  if (!TakePasswordOption(args, &source, &problem)) return UsageError(kDecodeSynopsis, problem);
  if (HasUnknownOption(args, &problem)) {
    return UsageError(kDecodeSynopsis, Text("UnknownOption", {problem}));
  }
  if (args.size() != 2) return UsageError(kDecodeSynopsis, Text("ExpectedSourceAndDest"));
  auto text = ReadPasswordText(source, false, &problem);
  if (!text) return Fail(problem);
  try {
    ProgressBar bar(Text("DecodingLabel"));
    ECLDecompressAndDecryptHugeFileWithCandidates(
        args[0], args[1], platform::PasswordBytesForDecryption(text->str()), BarCallback(bar));
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return 0;
}

int RunProbe(const Args& args) {
  if (WantsHelp(args)) return PrintHelp(kProbeSynopsis, "ProbeHelp");
  std::string problem;
  if (HasUnknownOption(args, &problem)) {
    return UsageError(kProbeSynopsis, Text("UnknownOption", {problem}));
  }
  if (args.size() != 1) return UsageError(kProbeSynopsis, Text("ExpectedFile"));
  try {
    const bool encrypted = ECLIsEncryptedFile(args[0]);
    // Fixed words, whatever the language: scripts read them.
    std::puts(encrypted ? "encrypted" : "not encrypted");
    return encrypted ? 0 : 1;
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}

}  // namespace vm::cli
