#include "app/file_list.h"

#include <algorithm>
#include <tuple>

#include "app/language.h"
#include "app/messages.h"
#include "app/wizard_view.h"
#include "platform/paths.h"

namespace vm {
namespace {

// Compares case-insensitively for A to Z and by unsigned byte value otherwise.
int CompareText(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto fold = [](char c) {
      const auto u = static_cast<unsigned char>(c);
      return u >= 'a' && u <= 'z' ? u - 32 : u;
    };
    const int ca = fold(a[i]);
    const int cb = fold(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int CompareBytes(std::string_view a, std::string_view b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

TFileEntry FileEntryFromPath(const std::string& path) {
  return {platform::FolderOf(path), platform::NameOf(path)};
}

bool HasVmaExtension(std::string_view name) {
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return false;
  return CompareText(name.substr(dot), ".vma") == 0;
}

void FileList::Sort(int columnToSort) {
  const bool byName = columnToSort == 0;
  std::stable_sort(rows_.begin(), rows_.end(), [byName](const TFileEntry& a, const TFileEntry& b) {
    const std::string_view firstA = byName ? a.Name : a.Folder;
    const std::string_view firstB = byName ? b.Name : b.Folder;
    const std::string_view secondA = byName ? a.Folder : a.Name;
    const std::string_view secondB = byName ? b.Folder : b.Name;
    const auto key = [](std::string_view x, std::string_view y, std::string_view p,
                        std::string_view q) {
      return std::make_tuple(CompareText(x, y), CompareText(p, q), CompareBytes(x, y),
                             CompareBytes(p, q));
    };
    return key(firstA, firstB, secondA, secondB) < std::make_tuple(0, 0, 0, 0);
  });
}

void FileList::RemoveDuplicates() {
  rows_.erase(std::unique(rows_.begin(), rows_.end()), rows_.end());
}

void FileList::RemoveRows(const std::vector<std::size_t>& selected) {
  std::vector<std::size_t> indices(selected);
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
    if (*it < rows_.size()) rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(*it));
  }
}

std::string FilesCountText(std::size_t count, const Language& language) {
  return std::to_string(count) + language.Str(msg::kFilesSelected);
}

std::string JobFilesCountText(std::size_t count, const Language& language) {
  return std::to_string(count) + language.Str(msg::kFilesLoadedFromJob);
}

void AddFilesFromDialog(ListKind kind, const std::vector<std::string>& paths, FileLists& lists,
                        const Language& language, WizardView& view) {
  view.SetFormEnabled(false);
  view.Pump();
  for (const std::string& path : paths) {
    lists[kind].Add(FileEntryFromPath(path));
    view.Pump();
  }
  lists[kind].SortAndRemoveDuplicates(lists.ColumnToSort);
  view.SetFilesCount(kind, FilesCountText(lists[kind].Count(), language));
  view.SetFormEnabled(true);
}

void AddFolderTreeFromDialog(ListKind kind, const std::string& folder, FileLists& lists,
                             const Language& language, WizardView& view) {
  view.SetFormEnabled(false);
  view.SetInstruction(kind, language.Str(kind == ListKind::kEncryption ? 85 : 102));
  view.Pump();
  ScanFolderTree(folder, kind, lists, view);
  lists[kind].SortAndRemoveDuplicates(lists.ColumnToSort);
  view.SetInstruction(kind, language.Str(msg::kClickNext));
  view.SetFilesCount(kind, FilesCountText(lists[kind].Count(), language));
  view.Pump();
  view.SetFormEnabled(true);
}

void RemoveSelectedRows(ListKind kind, const std::vector<std::size_t>& selected, FileLists& lists,
                        const Language& language, WizardView& view) {
  lists[kind].RemoveRows(selected);
  view.SetFilesCount(kind, FilesCountText(lists[kind].Count(), language));
}

void SortByColumnClick(ListKind kind, int column, FileLists& lists) {
  lists.ColumnToSort = column;
  lists[kind].Sort(column);
}

}  // namespace vm
