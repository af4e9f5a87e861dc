// Test helper for the window tests of every Windows program of ours: starts the program as a
// process of its own and works its window as a user would, through the IDs of its controls:
// typed characters, clicks, keys, menu commands, the answers to its message boxes. Also
// photographs the window.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace vm::win32::testing {

// A message box of the program: its window and its text.
struct MessageBoxSeen {
  HWND dialog = nullptr;
  std::string text;
};

class WindowDriver {
 public:
  // How long a wait lasts unless told otherwise: generous, since CTest runs other Wine
  // programs beside the one under test.
  static constexpr std::chrono::milliseconds kPatience = std::chrono::seconds(60);

  // Starts `program` with the command line `arguments` (UTF-8, quoted as needed) and the
  // variables `environment` set or replaced in the environment it inherits from the test, and
  // waits for its visible window of class `windowClass`.
  WindowDriver(const std::string& program, const wchar_t* windowClass,
               const std::map<std::string, std::string>& environment = {},
               const std::string& arguments = {});
  // Works the window `window` of a program that another started (the shell, say); the program
  // is ended with the driver as one that it started.
  explicit WindowDriver(HWND window);
  ~WindowDriver();  // ends a program still running
  WindowDriver(const WindowDriver&) = delete;
  WindowDriver& operator=(const WindowDriver&) = delete;

  HWND window() const { return window_; }
  HWND Control(int id) const { return GetDlgItem(window_, id); }
  bool Visible(int id) const { return IsWindowVisible(Control(id)); }
  bool Enabled(int id) const { return IsWindowEnabled(Control(id)); }
  bool Checked(int id) const;
  std::string Text(int id) const;
  static std::string Text(HWND control);

  // Types `text` into the control as keystrokes would (one character after the other).
  void Type(int id, const std::string& text);
  // Selects everything in the edit field and types `text` over it.
  void Retype(int id, const std::string& text);
  // Clicks the button (returns at once: the click may open a message box).
  void Click(int id);
  // Presses and releases the key `key` with the focus in the control.
  void PressKey(int id, WPARAM key);
  // Chooses the menu item `id` of the window (or of a popup menu of it).
  void ChooseMenuItem(int id);
  // Asks the window to close, as its close button does.
  void Close();

  // The rows of a report list: their number, the text in `column` of row `row`, its check mark.
  int RowCount(int listId) const;
  std::string RowText(int listId, int row, int column) const;
  bool RowChecked(int listId, int row) const;
  // The heading of column `column` of a report list.
  std::string ColumnText(int listId, int column) const;

  // Waits until `condition` holds (true) or the time is up (false). Message boxes are left
  // standing: a test expecting one waits for it with WaitForMessageBox.
  bool WaitFor(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = kPatience) const;
  // Waits for a message box of the program (a timeout of 0 looks once).
  std::optional<MessageBoxSeen> WaitForMessageBox(
      std::chrono::milliseconds timeout = kPatience) const;
  // Presses a button of the message box (IDOK, IDCANCEL, IDYES, IDNO) and waits for it to go.
  void Answer(const MessageBoxSeen& box, int button);
  // Waits for the program to end; its exit code, or nullopt when it still runs.
  std::optional<DWORD> WaitForExit(std::chrono::milliseconds timeout = kPatience);

  // Saves a picture of the window (or of another window of the program, a message box, say),
  // its client area, as a PNG file (UTF-8 path). It is taken from the screen, with the window
  // held above the other windows for the moment.
  void SavePicture(const std::string& pngPath, HWND window = nullptr) const;
  // Waits until `state` holds and photographs the window with the program's window thread held
  // meanwhile, so that a state that lasts a moment (a progress bar on its way) is caught as
  // drawn. False when the state was not seen.
  bool SavePictureWhen(const std::function<bool()>& state, const std::string& pngPath);

 private:
  // Puts the window above the other windows, where a picture of it sees all of it.
  static void HoldAbove(HWND window);
  // Lets the other windows come above it again.
  static void LetDown(HWND window);
  // The pixels of the screen where the client area of `window` is, as a PNG file.
  static void SaveScreenPart(HWND window, const std::string& pngPath);
  // Sends `message` to the list with `item` (all fields set but its text buffer) copied into
  // the program's memory, and returns the text the list wrote there.
  template <typename T>
  std::string TextFromList(int listId, UINT message, WPARAM wParam, T item) const;

  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
};

}  // namespace vm::win32::testing
