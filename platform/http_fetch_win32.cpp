#include "platform/http_fetch.h"

#include <winsock2.h>
#include <ws2tcpip.h>
// After <winsock2.h>, which must come before <windows.h>.
#include "platform/windows_api.h"
// After <windows.h>, which it needs.
#include <winhttp.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

namespace vm::platform {
namespace {

constexpr int kMaxRedirects = 5;

using Clock = std::chrono::steady_clock;

class InternetHandle {
 public:
  explicit InternetHandle(HINTERNET handle = nullptr) : handle_(handle) {}
  ~InternetHandle() {
    if (handle_) WinHttpCloseHandle(handle_);
  }
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
  HINTERNET get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  HINTERNET handle_;
};

struct UrlParts {
  bool https = false;
  std::wstring host;
  INTERNET_PORT port = 0;
  std::wstring path;
};

// The parts of an absolute address, or nullopt when it is none or has a user name, a query or
// a fragment.
std::optional<UrlParts> CrackedUrl(const std::wstring& url) {
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUrlPathLength =
      parts.dwExtraInfoLength = parts.dwUserNameLength = parts.dwPasswordLength =
          static_cast<DWORD>(-1);
  if (url.empty() || !WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts)) {
    return std::nullopt;
  }
  if (parts.dwUserNameLength || parts.dwPasswordLength || parts.dwExtraInfoLength ||
      parts.dwHostNameLength == 0 ||
      (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)) {
    return std::nullopt;
  }
  UrlParts cracked;
  cracked.https = parts.nScheme == INTERNET_SCHEME_HTTPS;
  cracked.host.assign(parts.lpszHostName, parts.dwHostNameLength);
  cracked.port = parts.nPort;
  cracked.path.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
  if (cracked.path.empty()) cracked.path = L"/";
  return cracked;
}

bool IsLoopbackAddress(std::wstring host) {
  if (host.size() > 2 && host.front() == L'[' && host.back() == L']') {
    host = host.substr(1, host.size() - 2);
  }
  IN_ADDR v4{};
  if (InetPtonW(AF_INET, host.c_str(), &v4) == 1) return v4.S_un.S_un_b.s_b1 == 127;
  IN6_ADDR v6{};
  if (InetPtonW(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return false;
}

bool Allowed(const std::optional<UrlParts>& parts) {
  return parts && (parts->https || IsLoopbackAddress(parts->host));
}

// The cause of a failed WinHTTP call, in words and with its number.
std::string WinHttpFailure(DWORD code) {
  const char* cause = nullptr;
  switch (code) {
    case ERROR_WINHTTP_TIMEOUT:
      cause = "the server did not answer in time";
      break;
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
      cause = "the server's name is not known";
      break;
    case ERROR_WINHTTP_CANNOT_CONNECT:
      cause = "the server cannot be reached";
      break;
    case ERROR_WINHTTP_CONNECTION_ERROR:
      cause = "the connection to the server broke off";
      break;
    // Wine reports a refused certificate as a failed channel.
    case ERROR_WINHTTP_SECURE_FAILURE:
    case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
    case ERROR_WINHTTP_SECURE_INVALID_CA:
    case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
    case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
    case ERROR_WINHTTP_SECURE_INVALID_CERT:
    case ERROR_WINHTTP_SECURE_CERT_REVOKED:
      cause = "no trusted secure connection to the server (its certificate or its encryption "
              "was refused)";
      break;
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
      cause = "the server's answer is no HTTP";
      break;
    default:
      cause = "the transfer failed";
  }
  return std::string(cause) + " (WinHTTP error " + std::to_string(code) + ")";
}

bool Fail(std::string* error, std::string cause) {
  if (error) *error = std::move(cause);
  return false;
}

bool FailWinHttp(std::string* error) {
  return Fail(error, WinHttpFailure(GetLastError()));
}

// A header of the answer as text; nullopt when the server sent none.
std::optional<std::wstring> Header(HINTERNET request, DWORD query) {
  DWORD size = 0;
  WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER,
                      &size, WINHTTP_NO_HEADER_INDEX);
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return std::nullopt;
  std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
  if (!WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, text.data(), &size,
                           WINHTTP_NO_HEADER_INDEX)) {
    return std::nullopt;
  }
  return std::wstring(text.data(), size / sizeof(wchar_t));
}

// The announced length; nullopt when there is none. `*malformed` when the header is no number.
std::optional<int64_t> AnnouncedLength(HINTERNET request, bool* malformed) {
  *malformed = false;
  const std::optional<std::wstring> text = Header(request, WINHTTP_QUERY_CONTENT_LENGTH);
  if (!text) return std::nullopt;
  int64_t length = 0;
  for (const wchar_t c : *text) {
    if (c < L'0' || c > L'9' || length > (INT64_MAX - 9) / 10) {
      *malformed = true;
      return std::nullopt;
    }
    length = length * 10 + (c - L'0');
  }
  if (text->empty()) *malformed = true;
  return length;
}

// The absolute target of a redirect from `from`: an absolute address as it stands, one that
// begins with "//" in the same scheme, one that begins with "/" on the same server. Other
// relative forms are not followed.
std::optional<std::wstring> RedirectTarget(const UrlParts& from, const std::wstring& location) {
  if (location.find(L"://") != std::wstring::npos) return location;
  const std::wstring scheme = from.https ? L"https:" : L"http:";
  if (location.rfind(L"//", 0) == 0) return scheme + location;
  if (location.rfind(L"/", 0) == 0) {
    return scheme + L"//" + from.host + L":" + std::to_wstring(from.port) + location;
  }
  return std::nullopt;
}

class Fetch {
 public:
  Fetch(const HttpFetchRequest& request, HttpBodySink& sink, const std::atomic<bool>& cancelled)
      : request_(request), sink_(sink), cancelled_(cancelled), started_(Clock::now()) {}

  bool Run(std::string* error) {
    InternetHandle session(OpenSession());
    if (!session) return FailWinHttp(error);
    const int idle = request_.idleTimeoutMs;
    WinHttpSetTimeouts(session.get(), idle, idle, idle, idle);
    // Redirects are followed here, so that each target is checked before it is asked.
    DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    WinHttpSetOption(session.get(), WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy);

    std::wstring url = Utf8ToWide(request_.url);
    for (int redirects = 0;; ++redirects) {
      const std::optional<UrlParts> parts = CrackedUrl(url);
      if (!Allowed(parts)) {
        return Fail(error, (redirects == 0 ? "may not fetch " : "refused a redirect to ") +
                               WideToUtf8(url));
      }
      std::optional<std::wstring> next;
      if (!Get(session.get(), *parts, &next, error)) return false;
      if (!next) return true;
      if (redirects == kMaxRedirects) return Fail(error, "too many redirects");
      url = *next;
      // Only HTTPS may be redirected to, whatever the first address was.
      if (const std::optional<UrlParts> target = CrackedUrl(url); !target || !target->https) {
        return Fail(error, "refused a redirect to " + WideToUtf8(url));
      }
    }
  }

 private:
  HINTERNET OpenSession() const {
    const std::wstring agent = Utf8ToWide(request_.userAgent);
    HINTERNET session = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                    WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    // Systems before Windows 8.1 know only the configured proxy.
    if (!session) {
      session = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                            WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    }
    if (session) {
      DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3;
      if (!WinHttpSetOption(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols,
                            sizeof protocols)) {
        protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
        WinHttpSetOption(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols);
      }
    }
    return session;
  }

  // One request: true with `*redirect` set when the server sends the fetch elsewhere, true with
  // it empty once the body has arrived whole.
  bool Get(HINTERNET session, const UrlParts& url, std::optional<std::wstring>* redirect,
           std::string* error) {
    InternetHandle connection(WinHttpConnect(session, url.host.c_str(), url.port, 0));
    if (!connection) return FailWinHttp(error);
    InternetHandle request(WinHttpOpenRequest(
        connection.get(), L"GET", url.path.c_str(), nullptr, WINHTTP_NO_REFERER,
        WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_REFRESH | (url.https ? WINHTTP_FLAG_SECURE : 0)));
    if (!request) return FailWinHttp(error);
    DWORD noRedirects = WINHTTP_DISABLE_REDIRECTS;
    WinHttpSetOption(request.get(), WINHTTP_OPTION_DISABLE_FEATURE, &noRedirects,
                     sizeof noRedirects);
    // Compressed bodies would not have the announced length.
    const std::wstring headers =
        L"Referer: " + Utf8ToWide(request_.referer) + L"\r\nAccept-Encoding: identity\r\n";
    if (!WinHttpSendRequest(request.get(), headers.c_str(), static_cast<DWORD>(-1L),
                            WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !WinHttpReceiveResponse(request.get(), nullptr)) {
      return FailWinHttp(error);
    }
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size,
                             WINHTTP_NO_HEADER_INDEX)) {
      return FailWinHttp(error);
    }
    if (status >= 300 && status < 400) {
      const std::optional<std::wstring> location = Header(request.get(), WINHTTP_QUERY_LOCATION);
      if (location) {
        *redirect = RedirectTarget(url, *location);
        if (!*redirect) return Fail(error, "refused a redirect to " + WideToUtf8(*location));
        return true;
      }
    }
    if (status < 200 || status > 299) {
      return Fail(error, "the server answered " + std::to_string(status));
    }
    return ReadBody(request.get(), error);
  }

  bool ReadBody(HINTERNET request, std::string* error) {
    bool malformed = false;
    const std::optional<int64_t> announced = AnnouncedLength(request, &malformed);
    if (malformed) return Fail(error, "the server announced no readable length");
    if (!announced && request_.lengthRequired) {
      return Fail(error, "the server announced no length");
    }
    if (announced && *announced > request_.maxBytes) {
      return Fail(error, "the server announced " + std::to_string(*announced) +
                             " bytes, more than the " + std::to_string(request_.maxBytes) +
                             " expected");
    }
    std::vector<char> buffer(1 << 16);
    int64_t received = 0;
    int64_t receivedAtWindowStart = 0;
    Clock::time_point windowStart = Clock::now();
    while (true) {
      if (cancelled_) return Fail(error, "aborted");
      DWORD available = 0;
      if (!WinHttpQueryDataAvailable(request, &available)) return FailWinHttp(error);
      if (available == 0) break;
      DWORD got = 0;
      const DWORD wanted = std::min<DWORD>(available, static_cast<DWORD>(buffer.size()));
      if (!WinHttpReadData(request, buffer.data(), wanted, &got)) return FailWinHttp(error);
      if (got == 0) break;
      if (received + got > request_.maxBytes) {
        return Fail(error, "the server sent more than the " + std::to_string(request_.maxBytes) +
                               " bytes expected");
      }
      if (!sink_.Received(buffer.data(), got, error)) return false;
      received += got;
      if (!WithinTime(received, &receivedAtWindowStart, &windowStart, error)) return false;
    }
    if (cancelled_) return Fail(error, "aborted");
    if (announced && received != *announced) {
      return Fail(error, std::to_string(received) + " of " + std::to_string(*announced) +
                             " announced bytes arrived");
    }
    return true;
  }

  // The deadline of the whole fetch and the floor of its speed.
  bool WithinTime(int64_t received, int64_t* receivedAtWindowStart,
                  Clock::time_point* windowStart, std::string* error) const {
    const Clock::time_point now = Clock::now();
    if (request_.totalTimeoutMs > 0 &&
        now - started_ > std::chrono::milliseconds(request_.totalTimeoutMs)) {
      return Fail(error, "the server did not answer in time");
    }
    if (request_.minBytesPerSecond <= 0 ||
        now - *windowStart < std::chrono::milliseconds(request_.slowWindowMs)) {
      return true;
    }
    const int64_t floor = request_.minBytesPerSecond * request_.slowWindowMs / 1000;
    if (received - *receivedAtWindowStart < floor) {
      return Fail(error, "the transfer was slower than " +
                             std::to_string(request_.minBytesPerSecond) + " bytes a second for " +
                             std::to_string(request_.slowWindowMs) + " ms");
    }
    *receivedAtWindowStart = received;
    *windowStart = now;
    return true;
  }

  const HttpFetchRequest& request_;
  HttpBodySink& sink_;
  const std::atomic<bool>& cancelled_;
  const Clock::time_point started_;
};

}  // namespace

bool HttpFetchAllowed(std::string_view url) {
  return Allowed(CrackedUrl(Utf8ToWide(url)));
}

bool HttpFetch(const HttpFetchRequest& request, HttpBodySink& sink,
               const std::atomic<bool>& cancelled, std::string* error) {
  return Fetch(request, sink, cancelled).Run(error);
}

}  // namespace vm::platform
