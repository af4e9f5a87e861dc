#include "platform/code_signature/setup_program.h"

#include "platform/windows_api.h"
// After <windows.h>, which they need.
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <cstdio>

#include "platform/file.h"

#include "platform/windows_command_line.h"

namespace vm::platform {
namespace {

// ERROR_ELEVATION_REQUIRED, which mingw-w64's headers do not define.
constexpr DWORD kElevationRequired = 740;

// The cause of a refused signature, in words and with the system's code.
std::string TrustFailure(LONG status) {
  const char* cause = nullptr;
  switch (static_cast<HRESULT>(status)) {
    case TRUST_E_NOSIGNATURE:
      cause = "carries no code signature";
      break;
    case TRUST_E_SUBJECT_FORM_UNKNOWN:
      cause = "is no file whose signature the system can check";
      break;
    case TRUST_E_BAD_DIGEST:
      cause = "was changed after it was signed";
      break;
    case CERT_E_UNTRUSTEDROOT:
      cause = "is signed by a certificate that leads to no trusted root";
      break;
    case CERT_E_CHAINING:
      cause = "is signed by a certificate whose chain cannot be built";
      break;
    case CERT_E_REVOKED:
      cause = "is signed by a revoked certificate";
      break;
    case CERT_E_REVOCATION_FAILURE:
      cause = "is signed by a certificate whose revocation state cannot be learnt";
      break;
    case CERT_E_EXPIRED:
      cause = "is signed by a certificate that was not valid at the time";
      break;
    case TRUST_E_EXPLICIT_DISTRUST:
      cause = "is signed by a certificate the system distrusts";
      break;
    default:
      cause = "has no valid code signature";
  }
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(status));
  return std::string(cause) + " (" + code + ")";
}

// The common name of the signing certificate's subject, from the state of a successful check.
std::wstring SignerCommonName(HANDLE stateData) {
  CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(stateData);
  CRYPT_PROVIDER_SGNR* signer =
      provider ? WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
  CRYPT_PROVIDER_CERT* cert = signer ? WTHelperGetProvCertFromChain(signer, 0) : nullptr;
  if (!cert || !cert->pCert) return {};
  void* oid = const_cast<char*>(szOID_COMMON_NAME);
  const DWORD size = CertGetNameStringW(cert->pCert, CERT_NAME_ATTR_TYPE, 0, oid, nullptr, 0);
  if (size <= 1) return {};
  std::wstring name(size, L'\0');
  CertGetNameStringW(cert->pCert, CERT_NAME_ATTR_TYPE, 0, oid, name.data(), size);
  name.resize(size - 1);
  return name;
}

bool Fail(std::string* error, std::string cause) {
  if (error) *error = std::move(cause);
  return false;
}

// The path as Windows programs are named on a command line: backslashes between components.
std::wstring ProgramPath(const std::string& path) {
  std::wstring wide = Utf8ToWide(path);
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  return wide;
}

}  // namespace

bool SetupProgram::Open(const std::string& path, std::string* error) {
  Close();
  // Reading only, and others may only read: no write, no rename, no delete while it is open.
  HANDLE file = CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    SetErrnoFromLastError();
    return Fail(error, "cannot open " + path + ": " + LastErrorMessage());
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    CloseHandle(file);
    return Fail(error, path + " is no regular file");
  }
  handle_ = file;
  path_ = path;
  return true;
}

bool SetupProgram::Verify(std::string_view signerName, std::string* error) {
  verified_ = false;
  if (!handle_) return Fail(error, "no program is open");
  if (signerName.empty()) return Fail(error, "this build names no publisher");
  const std::wstring path = ProgramPath(path_);
  WINTRUST_FILE_INFO fileInfo{};
  fileInfo.cbStruct = sizeof fileInfo;
  fileInfo.pcwszFilePath = path.c_str();
  // The check reads the file through the handle held open, not by its name again.
  fileInfo.hFile = static_cast<HANDLE>(handle_);
  WINTRUST_DATA data{};
  data.cbStruct = sizeof data;
  data.dwUIChoice = WTD_UI_NONE;
  data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
  data.dwProvFlags = WTD_REVOCATION_CHECK_CHAIN;
  data.dwUnionChoice = WTD_CHOICE_FILE;
  data.pFile = &fileInfo;
  data.dwStateAction = WTD_STATEACTION_VERIFY;
  GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
  const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
  if (status != ERROR_SUCCESS) {
    Fail(error, path_ + " " + TrustFailure(status));
  } else if (const std::wstring signer = SignerCommonName(data.hWVTStateData);
             signer != Utf8ToWide(signerName)) {
    Fail(error, path_ + " is signed by \"" + WideToUtf8(signer) + "\", not by \"" +
                    std::string(signerName) + "\"");
  } else {
    verified_ = true;
  }
  data.dwStateAction = WTD_STATEACTION_CLOSE;
  WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
  return verified_;
}

bool SetupProgram::Start(const std::vector<std::string>& arguments, std::string* error) {
  if (!handle_ || !verified_) return Fail(error, path_ + " has not been verified");
  if (path_.find('"') != std::string::npos) return Fail(error, path_ + " names no program");
  const std::wstring program = ProgramPath(path_);
  std::wstring line = Utf8ToWide(WindowsCommandLine(WideToUtf8(program), arguments));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  bool started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                nullptr, &startup, &process) != FALSE;
  DWORD failure = started ? 0 : GetLastError();
  if (started) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  } else if (failure == kElevationRequired) {
    // A setup program that installs for every user asks for the administrator's consent, which
    // only the shell can obtain. The file is still held, so its name still names what was
    // checked.
    std::string parameters;
    for (const std::string& argument : arguments) {
      parameters += (parameters.empty() ? "" : " ") + QuotedWindowsArgument(argument);
    }
    const std::wstring wideParameters = Utf8ToWide(parameters);
    SHELLEXECUTEINFOW execute{};
    execute.cbSize = sizeof execute;
    execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    execute.lpVerb = L"runas";
    execute.lpFile = program.c_str();
    execute.lpParameters = wideParameters.c_str();
    execute.nShow = SW_SHOWNORMAL;
    started = ShellExecuteExW(&execute) != FALSE;
    failure = started ? 0 : GetLastError();
    if (started && execute.hProcess) CloseHandle(execute.hProcess);
  }
  Close();
  if (!started) {
    return Fail(error, "cannot start " + WideToUtf8(program) + " (Windows error " +
                           std::to_string(failure) + ")");
  }
  return true;
}

void SetupProgram::Close() {
  if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
  handle_ = nullptr;
  verified_ = false;
}

}  // namespace vm::platform
