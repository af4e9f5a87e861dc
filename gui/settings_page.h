// The settings panel (BackPanelSettings): compression method, priority, deletion method and the
// container format, with Apply and Cancel. The choices live in the engine's SettingsPanel, which
// the batches read when a run starts; this control only shows and changes them.
#pragma once

#include <QWidget>
#include <functional>

#include "app/settings_panel.h"

class QCheckBox;
class QPushButton;
class QSlider;

namespace vm::platform {
class AppSettings;
}

namespace vm::gui {

class PanelFrame;

class SettingsPage : public QWidget {
  Q_OBJECT
 public:
  // `panel` and `settings` must outlive the control.
  SettingsPage(SettingsPanel& panel, platform::AppSettings& settings, QWidget* parent = nullptr);

  // Shows the panel's choices.
  void Refresh();

 signals:
  // Apply has stored the choices: the panel is to be hidden.
  void done();
  // Cancel: the stored choices are to come back and the panel to be hidden.
  void cancelled();
  // Apply could not store the choices in the settings file `path` for `cause`; the panel
  // stays.
  void storeFailed(const QString& path, const QString& cause);

 private:
  // One box of an exclusive group: checked by any means it runs `select`.
  void ChooseBy(QCheckBox* box, std::function<void()> select);
  void SelectCompression(int method);
  void SelectDeletion(int method);
  void SelectFormat(int format);
  void SelectTarget(SfxTarget target);

  SettingsPanel& panel_;
  platform::AppSettings& settings_;
  QCheckBox* compression_[4];
  QSlider* priority_;
  QCheckBox* deletion_[3];
  QCheckBox* verify_;
  QCheckBox* format_[2];
  QCheckBox* target_[2];  // Linux, Windows
  QPushButton* apply_;
  QPushButton* cancel_;
};

}  // namespace vm::gui
