#include "stubs/archive/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <optional>

#include "base/exception.h"
#include "platform/file.h"
#include "platform/file_attributes.h"
#include "platform/file_times.h"
#include "platform/output_file.h"
#include "platform/paths.h"
#include "platform/shred_io.h"
#include "stubs/archive/entry_path.h"

namespace vm::stubs {

namespace {

constexpr zip_uint16_t kExtendedTimestampId = 0x5455;
constexpr uint32_t kUnixFileTypeMask = 0170000;
constexpr uint32_t kUnixLink = 0120000;
constexpr int64_t kChunk = 256 * 1024;

// The modification time of the extended-timestamp field (whole seconds, UTC) when the entry
// has one; ZIP's own time has only two-second steps.
std::optional<std::time_t> ExtendedModificationTime(zip* archive, zip_uint64_t index) {
  for (zip_flags_t where : {ZIP_FL_CENTRAL, ZIP_FL_LOCAL}) {
    zip_uint16_t length = 0;
    const zip_uint8_t* data =
        zip_file_extra_field_get_by_id(archive, index, kExtendedTimestampId, 0, &length, where);
    if (data && length >= 5 && (data[0] & 1)) {
      const uint32_t raw = uint32_t(data[1]) | uint32_t(data[2]) << 8 | uint32_t(data[3]) << 16 |
                           uint32_t(data[4]) << 24;
      return static_cast<std::time_t>(static_cast<int32_t>(raw));
    }
  }
  return std::nullopt;
}

constexpr int64_t kNsPerSecond = 1000000000;

// The kind of the entry at `path` without following a link; nullopt when there is none (or it
// cannot be looked at).
std::optional<platform::EntryKind> KindAt(const std::string& path) {
  try {
    if (auto info = platform::LookUpEntry(path)) return info->kind;
  } catch (const Exception&) {
  }
  return std::nullopt;
}

// Walks from `root` (ending in "/") down `folders`, creating what is missing; `*out` is the
// folder reached, ending in "/". False when a component is a link (which could lead anywhere)
// or cannot be made a folder; `*unsafe` tells which.
bool MakeFolders(const std::string& root, const std::vector<std::string>& folders, std::string* out,
                 bool* unsafe) {
  std::string at = root;
  for (const std::string& name : folders) {
    at += name;
    const auto kind = KindAt(at);
    if (kind == platform::EntryKind::kSymlink) {
      *unsafe = true;
      return false;
    }
    if (kind && *kind != platform::EntryKind::kDirectory) return false;
    if (!kind && !platform::ForceDirectories(at)) return false;
    at += '/';
  }
  *out = at;
  return true;
}

}  // namespace

ZipArchive::~ZipArchive() {
  Close();
}

void ZipArchive::Close() {
  if (archive_) zip_discard(archive_);
  archive_ = nullptr;
  entries_.clear();
}

bool ZipArchive::Open(const std::string& path) {
  Close();
  int error = 0;
  archive_ = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!archive_) return false;
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_NAME)) {
      Close();
      return false;
    }
    ZipEntry entry;
    entry.index = i;
    entry.storedName = st.name;
    const EntryNameParts parts = SplitEntryName(entry.storedName);
    entry.fileName = parts.fileName;
    entry.folderPath = parts.folderPath;
    entry.size = (st.valid & ZIP_STAT_SIZE) ? static_cast<int64_t>(st.size) : 0;
    entry.modified = (st.valid & ZIP_STAT_MTIME) ? st.mtime : 0;
    if (auto exact = ExtendedModificationTime(archive_, static_cast<zip_uint64_t>(i))) {
      entry.modified = *exact;
    }
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive_, static_cast<zip_uint64_t>(i), 0, &system,
                                         &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX) {
      const uint32_t mode = attributes >> 16;
      entry.isLink = (mode & kUnixFileTypeMask) == kUnixLink;
      entry.executable = (mode & 0111) != 0;
    }
    entries_.push_back(std::move(entry));
  }
  std::stable_sort(entries_.begin(), entries_.end(), [](const ZipEntry& a, const ZipEntry& b) {
    return a.storedName < b.storedName;
  });
  return true;
}

const ZipEntry* ZipArchive::Find(int64_t index) const {
  for (const ZipEntry& e : entries_)
    if (e.index == index) return &e;
  return nullptr;
}

namespace {

// One call of Extract: the progress by bytes over the chosen entries, and the steps of one
// entry (where it goes, its data, its name, time and mode).
class Extraction {
 public:
  Extraction(zip* archive, const ExtractOptions& options, const ZipArchive::Progress& progress,
             int64_t total)
      : archive_(archive), options_(options), progress_(progress), total_(total) {}

  bool aborted() const { return aborted_; }
  int extracted() const { return extracted_; }

  void Report() {
    const int percent = total_ > 0 ? static_cast<int>(done_ * 100 / total_) : 100;
    if (percent == lastPercent_ || !progress_) return;
    lastPercent_ = percent;
    bool abort = false;
    progress_(percent, abort);
    if (abort) aborted_ = true;
  }

  // Writes the entry below `root`. An entry not written is told to `onSkip` with its reason
  // (not when the run was stopped meanwhile); then the progress counts the entry whole.
  void Entry(const ZipEntry& e, const std::string& root, const ZipArchive::OnSkip& onSkip) {
    const int64_t doneBefore = done_;
    const std::optional<SkipReason> skipped = Write(e, root, doneBefore);
    if (skipped && onSkip) onSkip(e, *skipped);
    if (skipped || !aborted_) {
      done_ = doneBefore + e.size;
      Report();
    }
  }

 private:
  std::optional<SkipReason> Write(const ZipEntry& e, const std::string& root, int64_t doneBefore) {
    std::string target;
    if (const auto refused = Target(e, root, &target)) return refused;
    platform::OutputFile output =
        platform::OutputFile::Create(target, platform::OutputKind::kPlain);
    if (!output) return SkipReason::kWriteFailed;
    const std::optional<SkipReason> failure = CopyData(e, output.file(), doneBefore);
    if (aborted_ || failure) {
      output.Discard();
      return failure;
    }
    try {
      const int64_t modified = int64_t(e.modified) * kNsPerSecond;
      platform::SetFileTimes(output.working_path(), {modified, modified});
    } catch (const Exception&) {
      // The data is whole; a time the file system cannot keep is no reason to drop it.
    }
    // The permissions a newly created file of the user gets.
    output.SetMode(0666 & ~platform::CurrentUmask());
    if (e.executable) {
      try {
        platform::MakeExecutable(output.working_path());
      } catch (const Exception&) {
        // The data is whole; a mode the file system cannot keep is no reason to drop it.
      }
    }
    if (!output.Commit()) return SkipReason::kWriteFailed;
    ++extracted_;
    return std::nullopt;
  }

  // Where the entry goes: its folders made below `root`, never through a link, and an existing
  // file replaced only as the options say.
  std::optional<SkipReason> Target(const ZipEntry& e, const std::string& root,
                                   std::string* target) {
    const auto components = SafeEntryComponents(e.storedName);
    if (!components || e.isLink) return SkipReason::kUnsafePath;
    std::vector<std::string> folders;
    if (options_.recreateFolders) folders.assign(components->begin(), components->end() - 1);
    std::string folder;
    bool unsafe = false;
    if (!platform::IsFolder(root) || !MakeFolders(root, folders, &folder, &unsafe)) {
      return unsafe ? SkipReason::kUnsafePath : SkipReason::kWriteFailed;
    }
    *target = folder + components->back();
    const auto existing = KindAt(*target);
    if (existing == platform::EntryKind::kSymlink) return SkipReason::kUnsafePath;
    if (!existing) return std::nullopt;
    if (*existing != platform::EntryKind::kRegular) return SkipReason::kWriteFailed;
    if (options_.overwrite == OverwriteMode::kIfNewer) {
      bool newer = false;
      try {
        newer = platform::GetFileTimes(*target).lastWriteNs / kNsPerSecond < e.modified;
      } catch (const Exception&) {
      }
      if (!newer) return SkipReason::kNotNewer;
    }
    if (options_.overwrite == OverwriteMode::kAsk &&
        !(options_.confirmReplace && options_.confirmReplace(*target))) {
      return SkipReason::kNotReplaced;
    }
    return std::nullopt;
  }

  // The entry's data into `out`, the checksum compared at the end: only a clean close vouches
  // for the data.
  std::optional<SkipReason> CopyData(const ZipEntry& e, platform::File& out, int64_t doneBefore) {
    zip_file_t* in = zip_fopen_index(archive_, static_cast<zip_uint64_t>(e.index), 0);
    if (!in) return SkipReason::kDamaged;
    std::optional<SkipReason> failure;
    std::vector<char> buffer(static_cast<size_t>(kChunk));
    for (;;) {
      const zip_int64_t n = zip_fread(in, buffer.data(), buffer.size());
      if (n < 0) {
        failure = SkipReason::kDamaged;
        break;
      }
      if (n == 0) break;
      if (out.Write(buffer.data(), n) != n) {
        failure = SkipReason::kWriteFailed;
        break;
      }
      done_ = std::min(doneBefore + e.size, done_ + n);
      Report();
      if (aborted_) break;
    }
    if (zip_fclose(in) != 0 && !failure) failure = SkipReason::kDamaged;
    return failure;
  }

 private:
  zip* archive_;
  const ExtractOptions& options_;
  const ZipArchive::Progress& progress_;
  const int64_t total_;
  int64_t done_ = 0;
  int lastPercent_ = -1;
  bool aborted_ = false;
  int extracted_ = 0;
};

}  // namespace

int ZipArchive::Extract(const std::vector<int64_t>& indices, const ExtractOptions& options,
                        const Progress& progress, const OnSkip& onSkip) {
  if (!archive_) return 0;
  std::vector<const ZipEntry*> chosen;
  int64_t total = 0;
  for (int64_t index : indices) {
    if (const ZipEntry* e = Find(index)) {
      chosen.push_back(e);
      total += std::max<int64_t>(e->size, 0);
    }
  }

  // The library keeps its own copy of the password; it is dropped again when the run ends.
  struct DefaultPassword {
    zip* archive;
    ~DefaultPassword() { zip_set_default_password(archive, nullptr); }
  } defaultPassword{archive_};
  zip_set_default_password(archive_, options.password.empty() ? nullptr : options.password.data());

  const std::string root = platform::IncludeTrailingSlash(options.destination);
  platform::ForceDirectories(root);

  Extraction run(archive_, options, progress, total);
  run.Report();
  for (const ZipEntry* e : chosen) {
    if (run.aborted()) break;
    run.Entry(*e, root, onSkip);
  }
  return run.extracted();
}

}  // namespace vm::stubs
