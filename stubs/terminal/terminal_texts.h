// What the self-extracting programs say in the terminal, in their two languages.
#pragma once

namespace vm::stubs {

struct TerminalTexts {
  const char* singleIntro;   // what the self-decrypting program is, for --help
  const char* archiveIntro;  // what the archive program is, for --help
  const char* usage;         // "Usage: ", followed by the program's name and its usage
  const char* singleUsage;   // what follows the program's name in the usage line
  const char* archiveUsage;
  const char* optionsHelp;  // the options, one per line
  const char* archiveNamesHelp;
  const char* passwordPrompt;
  const char* passwordAgain;       // after a wrong password, on a terminal
  const char* noPasswordTerminal;  // stdin is no terminal and --password-stdin is missing
  const char* destinationPrompt;   // followed by the default in brackets
  const char* replacePrompt;       // followed by the path and yesNo
  const char* yesNo;               // "[y/N]"
  const char* yesWords;            // the answers that mean yes, separated by "|"
  const char* notReplaced;         // the single file was not decrypted over an existing one
  const char* archiveHolds;        // followed by the number of files
  // An archive entry left out, followed by its name: its path leaves the destination (or it is
  // a link), a file there is at least as new, the replacement was declined, it cannot be
  // written, it is damaged.
  const char* skippedUnsafe;
  const char* skippedNotNewer;
  const char* skippedNotReplaced;
  const char* skippedWriteFailed;
  const char* skippedDamaged;
  const char* notInArchive;
  const char* stopped;
  const char* windowUnavailable;  // the program works in the terminal instead of its window
  const char* unknownOption;
  const char* unexpectedArgument;
  const char* outputNeedsFolder;
  const char* seeHelp;
};

const TerminalTexts& TerminalTextsFor(bool german);

}  // namespace vm::stubs
