#include "app/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

#include "platform/file.h"
#include "platform/paths.h"

namespace vm {
namespace {

namespace fs = std::filesystem;
using platform::File;

struct ZipItem {
  std::string path;  // on the disk
  std::string name;  // in the archive
  bool folder = false;
};

int Percent(double fraction) {
  return std::clamp(static_cast<int>(std::lround(fraction * 100.0)), 0, 100);
}

bool CallCancelled(const TZipEvents& events) {
  return events.Cancelled && events.Cancelled();
}

// The modification time and permission bits of an entry on the disk.
struct DiskInfo {
  time_t mtime = 0;
  uint32_t mode = 0;
};

DiskInfo InfoOf(const std::string& path) {
  DiskInfo info;
  std::error_code ec;
  const auto written = fs::last_write_time(path, ec);
  if (!ec) {
    const auto system = std::chrono::file_clock::to_sys(written);
    info.mtime = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(system));
  }
  const auto status = fs::status(path, ec);
  if (!ec) info.mode = static_cast<uint32_t>(status.permissions()) & 07777;
  return info;
}

// The set of entries to write, each name once, every folder before what it holds.
class ItemList {
 public:
  // `base` is the folder the names are relative to, ending in "/".
  explicit ItemList(std::string base) : base_(std::move(base)) {}

  void AddFolderChain(const std::string& name) {
    // Every "/" closes a folder on the way (the last one the folder itself, for a folder).
    for (std::size_t slash = name.find('/'); slash != std::string::npos;
         slash = name.find('/', slash + 1)) {
      Add(ZipItem{base_ + name.substr(0, slash + 1), name.substr(0, slash + 1), true});
    }
  }
  void Add(ZipItem item) {
    if (names_.insert(item.name).second) items_.push_back(std::move(item));
  }
  const std::vector<ZipItem>& Items() const { return items_; }

 private:
  std::string base_;
  std::set<std::string> names_;
  std::vector<ZipItem> items_;
};

// The folder that the entry names start below: the parent of the deepest folder that every
// row lies in (a folder row counting as its own folder), ending in "/". The names then begin
// with that folder's own name and carry nothing of the path above it.
std::string NameBase(const std::vector<std::string>& rows) {
  std::vector<std::string> common;
  std::string root = "/";  // "C:/" or "//server/share/" on Windows
  bool first = true;
  for (const std::string& row : rows) {
    std::error_code ec;
    const fs::path path(row);
    const fs::path folder = fs::is_directory(path, ec) ? path : path.parent_path();
    if (first) root = folder.root_path().generic_string();
    std::vector<std::string> parts;
    for (const fs::path& part : folder.relative_path()) {
      if (!part.empty()) parts.push_back(part.string());
    }
    if (first) {
      common = parts;
      first = false;
    } else {
      std::size_t same = 0;
      while (same < common.size() && same < parts.size() && common[same] == parts[same]) ++same;
      common.resize(same);
    }
  }
  std::string base = root;
  for (std::size_t i = 0; i + 1 < common.size(); ++i) base += common[i] + "/";
  return base;
}

// The data of one file, read by libzip while it writes the archive.
class FileSource {
 public:
  FileSource(std::string path, const TZipEvents& events) : path_(std::move(path)), events_(events) {
    zip_error_init(&error_);
  }
  ~FileSource() { zip_error_fini(&error_); }

  static zip_int64_t Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
    return static_cast<FileSource*>(state)->Handle(data, length, cmd);
  }

 private:
  zip_int64_t Handle(void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
    switch (cmd) {
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
      case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->mtime = InfoOf(path_).mtime;
        st->valid |= ZIP_STAT_MTIME;
        return sizeof(*st);
      }
      case ZIP_SOURCE_OPEN:
        file_ = File::OpenRead(path_);
        if (!file_) {
          zip_error_set(&error_, ZIP_ER_OPEN, errno);
          return -1;
        }
        size_ = file_.Size();
        done_ = 0;
        if (events_.OnStartZip) events_.OnStartZip(path_);
        if (events_.OnFilePercentDone) events_.OnFilePercentDone(0);
        return 0;
      case ZIP_SOURCE_READ: {
        // A cancel takes effect within a large file, not only between entries.
        if (CallCancelled(events_)) {
          zip_error_set(&error_, ZIP_ER_CANCELLED, 0);
          return -1;
        }
        const int64_t got = file_.Read(data, static_cast<int64_t>(length));
        if (got < 0) {
          zip_error_set(&error_, ZIP_ER_READ, errno);
          return -1;
        }
        done_ += got;
        if (got == 0 && done_ < size_ && !shortReported_) {
          shortReported_ = true;
          if (events_.OnShortRead) events_.OnShortRead(path_);
        }
        if (events_.OnFilePercentDone && size_ > 0) {
          events_.OnFilePercentDone(
              Percent(static_cast<double>(done_) / static_cast<double>(size_)));
        }
        return got;
      }
      case ZIP_SOURCE_CLOSE:
        file_.Close();
        return 0;
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&error_, data, length);
      case ZIP_SOURCE_FREE:
        delete this;
        return 0;
      default:
        zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }

  std::string path_;
  const TZipEvents& events_;
  File file_;
  int64_t size_ = 0;
  int64_t done_ = 0;
  bool shortReported_ = false;
  zip_error_t error_;
};

void ReportProgress(zip_t*, double fraction, void* state) {
  const auto* events = static_cast<const TZipEvents*>(state);
  if (events->OnTotalPercentDone) events->OnTotalPercentDone(Percent(fraction));
}

int AskCancel(zip_t*, void* state) {
  return CallCancelled(*static_cast<const TZipEvents*>(state)) ? 1 : 0;
}

// True when the file can be opened now; asks to retry while it cannot.
bool Openable(const std::string& path, const TZipEvents& events) {
  for (;;) {
    if (File::OpenRead(path, false)) return true;
    if (!events.OnSkippingFile || !events.OnSkippingFile(path)) return false;
  }
}

std::string ZipMessage(zip_error_t* error) {
  const char* text = zip_error_strerror(error);
  return text ? text : "unknown ZIP error";
}

}  // namespace

std::string ZipEntryName(const std::string& absolutePath, const std::string& base, bool folder) {
  // ZIP names take "/" between their parts, whatever the system writes.
  std::string name = fs::path(absolutePath).generic_string();
  if (name.rfind(base, 0) == 0) name.erase(0, base.size());
  name.erase(0, name.find_first_not_of('/'));
  if (folder && !name.empty() && name.back() != '/') name += '/';
  return name;
}

TZipOutcome TZipBuilder::Zip(const std::string& zipPath, const TZipEvents& events,
                             std::string* error) {
  skipped_ = 0;
  std::vector<std::string> rows;
  for (const std::string& row : paths_) rows.push_back(platform::ExpandFileName(row));
  const std::string base = NameBase(rows);
  ItemList list(base);
  const auto addFile = [&](const std::string& path) {
    if (!Openable(path, events)) {
      ++skipped_;
      return;
    }
    const std::string name = ZipEntryName(path, base, false);
    list.AddFolderChain(name);
    list.Add(ZipItem{path, name, false});
  };
  for (const std::string& path : rows) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
      if (events.OnNoSuchFile) events.OnNoSuchFile(path);
      continue;
    }
    if (fs::is_regular_file(status)) {
      addFile(path);
      continue;
    }
    if (!fs::is_directory(status)) continue;
    list.AddFolderChain(ZipEntryName(path, base, true));
    std::vector<fs::directory_entry> entries;
    for (fs::recursive_directory_iterator
             it(path, fs::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end; it.increment(ec)) {
      entries.push_back(*it);
    }
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path() < b.path(); });
    for (const fs::directory_entry& entry : entries) {
      std::error_code entryError;
      const bool link = entry.is_symlink(entryError);
      if (entry.is_directory(entryError)) {
        // Links to folders are not followed, so the tree cannot loop or leave itself.
        if (!link) list.AddFolderChain(ZipEntryName(entry.path().string(), base, true));
      } else if (entry.is_regular_file(entryError)) {
        addFile(entry.path().string());
      }
    }
  }
  if (list.Items().empty()) {
    *error = "There is nothing to put into the archive.";
    return TZipOutcome::kFailed;
  }

  int code = 0;
  zip_t* archive = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive) {
    zip_error_t zerror;
    zip_error_init_with_code(&zerror, code);
    *error = ZipMessage(&zerror);
    zip_error_fini(&zerror);
    return TZipOutcome::kFailed;
  }
  const auto fail = [&](TZipOutcome outcome) {
    *error = ZipMessage(zip_get_error(archive));
    zip_discard(archive);
    return outcome;
  };
  for (const ZipItem& item : list.Items()) {
    const DiskInfo info = InfoOf(item.path);
    zip_int64_t index;
    if (item.folder) {
      index = zip_dir_add(archive, item.name.c_str(), ZIP_FL_ENC_GUESS);
    } else {
      auto* state = new FileSource(item.path, events);
      zip_source_t* source = zip_source_function(archive, FileSource::Callback, state);
      if (!source) {
        delete state;
        return fail(TZipOutcome::kFailed);
      }
      index = zip_file_add(archive, item.name.c_str(), source, ZIP_FL_ENC_GUESS);
      if (index < 0) zip_source_free(source);
    }
    if (index < 0) return fail(TZipOutcome::kFailed);
    const uint32_t type = item.folder ? 0040000u : 0100000u;
    zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                     (type | info.mode) << 16 | (item.folder ? 0x10u : 0u));
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), info.mtime, 0);
  }
  zip_register_progress_callback_with_state(archive, 0.001, ReportProgress, nullptr,
                                            const_cast<TZipEvents*>(&events));
  zip_register_cancel_callback_with_state(archive, AskCancel, nullptr,
                                          const_cast<TZipEvents*>(&events));
  if (zip_close(archive) != 0) {
    const bool cancelled =
        zip_error_code_zip(zip_get_error(archive)) == ZIP_ER_CANCELLED || CallCancelled(events);
    return fail(cancelled ? TZipOutcome::kCancelled : TZipOutcome::kFailed);
  }
  return TZipOutcome::kDone;
}

TZipOutcome CheckZipArchive(const std::string& zipPath, const TZipEvents& events,
                            int64_t* entryCount, std::string* error) {
  *entryCount = 0;
  int code = 0;
  zip_t* archive = zip_open(zipPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!archive) {
    zip_error_t zerror;
    zip_error_init_with_code(&zerror, code);
    *error = ZipMessage(&zerror);
    zip_error_fini(&zerror);
    return TZipOutcome::kFailed;
  }
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  std::vector<char> buffer(1 << 16);
  int64_t bad = 0;
  TZipOutcome outcome = TZipOutcome::kDone;
  for (zip_int64_t i = 0; i < count && outcome == TZipOutcome::kDone; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* rawName = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    const std::string name = rawName ? rawName : "";
    zip_stat_t st;
    zip_stat_init(&st);
    const bool sized = zip_stat_index(archive, index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE);
    bool intact = true;
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file) {
      intact = false;
    } else {
      // Reading to the end checks the CRC; every read error counts as damage.
      uint64_t done = 0;
      for (;;) {
        const zip_int64_t got = zip_fread(file, buffer.data(), buffer.size());
        if (got < 0) {
          intact = false;
          break;
        }
        if (got == 0) break;
        done += static_cast<uint64_t>(got);
        if (events.OnFilePercentDone && sized && st.size > 0) {
          events.OnFilePercentDone(
              Percent(static_cast<double>(done) / static_cast<double>(st.size)));
        }
        if (CallCancelled(events)) {
          outcome = TZipOutcome::kCancelled;
          break;
        }
      }
      if (zip_fclose(file) != 0) intact = false;
    }
    if (outcome != TZipOutcome::kDone) break;
    if (!intact) {
      ++bad;
      if (events.OnBadCRC) events.OnBadCRC(name);
    }
    if (events.OnTotalPercentDone) {
      events.OnTotalPercentDone(Percent(static_cast<double>(i + 1) / static_cast<double>(count)));
    }
    if (CallCancelled(events)) outcome = TZipOutcome::kCancelled;
  }
  zip_discard(archive);
  if (outcome != TZipOutcome::kDone) return outcome;
  *entryCount = count;
  if (bad > 0) {
    *error = std::to_string(bad) + " of " + std::to_string(count) + " entries are damaged.";
    return TZipOutcome::kFailed;
  }
  return TZipOutcome::kDone;
}

}  // namespace vm
