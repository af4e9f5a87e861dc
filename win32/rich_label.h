// Texts with the little markup of the archive window's instructions: <b>bold</b>, <br> and the
// entities &amp; &lt; &gt; &quot;, drawn word-wrapped into a rectangle.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace vm::win32 {

struct TextRun {
  std::wstring text;
  bool bold = false;
  bool lineBreak = false;  // a break before this run
};

std::vector<TextRun> ParseMarkup(const std::string& utf8);
// The text without its markup, as a screen reader reads it.
std::wstring PlainText(const std::vector<TextRun>& runs);
// Draws the runs into `box`, wrapping at spaces, each line vertically centred as a block.
void DrawRuns(HDC dc, const RECT& box, const std::vector<TextRun>& runs, HFONT regular, HFONT bold);

}  // namespace vm::win32
