#include "update/winhttp_update_transfers_win32.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/file.h"
#include "platform/http_fetch.h"
#include "platform/output_file.h"

namespace vm::update {
namespace {

// Progress goes to the window at most this often.
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

// The base address without blanks around it and without the slashes at its end.
std::string TrimmedBase(const std::string& server) {
  const size_t first = server.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  std::string base = server.substr(first, server.find_last_not_of(" \t\r\n") - first + 1);
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

}  // namespace

// One transfer, shared by the window's thread and the thread that runs it: the window's thread
// sets it up and reads it only once the fetch has ended (or lets go of it on an abort).
struct WinHttpUpdateTransfers::Transfer : platform::HttpBodySink {
  platform::HttpFetchRequest request;
  std::atomic<bool> cancelled{false};
  // The information file's text, or the file being written.
  bool toFile = false;
  std::string text;
  platform::OutputFile output;
  std::string target;
  int64_t received = 0;
  // Tells the window how far a file has come.
  std::function<void(int64_t)> progress;
  std::chrono::steady_clock::time_point lastProgress{};

  bool Received(const char* bytes, size_t size, std::string* error) override {
    if (!toFile) {
      text.append(bytes, size);
    } else if (output.file().Write(bytes, static_cast<int64_t>(size)) !=
               static_cast<int64_t>(size)) {
      *error = "cannot write " + target + ": " + platform::LastErrorMessage();
      return false;
    }
    received += static_cast<int64_t>(size);
    const auto now = std::chrono::steady_clock::now();
    if (progress && now - lastProgress >= kProgressInterval) {
      lastProgress = now;
      progress(received);
    }
    return true;
  }
};

WinHttpUpdateTransfers::WinHttpUpdateTransfers(std::string server, PostToWindow post,
                                               std::function<bool()> connected,
                                               const Limits& limits)
    : server_(TrimmedBase(server)),
      post_(std::move(post)),
      connected_(std::move(connected)),
      limits_(limits) {}

WinHttpUpdateTransfers::~WinHttpUpdateTransfers() {
  *alive_ = false;
  for (const std::shared_ptr<Transfer>& transfer : {text_, file_}) {
    if (transfer) transfer->cancelled = true;
  }
}

bool WinHttpUpdateTransfers::ConnectedToInternet() {
  return connected_ ? connected_() : platform::InternetConnectionReported();
}

std::string WinHttpUpdateTransfers::Url(const std::string& path) const {
  std::string url = server_ + path;
  return platform::HttpFetchAllowed(url) ? url : std::string();
}

void WinHttpUpdateTransfers::FetchUpdateInfo() {
  if (text_) return;
  const std::string url = Url("/update.ini");
  if (url.empty()) {
    // An address that may not be used reaches no server.
    lastFailure_ = "may not fetch from " + server_;
    if (events_) events_->HTTPGetError();
    return;
  }
  auto transfer = std::make_shared<Transfer>();
  transfer->request.url = url;
  transfer->request.maxBytes = limits_.maxTextBytes;
  transfer->request.totalTimeoutMs = limits_.textTimeoutMs;
  text_ = transfer;
  Run(transfer);
}

void WinHttpUpdateTransfers::FetchFile(const std::string& path, const std::string& target,
                                       int64_t maxBytes) {
  if (file_) return;
  const std::string url = Url(path);
  if (url.empty()) {
    FileFailed("may not fetch from " + server_);
    return;
  }
  auto transfer = std::make_shared<Transfer>();
  transfer->toFile = true;
  transfer->target = target;
  transfer->output = platform::OutputFile::Create(target);
  if (!transfer->output) {
    FileFailed("cannot write " + target + ": " + platform::LastErrorMessage());
    return;
  }
  transfer->request.url = url;
  transfer->request.maxBytes = maxBytes;
  transfer->request.lengthRequired = true;
  transfer->request.minBytesPerSecond = limits_.minBytesPerSecond;
  transfer->request.slowWindowMs = limits_.slowWindowMs;
  transfer->progress = [post = post_, alive = alive_, weak = std::weak_ptr<Transfer>(transfer),
                        this](int64_t received) {
    post([alive, weak, received, this] {
      if (*alive && file_ && file_ == weak.lock() && events_) {
        events_->HTTPGetUpdateProgress(received);
      }
    });
  };
  file_ = transfer;
  Run(transfer);
}

void WinHttpUpdateTransfers::Run(const std::shared_ptr<Transfer>& transfer) {
  transfer->request.userAgent = kUpdateUserAgent;
  transfer->request.referer = kUpdateReferer;
  transfer->request.idleTimeoutMs = limits_.idleTimeoutMs;
  // The thread owns its share of the transfer; this object may be gone when it ends, which the
  // task it posts finds out on the window's thread before it touches anything.
  std::thread([transfer, post = post_, alive = alive_, this] {
    std::string error;
    const bool ok = platform::HttpFetch(transfer->request, *transfer, transfer->cancelled, &error);
    transfer->progress = nullptr;
    // An aborted transfer is this thread's alone: what it wrote goes now.
    if (transfer->cancelled) transfer->output.Discard();
    post([transfer, alive, ok, error, this] {
      if (!*alive) return;
      if (transfer->toFile) {
        FileEnded(transfer, ok, error);
      } else {
        TextEnded(transfer, ok, error);
      }
    });
  }).detach();
}

void WinHttpUpdateTransfers::TextEnded(const std::shared_ptr<Transfer>& transfer, bool ok,
                                       const std::string& error) {
  if (transfer != text_) return;
  text_.reset();
  if (ok && transfer->text.empty()) ok = false;
  if (!ok) {
    // A response without a byte is a failed fetch as well.
    lastFailure_ = error.empty() ? "the response was empty" : error;
    if (events_) events_->HTTPGetError();
    return;
  }
  if (events_) events_->HTTPGetDoneString(transfer->text);
}

void WinHttpUpdateTransfers::FileEnded(const std::shared_ptr<Transfer>& transfer, bool ok,
                                       const std::string& error) {
  // A transfer that was aborted has reported its end already.
  if (transfer != file_) return;
  file_.reset();
  if (!ok) {
    // The thread is done with the file: nothing of it stays.
    transfer->output.Discard();
    FileFailed(error);
  } else if (!transfer->output.Commit()) {
    FileFailed("cannot write " + transfer->target + ": " + platform::LastErrorMessage());
  } else if (events_) {
    events_->HTTPGetUpdateDoneFile(transfer->target, transfer->received);
  }
}

void WinHttpUpdateTransfers::FileFailed(const std::string& reason) {
  lastFailure_ = reason;
  if (events_) events_->HTTPGetUpdateError();
}

void WinHttpUpdateTransfers::AbortFile() {
  if (!file_) return;
  // The thread stops at its next piece of the body and drops what it wrote.
  file_->cancelled = true;
  file_.reset();
  FileFailed("aborted");
}

}  // namespace vm::update
