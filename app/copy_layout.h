// Where the copies of a run go: below the output folder, each at its source's folder relative
// to the deepest folder that all rows of the run share. Rows of one folder (the common case)
// lie flat in the output folder; two files of one name from different folders never meet, and
// decrypting the copies of a tree gives the tree back.
#pragma once

#include <string>
#include <vector>

#include "app/file_list.h"

namespace vm {

class TCopyLayout {
 public:
  TCopyLayout(const std::vector<TFileEntry>& rows, const std::string& outputDir);

  // The folder, ending in "/", that the copy of `row` goes to.
  std::string FolderFor(const TFileEntry& row) const;
  // The same folder, made with its missing parents when it does not exist yet (a failure shows
  // when the copy is written there).
  std::string MadeFolderFor(const TFileEntry& row) const;

 private:
  std::string outputDir_;
  std::string sharedFolder_;
};

}  // namespace vm
