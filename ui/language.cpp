#include "ui/language.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/system_language.h"

namespace vm::ui {

Language SystemUiLanguage() {
  return platform::SystemLanguageIsGerman() ? Language::kGerman : Language::kEnglish;
}

void InstallQtTranslations(QApplication& app, Language language) {
  if (language != Language::kGerman) return;
  auto* translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_de"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

}  // namespace vm::ui
