// encode, decode and probe: the container operations on single files.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include "base/exception.h"
#include "cli/batch_arguments.h"
#include "cli/cli_language.h"
#include "cli/commands.h"
#include "cli/format_option.h"
#include "cli/password_option.h"
#include "cli/progress_bar.h"
#include "cli/terminal_question.h"
#include "cli/usage.h"
#include "container/container.h"
#include "container/format.h"
#include "platform/file.h"
#include "platform/output_file.h"
#include "platform/password.h"
#include "platform/terminal.h"
#include "platform/termination_signals.h"

namespace vm::cli {
namespace {

// Prints why the command failed; returns 1, the exit code of a failure.
int Fail(const std::string& message) {
  PrintError(message);
  return 1;
}

// The progress on the bar; a stop signal stops the operation.
TECLProgressEvent BarCallback(ProgressBar& bar) {
  return [&bar](void*, double percent, bool& abort) {
    if (bar.enabled()) bar.Update(percent);
    if (platform::CaughtTerminationSignal()) abort = true;
  };
}

// The options of encode and decode after the password option: SOURCE and DEST, --force,
// and, for encode, --level N and --format 1|2. False after printing the usage error.
struct ContainerArguments {
  std::string source;
  std::string dest;
  bool force = false;
  int level = 1;
  ContainerWriteOptions container;
};

std::optional<ContainerArguments> ParseContainerArguments(const Args& args, const char* synopsis,
                                                          bool withLevel) {
  ParsedArguments parsed;
  std::string problem;
  std::set<std::string> withValue;
  if (withLevel) withValue.insert({"--level", "--format"});
  if (!ParseArguments(args, withValue, {"--force"}, &parsed, &problem)) {
    UsageError(synopsis, problem);
    return std::nullopt;
  }
  ContainerArguments result;
  if (const auto level = parsed.values.find("--level"); level != parsed.values.end()) {
    char* end = nullptr;
    const long value = std::strtol(level->second.c_str(), &end, 10);
    if (level->second.empty() || value < 0 || value > 9 || *end != '\0') {
      UsageError(synopsis, Text("LevelNeedsNumber"));
      return std::nullopt;
    }
    result.level = static_cast<int>(value);
  }
  if (const auto format = parsed.values.find("--format"); format != parsed.values.end()) {
    if (!ParseFormat(format->second, &result.container.format)) {
      UsageError(synopsis, Text("FormatValues"));
      return std::nullopt;
    }
  }
  if (parsed.paths.size() != 2) {
    UsageError(synopsis, Text("ExpectedSourceAndDest"));
    return std::nullopt;
  }
  result.source = parsed.paths[0];
  result.dest = parsed.paths[1];
  result.force = parsed.flags.count("--force") > 0;
  return result;
}

// True when `dest` may be written: nothing stands there, --force was given, or the user agrees
// on the terminal. Otherwise says why and returns false. A folder or device there is left to
// the operation, which refuses it with its own message.
bool MayWrite(const std::string& dest, bool force) {
  if (force || dest == "-" || platform::IsSpecialDestination(dest)) return true;
  if (!platform::FileExists(dest) && !platform::IsSymlink(dest)) return true;
  if (const auto answer =
          AskOnTerminal(Text("ReplaceDestinationQuestion", {dest}), Text("YesNoChoices"))) {
    return *answer;
  }
  PrintError(Text("DestinationExists", {dest}));
  return false;
}

// The progress of a stream operation: a bar over a known length, else the bytes done; a stop
// signal stops the operation.
TECLStreamProgress StreamCallback(ProgressBar& bar) {
  return [&bar](int64_t done, int64_t total, bool& abort) {
    if (total > 0) {
      bar.Update(100.0 * static_cast<double>(done) / static_cast<double>(total));
    } else if (total < 0) {
      bar.UpdateBytes(done);
    }
    if (platform::CaughtTerminationSignal()) abort = true;
  };
}

// SOURCE of encode or decode: "-" is standard input. Raises the container's open message with
// its cause.
platform::File OpenSource(const std::string& name) {
  platform::File file =
      name == "-" ? platform::File::StandardInput() : platform::File::OpenRead(name);
  if (!file) {
    throw Exception(format::msg::CannotOpen(name) + ": " + platform::LastErrorMessage());
  }
  return file;
}

// The length of an opened source, or -1 when it is a pipe or a terminal.
int64_t LengthOf(platform::File& file) {
  return file.IsRegular() ? file.Size() : -1;
}

// DEST of encode or decode when either end is "-": standard output, or a named file that takes
// its name only when complete.
class StreamDestination {
 public:
  StreamDestination(const std::string& name, platform::OutputKind kind) : name_(name) {
    if (name == "-") {
      out_ = platform::File::StandardOutput();
      if (!out_) throw Exception(format::msg::CannotWrite(name));
      return;
    }
    output_ = platform::OutputFile::Create(name, kind);
    if (!output_) {
      throw Exception(format::msg::CannotCreate(name) + ": " + platform::LastErrorMessage());
    }
  }
  platform::File& file() { return output_ ? output_.file() : out_; }
  // Gives a named file `mode` and its name; standard output has nothing to do.
  void Commit(unsigned mode) {
    if (!output_) return;
    output_.SetMode(mode);
    if (!output_.Commit()) throw Exception(format::msg::CannotWrite(name_));
  }

 private:
  std::string name_;
  platform::File out_;
  platform::OutputFile output_;
};

// encode with "-" at either end. A regular source gives its permissions, standard input 0600.
void EncodeStreams(const ContainerArguments& a, const std::string& password, ProgressBar& bar) {
  platform::File in = OpenSource(a.source);
  const int64_t size = LengthOf(in);
  StreamDestination out(a.dest, platform::OutputKind::kSealed);
  if (ECLEncodeStream(in, size, out.file(), a.source, a.dest, password,
                      static_cast<uint8_t>(a.level), StreamCallback(bar), a.container)) {
    out.Commit(size >= 0 ? in.Permissions() & 0777 : 0600);
  }
}

// decode with "-" at either end. A regular container gives its permissions less the umask,
// standard input 0600.
void DecodeStreams(const ContainerArguments& a, const std::vector<SecretBytes>& candidates,
                   ProgressBar& bar) {
  platform::File in = OpenSource(a.source);
  const int64_t size = LengthOf(in);
  StreamDestination out(a.dest, platform::OutputKind::kPlain);
  platform::File& file = out.file();
  const auto write = [&file, &a](const uint8_t* data, int32_t length) {
    if (file.Write(data, length) != length) throw Exception(format::msg::CannotWrite(a.dest));
  };
  if (ECLDecodeStream(in, size, a.source, candidates, write, StreamCallback(bar))) {
    out.Commit(size >= 0 ? in.Permissions() & 0777 & ~platform::CurrentUmask() : 0600);
  }
}

}  // namespace

int RunEncode(const Args& input) {
  if (WantsHelp(input)) return PrintHelp(kEncodeSynopsis, "EncodeHelp");
  Args args = input;
  PasswordSource source;
  std::string problem;
  if (!TakePasswordOption(args, &source, &problem)) return UsageError(kEncodeSynopsis, problem);
  const std::optional<ContainerArguments> parsed =
      ParseContainerArguments(args, kEncodeSynopsis, true);
  if (!parsed) return 2;
  if (parsed->container.format == ContainerFormat::kFormat2 &&
      source.kind == PasswordSourceKind::kNone) {
    return UsageError(kEncodeSynopsis, Text("FormatTwoNeedsPassword"));
  }
  if (parsed->dest == "-" && !parsed->force &&
      platform::IsTerminal(platform::StandardStream::kOutput)) {
    return Fail(Text("ContainerToTerminal"));
  }
  if (!MayWrite(parsed->dest, parsed->force)) return 1;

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
    if (parsed->source == "-" || parsed->dest == "-") {
      EncodeStreams(*parsed, bytes->str(), bar);
    } else {
      ECLCompressAndEncryptHugeFile(parsed->source, parsed->dest, bytes->str(),
                                    static_cast<uint8_t>(parsed->level), BarCallback(bar),
                                    parsed->container);
    }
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
  const std::optional<ContainerArguments> parsed =
      ParseContainerArguments(args, kDecodeSynopsis, false);
  if (!parsed) return 2;
  if (!MayWrite(parsed->dest, parsed->force)) return 1;
  try {
    // Said plainly before the password is asked for; the decoder would only find the header
    // unreadable.
    if (parsed->source != "-" && OpenSource(parsed->source) &&
        !ECLIsContainerFile(parsed->source)) {
      return Fail(Text("NotAContainer", {parsed->source}));
    }
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  auto text = ReadPasswordText(source, false, &problem);
  if (!text) return Fail(problem);
  try {
    ProgressBar bar(Text("DecodingLabel"));
    const std::vector<SecretBytes> candidates = platform::PasswordBytesForDecryption(text->str());
    if (parsed->source == "-" || parsed->dest == "-") {
      DecodeStreams(*parsed, candidates, bar);
    } else {
      ECLDecompressAndDecryptHugeFileWithCandidates(parsed->source, parsed->dest, candidates,
                                                    BarCallback(bar));
    }
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return 0;
}

int RunProbe(const Args& args) {
  // As grep: 0 encrypted, 1 not encrypted, 2 an error, so that a script can tell them apart.
  constexpr int kError = 2;
  if (WantsHelp(args)) return PrintHelp(kProbeSynopsis, "ProbeHelp");
  ParsedArguments parsed;
  std::string problem;
  if (!ParseArguments(args, {}, {}, &parsed, &problem)) return UsageError(kProbeSynopsis, problem);
  if (parsed.paths.size() != 1) return UsageError(kProbeSynopsis, Text("ExpectedFile"));
  const std::string& name = parsed.paths[0];
  try {
    // A file that cannot be read is an error with its cause, not a file that is not encrypted.
    OpenSource(name);
    const bool encrypted = ECLIsEncryptedFile(name);
    // Scripts read the exit status; the word is for people.
    if (!Quiet()) std::puts(Text(encrypted ? "ProbeEncrypted" : "ProbeNotEncrypted").c_str());
    return encrypted ? 0 : 1;
  } catch (const std::exception& e) {
    PrintError(e.what());
    return kError;
  }
}

}  // namespace vm::cli
