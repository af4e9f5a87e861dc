// The two file lists of the wizards: rows of folder and name, their order, duplicate removal,
// and the folder scan that fills them from a folder tree.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

class Language;
class WizardView;

// One row of a file list. The full path is the folder followed by the name.
struct TFileEntry {
  std::string Folder;  // always ends in "/"
  std::string Name;

  std::string FullPath() const { return Folder + Name; }
  bool operator==(const TFileEntry&) const = default;
};

// Splits a path after its last "/" into folder and name (a path without "/" gives an empty
// folder).
TFileEntry FileEntryFromPath(const std::string& path);

// True when the lower-cased extension of the name (from its last ".") is ".vma".
bool HasVmaExtension(std::string_view name);

enum class ListKind { kEncryption, kDecryption };

// The rows of one list, in list order.
class FileList {
 public:
  const std::vector<TFileEntry>& Rows() const { return rows_; }
  std::size_t Count() const { return rows_.size(); }
  bool Empty() const { return rows_.empty(); }

  void Add(TFileEntry entry) { rows_.push_back(std::move(entry)); }
  void Clear() { rows_.clear(); }

  // Orders the rows: `columnToSort` 0 by name, 1 by folder, any other value by folder and then
  // by name. Names and folders compare case-insensitively for the letters A to Z and by byte
  // value otherwise; rows equal under that rule are ordered by their exact bytes, so that equal
  // rows always end up next to each other.
  void Sort(int columnToSort);
  // Deletes every row equal (exactly, case included) to the row before it.
  void RemoveDuplicates();
  void SortAndRemoveDuplicates(int columnToSort) {
    Sort(columnToSort);
    RemoveDuplicates();
  }
  // Deletes the rows at the given indices; indices out of range are ignored.
  void RemoveRows(const std::vector<std::size_t>& selected);

 private:
  std::vector<TFileEntry> rows_;
};

// Both lists and the sort column they share (2 at start: by folder, then by name).
struct FileLists {
  FileList Encryption;
  FileList Decryption;
  int ColumnToSort = 2;

  FileList& operator[](ListKind kind) {
    return kind == ListKind::kEncryption ? Encryption : Decryption;
  }
  const FileList& operator[](ListKind kind) const {
    return kind == ListKind::kEncryption ? Encryption : Decryption;
  }
};

// The count label: the number of rows and message Str84 (Str74 after a job load).
std::string FilesCountText(std::size_t count, const Language& language);
std::string JobFilesCountText(std::size_t count, const Language& language);

// Scans the folder (a "/" is appended when missing) and all its subfolders into `target`, or,
// without a target, into the list each file chooses: the decryption list for ".vma" files, else
// the encryption list, whose wizard the view then shows. The decryption list takes only ".vma"
// files, the encryption list never takes one. Hidden files are included; only regular files
// count. Subfolders whose names begin with a dot are never entered, and no symbolic link is
// followed (neither to a folder nor to a file), so a scan neither loops nor leaves the tree.
// Within a folder, entries are taken in name order. Folders that cannot be read are passed over.
// The view is pumped after each entry. Rows are appended unsorted.
void ScanFolderTree(const std::string& folder, std::optional<ListKind> target, FileLists& lists,
                    WizardView& view);

// The list operations of the wizards' first steps, with what the window shows meanwhile.

// Adds the files chosen in the file dialog as rows (no extension check), then sorts, removes
// duplicates and updates the count label.
void AddFilesFromDialog(ListKind kind, const std::vector<std::string>& paths, FileLists& lists,
                        const Language& language, WizardView& view);
// Scans the folder chosen in the folder dialog into the list, with the instruction line showing
// Str85 (encryption) or Str102 (decryption) meanwhile and Str77 afterwards.
void AddFolderTreeFromDialog(ListKind kind, const std::string& folder, FileLists& lists,
                             const Language& language, WizardView& view);
// Deletes the selected rows and updates the count label (also when none was selected).
void RemoveSelectedRows(ListKind kind, const std::vector<std::size_t>& selected, FileLists& lists,
                        const Language& language, WizardView& view);
// A click on a column header (0 name, 1 folder): the column holds for both lists from now on;
// the clicked list is sorted.
void SortByColumnClick(ListKind kind, int column, FileLists& lists);

}  // namespace vm
