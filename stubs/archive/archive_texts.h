// The texts of the archive window in its two languages.
#pragma once

#include <string>

#include "stubs/common/stub_texts.h"

namespace vm::stubs {

struct ArchiveTexts {
  const char* firstInstruction;  // simple HTML
  const char* columnFile;
  const char* columnFolder;
  const char* panelStatus;
  const char* linkText;
  const char* extractButton;
  const char* showButton;
  const char* keepStructure;
  const char* replaceExisting;
  const char* passwordLabel;
  const char* folderLabel;
  const char* menuSelect;
  const char* menuUnselect;
  const char* menuSelectAll;
  const char* menuUnselectAll;
  const char* menuInvert;
  const char* statusExtractingPayload;
  const char* statusDecrypting;
  const char* wrongPassword;
  const char* statusListing;
  const char* secondInstruction;  // simple HTML
  const char* statusExtracting;
  const char* statusShredding;
  const char* noPayload;
  const char* copyMissing;
  const char* zipUnreadable;
  const char* resultOf;    // between the two numbers of the result line
  const char* resultTail;  // after them
  const char* listName;    // what a screen reader calls the list of entries
};

const ArchiveTexts& ArchiveTextsFor(bool german);

// "<extracted> of <checked> files have been successfully decrypted!"
std::string ResultLine(const ArchiveTexts& texts, int extracted, int checked);

}  // namespace vm::stubs
