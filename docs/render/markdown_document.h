// Reading a Markdown file into a QTextDocument, the common first step of every rendering.
#pragma once

#include <QString>
#include <QTextDocument>

namespace vm::docs {

// Parses the UTF-8 Markdown file (GitHub dialect) into `document`, with relative image paths
// resolved against the file's folder. False, with `error` set, when the file cannot be read.
bool LoadMarkdown(const QString& path, QTextDocument& document, QString& error);

}  // namespace vm::docs
