#include "app/job_file.h"

#include "app/encryption_wizard.h"
#include "app/language.h"
#include "app/messages.h"
#include "platform/file.h"
#include "platform/file_attributes.h"
#include "platform/output_file.h"

namespace vm {
namespace {

constexpr std::string_view kFilesLine = "[FILES]";
constexpr std::string_view kSettingsLine = "[SETTINGS]";
constexpr std::string_view kTrue = "true";
constexpr int64_t kMaxJobFileBytes = 64 << 20;

std::string Flag(bool value) {
  return value ? "true" : "false";
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != text.npos;
}

// Splits at CR LF, LF or CR; a last line without an ending counts as a line.
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

}  // namespace

std::string FormatJobFile(const std::string& versionLine, const std::vector<TFileEntry>& files,
                          const JobSettings& settings) {
  std::string out;
  const auto line = [&out](std::string_view text) {
    out.append(text);
    out.append("\r\n");
  };
  line("[" + versionLine + "]");
  line(kFilesLine);
  for (const TFileEntry& entry : files) line(entry.FullPath());
  line(kSettingsLine);
  line(Flag(settings.Mode == EncryptionMode::kOriginals));
  line(Flag(settings.Mode == EncryptionMode::kCopies));
  line(settings.OutputDir);
  line(Flag(settings.Mode == EncryptionMode::kArchive));
  line(settings.ArchiveFile);
  line(Flag(settings.SelfExtracting));
  return out;
}

JobFileContent ParseJobFile(const std::string& bytes) {
  const std::vector<std::string> lines = SplitLines(bytes);
  JobFileContent content;
  std::size_t i = 2;  // the version line and "[FILES]" are not examined
  for (; i < lines.size(); ++i) {
    if (lines[i] == kSettingsLine) {
      content.HasSettingsLine = true;
      ++i;
      break;
    }
    if (!lines[i].empty()) content.Files.push_back(FileEntryFromPath(lines[i]));
  }
  if (!content.HasSettingsLine) return content;
  const auto next = [&]() -> const std::string* {
    return i < lines.size() ? &lines[i++] : nullptr;
  };
  const auto flag = [](const std::string* line) {
    return line ? std::optional<bool>(*line == kTrue) : std::nullopt;
  };
  const auto text = [](const std::string* line) {
    return line ? std::optional<std::string>(*line) : std::nullopt;
  };
  content.EncryptOriginals = flag(next());
  content.CreateCopies = flag(next());
  content.OutputDir = text(next());
  content.CreateArchive = flag(next());
  content.ArchiveFile = text(next());
  content.SelfExtracting = flag(next());
  return content;
}

bool WriteJobFile(const std::string& path, const std::string& versionLine,
                  const std::vector<TFileEntry>& files, const JobSettings& settings,
                  std::string* error) {
  bool breaks = HasLineBreak(versionLine) || HasLineBreak(settings.OutputDir) ||
                HasLineBreak(settings.ArchiveFile);
  for (const TFileEntry& entry : files) breaks = breaks || HasLineBreak(entry.FullPath());
  if (breaks) {
    *error = "a path holds a line break, which a job file cannot carry";
    return false;
  }
  const std::string bytes = FormatJobFile(versionLine, files, settings);
  platform::OutputFile output = platform::OutputFile::Create(path);
  if (!output ||
      output.file().Write(bytes.data(), static_cast<int64_t>(bytes.size())) !=
          static_cast<int64_t>(bytes.size()) ||
      !output.Commit()) {
    *error = platform::LastErrorMessage();
    return false;
  }
  return true;
}

std::optional<std::string> ReadJobFileBytes(const std::string& path) {
  // Only a regular file: opening a pipe or a device would block or never end.
  if (!platform::IsRegularFile(path)) return std::nullopt;
  platform::File file = platform::File::OpenRead(path);
  if (!file) return std::nullopt;
  const int64_t size = file.Size();
  if (size < 0 || size > kMaxJobFileBytes) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size) + 1, '\0');
  const int64_t n = file.Read(bytes.data(), static_cast<int64_t>(bytes.size()));
  if (n < 0 || n > size) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(n));
  return bytes;
}

bool SaveJob(const std::string& path, const std::vector<TFileEntry>& files,
             const JobSettings& settings, const Language& language, WizardView& view) {
  std::string error;
  if (WriteJobFile(path, language.VersionLine(), files, settings, &error)) return true;
  view.Warn(language.Str(msg::kJobNotSaved) + "\r\r" + path, true);
  return false;
}

bool LoadJob(const std::string& path, EncryptionWizard& wizard, const Language& language,
             WizardView& view) {
  const std::optional<std::string> bytes = ReadJobFileBytes(path);
  if (!bytes) {
    view.Warn(language.Str(msg::kJobNotRead) + "\r\r" + path, true);
    return false;
  }
  const JobFileContent content = ParseJobFile(*bytes);
  FileList& encryptionList = wizard.Rows();
  encryptionList.Clear();
  view.SetFilesCount(ListKind::kEncryption, JobFilesCountText(0, language));
  for (const TFileEntry& entry : content.Files) {
    encryptionList.Add(entry);
    view.SetFilesCount(ListKind::kEncryption, JobFilesCountText(encryptionList.Count(), language));
    view.Pump();
  }
  wizard.TakeJob(content, path);
  if (!content.Complete()) {
    view.Warn(language.Str(msg::kJobNotRead) + "\r\r" + path, true);
    return false;
  }
  return true;
}

}  // namespace vm
