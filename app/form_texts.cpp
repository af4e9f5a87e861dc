#include "app/form_texts.h"

namespace vm {

const std::vector<BuiltInFormText>& BuiltInFormTexts() {
  static const std::vector<BuiltInFormText> kTexts = {
      // Top row of the window.
      {"TransButtonEncrypt", "Caption", {"Verschlüsseln"}},
      {"TransButtonDecrypt", "Caption", {"Entschlüsseln"}},
      {"LabelSettings", "Caption", {"Optionen"}},
      {"LabelUpdate", "Caption", {"Update"}},
      {"LabelSupport", "Caption", {"Info"}},
      {"LabelHelp", "Caption", {"Hilfe"}},
      {"ButtonSupportBack", "Caption", {"OK"}},

      // Encryption wizard, step 1.
      {"ListViewEncryptionFiles", "Columns", {"Datei", "Verzeichnis"}},
      {"ButtonFilesAdd", "Caption", {"Hinzufügen"}},
      {"ButtonFilesRemove", "Caption", {"Entfernen"}},
      {"ButtonLoad", "Caption", {"Auftrag laden"}},
      {"ButtonEncryptionNext1", "Caption", {"Weiter"}},
      {"PopupActionBarFilesAdd",
       "Items",
       {"Einzelne &Dateien laden", "-", "&Verzeichnis einlesen"}},
      {"OpenDialogFiles", "Title", {"Dateien hinzufügen"}},
      {"OpenDialogFiles", "Filter", {"Alle Dateien|*.*"}},
      {"BrowseForFolderFiles",
       "Title",
       {"Wählen Sie nun das Verzeichnis aus, welches samt Unterverzeichnissen eingelesen "
        "werden soll."}},
      {"OpenDialogLoad", "Title", {"Auftrag laden"}},
      {"OpenDialogLoad", "Filter", {"Auftragsdatei|*.vmf"}},

      // Encryption wizard, step 2.
      {"CheckBoxOriginals", "Caption", {"Originale der Dateien verschlüsseln"}},
      {"CheckBoxCopies", "Caption", {"Verschlüsselte Kopien erstellen"}},
      {"CheckBoxArchive", "Caption", {"Verschlüsseltes Archiv erstellen"}},
      {"ButtonEncryptionBack2", "Caption", {"Zurück"}},
      {"ButtonEncryptionNext2", "Caption", {"Weiter"}},
      {"BrowseForFolderOutput", "Title", {"Wählen Sie bitte das Ausgabeverzeichnis aus."}},
      {"SaveDialogArchive", "Title", {"Ausgabedatei"}},
      {"SaveDialogArchive", "Filter", {"Ausführbare Archivdatei|*.run"}},

      // Encryption wizard, step 3 and progress page.
      {"LabelPasswordSecure", "Caption", {"- sicher"}},
      {"LabelPasswordInsecure", "Caption", {"- unsicher"}},
      {"CheckBoxEncryptionSfx", "Caption", {"Erstellung selbstextrahierender Dateien"}},
      {"CheckBoxSave", "Caption", {"Auftrag speichern:"}},
      {"ButtonEncryptionBack3", "Caption", {"Zurück"}},
      {"ButtonEncryptionFinish3", "Caption", {"Fertig"}},
      {"SaveDialogAuftrag", "Title", {"Auftrag speichern"}},
      {"SaveDialogAuftrag", "Filter", {"Auftragsdatei|*.vmf"}},
      {"ButtonEncryptionCancel", "Caption", {"Abbrechen"}},

      // Decryption wizard.
      {"ListViewDecryptionFiles", "Columns", {"Datei", "Verzeichnis"}},
      {"ButtonDecryptionFilesAdd", "Caption", {"Hinzufügen"}},
      {"ButtonDecryptionFilesRemove", "Caption", {"Entfernen"}},
      {"ButtonDecryptionNext1", "Caption", {"Weiter"}},
      {"PopupActionBarDecryptionFilesAdd",
       "Items",
       {"Einzelne &Dateien laden", "-", "&Verzeichnis einlesen"}},
      {"OpenDialogDecryptionFiles", "Title", {"Vaultmere-Dateien hinzufügen"}},
      {"OpenDialogDecryptionFiles", "Filter", {"Vaultmere-Dateien|*.vma"}},
      {"CheckBoxDecryptOriginals", "Caption", {"Originale der Dateien entschlüsseln"}},
      {"CheckBoxDecryptCopies", "Caption", {"Kopien der Dateien entschlüsseln"}},
      {"ButtonDecryptionBack2", "Caption", {"Zurück"}},
      {"ButtonDecryptionNext2", "Caption", {"Weiter"}},
      {"BrowseForFolderDecryptOutput", "Title", {"Wählen Sie bitte das Ausgabeverzeichnis aus."}},
      {"CheckBoxDecryptionOpen", "Caption", {"Entschlüsselte Dateien öffnen"}},
      {"CheckBoxDecryptionDeleteAfter", "Caption", {"Entschlüsselte Dateien nach Zugriff löschen"}},
      {"ButtonDecryptionBack3", "Caption", {"Zurück"}},
      {"ButtonDecryptionFinish3", "Caption", {"Fertig"}},
      {"ButtonDecryptionCancel", "Caption", {"Abbrechen"}},

      // Settings panel.
      {"CheckBoxZlib", "Caption", {"ZLib"}},
      {"CheckBoxBzip", "Caption", {"BZip"}},
      {"CheckBoxPpm", "Caption", {"PPM"}},
      {"CheckBoxNone", "Caption", {"ohne"}},
      {"LabelSettingsPrioritySpeed", "Caption", {"Dauer"}},
      {"LabelSettingsPriorityNormal", "Caption", {"normal"}},
      {"LabelSettingsPrioritySize", "Caption", {"Größe"}},
      {"CheckBoxGermanStandard", "Caption", {"Dt. Standard"}},
      {"CheckBoxDOD", "Caption", {"DoD 5220.22-M"}},
      {"CheckBoxGutmann", "Caption", {"Gutmann Standard"}},
      {"ButtonSettingsApply", "Caption", {"Übernehmen"}},
      {"ButtonSettingsCancel", "Caption", {"Abbrechen"}},

      // Update panel.
      {"LabelUpdateTitle", "Caption", {"Update-Assistent"}},
      {"LabelUpdateCurrentVersionInfo", "Caption", {"Installierte Version:"}},
      {"LabelUpdateCurrentVersion", "Caption", {"Wird ermittelt..."}},
      {"LabelUpdateAvailableVersionInfo", "Caption", {"Verfügbare Version:"}},
      {"LabelUpdateAvailableVersion", "Caption", {"Wird ermittelt..."}},
      {"LabelUpdateAvailableSizeInfo", "Caption", {"Download-Größe:"}},
      {"LabelUpdateAvailableSize", "Caption", {"Wird ermittelt..."}},
      {"ButtonUpdateDownload", "Caption", {"Download"}},
      {"LabelUpdateDownload", "Caption", {"Datei wird heruntergeladen..."}},
      {"ButtonUpdateCancel", "Caption", {"Abbrechen"}},
      {"CheckBoxUpdateStartup", "Caption", {"Bei Programmstart auf neue Version prüfen"}},
  };
  return kTexts;
}

}  // namespace vm
