#include "win32/tests/accessibility.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <oleacc.h>

#include <algorithm>
#include <map>
#include <thread>
#include <vector>

#include "win32/stub_window.h"

namespace vm::win32::testing {

namespace {

using namespace std::chrono_literals;

std::string Taken(BSTR text) {
  std::string result = text ? Utf8(std::wstring(text, SysStringLen(text))) : "";
  SysFreeString(text);
  return result;
}

bool Has(HWND control, LONG style) {
  return (GetWindowLongW(control, GWL_STYLE) & style) == style;
}

std::wstring ClassOf(HWND control) {
  wchar_t name[64] = {};
  GetClassNameW(control, name, 64);
  return name;
}

bool InView(HWND control) {
  return IsWindowVisible(control) && IsWindowEnabled(control);
}

// The text the user reads: `text` without the mark of its access key ("&&" stays one "&").
std::string Shown(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

// The access key of a control's text, lower case, or 0.
wchar_t AccessKey(HWND control) {
  if (ClassOf(control) == L"Static" && Has(control, SS_NOPREFIX)) return 0;
  if (ClassOf(control) == WC_EDITW || ClassOf(control) == WC_LISTVIEWW) return 0;
  const std::wstring text = Wide(WindowDriver::Text(control));
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == L'&' && text[i + 1] != L'&') return wchar_t(towlower(text[i + 1]));
    if (text[i] == L'&') ++i;
  }
  return 0;
}

std::string Describe(HWND control) {
  return "control " + std::to_string(GetDlgCtrlID(control)) + " '" +
         WindowDriver::Text(control) + "'";
}

// The window's own controls (not the parts of a list), in the order of their creation.
std::vector<HWND> ControlsOf(HWND window) {
  std::vector<HWND> controls;
  for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    controls.push_back(c);
  return controls;
}

// Brings `window` to the front and waits for its program to put the focus on a control: other
// tests' windows come and go meanwhile. False when it stays behind.
bool BringToFront(HWND window) {
  const auto end = std::chrono::steady_clock::now() + 5s;
  while (std::chrono::steady_clock::now() < end) {
    if (GetForegroundWindow() == window && FocusedControl(window)) return true;
    if (GetForegroundWindow() != window) SetForegroundWindow(window);
    std::this_thread::sleep_for(20ms);
  }
  return GetForegroundWindow() == window;
}

// Presses Tab (or Shift+Tab) and waits for the focus to leave `from`; the new focus. A key that
// another test's window took, when it came to the front just then, is pressed again.
HWND Step(HWND window, HWND from, bool back) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (!PressKeyInFront(window, VK_TAB, back)) return nullptr;
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (std::chrono::steady_clock::now() < end) {
      HWND now = FocusedControl(window);
      if (now && now != from) return now;
      std::this_thread::sleep_for(20ms);
    }
    BringToFront(window);
    if (HWND now = FocusedControl(window); now && now != from) return now;
  }
  return FocusedControl(window);
}

void ExpectNames(WindowDriver& w, const std::string& where,
                 const std::vector<ExpectedControl>& controls) {
  for (HWND control : ControlsOf(w.window())) {
    if (!IsWindowVisible(control)) continue;
    const int id = GetDlgCtrlID(control);
    const auto listed = std::find_if(controls.begin(), controls.end(),
                                     [&](const ExpectedControl& e) { return e.id == id; });
    if (IsWindowEnabled(control) && Has(control, WS_TABSTOP)) {
      EXPECT_NE(listed, controls.end()) << where << ": " << Describe(control) << " is not listed";
    }
    const Accessible seen = AccessibleOf(control);
    const bool showsText = !WindowDriver::Text(control).empty();
    if (listed == controls.end()) {
      if (showsText) {
        EXPECT_FALSE(seen.name.empty()) << where << ": " << Describe(control);
      }
      continue;
    }
    const std::string expected = Shown(WindowDriver::Text(listed->label ? w.Control(listed->label) : control));
    const std::wstring name = Wide(seen.name);
    EXPECT_TRUE(std::any_of(name.begin(), name.end(), [](wchar_t c) { return iswalnum(c); }))
        << where << ": no word names " << Describe(control) << ": '" << seen.name << "'";
    EXPECT_EQ(seen.name, expected) << where << ": the name of " << Describe(control);
    if (seen.role != ROLE_SYSTEM_CLIENT) {
      EXPECT_EQ(seen.role, listed->role) << where << ": the role of " << Describe(control);
    }
    if (ClassOf(control) == WC_LISTVIEWW) {
      HWND header = HWND(SendMessageW(control, LVM_GETHEADER, 0, 0));
      const int columns = int(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
      EXPECT_GT(columns, 0) << where;
      for (int column = 0; column < columns; ++column) {
        EXPECT_NE(w.ColumnText(id, column), "") << where << ": column " << column << " of "
                                                << Describe(control);
      }
    }
  }
}

void ExpectAccessKeys(WindowDriver& w, const std::string& where) {
  std::map<wchar_t, HWND> owners;
  for (HWND control : ControlsOf(w.window())) {
    const wchar_t key = IsWindowVisible(control) ? AccessKey(control) : 0;
    if (!key) continue;
    const auto [owner, added] = owners.emplace(key, control);
    EXPECT_TRUE(added) << where << ": " << Describe(control) << " and " << Describe(owner->second)
                       << " share an access key";
  }
}

void ExpectTabOrder(WindowDriver& w, const std::string& where,
                    const std::vector<ExpectedControl>& controls) {
  std::vector<HWND> order;
  for (const ExpectedControl& e : controls) {
    HWND control = w.Control(e.id);
    if (InView(control) && Has(control, WS_TABSTOP)) order.push_back(control);
  }
  if (order.empty()) return;  // nothing takes the focus
  ASSERT_TRUE(BringToFront(w.window())) << where;
  HWND start = FocusedControl(w.window());
  auto at = std::find(order.begin(), order.end(), start);
  ASSERT_NE(at, order.end()) << where << ": the focus starts on " << Describe(start);
  const size_t first = size_t(at - order.begin());
  for (bool back : {false, true}) {
    HWND focus = start;
    for (size_t n = 1; n <= order.size(); ++n) {
      const size_t i = back ? (first + order.size() * n - n) % order.size()
                            : (first + n) % order.size();
      if (order.size() > 1) focus = Step(w.window(), focus, back);
      ASSERT_EQ(focus, order[i]) << where << (back ? ": Shift+Tab " : ": Tab ") << n
                                 << " reaches " << Describe(focus) << " instead of "
                                 << Describe(order[i]);
    }
  }
}

}  // namespace

Accessible AccessibleOf(HWND control) {
  static const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  (void)com;
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&object))) ||
      !object)
    return {};
  Accessible seen;
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  if (object->get_accName(self, &name) == S_OK) seen.name = Taken(name);
  VARIANT role;
  VariantInit(&role);
  if (object->get_accRole(self, &role) == S_OK && role.vt == VT_I4) seen.role = role.lVal;
  VariantClear(&role);
  object->Release();
  return seen;
}

HWND FocusedControl(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

bool PressKeyInFront(HWND window, WORD key, bool shift) {
  if (!BringToFront(window)) return false;
  std::vector<INPUT> inputs;
  auto add = [&](WORD k, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = k;
    input.ki.wScan = WORD(MapVirtualKeyW(k, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
  };
  if (shift) add(VK_SHIFT, false);
  add(key, false);
  add(key, true);
  if (shift) add(VK_SHIFT, true);
  return SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

void ExpectAccessible(WindowDriver& window, const std::string& where,
                      const std::vector<ExpectedControl>& controls) {
  ExpectNames(window, where, controls);
  ExpectTabOrder(window, where, controls);
  ExpectAccessKeys(window, where);
}

}  // namespace vm::win32::testing
