// The part both self-extracting programs' Windows windows share: a fixed-size top-level window
// laid out in 96-DPI units and scaled to the monitor it is on, its controls addressed by their
// IDs, keyboard handling as in a dialog, the message boxes, the folder dialog and the message
// pump that keeps the window alive during long steps.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace vm::win32 {

// A rectangle in 96-DPI units: left, top, width, height.
struct Box {
  int x, y, w, h;
};

class StubWindow {
 public:
  virtual ~StubWindow();
  StubWindow(const StubWindow&) = delete;
  StubWindow& operator=(const StubWindow&) = delete;

  // Shows the window and runs its message loop until the window is gone; returns the exit code.
  int Run();
  HWND hwnd() const { return hwnd_; }

 protected:
  // Creates the window of class `className` whose client area is `width` x `height` at 96 DPI,
  // centred on the primary monitor.
  StubWindow(const wchar_t* className, int width, int height);

  // Adds a child control of the window class `controlClass` at `box`.
  HWND Add(const wchar_t* controlClass, int id, DWORD style, Box box, DWORD exStyle = 0);
  // Adds a text label; `bold` draws it in the window's bold font.
  HWND AddLabel(int id, DWORD style, Box box, bool bold = false);
  HWND Control(int id) const { return GetDlgItem(hwnd_, id); }

  void SetText(int id, const std::string& utf8);
  std::string Text(int id) const;
  void SetVisible(int id, bool visible);
  void SetEnabled(int id, bool enabled);
  void SetChecked(int id, bool checked);
  bool Checked(int id) const;
  void SetBold(int id, bool bold);
  // The button that Enter presses, wherever the focus is (but on another button).
  void SetDefaultButton(int id);
  // Gives each of the controls `ids`, in this order, its text from `texts` with an access key:
  // the first letter of the text that no earlier one uses.
  void SetTextsWithAccessKeys(const std::vector<int>& ids, const std::vector<std::string>& texts);
  // A tooltip for the control `id`.
  void SetTooltip(int id, const std::string& utf8);

  // A message box with the caption "Vaultmere" and a warning icon: OK only, or OK and Cancel
  // (true for OK).
  void ShowWarning(const std::string& utf8);
  bool AskOkCancel(const std::string& utf8);
  // The folder dialog, starting at `start`; the chosen folder, or nullopt when cancelled.
  std::optional<std::string> ChooseFolder(const std::string& title, const std::string& start);
  // Keeps the keyboard on a control of the active window: a focus on a disabled control, on the
  // window itself or nowhere moves to the first control that takes it, or to the window when
  // none does.
  void KeepFocusOnAControl();
  // Handles the window messages waiting now, keyboard navigation included.
  void Pump();
  // Closes the window without asking.
  void End();
  // Scales a 96-DPI length to the window's monitor.
  int Scale(int length) const { return MulDiv(length, dpi_, 96); }
  HFONT font(bool bold) const { return bold ? boldFont_ : font_; }

  // The colour of the text of the label `id`.
  virtual COLORREF TextColor(int id) const;

  // A click on a button or a menu item, and a change in an edit field.
  virtual void OnCommand(int id, int code) = 0;
  virtual LRESULT OnNotify(NMHDR* header);
  // Asked when the user closes the window: true lets it close.
  virtual bool AllowClose() = 0;
  virtual LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void ApplyDpi(UINT dpi);
  bool Dispatch(MSG& message);

  struct Placed {
    int id;
    Box box;
    bool bold;
  };
  HWND hwnd_ = nullptr;
  HWND tooltip_ = nullptr;
  // The control that had the focus when the window was last put behind another.
  HWND lastFocus_ = nullptr;
  UINT dpi_ = 96;
  int width_, height_;
  HFONT font_ = nullptr;
  HFONT boldFont_ = nullptr;
  std::vector<Placed> placed_;
  int defaultButton_ = 0;
  bool ended_ = false;
};

// UTF-8 and the system's UTF-16.
std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);
// A path as Windows shows it (backslashes), and as the controllers take it (forward slashes).
std::string NativePath(std::string path);
std::string InternalPath(std::string path);
// Lines separated by lone carriage returns, as the window's texts have them, joined by CR LF.
std::string WithWindowsLineBreaks(const std::string& text);

}  // namespace vm::win32
