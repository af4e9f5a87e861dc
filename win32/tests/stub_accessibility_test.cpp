// Both self-extracting programs' windows in each state a recipient meets, as a screen reader
// reads them and as the keyboard alone works them: names, roles, tab order, access keys, and
// Enter pressing the default button.
#include <gtest/gtest.h>
#include <oleacc.h>

#include "platform/system_language.h"
#include "stubs/archive/archive_texts.h"
#include "stubs/archive/testing/zip_builder.h"
#include "stubs/common/testing/sfx_fixture.h"
#include "stubs/single/single_texts.h"
#include "win32/control_ids.h"
#include "win32/stub_window.h"
#include "win32/tests/accessibility.h"

namespace vm::win32::testing {
namespace {

constexpr char kPassword[] = "Geheim-42";

// Presses Tab until the control `id` has the focus; false when it never gets it.
bool TabTo(WindowDriver& w, int id) {
  for (int n = 0; n < 20; ++n) {
    if (FocusedControl(w.window()) == w.Control(id)) return true;
    if (!PressKeyInFront(w.window(), VK_TAB)) return false;
    Sleep(50);
  }
  return false;
}

class StubAccessibilityTest : public ::testing::Test {
 protected:
  bool german() const { return platform::SystemLanguageIsGerman(); }

  WindowDriver Start(const std::string& program, const wchar_t* windowClass) {
    return WindowDriver(program, windowClass, {{"TEMP", dir_ / "temp"}, {"TMP", dir_ / "temp"}});
  }
  std::string Make(const std::string& payload, const std::string& name, const char* stub) {
    const std::string program = dir_ / ("in/" + name);
    std::filesystem::create_directories(dir_ / "in");
    stubs::testing::MakeSelfExtracting(payload, program, kPassword, dir_ / "c.vma", stub);
    return program;
  }

  stubs::testing::StubFolder dir_;
};

TEST_F(StubAccessibilityTest, SingleFileWindowBeforeAndAfterDecryptingByEnter) {
  stubs::testing::WriteText(dir_ / "plain", "content");
  WindowDriver stub = Start(Make(dir_ / "plain", "note.txt.exe", VM_SINGLE_STUB), kSingleWindowClass);
  ASSERT_TRUE(stub.window());
  const std::vector<ExpectedControl> window = {
      {kSingleInstruction, ROLE_SYSTEM_STATICTEXT},
      {kSingleHeldFile, ROLE_SYSTEM_STATICTEXT},
      {kSinglePassword, ROLE_SYSTEM_TEXT, kSinglePasswordLabel},
      {kSingleFolder, ROLE_SYSTEM_TEXT, kSingleFolderLabel},
      {kSingleBrowse, ROLE_SYSTEM_PUSHBUTTON},
      {kSingleOpen, ROLE_SYSTEM_CHECKBUTTON},
      {kSingleDeleteAfter, ROLE_SYSTEM_CHECKBUTTON},
      {kSingleStatus, ROLE_SYSTEM_STATICTEXT},
      {kSingleProgress, ROLE_SYSTEM_PROGRESSBAR},
      {kSingleDecrypt, ROLE_SYSTEM_PUSHBUTTON},
  };
  ExpectAccessible(stub, "asking, no password", window);

  stub.Type(kSinglePassword, kPassword);
  stub.Click(kSingleOpen);
  ASSERT_TRUE(stub.WaitFor([&] { return stub.Enabled(kSingleDecrypt) && !stub.Checked(kSingleOpen); }));
  ExpectAccessible(stub, "asking, password typed", window);

  // Enter in the password field decrypts.
  ASSERT_TRUE(TabTo(stub, kSinglePassword));
  ASSERT_TRUE(PressKeyInFront(stub.window(), VK_RETURN));
  const std::string success = stubs::SingleTextsFor(german()).success;
  ASSERT_TRUE(stub.WaitFor([&] { return stub.Text(kSingleInstruction) == success; }));
  EXPECT_EQ(stubs::testing::ReadText(dir_ / "in/note.txt"), "content");
  ExpectAccessible(stub, "decrypted", window);
}

TEST_F(StubAccessibilityTest, ArchiveWindowAskingListingAndExtractedByEnter) {
  stubs::testing::WriteZip(dir_ / "bundle.zip", {{"a.txt", "A"}, {"sub/b.txt", "B"}});
  WindowDriver stub = Start(Make(dir_ / "bundle.zip", "bundle.exe", VM_ARCHIVE_STUB),
                            kArchiveWindowClass);
  ASSERT_TRUE(stub.window());
  const std::vector<ExpectedControl> window = {
      {kArchiveInstruction, ROLE_SYSTEM_STATICTEXT},
      {kArchivePassword, ROLE_SYSTEM_TEXT, kArchivePasswordLabel},
      {kArchiveShow, ROLE_SYSTEM_PUSHBUTTON},
      {kArchivePanelStatus, ROLE_SYSTEM_STATICTEXT},
      {kArchivePanelProgress, ROLE_SYSTEM_PROGRESSBAR},
      {kArchiveLink, ROLE_SYSTEM_STATICTEXT},
      {kArchiveWebLink, ROLE_SYSTEM_LINK},
      {kArchiveList, ROLE_SYSTEM_LIST},
      {kArchiveFolder, ROLE_SYSTEM_TEXT, kArchiveFolderLabel},
      {kArchiveBrowse, ROLE_SYSTEM_PUSHBUTTON},
      {kArchiveKeepStructure, ROLE_SYSTEM_CHECKBUTTON},
      {kArchiveReplace, ROLE_SYSTEM_CHECKBUTTON},
      {kArchiveStatus, ROLE_SYSTEM_STATICTEXT},
      {kArchiveProgress, ROLE_SYSTEM_PROGRESSBAR},
      {kArchiveDecrypt, ROLE_SYSTEM_PUSHBUTTON},
  };
  ExpectAccessible(stub, "asking", window);

  // Enter in the password field shows the content.
  stub.Type(kArchivePassword, kPassword);
  ASSERT_TRUE(TabTo(stub, kArchivePassword));
  ASSERT_TRUE(PressKeyInFront(stub.window(), VK_RETURN));
  ASSERT_TRUE(stub.WaitFor([&] { return stub.Visible(kArchiveList) && stub.RowCount(kArchiveList) == 2; }));
  ExpectAccessible(stub, "listing", window);

  // Enter in the destination field extracts the checked entries.
  stub.ChooseMenuItem(kMenuSelectAll);
  ASSERT_TRUE(stub.WaitFor([&] { return stub.RowChecked(kArchiveList, 0) && stub.RowChecked(kArchiveList, 1); }));
  stub.Retype(kArchiveFolder, NativePath(dir_ / "out"));
  ASSERT_TRUE(TabTo(stub, kArchiveFolder));
  ASSERT_TRUE(PressKeyInFront(stub.window(), VK_RETURN));
  ASSERT_TRUE(stub.WaitFor([&] { return stubs::testing::ReadText(dir_ / "out/sub/b.txt") == "B"; }));
  ExpectAccessible(stub, "extracted", window);
}

}  // namespace
}  // namespace vm::win32::testing
