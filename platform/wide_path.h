// Windows only: the conversions at the border to the wide-character system calls. Inside, paths
// are UTF-8 with "/" or "\" between components; the system receives UTF-16 in the long form
// ("\\?\C:\...", "\\?\UNC\server\share\..."), which lifts the limit of 260 characters.
#pragma once

#include <string>
#include <string_view>

namespace vm::platform {

std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

// The absolute long form of `path` for a wide system call. Device names ("NUL", "CON", "COM1")
// and "\\.\" paths keep their device form, which IsDevicePath recognises.
std::wstring WidePath(const std::string& path);
bool IsDevicePath(const std::wstring& widePath);

// `path` with "\" between its components turned into "/", as the engine writes them.
std::string ForwardSlashes(std::string path);

// A file descriptor of the C runtime that owns the Windows handle (-1 on failure, the handle
// then closed), and the handle behind a descriptor.
int DescriptorOfHandle(void* handle);
void* HandleOfDescriptor(int fd);

// The code page of a character set name ("UTF-8", "CP1252", "WINDOWS-1252"); 0 for a name
// Windows has no code page of.
unsigned CodePageOfCharset(const char* charset);

// The errno value that stands for the Windows error code.
int ErrnoFromWindowsError(unsigned long error);
// Sets errno from GetLastError() and returns it.
int SetErrnoFromLastError();

}  // namespace vm::platform
