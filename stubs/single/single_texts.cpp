#include "stubs/single/single_texts.h"

namespace vm::stubs {

namespace {

const SingleTexts kGerman = {
    "Bitte geben Sie das Passwort ein und wählen Sie den Zielordner der zu entschlüsselnden "
    "Datei.",
    "Passwort:",
    "Zielordner:",
    "Entschlüsselte Datei mit verknüpftem Programm öffnen",
    "Entschlüsselte Datei nach Zugriff löschen",
    "Datei wird entschlüsselt...",
    "Entschlüsseln",
    "Datei wird entschlüsselt...",
    "Entschlüsselte Datei wird ausgeführt...",
    "Entschlüsselte Datei wird sicher gelöscht...",
    "Datei wurde erfolgreich entschlüsselt!",
    "Quelldatei kann nicht extrahiert werden!",
    "Quelldatei kann nicht gefunden werden!",
    "Quelldatei ist unverschlüsselt!",
    "Quelldatei konnte nicht entschlüsselt werden,\rüberprüfen Sie ggf. die Passwort-Eingabe!",
    "Es existiert bereits eine gleichnamige Datei im Ausgabeordner:\r\r",
    "Um die existierende Datei zu ersetzen, klicken Sie bitte \"OK\".",
    "Um den Vorgang abzubrechen, klicken Sie bitte \"Abbrechen\".",
    "Datei: ",
    "Gespeichert unter: ",
    "Im Zielordner steht ein Ordner mit dem Namen der Datei:\r\r",
    "Kein Programm konnte die Datei öffnen.",
};

const SingleTexts kEnglish = {
    "Please enter the password and select the destination folder of the file you want to "
    "decrypt.",
    "Password:",
    "Destination:",
    "Open decrypted file with linked program",
    "Delete decrypted file after access",
    "File is being decrypted...",
    "Decrypt",
    "Decrypting file...",
    "Running decrypted file...",
    "Decrypted file is being deleted securely...",
    "File has been successfully decrypted!",
    "Unable to extract source file!",
    "Source file cannot be found!",
    "Source file is unencrypted!",
    "Source file could not be decrypted,\rplease check password!",
    "There is already a file of the same name in the destination folder:\r\r",
    "To replace the existing file, please click \"OK\".",
    "To cancel the process, please click \"Cancel\".",
    "File: ",
    "Saved as: ",
    "A folder of the file's name stands in the destination folder:\r\r",
    "No program could open the file.",
};

}  // namespace

const SingleTexts& SingleTextsFor(bool german) {
  return german ? kGerman : kEnglish;
}

std::string OverwriteQuestion(const SingleTexts& texts, const std::string& outputPath) {
  return std::string(texts.overwriteFirstLine) + outputPath + "\r\r" + texts.overwriteOkLine +
         "\r" + texts.overwriteCancelLine;
}

}  // namespace vm::stubs
