// Test helper: answers the modal dialogs that a window under test opens, and records what the
// user would have seen in each message box.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

namespace vm::ui::testing {

struct SeenMessage {
  QString title;
  QString text;
  QString informative;  // the box's informative text, empty when it has none
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;  // captions in the order of the box's buttons
};

// While alive, watches for modal dialogs every few milliseconds. A message box is recorded and
// answered with the next queued answer (OK when true, Cancel or the box's escape button when
// false; `defaultAnswer` once the queue is empty). Any other modal dialog is handed to the
// handler set with OnOtherDialog, or rejected.
class ModalAnswerer {
 public:
  explicit ModalAnswerer(bool defaultAnswer = true) : defaultAnswer_(defaultAnswer) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }

  void QueueAnswers(std::initializer_list<bool> answers) {
    answers_.insert(answers_.end(), answers.begin(), answers.end());
  }
  void OnOtherDialog(std::function<void(QWidget*)> handler) { other_ = std::move(handler); }

  const std::vector<SeenMessage>& seen() const { return seen_; }
  QStringList texts() const {
    QStringList all;
    for (const SeenMessage& m : seen_) all << m.text;
    return all;
  }
  void Clear() { seen_.clear(); }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal == last_) return;
    last_ = modal;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      SeenMessage seen{box->windowTitle(), box->text(), box->informativeText(), box->icon(), {}};
      for (QAbstractButton* b : box->buttons()) seen.buttons << b->text();
      seen_.push_back(seen);
      bool ok = defaultAnswer_;
      if (!answers_.empty()) {
        ok = answers_.front();
        answers_.pop_front();
      }
      QAbstractButton* button = box->button(ok ? QMessageBox::Ok : QMessageBox::Cancel);
      if (!button) button = box->button(QMessageBox::Ok);
      // Clicked from the event loop, after exec() has started its own.
      QTimer::singleShot(0, button, [button] { button->click(); });
      return;
    }
    if (other_) {
      QTimer::singleShot(0, modal, [this, modal] { other_(modal); });
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
    }
  }

  bool defaultAnswer_;
  std::deque<bool> answers_;
  std::function<void(QWidget*)> other_;
  std::vector<SeenMessage> seen_;
  QPointer<QWidget> last_;
  QTimer timer_;
};

}  // namespace vm::ui::testing
