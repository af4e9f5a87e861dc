// The interface language of the stand-alone windows: German when the system's default language
// is German, English otherwise, chosen once at start-up.
#pragma once

class QApplication;

namespace vm::ui {

enum class Language { kGerman, kEnglish };

// The language of the system's default locale.
Language SystemUiLanguage();

// Loads Qt's own texts (standard dialogs, edit menus) in `language` when they are installed;
// without them those texts stay English.
void InstallQtTranslations(QApplication& app, Language language);

}  // namespace vm::ui
