#include "win32/rich_label.h"

#include "win32/stub_window.h"

namespace vm::win32 {

namespace {

std::wstring DecodeEntities(const std::wstring& text) {
  static const std::pair<const wchar_t*, wchar_t> kEntities[] = {
      {L"&amp;", L'&'}, {L"&lt;", L'<'}, {L"&gt;", L'>'}, {L"&quot;", L'"'}};
  std::wstring out;
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [name, c] : kEntities) {
      const size_t length = wcslen(name);
      if (text.compare(i, length, name) == 0) {
        out += c;
        i += length;
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

}  // namespace

std::vector<TextRun> ParseMarkup(const std::string& utf8) {
  const std::wstring text = Wide(utf8);
  std::vector<TextRun> runs;
  TextRun current;
  auto flush = [&] {
    if (!current.text.empty() || current.lineBreak) {
      current.text = DecodeEntities(current.text);
      runs.push_back(current);
    }
    current = TextRun{L"", current.bold, false};
  };
  for (size_t i = 0; i < text.size();) {
    if (text[i] == L'<') {
      const size_t end = text.find(L'>', i);
      if (end != std::wstring::npos) {
        const std::wstring tag = text.substr(i + 1, end - i - 1);
        if (tag == L"b" || tag == L"/b" || tag == L"br" || tag == L"br/") {
          flush();
          if (tag == L"b") current.bold = true;
          if (tag == L"/b") current.bold = false;
          if (tag[0] == L'b' && tag[1] == L'r') current.lineBreak = true;
          i = end + 1;
          continue;
        }
      }
    }
    current.text += text[i++];
  }
  flush();
  return runs;
}

std::wstring PlainText(const std::vector<TextRun>& runs) {
  std::wstring plain;
  for (const TextRun& run : runs) {
    if (run.lineBreak && !plain.empty()) plain += L' ';
    plain += run.text;
  }
  return plain;
}

void DrawRuns(HDC dc, const RECT& box, const std::vector<TextRun>& runs, HFONT regular,
              HFONT bold) {
  struct Word {
    std::wstring text;
    bool bold;
    bool breakBefore;
    int width = 0;
  };
  // Words keep their following space, so that a bold word and the plain one after it join.
  std::vector<Word> words;
  for (const TextRun& run : runs) {
    bool breakBefore = run.lineBreak;
    size_t start = 0;
    while (start < run.text.size()) {
      size_t end = run.text.find(L' ', start);
      end = end == std::wstring::npos ? run.text.size() : end + 1;
      words.push_back({run.text.substr(start, end - start), run.bold, breakBefore});
      breakBefore = false;
      start = end;
    }
    if (run.text.empty() && breakBefore) words.push_back({L"", run.bold, true});
  }
  TEXTMETRICW metrics;
  SelectObject(dc, regular);
  GetTextMetricsW(dc, &metrics);
  const int lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
  for (Word& word : words) {
    SelectObject(dc, word.bold ? bold : regular);
    SIZE size{};
    GetTextExtentPoint32W(dc, word.text.c_str(), int(word.text.size()), &size);
    word.width = size.cx;
  }
  // Lines first, to centre the block.
  const int width = box.right - box.left;
  std::vector<std::pair<size_t, size_t>> lines;  // [first, end) of words
  size_t first = 0;
  int used = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > first && (words[i].breakBefore || used + words[i].width > width)) {
      lines.push_back({first, i});
      first = i;
      used = 0;
    }
    used += words[i].width;
  }
  if (first < words.size()) lines.push_back({first, words.size()});
  int y = box.top + (box.bottom - box.top - int(lines.size()) * lineHeight) / 2;
  SetBkMode(dc, TRANSPARENT);
  for (const auto& [begin, end] : lines) {
    int x = box.left;
    for (size_t i = begin; i < end; ++i) {
      SelectObject(dc, words[i].bold ? bold : regular);
      TextOutW(dc, x, y, words[i].text.c_str(), int(words[i].text.size()));
      x += words[i].width;
    }
    y += lineHeight;
  }
}

}  // namespace vm::win32
