#include "app/file_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/test_support.h"

namespace vm {
namespace {

using ::testing::ElementsAre;
using vm::testing::RecordingView;

std::vector<TFileEntry> Rows(const FileList& list) {
  return list.Rows();
}

FileList ListOf(std::initializer_list<TFileEntry> rows) {
  FileList list;
  for (const TFileEntry& row : rows) list.Add(row);
  return list;
}

TEST(FileEntryTest, PathsSplitAfterTheLastSlashAndVmaIsFoundInAnyCase) {
  EXPECT_EQ(FileEntryFromPath("/home/u/My Files/a.txt"),
            (TFileEntry{"/home/u/My Files/", "a.txt"}));
  EXPECT_EQ(FileEntryFromPath("/a.txt"), (TFileEntry{"/", "a.txt"}));
  EXPECT_EQ(FileEntryFromPath("bare"), (TFileEntry{"", "bare"}));
  EXPECT_EQ((TFileEntry{"/x/", "y"}).FullPath(), "/x/y");

  struct Case {
    const char* name;
    bool vma;
  };
  for (const Case c : {Case{"a.vma", true}, Case{"A.VMA", true}, Case{"a.Vma", true},
                       Case{".vma", true}, Case{"a.vma.txt", false}, Case{"a.vmaa", false},
                       Case{"avma", false}, Case{"a.vm", false}}) {
    EXPECT_EQ(HasVmaExtension(c.name), c.vma) << c.name;
  }
}

TEST(FileListTest, SortsByTheColumnCaseInsensitivelyForAToZOnly) {
  const FileList unsorted = ListOf({{"/b/", "a.txt"},
                                    {"/A/", "c.txt"},
                                    {"/a/", "b.txt"},
                                    {"/a/", "B.txt"},
                                    {"/\xC3\x84/", "a.txt"},  // "Ä" sorts by its bytes, after z
                                    {"/z/", "a.txt"}});
  const std::vector<TFileEntry> byFolder = {{"/a/", "B.txt"}, {"/a/", "b.txt"},
                                            {"/A/", "c.txt"}, {"/b/", "a.txt"},
                                            {"/z/", "a.txt"}, {"/\xC3\x84/", "a.txt"}};
  const std::vector<TFileEntry> byName = {{"/b/", "a.txt"},        {"/z/", "a.txt"},
                                          {"/\xC3\x84/", "a.txt"}, {"/a/", "B.txt"},
                                          {"/a/", "b.txt"},        {"/A/", "c.txt"}};
  struct Case {
    int column;
    const std::vector<TFileEntry>& expected;
  };
  for (const Case& c : {Case{0, byName}, Case{1, byFolder}, Case{2, byFolder}, Case{7, byFolder}}) {
    FileList list = unsorted;
    list.Sort(c.column);
    EXPECT_EQ(Rows(list), c.expected) << "column " << c.column;
  }
}

TEST(FileListTest, DuplicatesGoEvenWhenACaseVariantSortsBetweenThem) {
  FileList list = ListOf({{"/d/", "x"}, {"/d/", "X"}, {"/d/", "x"}, {"/e/", "x"}, {"/d/", "X"}});
  list.SortAndRemoveDuplicates(2);
  EXPECT_EQ(Rows(list), (std::vector<TFileEntry>{{"/d/", "X"}, {"/d/", "x"}, {"/e/", "x"}}));

  // Sorted by name alone, rows of one name from several folders still meet their duplicates.
  FileList byName = ListOf({{"/a/", "n"}, {"/b/", "n"}, {"/a/", "n"}});
  byName.SortAndRemoveDuplicates(0);
  EXPECT_EQ(Rows(byName), (std::vector<TFileEntry>{{"/a/", "n"}, {"/b/", "n"}}));
}

TEST(FileListTest, RemovingRowsRefreshesTheCountLabelEvenWithNoneSelected) {
  const Language german = vm::testing::ShippedGerman();
  FileLists lists;
  lists.Encryption = ListOf({{"/a/", "0"}, {"/a/", "1"}, {"/a/", "2"}, {"/a/", "3"}});
  RecordingView view;

  RemoveSelectedRows(ListKind::kEncryption, {}, lists, german, view);
  EXPECT_THAT(view.events, ElementsAre("count enc: 4 Datei(en) ausgewählt"));

  RemoveSelectedRows(ListKind::kEncryption, {2, 0, 99, 2}, lists, german, view);
  EXPECT_EQ(Rows(lists.Encryption), (std::vector<TFileEntry>{{"/a/", "1"}, {"/a/", "3"}}));
  EXPECT_EQ(view.events.back(), "count enc: 2 Datei(en) ausgewählt");
}

TEST(FileListTest, FilesFromTheDialogAreSortedFreedOfDuplicatesAndCounted) {
  const Language german = vm::testing::ShippedGerman();
  FileLists lists;
  RecordingView view;
  AddFilesFromDialog(ListKind::kDecryption, {"/x/b.txt", "/x/a.vma", "/x/b.txt"}, lists, german,
                     view);
  // No extension check for files chosen in the dialog.
  EXPECT_EQ(Rows(lists.Decryption), (std::vector<TFileEntry>{{"/x/", "a.vma"}, {"/x/", "b.txt"}}));
  EXPECT_THAT(view.events, ElementsAre("disable", "count dec: 2 Datei(en) ausgewählt", "enable"));
  EXPECT_GE(view.pumps, 4);
}

TEST(FileListTest, AColumnClickHoldsForBothLists) {
  const Language german = vm::testing::ShippedGerman();
  FileLists lists;
  lists.Encryption = ListOf({{"/b/", "a"}, {"/a/", "b"}});
  SortByColumnClick(ListKind::kEncryption, 0, lists);
  EXPECT_EQ(lists.ColumnToSort, 0);
  EXPECT_EQ(Rows(lists.Encryption), (std::vector<TFileEntry>{{"/b/", "a"}, {"/a/", "b"}}));

  RecordingView view;
  AddFilesFromDialog(ListKind::kDecryption, {"/b/a.vma", "/a/b.vma"}, lists, german, view);
  EXPECT_EQ(Rows(lists.Decryption), (std::vector<TFileEntry>{{"/b/", "a.vma"}, {"/a/", "b.vma"}}));
}

}  // namespace
}  // namespace vm
