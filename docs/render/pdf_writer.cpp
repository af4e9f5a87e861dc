#include "docs/render/pdf_writer.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include "docs/render/markdown_document.h"

namespace vm::docs {
namespace {

// Layout units of QTextDocument are pixels at 96 per inch; print() scales them to the page and,
// for a document without a page size of its own, adds margins of 2 cm and the page numbers.
constexpr qreal kLayoutDpi = 96.0;
constexpr qreal kPrintMarginInch = 2.0 / 2.54;

// The first level-1 heading, which becomes the PDF's title.
QString DocumentTitle(const QTextDocument& document) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() == 1) return block.text().trimmed();
  }
  return QString();
}

// Checks that every picture can be loaded, names it by its full address, centres a picture that
// stands alone and shrinks those wider than `columnWidth`, keeping their proportions. False, with
// `error` naming the picture, when one is missing.
bool FitPictures(QTextDocument& document, qreal columnWidth, QString& error) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().isImageFormat()) continue;
      QTextImageFormat format = fragment.charFormat().toImageFormat();
      const QUrl url = document.baseUrl().resolved(QUrl(format.name()));
      const QImage image = document.resource(QTextDocument::ImageResource, url).value<QImage>();
      if (image.isNull()) {
        error = "picture not found: " + url.toLocalFile();
        return false;
      }
      // print() lays out a copy of the document, which resolves no relative names.
      format.setName(url.toString());
      if (image.width() > columnWidth) {
        format.setWidth(columnWidth);
        format.setHeight(columnWidth * image.height() / image.width());
      }
      if (block.text().trimmed() == QString(QChar::ObjectReplacementCharacter)) {
        // A picture on its own line stands in the middle, with room below it.
        QTextBlockFormat centred = block.blockFormat();
        centred.setAlignment(Qt::AlignHCenter);
        centred.setBottomMargin(12);
        QTextCursor(block).setBlockFormat(centred);
      }
      QTextCursor cursor(&document);
      cursor.setPosition(fragment.position());
      cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      cursor.setCharFormat(format);
    }
  }
  return true;
}

// Room above the headings, so that a new section stands apart from the text before it.
void SpaceHeadings(QTextDocument& document) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const int level = block.blockFormat().headingLevel();
    if (level == 0 || block.position() == 0) continue;
    QTextBlockFormat format = block.blockFormat();
    format.setTopMargin(level <= 2 ? 18 : 10);
    QTextCursor(block).setBlockFormat(format);
  }
}

}  // namespace

bool WritePdf(const QString& markdownPath, const QString& pdfPath, QString& error) {
  QTextDocument document;
  if (!LoadMarkdown(markdownPath, document, error)) return false;
  QFont font("DejaVu Sans", 10);
  // Without shaping there are no ligatures, so "fi" stays two letters that a search finds.
  font.setStyleStrategy(QFont::PreferNoShaping);
  document.setDefaultFont(font);

  QPdfWriter writer(pdfPath);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  writer.setTitle(DocumentTitle(document));
  writer.setCreator("Vaultmere");

  const qreal columnWidth =
      (writer.pageLayout().fullRect(QPageLayout::Inch).width() - 2 * kPrintMarginInch) * kLayoutDpi;
  if (!FitPictures(document, columnWidth * 0.75, error)) return false;
  SpaceHeadings(document);

  document.print(&writer);
  // QPdfWriter reports no write errors; a file that did not appear is the sign of one.
  if (!QFile::exists(pdfPath)) {
    error = pdfPath + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace vm::docs
