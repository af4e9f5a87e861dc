// vm_render: the build's own renderer of our documentation and artwork.
//
//   vm_render pdf MANUAL.md OUT.pdf
//   vm_render man PAGE.md OUT.1 NAME SECTION DATE SOURCE MANUAL
//   vm_render png ICON.svg OUT.png SIZE
//
// It runs during the build and never shows a window.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

#include "docs/render/man_writer.h"
#include "docs/render/pdf_writer.h"

namespace {

int Fail(const QString& message) {
  std::fprintf(stderr, "vm_render: %s\n", qPrintable(message));
  return 1;
}

int RenderPng(const QString& svgPath, const QString& pngPath, int size) {
  QSvgRenderer renderer(svgPath);
  if (!renderer.isValid()) return Fail(svgPath + ": not a readable SVG picture");
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  painter.end();
  if (!image.save(pngPath, "PNG")) return Fail(pngPath + ": cannot be written");
  return 0;
}

int WriteText(const QString& path, const QString& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0 ||
      !file.flush()) {
    return Fail(path + ": " + file.errorString());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  const QString mode = args.value(0);
  QString error;
  if (mode == "pdf" && args.size() == 3) {
    return vm::docs::WritePdf(args[1], args[2], error) ? 0 : Fail(error);
  }
  if (mode == "man" && args.size() == 8) {
    const vm::docs::ManPageHeader header{args[3], args[4], args[5], args[6], args[7]};
    QString page;
    if (!vm::docs::RenderManPage(args[1], header, page, error)) return Fail(error);
    return WriteText(args[2], page);
  }
  bool sizeOk = false;
  const int size = args.value(3).toInt(&sizeOk);
  if (mode == "png" && args.size() == 4 && sizeOk && size > 0) {
    return RenderPng(args[1], args[2], size);
  }
  return Fail("usage: vm_render pdf|man|png INPUT OUTPUT ...");
}
