// The texts of the single-file decryptor window in its two languages. Lines inside messages are
// separated by carriage returns.
#pragma once

#include <string>

#include "stubs/common/stub_texts.h"

namespace vm::stubs {

struct SingleTexts {
  const char* instruction;
  const char* passwordLabel;
  const char* folderLabel;
  const char* openCheckBox;
  const char* deleteCheckBox;
  const char* initialStatus;
  const char* button;
  const char* statusDecoding;
  const char* statusOpening;
  const char* statusShredding;
  const char* success;
  const char* noPayload;
  const char* copyMissing;
  const char* notContainer;
  const char* decodeFailed;
  const char* overwriteFirstLine;
  const char* overwriteOkLine;
  const char* overwriteCancelLine;
  // Beyond the table of the original window: the file the program holds, where the decrypted
  // file went, a folder standing at the output name, and no program to open the file with.
  const char* heldFile;
  const char* savedAs;
  const char* folderInTheWay;
  const char* noProgram;
};

const SingleTexts& SingleTextsFor(bool german);

// The question asked before an existing output file is replaced.
std::string OverwriteQuestion(const SingleTexts& texts, const std::string& outputPath);

}  // namespace vm::stubs
