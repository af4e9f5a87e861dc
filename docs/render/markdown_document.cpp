#include "docs/render/markdown_document.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace vm::docs {

bool LoadMarkdown(const QString& path, QTextDocument& document, QString& error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = path + ": " + file.errorString();
    return false;
  }
  const QString text = QString::fromUtf8(file.readAll());
  document.setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath() + "/"));
  document.setMarkdown(text, QTextDocument::MarkdownDialectGitHub);
  return true;
}

}  // namespace vm::docs
