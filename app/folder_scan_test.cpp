#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/file_list.h"
#include "app/test_support.h"
#include "platform/test_environment.h"

namespace vm {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using vm::testing::RecordingView;

// A tree with the cases a scan must get right: hidden files, a ".cache" folder, a link loop, a
// link out of the tree, a link to a file and a named pipe.
class FolderScanTest : public vm::testing::IsolatedHomeTest {
 protected:
  void SetUp() override {
    IsolatedHomeTest::SetUp();
    tree_ = root() + "/tree";
    WriteFile("tree/report.pdf", "p");
    WriteFile("tree/report.pdf.vma", "v");
    WriteFile("tree/.hidden", "h");
    WriteFile("tree/UPPER.VMA", "v");
    WriteFile("tree/.cache/inner.txt", "c");
    WriteFile("tree/.cache/inner.vma", "c");
    WriteFile("tree/sub/deep.txt", "d");
    WriteFile("tree/sub/deep.vma", "d");
    WriteFile("outside/secret.txt", "s");
    WriteFile("outside/secret.vma", "s");
    fs::create_directory_symlink("..", tree_ + "/sub/loop");
    fs::create_directory_symlink(root() + "/outside", tree_ + "/outside-link");
    fs::create_symlink(root() + "/outside/secret.txt", tree_ + "/file-link.txt");
#ifndef _WIN32  // named pipes are this system's
    ASSERT_EQ(::mkfifo((tree_ + "/pipe.txt").c_str(), 0600), 0);
#endif
  }

  std::string tree_;
};

TEST_F(FolderScanTest, EachListTakesItsKindOfRegularFileAndNoLinkIsFollowed) {
  FileLists lists;
  RecordingView view;
  ScanFolderTree(tree_, ListKind::kEncryption, lists, view);
  EXPECT_EQ(lists.Encryption.Rows(), (std::vector<TFileEntry>{{tree_ + "/", ".hidden"},
                                                              {tree_ + "/", "report.pdf"},
                                                              {tree_ + "/sub/", "deep.txt"}}));
  ScanFolderTree(tree_ + "/", ListKind::kDecryption, lists, view);
  EXPECT_EQ(lists.Decryption.Rows(), (std::vector<TFileEntry>{{tree_ + "/", "UPPER.VMA"},
                                                              {tree_ + "/", "report.pdf.vma"},
                                                              {tree_ + "/sub/", "deep.vma"}}));
  EXPECT_TRUE(view.Matching("show").empty());  // with a given list no wizard is switched
  EXPECT_GT(view.pumps, 6);
}

TEST_F(FolderScanTest, WithoutAListEachFileChoosesOneAndShowsItsWizard) {
  FileLists lists;
  RecordingView view;
  ScanFolderTree(tree_, std::nullopt, lists, view);
  EXPECT_EQ(lists.Encryption.Count(), 3u);
  EXPECT_EQ(lists.Decryption.Count(), 3u);
  // In name order: .hidden, UPPER.VMA, report.pdf, report.pdf.vma, then sub/.
  EXPECT_THAT(view.events,
              ElementsAre("show enc", "show dec", "show enc", "show dec", "show enc", "show dec"));

  WriteFile("pair/a.txt", "a");
  WriteFile("pair/b.vma", "b");
  FileLists pair;
  RecordingView pairView;
  ScanFolderTree(root() + "/pair", std::nullopt, pair, pairView);
  EXPECT_EQ(pair.Encryption.Rows(), (std::vector<TFileEntry>{{root() + "/pair/", "a.txt"}}));
  EXPECT_EQ(pair.Decryption.Rows(), (std::vector<TFileEntry>{{root() + "/pair/", "b.vma"}}));
  EXPECT_EQ(pairView.events.back(), "show dec");
}

TEST_F(FolderScanTest, AMissingFolderAddsNothing) {
  FileLists lists;
  RecordingView view;
  ScanFolderTree(root() + "/missing", std::nullopt, lists, view);
  ScanFolderTree("", std::nullopt, lists, view);
  EXPECT_TRUE(lists.Encryption.Empty());
  EXPECT_TRUE(lists.Decryption.Empty());
}

TEST_F(FolderScanTest, TheFolderDialogTellsWhatItDoesOnTheInstructionLine) {
  const Language german = vm::testing::ShippedGerman();
  struct Case {
    ListKind kind;
    int during;
  };
  for (const Case c : {Case{ListKind::kEncryption, 85}, Case{ListKind::kDecryption, 102}}) {
    FileLists lists;
    RecordingView view;
    AddFolderTreeFromDialog(c.kind, tree_, lists, german, view);
    AddFolderTreeFromDialog(c.kind, tree_, lists, german, view);  // a second time: no doubles
    const std::string name = vm::testing::ListName(c.kind);
    EXPECT_EQ(lists[c.kind].Count(), 3u);
    ASSERT_EQ(view.events.size(), 10u);
    EXPECT_THAT(std::vector<std::string>(view.events.begin() + 5, view.events.end()),
                ElementsAre("disable", "instruction " + name + ": " + german.Str(c.during),
                            "instruction " + name + ": " + german.Str(77),
                            "count " + name + ": 3 Datei(en) ausgewählt", "enable"))
        << name;
  }
}

}  // namespace
}  // namespace vm
