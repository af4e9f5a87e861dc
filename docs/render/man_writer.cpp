#include "docs/render/man_writer.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include "docs/render/markdown_document.h"

namespace vm::docs {
namespace {

// Escapes text for roff: backslashes, and in literal text the hyphens that are minus signs.
QString Escape(const QString& text, bool literal) {
  QString result;
  for (const QChar c : text) {
    if (c == '\\') {
      result += "\\e";
    } else if (c == '-' && literal) {
      result += "\\-";
    } else if (c == QChar::Nbsp) {
      result += "\\ ";
    } else {
      result += c;
    }
  }
  return result;
}

// A line that would start with a control character gets a zero-width guard.
QString GuardLine(const QString& line) {
  if (line.startsWith('.') || line.startsWith('\'')) return "\\&" + line;
  return line;
}

bool IsLiteral(const QTextCharFormat& format) {
  return format.fontFixedPitch() || format.fontFamilies().toStringList().contains("monospace");
}

// The block's text with font changes, starting `skip` characters in.
QString InlineText(const QTextBlock& block, int skip = 0) {
  QString result;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    const int start = std::max(0, skip - (fragment.position() - block.position()));
    if (start >= fragment.length()) continue;
    const QString text = fragment.text().mid(start).replace(QChar::LineSeparator, ' ');
    const QTextCharFormat format = fragment.charFormat();
    const bool literal = IsLiteral(format);
    const QString escaped = Escape(text, literal);
    if (literal || format.fontWeight() >= QFont::Bold) {
      result += "\\fB" + escaped + "\\fR";
    } else if (format.fontItalic()) {
      result += "\\fI" + escaped + "\\fR";
    } else {
      result += escaped;
    }
  }
  return result;
}

// A code block: indented and unfilled.
const QStringList kCodeStart{".PP", ".RS 4", ".nf"};
const QStringList kCodeEnd{".fi", ".RE"};

bool IsCodeBlock(const QTextBlock& block) {
  const QTextBlockFormat format = block.blockFormat();
  return format.hasProperty(QTextFormat::BlockCodeFence) ||
         format.hasProperty(QTextFormat::BlockCodeLanguage) || format.nonBreakableLines();
}

// A list item "`tag`: text" as a tagged paragraph; the length of its tag part, or 0.
int TagLength(const QTextBlock& block) {
  const auto first = block.begin();
  if (first.atEnd() || !IsLiteral(first.fragment().charFormat())) return 0;
  const int tagEnd = first.fragment().length();
  const QString rest = block.text().mid(tagEnd);
  return rest.startsWith(':') ? tagEnd : 0;
}

}  // namespace

bool RenderManPage(const QString& markdownPath, const ManPageHeader& header, QString& page,
                   QString& error) {
  QTextDocument document;
  if (!LoadMarkdown(markdownPath, document, error)) return false;

  QStringList lines;
  auto quoted = [](const QString& text) {
    return "\"" + QString(text).replace('"', "\\(dq") + "\"";
  };
  lines << ".TH " + quoted(header.name.toUpper()) + " " + header.section + " " +
               quoted(header.date) + " " + quoted(header.source) + " " + quoted(header.manual);

  bool inCode = false;
  bool inNameSection = false;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (QTextCursor(block).currentTable() != nullptr) {
      error = markdownPath + ": a table cannot be shown in a man page";
      return false;
    }
    const bool code = IsCodeBlock(block);
    if (inCode && !code) lines << kCodeEnd;
    if (code) {
      if (!inCode) lines << kCodeStart;
      for (const QString& line : block.text().split(QChar::LineSeparator)) {
        lines << GuardLine(Escape(line, true));
      }
      inCode = true;
      continue;
    }
    inCode = false;
    const QString text = block.text().trimmed();
    if (text.contains(QChar::ObjectReplacementCharacter)) {
      error = markdownPath + ": a picture cannot be shown in a man page";
      return false;
    }
    if (text.isEmpty()) continue;
    const int level = block.blockFormat().headingLevel();
    if (level == 1) {
      lines << ".SH " + quoted(text.toUpper());
      inNameSection = text.compare("name", Qt::CaseInsensitive) == 0;
    } else if (level > 1) {
      lines << ".SS " + quoted(text);
    } else if (block.textList() != nullptr) {
      if (const int tag = TagLength(block)) {
        QString body = InlineText(block, tag + 1);
        while (body.startsWith(' ')) body.remove(0, 1);
        const QString tagText = "\\fB" + Escape(block.text().left(tag), true) + "\\fR";
        lines << ".TP" << tagText << GuardLine(body);
      } else {
        lines << ".IP \\(bu 2" << GuardLine(InlineText(block).trimmed());
      }
    } else if (inNameSection) {
      // The whatis line: "name \- summary".
      lines << GuardLine(InlineText(block).trimmed().replace(" - ", " \\- "));
    } else {
      lines << ".PP" << GuardLine(InlineText(block).trimmed());
    }
  }
  if (inCode) lines << kCodeEnd;
  page = lines.join('\n') + '\n';
  return true;
}

}  // namespace vm::docs
