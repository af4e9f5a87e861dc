#include "stubs/common/stub_names.h"

#include <gtest/gtest.h>

#include "payload/payload_names.h"

namespace vm::stubs {
namespace {

TEST(StubNames, CutsTheLastFourCharactersWhateverTheyAre) {
  const struct {
    const char* name;
    const char* cut;
  } cases[] = {
      {"report.doc.run", "report.doc"},
      {"copy.run", "copy"},
      {"sample.exe", "sample"},
      {"noextension", "noexten"},  // no dot is looked for
      {"a.run", "a"},
      {".run", ""},
      {"abc", ""},
      {"", ""},
      {"Bericht.ädöü", "Bericht."},    // characters, not bytes
      {"Grüße.txt.run", "Grüße.txt"},  // characters in front stay whole
      {"x€€€€", "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(CutLastFour(c.name), c.cut) << c.name;
}

TEST(StubNames, FilesOfARunFollowTheProgramsOwnName) {
  const StubFiles files = StubFilesFor("/home/ann/inbox/sample.run", "/tmp/vaultmere-1000/");
  EXPECT_EQ(files.baseName, "sample");
  EXPECT_EQ(files.payloadCopy, "/tmp/vaultmere-1000/sample.vma");
  EXPECT_EQ(files.decryptedZip, "/tmp/vaultmere-1000/sample.zip");
}

TEST(StubNames, DestinationFoldersAreAbsoluteAndEndInASlash) {
  const struct {
    const char* typed;
    const char* folder;
  } cases[] = {
      {"/srv/out", "/srv/out/"},  {"/srv/out/", "/srv/out/"},    {" /srv/out ", "/srv/out/"},
      {"", "/media/stick/"},  // the program's own folder
      {"~", "/home/ann/"},        {"~/docs", "/home/ann/docs/"}, {"docs/x", "/media/stick/docs/x/"},
      {"/srv/a/../b", "/srv/b/"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ResolveDestinationFolder(c.typed, "/media/stick", "/home/ann"), c.folder) << c.typed;
}

}  // namespace
}  // namespace vm::stubs
