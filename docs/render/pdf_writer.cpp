#include "docs/render/pdf_writer.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QUrl>
#include <vector>

#include "docs/render/markdown_document.h"

namespace vm::docs {
namespace {

// The document is laid out in pixels at 96 per inch on A4 pages with margins of 2 cm, and drawn
// scaled to the PDF's resolution.
constexpr qreal kLayoutDpi = 96.0;
constexpr qreal kMarginInch = 2.0 / 2.54;

struct PageGeometry {
  qreal width;
  qreal height;
  qreal margin;
  qreal columnWidth() const { return width - 2 * margin; }
};

PageGeometry A4Geometry() {
  const QSizeF inches = QPageSize(QPageSize::A4).size(QPageSize::Inch);
  return {inches.width() * kLayoutDpi, inches.height() * kLayoutDpi, kMarginInch * kLayoutDpi};
}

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

void Paginate(QTextDocument& document, const PageGeometry& page) {
  document.setPageSize(QSizeF(page.width, page.height));
  QTextFrameFormat frame = document.rootFrame()->frameFormat();
  frame.setMargin(page.margin);
  document.rootFrame()->setFrameFormat(frame);
}

// The page of a block's first line (a block's own box can start on the page before, where its
// top margin began).
int PageOf(const QTextDocument& document, const QTextBlock& block, const PageGeometry& page) {
  document.documentLayout()->documentSize();  // lays out the whole document
  const QTextLayout* layout = block.layout();
  qreal top = layout->position().y();
  if (layout->lineCount() > 0) top += layout->lineAt(0).y();
  return static_cast<int>(top / page.height) + 1;
}

// The chapters (level-2 headings) and the lines listing them in the contents.
struct Contents {
  std::vector<QTextBlock> chapters;
  std::vector<QTextBlock> lines;
};

// The contents: a level-2 heading with no text before the next heading ("## Contents") gets one
// line for each level-2 heading after it, with a placeholder for the page number at the right
// margin.
Contents InsertContents(QTextDocument& document, const PageGeometry& page) {
  QTextBlock place;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const int nextLevel = block.next().isValid() ? block.next().blockFormat().headingLevel() : 0;
    if (block.blockFormat().headingLevel() == 2 && (nextLevel == 1 || nextLevel == 2)) {
      place = block;
      break;
    }
  }
  Contents contents;
  if (!place.isValid()) return contents;
  for (QTextBlock block = place.next(); block.isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() == 2) contents.chapters.push_back(block);
  }

  constexpr qreal kIndent = 12;
  QTextBlockFormat line;
  line.setLeftMargin(kIndent);
  // A tab stop right at the edge would wrap the number; one pixel inside keeps it on the line.
  line.setTabPositions({QTextOption::Tab(page.columnWidth() - kIndent - 1, QTextOption::RightTab)});
  QTextCursor cursor(place);
  cursor.movePosition(QTextCursor::EndOfBlock);
  for (const QTextBlock& chapter : contents.chapters) {
    cursor.insertBlock(line, QTextCharFormat());
    cursor.insertText(chapter.text().trimmed() + "\t00");
    contents.lines.push_back(cursor.block());
  }
  return contents;
}

// The page numbers replace placeholders of the same width, so no line moves to another page.
void NumberContents(const QTextDocument& document, const Contents& contents,
                    const PageGeometry& page) {
  for (std::size_t i = 0; i < contents.lines.size(); ++i) {
    QTextCursor number(contents.lines[i]);
    number.movePosition(QTextCursor::EndOfBlock);
    number.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 2);
    number.insertText(QString::number(PageOf(document, contents.chapters[i], page)));
  }
}

// A heading left alone at the foot of a page moves to the next page with its text.
void KeepHeadingsWithText(QTextDocument& document, const PageGeometry& page) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() == 0 || !block.next().isValid()) continue;
    if (PageOf(document, block.next(), page) == PageOf(document, block, page)) continue;
    QTextBlockFormat format = block.blockFormat();
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    QTextCursor(block).setBlockFormat(format);
  }
}

// Draws every page, with its number at the foot. False when the PDF cannot be written.
bool PrintPages(QTextDocument& document, const PageGeometry& page, QPdfWriter& writer) {
  QPainter painter;
  if (!painter.begin(&writer)) return false;
  const qreal scale = writer.resolution() / kLayoutDpi;
  document.documentLayout()->documentSize();  // lays out the whole document
  const int pages = document.pageCount();
  for (int i = 0; i < pages; ++i) {
    if (i > 0) writer.newPage();
    painter.save();
    painter.scale(scale, scale);
    painter.translate(0, -i * page.height);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, i * page.height, page.width, page.height);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
    painter.setFont(document.defaultFont());
    const QRectF foot((page.width - page.margin) * scale - 200, (page.height - page.margin) * scale,
                      200, page.margin * scale / 2);
    painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter, QString::number(i + 1));
  }
  return painter.end();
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
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));  // the layout keeps the margins itself
  writer.setTitle(DocumentTitle(document));
  writer.setCreator("Vaultmere");

  const PageGeometry page = A4Geometry();
  if (!FitPictures(document, page.columnWidth() * 0.75, error)) return false;
  SpaceHeadings(document);
  Paginate(document, page);
  const Contents contents = InsertContents(document, page);
  KeepHeadingsWithText(document, page);
  NumberContents(document, contents, page);

  // QPdfWriter reports few write errors; a file that did not appear is the sign of one.
  if (!PrintPages(document, page, writer) || !QFile::exists(pdfPath)) {
    error = pdfPath + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace vm::docs
