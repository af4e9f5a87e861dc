// The product's web address behind the link of the archive window. It is a build setting
// (VM_PRODUCT_WEBSITE, empty by default) so that a distributor can point it at their own page;
// while it is empty the window shows the product's name without a link.
#pragma once

#include <QString>
#include <QUrl>

#ifndef VM_PRODUCT_WEBSITE
#define VM_PRODUCT_WEBSITE ""
#endif

namespace vm::stubs {

inline constexpr char kProductWebsite[] = VM_PRODUCT_WEBSITE;

// The rich text of the product line: the name, and `linkText` with a link to `website` when
// there is one.
inline QString ProductLinkHtml(const QString& linkText, const QString& website) {
  if (website.isEmpty()) return QStringLiteral("<b>Vaultmere</b>");
  return QStringLiteral("<b>Vaultmere</b><br>%1 <a href=\"%2\">%3</a>")
      .arg(linkText.toHtmlEscaped(), website.toHtmlEscaped(), QUrl(website).host());
}

}  // namespace vm::stubs
