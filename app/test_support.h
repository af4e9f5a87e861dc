// Test support for the engine beneath the wizards: a view that records what it is told, and the
// shipped language files.
#pragma once

#include <string>
#include <vector>

#include "app/encryption_wizard.h"
#include "app/language.h"
#include "app/wizard_view.h"

namespace vm::testing {

inline std::string ListName(ListKind kind) {
  return kind == ListKind::kEncryption ? "enc" : "dec";
}

// Records every call but Pump as one line of text; pumps are only counted.
class RecordingView : public WizardView {
 public:
  std::vector<std::string> events;
  int pumps = 0;

  void Pump() override { ++pumps; }
  void SetFormEnabled(bool enabled) override { events.push_back(enabled ? "enable" : "disable"); }
  void ShowWizard(ListKind kind) override { events.push_back("show " + ListName(kind)); }
  void SetInstruction(ListKind kind, const std::string& text) override {
    events.push_back("instruction " + ListName(kind) + ": " + text);
  }
  void SetFilesCount(ListKind kind, const std::string& text) override {
    events.push_back("count " + ListName(kind) + ": " + text);
  }
  void Warn(const std::string& text, bool systemModal) override {
    events.push_back(std::string(systemModal ? "system-modal " : "") + "warn: " + text);
  }

  // The recorded events that start with `prefix`.
  std::vector<std::string> Matching(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& e : events) {
      if (e.rfind(prefix, 0) == 0) found.push_back(e);
    }
    return found;
  }
};

// The choices of an encryption wizard as lines of text: the mode, the output folder, the
// archive, the self-extracting box and the job to save into.
inline std::vector<std::string> Choices(const EncryptionWizard& wizard) {
  const EncryptionMode mode = wizard.Mode();
  return {mode == EncryptionMode::kOriginals ? "mode originals"
          : mode == EncryptionMode::kCopies  ? "mode copies"
                                             : "mode archive",
          "output " + wizard.OutputFolder(), "archive " + wizard.ArchiveFile(),
          wizard.SelfExtracting() ? "sfx on" : "sfx off",
          wizard.SaveJob() ? "save job " + wizard.JobFile() : "no job"};
}

// A language view that only remembers what it was told.
class RecordingLanguageView : public LanguageView {
 public:
  std::vector<std::string> missing;
  int loaded = 0;
  void LanguageFilesMissing(const std::string& text) override { missing.push_back(text); }
  void LanguageLoaded(const Language&) override { ++loaded; }
};

// The language files of the source tree.
inline std::string ShippedLanguageFolder() {
  return VM_LANG_SOURCE_DIR "/";
}

// The shipped German texts, as the tests expect them in messages and labels.
inline Language ShippedGerman() {
  Language language(ShippedLanguageFolder(), ProgramVersion{3, 0, 0, 2});
  RecordingLanguageView view;
  language.Load("de", nullptr, &view);
  return language;
}

}  // namespace vm::testing
