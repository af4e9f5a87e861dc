// The update check's two HTTP components on Windows: each transfer runs through WinHTTP
// (platform/http_fetch.h) on a thread of its own, with the bounds of the Qt components
// (update/http_get.h), and reports back on the window's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/update_check.h"

namespace vm::update {

// Runs a task on the window's thread. It may be called from any thread, also after the
// transfers are gone (their tasks then do nothing); a task it cannot deliver is simply destroyed.
using PostToWindow = std::function<void(std::function<void()>)>;

class WinHttpUpdateTransfers : public UpdateTransfers {
 public:
  using Limits = UpdateTransferLimits;

  // `server` is the base address of the update server (scheme, host, optional port and folder);
  // `connected` answers ConnectedToInternet (the system's report when empty).
  WinHttpUpdateTransfers(std::string server, PostToWindow post,
                         std::function<bool()> connected = nullptr, const Limits& limits = {});
  // Transfers still running are told to stop; nothing they report arrives any more.
  ~WinHttpUpdateTransfers() override;
  WinHttpUpdateTransfers(const WinHttpUpdateTransfers&) = delete;
  WinHttpUpdateTransfers& operator=(const WinHttpUpdateTransfers&) = delete;

  // The events' receiver; set before the first request.
  void Attach(UpdateTransferEvents& events) { events_ = &events; }

  bool ConnectedToInternet() override;
  void FetchUpdateInfo() override;
  void FetchFile(const std::string& path, const std::string& target, int64_t maxBytes) override;
  void AbortFile() override;

  // Why the last transfer that failed did (for a log or a test); empty before any failed.
  const std::string& LastFailure() const { return lastFailure_; }

 private:
  struct Transfer;

  // `path` on the update server; empty when the server's address may not be fetched.
  std::string Url(const std::string& path) const;
  // Starts `transfer` on a thread of its own.
  void Run(const std::shared_ptr<Transfer>& transfer);
  // On the window's thread: a transfer has ended.
  void TextEnded(const std::shared_ptr<Transfer>& transfer, bool ok, const std::string& error);
  void FileEnded(const std::shared_ptr<Transfer>& transfer, bool ok, const std::string& error);
  void FileFailed(const std::string& reason);

  std::string server_;
  PostToWindow post_;
  std::function<bool()> connected_;
  Limits limits_;
  UpdateTransferEvents* events_ = nullptr;
  // The running transfer of each component; null while it is idle.
  std::shared_ptr<Transfer> text_;
  std::shared_ptr<Transfer> file_;
  std::string lastFailure_;
  // Cleared when this object goes, so that tasks still on their way do nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vm::update
