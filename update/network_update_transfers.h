// The update check's two HTTP components over Qt Network: HTTPGet fetches the information file,
// HTTPGetUpdate fetches files. Their events go to the UpdateCheck attached to them.
#pragma once

#include <QString>
#include <functional>

#include "app/update_check.h"
#include "update/http_get.h"

namespace vm::update {

class NetworkUpdateTransfers : public UpdateTransfers {
 public:
  // `server` is the base address of the update server (see update_server.h); `connected`
  // answers ConnectedToInternet.
  explicit NetworkUpdateTransfers(QString server, std::function<bool()> connected = nullptr,
                                  const HttpGet::Limits& limits = {});

  // The check that receives the events; set before the first request.
  void Attach(UpdateCheck& check);

  bool ConnectedToInternet() override;
  void FetchUpdateInfo() override;
  void FetchFile(const std::string& path, const std::string& target, int64_t maxBytes) override;
  void AbortFile() override;

 private:
  QString server_;
  std::function<bool()> connected_;
  HttpGet HTTPGet{HttpGet::Mode::kText};
  HttpGet HTTPGetUpdate{HttpGet::Mode::kFile};
  UpdateCheck* check_ = nullptr;
};

}  // namespace vm::update
