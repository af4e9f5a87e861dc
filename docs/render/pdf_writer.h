// Markdown to a printable A4 PDF: headings, paragraphs, lists, tables, code and pictures, with
// page numbers, as QTextDocument lays them out.
#pragma once

#include <QString>

namespace vm::docs {

// Renders the Markdown file to `pdfPath`. False, with `error` set, on a missing input, a missing
// picture or an output that cannot be written.
bool WritePdf(const QString& markdownPath, const QString& pdfPath, QString& error);

}  // namespace vm::docs
