#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/file_list.h"
#include "app/wizard_view.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

struct FolderEntry {
  std::string name;
  fs::file_type type;  // of the entry itself; a link is never followed
};

std::vector<FolderEntry> ReadFolder(const std::string& folder) {
  std::vector<FolderEntry> entries;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    std::error_code typeError;
    const fs::file_type type = it->symlink_status(typeError).type();
    if (typeError) continue;
    entries.push_back({it->path().filename().string(), type});
  }
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return entries;
}

void ScanFolder(const std::string& folder, std::optional<ListKind> target, FileLists& lists,
                WizardView& view) {
  const std::vector<FolderEntry> entries = ReadFolder(folder);
  for (const FolderEntry& entry : entries) {
    if (entry.type != fs::file_type::regular) continue;
    const bool vma = HasVmaExtension(entry.name);
    ListKind kind;
    if (target) {
      kind = *target;
      // The decryption list looks only at ".vma" files, the encryption list never takes one.
      if (vma != (kind == ListKind::kDecryption)) continue;
    } else {
      kind = vma ? ListKind::kDecryption : ListKind::kEncryption;
      view.ShowWizard(kind);
    }
    lists[kind].Add({folder, entry.name});
    view.Pump();
  }
  for (const FolderEntry& entry : entries) {
    if (entry.type == fs::file_type::directory && entry.name[0] != '.') {
      ScanFolder(folder + entry.name + "/", target, lists, view);
    }
    view.Pump();
  }
}

}  // namespace

void ScanFolderTree(const std::string& folder, std::optional<ListKind> target, FileLists& lists,
                    WizardView& view) {
  if (folder.empty()) return;
  ScanFolder(folder.back() == '/' ? folder : folder + "/", target, lists, view);
}

}  // namespace vm
