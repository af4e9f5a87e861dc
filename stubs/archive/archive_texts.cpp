#include "stubs/archive/archive_texts.h"

namespace vm::stubs {

namespace {

const ArchiveTexts kGerman = {
    "Bitte geben Sie das Passwort ein und klicken Sie die Schaltfläche <b>Inhalt anzeigen</b> "
    "an.",
    "Datei",
    "Verzeichnis",
    "Archivdatei wird gelesen...",
    "Produktinformationen und Download unter",
    "Entschlüsseln",
    "Inhalt anzeigen",
    "Verzeichnisstruktur beibehalten",
    "Vorhandene Dateien ersetzen",
    "Passwort:",
    "Zielordner:",
    "Auswählen",
    "Abwählen",
    "Alle auswählen",
    "Alle abwählen",
    "Auswahl invertieren",
    "Archivdatei wird extrahiert...",
    "Archivdatei wird entschlüsselt...",
    "Passwort inkorrekt",
    "Archivdatei wird eingelesen...",
    "Bitte wählen Sie zu entschlüsselnde Dateien aus und klicken Sie die Schaltfläche "
    "<b>Entschlüsseln</b>.",
    "Dateien werden entpackt...",
    "Archivdatei wird sicher gelöscht...",
    "Archivdatei kann nicht extrahiert werden!",
    "Archivdatei kann nicht gefunden werden!",
    "Archivdatei kann nicht gelesen werden!",
    " von ",
    " Dateien wurden erfolgreich entschlüsselt!",
    "Dateien im Archiv",
};

const ArchiveTexts kEnglish = {
    "Please enter password and click <b>Show content</b> button.",
    "File",
    "Directory",
    "Reading archive file...",
    "Product information and download on",
    "Decrypt",
    "Show content",
    "Preserve directory structure",
    "Replace Existing Files",
    "Password:",
    "Destination:",
    "Select",
    "Unselect",
    "Select all",
    "Unselect all",
    "Invert selection",
    "Extracting archive file...",
    "Decrypting archive file...",
    "Password incorrect",
    "Archive file is being read...",
    "Please select files to decrypt and click the <b>Decrypt</b> button.",
    "Extracting files...",
    "Archive file is being securely deleted...",
    "Unable to extract archive file!",
    "Cannot find archive file!",
    "Unable to read archive file!",
    " of ",
    " files have been successfully decrypted!",
    "Files in the archive",
};

}  // namespace

const ArchiveTexts& ArchiveTextsFor(bool german) {
  return german ? kGerman : kEnglish;
}

std::string ResultLine(const ArchiveTexts& texts, int extracted, int checked) {
  return std::to_string(extracted) + texts.resultOf + std::to_string(checked) + texts.resultTail;
}

}  // namespace vm::stubs
