// Markdown to a manual page in the man macro language.
//
// The source follows a few conventions: a level-1 heading opens a section (printed in capitals),
// a level-2 heading a subsection; a list item that begins with a code span followed by a colon
// ("`--level N`: ...") becomes a tagged paragraph with the code as its tag; other list items get
// a bullet; code blocks are printed unfilled and indented. Code spans are bold, emphasis italic.
#pragma once

#include <QString>

namespace vm::docs {

struct ManPageHeader {
  QString name;     // for example "vaultmere-cli"
  QString section;  // "1"
  QString date;     // "2026-12-24"
  QString source;   // "Vaultmere 4.2.0"
  QString manual;   // "Vaultmere Manual"
};

// The man page text of the Markdown file. False, with `error` set, when it cannot be read or
// holds something a man page cannot show (a table or a picture).
bool RenderManPage(const QString& markdownPath, const ManPageHeader& header, QString& page,
                   QString& error);

}  // namespace vm::docs
