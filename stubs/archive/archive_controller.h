// What the archive window shows and does, kept apart from the widgets: asking for the
// password, listing the archive's entries with check marks, extracting the checked ones, and
// destroying the decrypted archive when the window closes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "stubs/archive/archive_texts.h"
#include "stubs/archive/zip_archive.h"
#include "stubs/common/stub_engine.h"

namespace vm::stubs {

struct ArchiveRow {
  std::string fileName;
  std::string folderPath;
  int64_t index = 0;  // the entry's index in the archive
  bool checked = false;
};

enum class ArchivePhase { kAsking, kListing, kExtracting, kClosing, kEnded };

// Everything the window shows, control by control.
struct ArchiveState {
  ArchivePhase phase = ArchivePhase::kAsking;
  std::string instruction;           // simple HTML
  bool instructionIsResult = false;  // the result line of an extraction
  std::string passwordLabel;
  bool passwordLabelRed = false;
  bool passwordEnabled = true;
  std::string showButtonText;
  bool showButtonEnabled = true;

  // The panel of the asking phase, with its status line, bar and product link.
  bool panelVisible = true;
  std::string panelStatus;
  bool panelStatusVisible = false;
  bool panelStatusIsError = false;
  int panelProgress = 0;
  bool panelProgressVisible = false;
  std::string linkText;

  // The listing.
  bool listVisible = false;
  std::string columnFile;
  std::string columnFolder;
  std::vector<ArchiveRow> rows;
  int rowsGeneration = 0;  // changes whenever the set of rows is replaced
  std::string folderLabel;
  std::string destination;
  bool destinationEnabled = true;
  std::string keepStructureText;
  bool keepStructureChecked = true;
  std::string replaceText;
  bool replaceChecked = true;
  bool checkBoxesVisible = false;
  std::string statusText;
  bool statusVisible = false;
  int progress = 0;
  bool progressVisible = false;
  std::string decryptText;
  bool decryptEnabled = false;
};

class ArchiveView {
 public:
  virtual ~ArchiveView() = default;
  virtual void Render(const ArchiveState& state) = 0;
  virtual void ShowMessage(const std::string& text) = 0;
  virtual void Pump() = 0;
  virtual void Beep() = 0;
  virtual void FocusPassword() = 0;
  // Asked for each existing file that an extraction would replace, once SetAskBeforeReplacing
  // is on (the terminal asks, the window has its check box instead): true replaces it.
  virtual bool ConfirmReplace(const std::string& path) {
    (void)path;
    return false;
  }
  // Told of each entry that an extraction left out, and why (the window only counts them).
  virtual void EntrySkipped(const std::string& storedName, SkipReason reason) {
    (void)storedName;
    (void)reason;
  }
  // Ends the program: the window closes without asking the controller again.
  virtual void EndProgram() = 0;
};

struct ArchiveSetup {
  std::string ownProgramPath;
  std::string tempFolder;  // ending in "/"
  std::string homeFolder;  // what "~" stands for in a typed destination
  bool german = false;
};

class ArchiveController {
 public:
  // `engine` and `view` must outlive the controller.
  ArchiveController(ArchiveSetup setup, StubEngine& engine, ArchiveView& view);
  ~ArchiveController();
  ArchiveController(const ArchiveController&) = delete;
  ArchiveController& operator=(const ArchiveController&) = delete;

  const ArchiveState& state() const { return state_; }
  const ArchiveTexts& texts() const { return texts_; }
  const ArchiveSetup& setup() const { return setup_; }
  // The payload copy of this program, and the name its decrypted archive would have; that has
  // no name where the system has unnamed files.
  const std::string& sourceFile() const { return sourceFile_; }
  const std::string& targetFile() const { return targetFile_; }
  // The decrypted archive while the list is shown, else null.
  const TemporaryPlainFile* decrypted() const { return decrypted_.get(); }
  // Counters of the last extraction.
  int selFiles() const { return selFiles_; }
  int errFiles() const { return errFiles_; }

  void SetPassword(const std::string& text);
  void SetDestination(const std::string& folder);
  void SetKeepStructure(bool checked);
  void SetReplace(bool checked);
  void SetRowChecked(int row, bool checked);
  // Instead of the replace check box, asks the view before each file that would be replaced.
  void SetAskBeforeReplacing(bool ask) { askBeforeReplacing_ = ask; }
  // Checks the rows of the entries named by their stored paths; a name ending in "/" (or naming
  // a folder) checks every entry below it. Returns the names that matched no entry.
  std::vector<std::string> CheckEntriesNamed(const std::vector<std::string>& names);

  // Decrypts the payload and lists the archive. Only while asking, one attempt at a time.
  void ShowContent();
  // Extracts the checked entries. Only once the archive is listed, one run at a time.
  void Extract();

  // The list's popup menu; `highlighted` holds the positions of the highlighted rows.
  void MenuSelect(const std::vector<int>& highlighted);
  void MenuUnselect(const std::vector<int>& highlighted);
  void MenuSelectAll();
  void MenuUnselectAll();
  void MenuInvert();

  // Asked when the user closes the window. True when it may close now, after the decrypted
  // archive has been destroyed. A running decode or extraction is stopped first and the
  // program ends right after it; during the destruction itself the window stays.
  bool RequestClose();

 private:
  void Show() { view_.Render(state_); }
  // Checks or unchecks the rows at `rows` (others ignored), then redraws once.
  void CheckRows(const std::vector<int>& rows, bool checked);
  void Fatal(const char* text);
  void RemoveTemporaryFiles();
  void ShredTarget();
  void CloseNow();

  ArchiveSetup setup_;
  StubEngine& engine_;
  ArchiveView& view_;
  const ArchiveTexts& texts_;
  ArchiveState state_;
  ZipArchive zip_;
  // The typed password, kept while the window lives: each extraction hands it on for entries
  // that are encrypted inside the archive.
  std::string password_;
  std::string sourceFile_;
  std::string targetFile_;
  std::unique_ptr<TemporaryPlainFile> decrypted_;
  int selFiles_ = 0;
  int errFiles_ = 0;
  bool busy_ = false;
  bool closeRequested_ = false;
  bool askBeforeReplacing_ = false;
};

}  // namespace vm::stubs
