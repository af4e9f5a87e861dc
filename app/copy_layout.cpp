#include "app/copy_layout.h"

#include "platform/file_attributes.h"
#include "platform/paths.h"

namespace vm {
namespace {

// The deepest folder that every row's folder lies in, ending in "/" (empty without rows).
std::string SharedFolder(const std::vector<TFileEntry>& rows) {
  if (rows.empty()) return {};
  std::string shared = rows.front().Folder;
  for (const TFileEntry& row : rows) {
    std::size_t same = 0;
    while (same < shared.size() && same < row.Folder.size() && shared[same] == row.Folder[same]) {
      ++same;
    }
    shared.resize(same);
  }
  // Back to the end of the last whole folder name: "/data/a" and "/data/ab" share "/data/".
  const std::size_t slash = shared.rfind('/');
  return slash == std::string::npos ? std::string() : shared.substr(0, slash + 1);
}

}  // namespace

TCopyLayout::TCopyLayout(const std::vector<TFileEntry>& rows, const std::string& outputDir)
    : outputDir_(platform::IncludeTrailingSlash(outputDir)), sharedFolder_(SharedFolder(rows)) {}

std::string TCopyLayout::FolderFor(const TFileEntry& row) const {
  return outputDir_ + row.Folder.substr(sharedFolder_.size());
}

std::string TCopyLayout::MadeFolderFor(const TFileEntry& row) const {
  const std::string folder = FolderFor(row);
  if (!platform::IsFolder(folder)) platform::ForceDirectories(folder);
  return folder;
}

}  // namespace vm
