// The information panel (BackPanelSupport): the maker, a link to the product page and one to
// the support address (none for an empty product page), opened through the desktop's handler for
// addresses, and the OK button that hides the panel.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace vm::gui {

class SupportPanel : public QWidget {
  Q_OBJECT
 public:
  explicit SupportPanel(QWidget* parent = nullptr);

  // The version line shown under the product name.
  void SetVersionLine(const QString& text);
  QPushButton* okButton() const { return ok_; }

  // The address that the product page link and the mail link open.
  static QString WebsiteAddress();
  static QString MailAddress();

 signals:
  // No program took the address; `cause` says why.
  void addressNotOpened(const QString& address, const QString& cause);

 private:
  QLabel* Link(const char* name, const QString& target, const QString& shown);

  QLabel* version_;
  QPushButton* ok_;
};

}  // namespace vm::gui
