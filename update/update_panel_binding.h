// The Update panel's widgets as the update check's view.
#pragma once

#include <functional>
#include <vector>

#include "app/update_check.h"

class QAbstractButton;
class QLabel;
class QProgressBar;
class QWidget;

namespace vm::update {

struct UpdatePanelControls {
  QWidget* panel = nullptr;  // BackPanelUpdate
  QLabel* currentVersion = nullptr;
  QLabel* availableVersion = nullptr;
  QLabel* availableSize = nullptr;
  QAbstractButton* download = nullptr;
  QLabel* downloadLabel = nullptr;
  QProgressBar* progress = nullptr;
  QAbstractButton* cancel = nullptr;
  // Where a build without an update channel says where new versions come from, and what it
  // hides instead: the offer, its download and the start-up check.
  QLabel* channelNote = nullptr;
  std::vector<QWidget*> offerOnly;
};

class UpdatePanelBinding : public UpdatePanelView {
 public:
  // `showPanel` brings the panel to the front with the other panels hidden; `markAvailable`
  // gives the navigation label its "Update (!)" caption. Dialogs open over `dialogParent`.
  UpdatePanelBinding(const UpdatePanelControls& controls, std::function<void()> showPanel,
                     std::function<void()> markAvailable, QWidget* dialogParent);

  void SetUpdateValues(const std::string& current, const std::string& available,
                       const std::string& size) override;
  std::string AvailableSizeText() const override;
  void SetDownloadButtonVisible(bool visible) override;
  void SetDownloadProgressVisible(bool visible) override;
  void SetProgressRange(int maximum) override;
  // Held within the range: a download larger than announced keeps the bar full.
  void SetProgressPosition(int position) override;
  bool UpdatePanelVisible() const override;
  void ShowUpdatePanel() override;
  void MarkUpdateAvailable() override;
  void ShowDownloadError(const std::string& instruction, const std::string& content,
                         const std::string& footer) override;
  void PumpEvents() override;
  void ShowNoUpdateChannel(const std::string& installed, const std::string& note) override;
  void ShowInstallationNotice(const std::string& text) override;

 private:
  UpdatePanelControls controls_;
  std::function<void()> showPanel_;
  std::function<void()> markAvailable_;
  QWidget* dialogParent_;
};

}  // namespace vm::update
