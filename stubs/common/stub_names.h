// How a self-extracting program's own file name gives the names of the files it works with:
// its last four characters (".run") are cut, whatever they are, and the rest names the payload
// copy, the decrypted archive and the recreated file (CutLastFour of payload/payload_names.h).
#pragma once

#include <string>

namespace vm::stubs {

// The files of one run of the program at `ownProgramPath`, with `tempFolder` ending in "/".
struct StubFiles {
  std::string baseName;      // own file name less its last four characters
  std::string payloadCopy;   // tempFolder + baseName + ".vma"
  std::string decryptedZip;  // tempFolder + baseName + ".zip"
};
StubFiles StubFilesFor(const std::string& ownProgramPath, const std::string& tempFolder);

// The destination folder a user typed, as an absolute folder path ending in "/": surrounding
// blanks are dropped, "~" stands for `homeFolder`, and an empty or relative entry is taken
// relative to `baseFolder`, the folder the program is in (never to the working folder of the
// process, which a user of the window does not see).
std::string ResolveDestinationFolder(const std::string& typed, const std::string& baseFolder,
                                     const std::string& homeFolder);

}  // namespace vm::stubs
