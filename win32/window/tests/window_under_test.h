// Test helper: starts vaultmere.exe as a process of its own and works its window through the
// IDs of its controls, as a user would; answers its message boxes; photographs it.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace vm::win32::testing {

class WindowUnderTest {
 public:
  // Starts `program` with `arguments` (already quoted) and waits for its main window.
  WindowUnderTest(const std::wstring& program, const std::wstring& arguments);
  ~WindowUnderTest();  // ends a program still running
  WindowUnderTest(const WindowUnderTest&) = delete;
  WindowUnderTest& operator=(const WindowUnderTest&) = delete;

  HWND window() const { return window_; }
  HWND Control(int id) const { return GetDlgItem(window_, id); }
  bool Visible(int id) const { return IsWindowVisible(Control(id)); }
  bool Enabled(int id) const { return IsWindowEnabled(Control(id)); }
  bool Checked(int id) const;
  std::string Text(int id) const;
  int Rows(int listId) const;

  // Replaces the text of an edit field, as typing over it does.
  void SetText(int id, const std::string& text);
  // Clicks the button; returns at once (the click may open a message box).
  void Click(int id);
  // Asks the window to close, as its close button does.
  void Close();

  // Waits until `condition` holds (true) or the time is up (false); meanwhile every message
  // box of the program is answered with OK (a question with Yes) and its text kept in
  // `Messages()`.
  bool WaitFor(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(60));
  const std::vector<std::string>& Messages() const { return messages_; }
  // Waits for the program to end; its exit code, or STILL_ACTIVE.
  DWORD WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(30));

  // Saves a picture of the window as a PNG file.
  void SavePicture(const std::wstring& pngPath) const;

 private:
  void AnswerMessageBoxes();

  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
  std::vector<std::string> messages_;
};

std::string Utf8(const std::wstring& text);
std::wstring Wide(const std::string& text);

}  // namespace vm::win32::testing
