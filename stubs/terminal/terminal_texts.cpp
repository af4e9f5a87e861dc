#include "stubs/terminal/terminal_texts.h"

namespace vm::stubs {
namespace {

constexpr TerminalTexts kEnglish = {
    "A self-decrypting program: it holds one encrypted file and, once the password is entered,\n"
    "decrypts it into a folder of your choice.",
    "A self-extracting archive program: it holds one encrypted archive and, once the password\n"
    "is entered, lists its content and extracts the files you choose.",
    "Usage: ",
    " [OPTION...]",
    " [OPTION...] [ENTRY...]",
    "It opens its window on a desktop with Qt 6, else it works in the terminal.\n"
    "  --password-stdin  read the password from the first line of standard input\n"
    "  --output FOLDER   decrypt into FOLDER (default: the folder the program is in)\n"
    "  --list            show what the program holds and extract nothing\n"
    "  --yes             replace existing files and take the default folder without asking\n"
    "  --terminal        work in the terminal even where the window could open\n"
    "  --help, --version\n"
    "Exit status: 0 done, 1 failed (a wrong password leaves nothing), 2 wrong usage,\n"
    "128 and the signal's number when stopped.",
    "ENTRY names an entry as listed, or a folder with everything below it; without any, every\n"
    "entry is extracted.",
    "Password: ",
    "Wrong password. Enter it again, or an empty line to stop.",
    "No terminal to ask for the password: give it on standard input with --password-stdin.",
    "Destination folder",
    "Replace the existing file ",
    "[y/N]",
    "y|yes",
    "The existing file stays as it was; nothing was decrypted.",
    "Files in the archive: ",
    "Not extracted, its path leads out of the destination or it is a link: ",
    "Not extracted, the file there is at least as new: ",
    "Not replaced: ",
    "Not extracted, it cannot be written: ",
    "Not extracted, it is damaged: ",
    "Not in the archive: ",
    "Stopped.",
    "The window cannot open here; the program works in the terminal.",
    "Unknown option: ",
    "Unexpected argument: ",
    "A folder must follow ",
    "The options are shown by --help.",
};

constexpr TerminalTexts kGerman = {
    "Ein selbstentschlüsselndes Programm: Es enthält eine verschlüsselte Datei und entschlüsselt\n"
    "sie nach Eingabe des Passworts in einen wählbaren Ordner.",
    "Ein selbstentpackendes Archivprogramm: Es enthält ein verschlüsseltes Archiv, zeigt nach\n"
    "Eingabe des Passworts dessen Inhalt und entpackt die gewählten Dateien.",
    "Aufruf: ",
    " [OPTION...]",
    " [OPTION...] [EINTRAG...]",
    "Auf einem Desktop mit Qt 6 öffnet es sein Fenster, sonst arbeitet es im Terminal.\n"
    "  --password-stdin  das Passwort aus der ersten Zeile der Standardeingabe lesen\n"
    "  --output ORDNER   nach ORDNER entschlüsseln (Vorgabe: der Ordner des Programms)\n"
    "  --list            zeigen, was das Programm enthält, und nichts entpacken\n"
    "  --yes             vorhandene Dateien ersetzen und den vorgegebenen Ordner ohne Frage "
    "nehmen\n"
    "  --terminal        im Terminal arbeiten, auch wo das Fenster öffnen könnte\n"
    "  --help, --version\n"
    "Rückgabewert: 0 erledigt, 1 fehlgeschlagen (ein falsches Passwort hinterlässt nichts),\n"
    "2 falscher Aufruf, 128 und die Nummer des Signals bei einem Abbruch.",
    "EINTRAG nennt einen Eintrag wie aufgelistet oder einen Ordner mit allem darunter; ohne\n"
    "Angabe wird jeder Eintrag entpackt.",
    "Passwort: ",
    "Falsches Passwort. Geben Sie es erneut ein, oder eine leere Zeile zum Beenden.",
    "Kein Terminal, um nach dem Passwort zu fragen: Geben Sie es mit --password-stdin auf der "
    "Standardeingabe an.",
    "Zielordner",
    "Vorhandene Datei ersetzen: ",
    "[j/N]",
    "j|ja|y|yes",
    "Die vorhandene Datei bleibt unverändert; es wurde nichts entschlüsselt.",
    "Dateien im Archiv: ",
    "Nicht entpackt, sein Pfad führt aus dem Zielordner oder es ist ein Link: ",
    "Nicht entpackt, die vorhandene Datei ist mindestens so neu: ",
    "Nicht ersetzt: ",
    "Nicht entpackt, es kann nicht geschrieben werden: ",
    "Nicht entpackt, es ist beschädigt: ",
    "Nicht im Archiv: ",
    "Abgebrochen.",
    "Das Fenster kann hier nicht öffnen; das Programm arbeitet im Terminal.",
    "Unbekannte Option: ",
    "Unerwartetes Argument: ",
    "Auf diese Option muss ein Ordner folgen: ",
    "Die Optionen zeigt --help.",
};

}  // namespace

const TerminalTexts& TerminalTextsFor(bool german) {
  return german ? kGerman : kEnglish;
}

}  // namespace vm::stubs
