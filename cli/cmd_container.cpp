// encode, decode and probe: the container operations on single files.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/exception.h"
#include "cli/commands.h"
#include "cli/password_option.h"
#include "cli/progress_bar.h"
#include "container/container.h"
#include "platform/password.h"

namespace vm::cli {
namespace {

int Usage(const char* synopsis, const std::string& problem) {
  std::fprintf(stderr, "vaultmere-cli: %s\nusage: vaultmere-cli %s\n", problem.c_str(), synopsis);
  return 2;
}

int Help(const char* synopsis) {
  std::printf("usage: vaultmere-cli %s\n", synopsis);
  return 0;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "vaultmere-cli: %s\n", message.c_str());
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

TECLProgressEvent BarCallback(ProgressBar& bar) {
  if (!bar.enabled()) return nullptr;
  return [&bar](void*, double percent, bool&) { bar.Update(percent); };
}

constexpr char kEncodeSynopsis[] = "encode [--level N] PASSWORD-OPTION SOURCE DEST";
constexpr char kDecodeSynopsis[] = "decode PASSWORD-OPTION SOURCE DEST";
constexpr char kProbeSynopsis[] = "probe FILE";

}  // namespace

int RunEncode(const Args& input) {
  if (WantsHelp(input)) return Help(kEncodeSynopsis);
  Args args = input;
  PasswordSource source;
  std::string problem;
  if (!TakePasswordOption(args, &source, &problem)) return Usage(kEncodeSynopsis, problem);
  int level = 1;
  for (auto it = args.begin(); it != args.end(); ++it) {
    if (*it != "--level") continue;
    char* end = nullptr;
    const long value =
        std::next(it) == args.end() ? -1 : std::strtol(std::next(it)->c_str(), &end, 10);
    if (value < 0 || value > 9 || !end || *end != '\0') {
      return Usage(kEncodeSynopsis, "--level needs a number from 0 to 9");
    }
    level = static_cast<int>(value);
    args.erase(it, it + 2);
    break;
  }
  if (HasUnknownOption(args, &problem)) return Usage(kEncodeSynopsis, "unknown option " + problem);
  if (args.size() != 2) return Usage(kEncodeSynopsis, "expected SOURCE and DEST");

  auto text = ReadPasswordText(source, true, &problem);
  if (!text) return Fail(problem);
  auto bytes = platform::PasswordBytesForEncryption(text->str());
  if (!bytes) {
    return Fail(
        "the password contains characters that the system's character set cannot "
        "represent; choose another password");
  }
  try {
    ProgressBar bar("Encoding");
    ECLCompressAndEncryptHugeFile(args[0], args[1], bytes->str(), static_cast<uint8_t>(level),
                                  BarCallback(bar));
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return 0;
}

int RunDecode(const Args& input) {
  if (WantsHelp(input)) return Help(kDecodeSynopsis);
  Args args = input;
  PasswordSource source;
  std::string problem;
  if (!TakePasswordOption(args, &source, &problem)) return Usage(kDecodeSynopsis, problem);
  if (HasUnknownOption(args, &problem)) return Usage(kDecodeSynopsis, "unknown option " + problem);
  if (args.size() != 2) return Usage(kDecodeSynopsis, "expected SOURCE and DEST");
  auto text = ReadPasswordText(source, false, &problem);
  if (!text) return Fail(problem);
  try {
    ProgressBar bar("Decoding");
    ECLDecompressAndDecryptHugeFileWithCandidates(
        args[0], args[1], platform::PasswordBytesForDecryption(text->str()), BarCallback(bar));
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return 0;
}

int RunProbe(const Args& args) {
  if (WantsHelp(args)) return Help(kProbeSynopsis);
  std::string problem;
  if (HasUnknownOption(args, &problem)) return Usage(kProbeSynopsis, "unknown option " + problem);
  if (args.size() != 1) return Usage(kProbeSynopsis, "expected FILE");
  try {
    const bool encrypted = ECLIsEncryptedFile(args[0]);
    std::puts(encrypted ? "encrypted" : "not encrypted");
    return encrypted ? 0 : 1;
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}

}  // namespace vm::cli
