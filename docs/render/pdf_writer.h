// Markdown to a printable A4 PDF: headings, paragraphs, lists, tables, code and pictures, as
// QTextDocument lays them out, with page numbers. A level-2 heading followed directly by another
// one ("## Contents") is filled with the list of the level-2 headings after it and their pages.
#pragma once

#include <QString>

namespace vm::docs {

// Renders the Markdown file to `pdfPath`. False, with `error` set, on a missing input, a missing
// picture or an output that cannot be written.
bool WritePdf(const QString& markdownPath, const QString& pdfPath, QString& error);

}  // namespace vm::docs
