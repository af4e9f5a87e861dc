// Test helper: a program's window as a screen reader finds it through MSAA and as the keyboard
// works it (keys through the system's input, into the window in front).
//
// Wine's MSAA names every standard control after its window text (without the access-key
// mark) and an edit field after the label before it, but gives most controls only the generic
// client role: a role is checked where MSAA gives a specific one.
#pragma once

#include <windows.h>

#include <vector>
#include <string>

#include "win32/tests/window_driver.h"

namespace vm::win32::testing {

// A control's name and role as MSAA gives them (its client object).
struct Accessible {
  std::string name;
  long role = 0;
};
Accessible AccessibleOf(HWND control);

// The control of `window`'s program that has the keyboard focus, or null.
HWND FocusedControl(HWND window);

// Brings `window` to the front and presses `key` there through the system's input, with Shift
// held when asked. False when the window could not be brought to the front.
bool PressKeyInFront(HWND window, WORD key, bool shift = false);

// A control as a screen reader should find it: its role (ROLE_SYSTEM_...) and, for a field,
// the label before it that names it (0: the control is named by its own text).
struct ExpectedControl {
  int id;
  long role;
  int label = 0;
};

// Checks the window in its present state against `controls`, listed in the order Tab should
// visit them (controls that take no focus anywhere among them):
//  - every visible, enabled control that takes the focus is listed;
//  - every visible control that shows something has a name, and each listed one the name the
//    user reads (its text or its label's, without the access-key mark), in words (not "..."),
//    the role listed when MSAA gives a specific one, and a list a heading for each column;
//  - the access keys of the controls in view differ;
//  - Tab, pressed as often as there are controls to visit, visits them in the listed order and
//    comes back to where it started; Shift+Tab visits them backwards.
// `where` names the window and state in the failure messages.
void ExpectAccessible(WindowDriver& window, const std::string& where,
                      const std::vector<ExpectedControl>& controls);

}  // namespace vm::win32::testing
