// Test helper: writes ZIP archives with exactly the entries a test asks for, hostile names
// included (the ZIP library stores names as given), and archive programs that carry them.
#pragma once

#include <zip.h>

#include <ctime>
#include <list>
#include <stdexcept>
#include <string>
#include <vector>

#include "stubs/common/testing/sfx_fixture.h"

namespace vm::stubs::testing {

struct ZipItem {
  std::string name;        // stored name; a folder entry ends in "/"
  std::string content;     // file content, or the target of a link entry
  std::time_t mtime = 0;   // 0 keeps the library's default (now)
  uint32_t unixMode = 0;   // stored Unix mode (type and permission bits), 0 for none
  std::string password{};  // non-empty: the entry is encrypted inside the archive (PKWARE)
};

inline void WriteZip(const std::string& path, const std::vector<ZipItem>& items) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("cannot create " + path);
  std::list<std::string> keep;  // the library reads the data only when the archive is closed
  for (const ZipItem& item : items) {
    zip_int64_t index;
    if (!item.name.empty() && item.name.back() == '/') {
      index = zip_dir_add(archive, item.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      keep.push_back(item.content);
      zip_source_t* source = zip_source_buffer(archive, keep.back().data(), keep.back().size(), 0);
      index = zip_file_add(archive, item.name.c_str(), source, ZIP_FL_ENC_UTF_8);
      if (index < 0) zip_source_free(source);
    }
    if (index < 0) throw std::runtime_error("cannot add " + item.name);
    if (item.mtime) zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), item.mtime, 0);
    if (!item.password.empty() &&
        zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_TRAD_PKWARE,
                                item.password.c_str()) != 0) {
      throw std::runtime_error("cannot encrypt " + item.name);
    }
    if (item.unixMode) {
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       item.unixMode << 16);
    }
  }
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    throw std::runtime_error("cannot write " + path);
  }
}

// Makes `dir / programName` an archive program carrying a ZIP archive of `items` encrypted
// with `password`; the ZIP archive stays behind as `dir / "bundle.zip"`.
inline void MakeArchiveProgram(const ScratchFolder& dir, const std::vector<ZipItem>& items,
                               const std::string& programName = "bundle.run",
                               const std::string& password = "pw") {
  WriteZip(dir / "bundle.zip", items);
  MakeSelfExtracting(dir / "bundle.zip", dir / programName, password, dir / "c.vma");
}

}  // namespace vm::stubs::testing
