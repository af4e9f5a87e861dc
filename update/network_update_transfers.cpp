#include "update/network_update_transfers.h"

#include "update/connectivity.h"
#include "update/update_server.h"

namespace vm::update {

NetworkUpdateTransfers::NetworkUpdateTransfers(QString server, std::function<bool()> connected,
                                               const HttpGet::Limits& limits)
    : server_(std::move(server)),
      connected_(connected ? std::move(connected)
                           : std::function<bool()>(SystemReportsConnection)) {
  for (HttpGet* component : {&HTTPGet, &HTTPGetUpdate}) {
    component->SetReferer(kUpdateReferer);
    component->SetLimits(limits);
  }
}

void NetworkUpdateTransfers::Attach(UpdateCheck& check) {
  check_ = &check;
  QObject::connect(&HTTPGet, &HttpGet::doneString, &HTTPGet, [this](const QByteArray& body) {
    check_->HTTPGetDoneString(body.toStdString());
  });
  QObject::connect(&HTTPGet, &HttpGet::failed, &HTTPGet,
                   [this](const QString&) { check_->HTTPGetError(); });
  QObject::connect(&HTTPGetUpdate, &HttpGet::progress, &HTTPGetUpdate,
                   [this](qint64 received) { check_->HTTPGetUpdateProgress(received); });
  QObject::connect(&HTTPGetUpdate, &HttpGet::doneFile, &HTTPGetUpdate,
                   [this](const QString& file, qint64 size) {
                     check_->HTTPGetUpdateDoneFile(file.toStdString(), size);
                   });
  QObject::connect(&HTTPGetUpdate, &HttpGet::failed, &HTTPGetUpdate,
                   [this](const QString&) { check_->HTTPGetUpdateError(); });
}

bool NetworkUpdateTransfers::ConnectedToInternet() {
  return connected_();
}

void NetworkUpdateTransfers::FetchUpdateInfo() {
  const std::optional<QUrl> url = UpdateUrl(server_, "/update.ini");
  if (!url) {
    // An address that may not be used reaches no server.
    if (check_) check_->HTTPGetError();
    return;
  }
  HTTPGet.Get(*url);
}

void NetworkUpdateTransfers::FetchFile(const std::string& path, const std::string& target,
                                       int64_t maxBytes) {
  if (HTTPGetUpdate.Busy()) return;
  const std::optional<QUrl> url = UpdateUrl(server_, path);
  if (!url) {
    // A server address that may not be used fails the download like a network error.
    if (check_) check_->HTTPGetUpdateError();
    return;
  }
  HTTPGetUpdate.SetFile(QString::fromStdString(target), maxBytes);
  HTTPGetUpdate.Get(*url);
}

void NetworkUpdateTransfers::AbortFile() {
  HTTPGetUpdate.Abort();
}

}  // namespace vm::update
