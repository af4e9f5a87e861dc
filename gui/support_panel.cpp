#include "gui/support_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/product_info.h"
#include "gui/panel_frame.h"
#include "gui/top_label.h"
#include "platform/shell_open.h"
#include "ui/controls.h"
#include "ui/emblem_widget.h"

namespace vm::gui {

// A link that takes the keyboard focus as a whole (Tab goes on past it; a label's own link
// focus would keep Tab inside), opened by a click, Enter or Space.
QLabel* SupportPanel::Link(const char* name, const QString& target, const QString& shown) {
  auto* label = ui::Named(new TopLabel, name);
  label->setTextFormat(Qt::RichText);
  label->setText(
      QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), shown.toHtmlEscaped()));
  label->setContentsMargins(0, 0, 0, 0);
  label->setAccessibleName(shown);
  // Through the desktop's handler for the link's kind (browser, mail program).
  connect(label, &TopLabel::clicked, this, [this, target] {
    std::string cause;
    if (!platform::ShellOpenAddress(target.toStdString(), &cause)) {
      emit addressNotOpened(target, QString::fromStdString(cause));
    }
  });
  return label;
}

QString SupportPanel::WebsiteAddress() {
  return QString::fromStdString(ProductWebsite());
}

QString SupportPanel::MailAddress() {
  return QString::fromStdString(SupportMail());
}

SupportPanel::SupportPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("BackPanelSupport"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* frame = new PanelFrame("PanelSupportFrame", "LabelSupportTitle");
  outer->addWidget(frame);
  QVBoxLayout* content = frame->content();

  auto* top = new QHBoxLayout;
  top->setSpacing(18);
  top->addWidget(new ui::EmblemWidget(ui::EmblemWidget::Look::kHero, 96));
  auto* facts = new QVBoxLayout;
  facts->setSpacing(6);
  auto* product = ui::Named(new QLabel(QStringLiteral("Vaultmere")), "LabelEdition");
  QFont big = product->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  product->setFont(big);
  version_ = ui::Named(new QLabel, "LabelSupportVersion");
  version_->setProperty("role", "fieldLabel");
  facts->addWidget(product);
  facts->addWidget(version_);
  facts->addSpacing(10);
  facts->addWidget(
      ui::Named(new QLabel(QString::fromStdString(ProductMaker())), "LabelProducerLink"));
  // A build without a product page shows no link to one.
  if (!WebsiteAddress().isEmpty()) {
    facts->addWidget(Link("LabelWebsiteLink", WebsiteAddress(), WebsiteAddress()));
  }
  facts->addWidget(Link("LabelMailLink", QString::fromStdString(SupportMailLink()), MailAddress()));
  facts->addStretch(1);
  top->addLayout(facts, 1);
  content->addLayout(top);
  content->addStretch(1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ok_ = ui::Named(new QPushButton, "ButtonSupportBack");
  ok_->setProperty("role", "primary");
  ok_->setMinimumWidth(110);
  ok_->setAutoDefault(true);
  frame->SetDefaultButton(ok_);
  buttons->addWidget(ok_);
  content->addLayout(buttons);
}

void SupportPanel::SetVersionLine(const QString& text) {
  ui::SetText(version_, text);
}

}  // namespace vm::gui
