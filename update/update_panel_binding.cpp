#include "update/update_panel_binding.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>

#include "ui/message_box.h"
#include "ui/pump.h"
#include "ui/task_dialog.h"

namespace vm::update {
namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

UpdatePanelBinding::UpdatePanelBinding(const UpdatePanelControls& controls,
                                       std::function<void()> showPanel,
                                       std::function<void()> markAvailable, QWidget* dialogParent)
    : controls_(controls),
      showPanel_(std::move(showPanel)),
      markAvailable_(std::move(markAvailable)),
      dialogParent_(dialogParent) {}

void UpdatePanelBinding::SetUpdateValues(const std::string& current, const std::string& available,
                                         const std::string& size) {
  controls_.currentVersion->setText(Q(current));
  controls_.availableVersion->setText(Q(available));
  controls_.availableSize->setText(Q(size));
}

std::string UpdatePanelBinding::AvailableSizeText() const {
  return controls_.availableSize->text().toStdString();
}

void UpdatePanelBinding::SetDownloadButtonVisible(bool visible) {
  controls_.download->setVisible(visible);
}

void UpdatePanelBinding::SetDownloadProgressVisible(bool visible) {
  controls_.downloadLabel->setVisible(visible);
  controls_.progress->setVisible(visible);
  controls_.cancel->setVisible(visible);
}

void UpdatePanelBinding::SetProgressRange(int maximum) {
  controls_.progress->setRange(0, maximum);
}

void UpdatePanelBinding::SetProgressPosition(int position) {
  controls_.progress->setValue(std::clamp(position, 0, controls_.progress->maximum()));
}

bool UpdatePanelBinding::UpdatePanelVisible() const {
  return controls_.panel->isVisible();
}

void UpdatePanelBinding::ShowUpdatePanel() {
  showPanel_();
}

void UpdatePanelBinding::MarkUpdateAvailable() {
  markAvailable_();
}

void UpdatePanelBinding::ShowDownloadError(const std::string& instruction,
                                           const std::string& content, const std::string& footer) {
  ui::ShowErrorTask(dialogParent_, Q(instruction), Q(content), Q(footer));
}

void UpdatePanelBinding::PumpEvents() {
  ui::PumpEvents();
}

void UpdatePanelBinding::ShowNoUpdateChannel(const std::string& installed,
                                             const std::string& note) {
  controls_.currentVersion->setText(Q(installed));
  for (QWidget* widget : controls_.offerOnly) widget->hide();
  controls_.download->hide();
  SetDownloadProgressVisible(false);
  controls_.channelNote->setText(ui::DisplayText(Q(note)));
  controls_.channelNote->show();
}

void UpdatePanelBinding::ShowInstallationNotice(const std::string& text) {
  ui::ShowInformation(dialogParent_, Q(text));
}

}  // namespace vm::update
