#include "stubs/common/stub_names.h"

#include "payload/payload_names.h"
#include "platform/paths.h"

namespace vm::stubs {

namespace {

std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

}  // namespace

StubFiles StubFilesFor(const std::string& ownProgramPath, const std::string& tempFolder) {
  StubFiles files;
  files.baseName = CutLastFour(platform::NameOf(ownProgramPath));
  files.payloadCopy = tempFolder + files.baseName + ".vma";
  files.decryptedZip = tempFolder + files.baseName + ".zip";
  return files;
}

std::string ResolveDestinationFolder(const std::string& typed, const std::string& baseFolder,
                                     const std::string& homeFolder) {
  std::string folder = Trim(typed);
  const std::string home = platform::IncludeTrailingSlash(homeFolder);
  if (folder == "~") {
    folder = home;
  } else if (folder.rfind("~/", 0) == 0) {
    folder = home + folder.substr(2);
  } else if (!platform::IsAbsolutePath(folder)) {
    folder = platform::IncludeTrailingSlash(baseFolder) + folder;
  }
  return platform::IncludeTrailingSlash(platform::ExpandFileName(folder));
}

}  // namespace vm::stubs
