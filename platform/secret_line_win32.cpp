#include <cerrno>

#include "platform/secret_line.h"
#include "platform/secret_line_bytes.h"
#include "platform/termination_signals.h"
#include "platform/wide_path.h"
#include "platform/windows_api.h"

namespace vm::platform {
namespace {

// Reads one byte at a time, so that not a byte after the line break is taken from the stream.
SecretLineResult ReadLine(HANDLE input, bool carriageReturnEnds, std::string* line) {
  line->clear();
  line->reserve(kMaxSecretLine + 1);  // no reallocation leaves copies of the secret behind
  for (;;) {
    if (CaughtTerminationSignal() != 0) return FailSecretLine(line, SecretLineResult::kStopped);
    char c;
    DWORD got = 0;
    if (!::ReadFile(input, &c, 1, &got, nullptr)) {
      if (::GetLastError() == ERROR_BROKEN_PIPE) break;  // the writer has closed its end
      SetErrnoFromLastError();
      return FailSecretLine(line, SecretLineResult::kFailed);
    }
    if (got == 0) break;
    const SecretByteStep step = TakeSecretByte(c, carriageReturnEnds, line);
    if (step == SecretByteStep::kEnd) break;
    if (step == SecretByteStep::kTooLong) return FailSecretLine(line, SecretLineResult::kTooLong);
  }
  if (CaughtTerminationSignal() != 0) return FailSecretLine(line, SecretLineResult::kStopped);
  return SecretLineResult::kRead;
}

}  // namespace

SecretLineResult ReadSecretLineFromInput(std::string* line) {
  return ReadLine(::GetStdHandle(STD_INPUT_HANDLE), false, line);
}

SecretLineResult ReadSecretLineFromFile(const std::string& path, std::string* line) {
  line->clear();
  HANDLE file = ::CreateFileW(WidePath(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    SetErrnoFromLastError();
    return SecretLineResult::kFailed;
  }
  const SecretLineResult result = ReadLine(file, true, line);
  ::CloseHandle(file);
  return result;
}

}  // namespace vm::platform
