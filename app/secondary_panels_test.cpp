#include "app/secondary_panels.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/settings_panel.h"
#include "platform/settings_store.h"
#include "platform/test_environment.h"

namespace vm {
namespace {

using Panel = SecondaryPanel;

// PPM is stored, BZip chosen on the panel but not applied: whether an action reloads the
// stored choice shows in the panel's method.
class SecondaryPanelsTest : public vm::testing::IsolatedHomeTest {
 protected:
  void SetUp() override {
    IsolatedHomeTest::SetUp();
    store_ = std::make_unique<platform::SettingsStore>();
    settings_ = std::make_unique<platform::AppSettings>(*store_);
    panel_.SelectCompression(cmPpm);
    ASSERT_TRUE(panel_.Apply(*settings_));
  }

  std::unique_ptr<platform::SettingsStore> store_;
  std::unique_ptr<platform::AppSettings> settings_;
  SettingsPanel panel_;
};

TEST_F(SecondaryPanelsTest, EachWayInAndOutLeavesTheRightPanelAndChoices) {
  struct Case {
    const char* what;
    Panel before;
    std::function<void(SecondaryPanels&)> action;
    Panel after;
    TCompressionMethod method;
  };
  const Case cases[] = {
      {"the information panel reloads the settings", Panel::kSettings,
       [](SecondaryPanels& p) { p.Show(Panel::kInformation); }, Panel::kInformation, cmPpm},
      {"the update panel keeps the unapplied choice", Panel::kSettings,
       [](SecondaryPanels& p) { p.Show(Panel::kUpdate); }, Panel::kUpdate, cmBzip},
      {"Escape on the settings panel is its Cancel", Panel::kSettings,
       [](SecondaryPanels& p) { p.Escape(); }, Panel::kNone, cmPpm},
      {"Escape on the update panel reloads nothing", Panel::kUpdate,
       [](SecondaryPanels& p) { p.Escape(); }, Panel::kNone, cmBzip},
      {"Cancel reloads and hides", Panel::kSettings, [](SecondaryPanels& p) { p.CancelSettings(); },
       Panel::kNone, cmPpm},
      {"a program's switch hides only the information panel", Panel::kSettings,
       [](SecondaryPanels& p) { p.HideFor(PanelsToHide::kInformation); }, Panel::kSettings, cmBzip},
      {"a program's switch over the information panel", Panel::kInformation,
       [](SecondaryPanels& p) { p.HideFor(PanelsToHide::kInformation); }, Panel::kNone, cmBzip},
      {"a button's switch hides all and keeps the unapplied choice", Panel::kSettings,
       [](SecondaryPanels& p) { p.HideFor(PanelsToHide::kAll); }, Panel::kNone, cmBzip},
      {"a panel's button hides only its own panel", Panel::kUpdate,
       [](SecondaryPanels& p) { p.Hide(Panel::kSettings); }, Panel::kUpdate, cmBzip},
  };
  for (const Case& c : cases) {
    SecondaryPanels panels(panel_, *settings_);
    panels.Show(c.before);
    // Opening the information panel itself reloads: start from the unapplied choice again.
    panel_.SelectCompression(cmBzip);
    c.action(panels);
    EXPECT_EQ(panels.Shown(), c.after) << c.what;
    EXPECT_EQ(panel_.Compression(), c.method) << c.what;
  }
}

}  // namespace
}  // namespace vm
