// Windows only: one HTTP GET through WinHTTP, run to its end on the calling thread, with the
// bounds of the update check. (The other systems fetch through Qt Network, update/http_get.h.)
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace vm::platform {

struct HttpFetchRequest {
  std::string url;
  std::string userAgent;
  std::string referer;
  // The most bytes the body may have: a server that announces or sends more fails the fetch.
  int64_t maxBytes = 0;
  // Without an announced length the fetch fails at once (a file can never be complete then).
  bool lengthRequired = false;
  // Connecting, sending and each wait for the next bytes may take this long.
  int idleTimeoutMs = 20000;
  // The whole fetch may take this long; 0: no limit.
  int totalTimeoutMs = 0;
  // Fewer than this many bytes a second over a whole window of `slowWindowMs` fail the fetch,
  // so that a trickle cannot keep it going for ever; 0: no floor.
  int64_t minBytesPerSecond = 0;
  int slowWindowMs = 30000;
};

// Receives the body a piece at a time.
class HttpBodySink {
 public:
  virtual ~HttpBodySink() = default;
  // False stops the fetch with `*error` as its cause.
  virtual bool Received(const char* bytes, size_t size, std::string* error) = 0;
};

// True for an address the update check may fetch: HTTPS with a host, or plain HTTP when the host
// is a loopback address written as one (127.0.0.0/8, ::1), which only tests serve. An address
// with a user name, a query or a fragment is refused.
bool HttpFetchAllowed(std::string_view url);

// GETs `request.url` into `sink`, following up to five redirects, each only to an HTTPS address
// (so a redirect never leaves HTTPS and never reaches plain HTTP). HTTPS certificates must
// verify; the body travels without content encoding, so its length is the announced one.
// True once a 2xx answer arrived whole (all announced bytes); false with the cause in `*error`
// otherwise, also when `cancelled` became true (checked between pieces of the body).
bool HttpFetch(const HttpFetchRequest& request, HttpBodySink& sink,
               const std::atomic<bool>& cancelled, std::string* error);

// Whether the system reports a connection to the internet.
bool InternetConnectionReported();

}  // namespace vm::platform
