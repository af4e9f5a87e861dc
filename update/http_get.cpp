#include "update/http_get.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

#if QT_CONFIG(ssl)
#include <QSslConfiguration>
#include <QSslSocket>
#endif

#include "app/update_info.h"
#include "update/update_server.h"

namespace vm::update {
namespace {

constexpr int kMaxRedirects = 5;

}  // namespace

HttpGet::HttpGet(Mode mode, QObject* parent) : QObject(parent), mode_(mode) {
  textDeadline_.setSingleShot(true);
  connect(&textDeadline_, &QTimer::timeout, this,
          [this] { Fail(QStringLiteral("the server did not answer in time")); });
  connect(&slowCheck_, &QTimer::timeout, this, &HttpGet::CheckSpeed);
}

HttpGet::~HttpGet() {
  ReleaseReply();
  if (file_) file_->cancelWriting();
}

bool HttpGet::Get(const QUrl& url) {
  if (Busy() || !FetchAllowed(url)) return false;
  if (mode_ == Mode::kFile) {
    file_ = std::make_unique<QSaveFile>(fileName_);
    if (!file_->open(QIODevice::WriteOnly)) {
      const QString reason =
          QStringLiteral("cannot write %1: %2").arg(fileName_, file_->errorString());
      file_.reset();
      emit failed(reason);
      return true;
    }
    written_ = 0;
  } else {
    text_.clear();
  }

  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(kUpdateUserAgent));
  request.setRawHeader("Referer", referer_);
  // Compressed bodies would be unpacked behind our back, and their length is not the announced.
  request.setRawHeader("Accept-Encoding", "identity");
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::UserVerifiedRedirectPolicy);
  request.setMaximumRedirectsAllowed(kMaxRedirects);
  request.setTransferTimeout(limits_.idleTimeoutMs);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
#if QT_CONFIG(ssl)
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
  request.setSslConfiguration(tls);
#endif

  reply_ = network_.get(request);
  connect(reply_, &QNetworkReply::redirected, this, [this](const QUrl& target) {
    if (target.scheme() == QLatin1String("https") && !target.host().isEmpty()) {
      emit reply_->redirectAllowed();
    } else {
      Fail(QStringLiteral("refused a redirect to %1").arg(target.toString()));
    }
  });
  connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
    // Without an announced length a file can never be complete: stop at once.
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool redirect = status.toInt() >= 300 && status.toInt() < 400;
    if (mode_ != Mode::kFile || redirect) return;
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid()) {
      Fail(QStringLiteral("the server announced no length"));
    } else if (length.toLongLong() > maxFileBytes_) {
      Fail(QStringLiteral("the server announced %1 bytes, more than the %2 expected")
               .arg(length.toLongLong())
               .arg(maxFileBytes_));
    }
  });
  connect(reply_, &QNetworkReply::readyRead, this, &HttpGet::ReadBody);
  connect(reply_, &QNetworkReply::finished, this, &HttpGet::Finished);
  if (mode_ == Mode::kText) {
    textDeadline_.start(limits_.textTimeoutMs);
  } else {
    writtenAtWindowStart_ = 0;
    slowCheck_.start(limits_.slowWindowMs);
  }
  return true;
}

void HttpGet::Abort() {
  if (Busy()) Fail(QStringLiteral("aborted"));
}

void HttpGet::ReadBody() {
  if (!reply_ || !reply_->isOpen()) return;
  const QByteArray bytes = reply_->readAll();
  if (mode_ == Mode::kText) {
    if (text_.size() + bytes.size() > limits_.maxTextBytes) {
      Fail(QStringLiteral("the response is too long"));
      return;
    }
    text_ += bytes;
    return;
  }
  if (written_ + bytes.size() > maxFileBytes_) {
    Fail(QStringLiteral("the server sent more than the %1 bytes expected").arg(maxFileBytes_));
    return;
  }
  if (file_->write(bytes) != bytes.size()) {
    Fail(QStringLiteral("cannot write %1: %2").arg(fileName_, file_->errorString()));
    return;
  }
  written_ += bytes.size();
  if (!bytes.isEmpty()) emit progress(written_);
}

void HttpGet::CheckSpeed() {
  const qint64 floor = limits_.minBytesPerSecond * limits_.slowWindowMs / 1000;
  if (written_ - writtenAtWindowStart_ < floor) {
    Fail(QStringLiteral("the transfer was slower than %1 bytes a second for %2 seconds")
             .arg(limits_.minBytesPerSecond)
             .arg(limits_.slowWindowMs / 1000.0));
    return;
  }
  writtenAtWindowStart_ = written_;
}

void HttpGet::Finished() {
  if (!reply_) return;
  ReadBody();
  if (!reply_) return;
  if (reply_->error() != QNetworkReply::NoError) {
    Fail(reply_->errorString());
    return;
  }
  const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (status < 200 || status > 299) {
    Fail(QStringLiteral("the server answered %1").arg(status));
    return;
  }
  if (mode_ == Mode::kText) {
    const QByteArray body = std::move(text_);
    text_.clear();
    ReleaseReply();
    // A response without a byte is a failed fetch, which reports nothing.
    if (body.isEmpty()) {
      emit failed(QStringLiteral("the response was empty"));
    } else {
      emit doneString(body);
    }
    return;
  }
  const QVariant announced = reply_->header(QNetworkRequest::ContentLengthHeader);
  if (!DownloadComplete(
          announced.isValid() ? std::optional<int64_t>(announced.toLongLong()) : std::nullopt,
          written_)) {
    Fail(QStringLiteral("%1 of %2 announced bytes arrived")
             .arg(written_)
             .arg(announced.toLongLong()));
    return;
  }
  ReleaseReply();
  std::unique_ptr<QSaveFile> file = std::move(file_);
  if (!file->commit()) {
    emit failed(QStringLiteral("cannot write %1: %2").arg(fileName_, file->errorString()));
    return;
  }
  emit doneFile(fileName_, written_);
}

void HttpGet::Fail(const QString& reason) {
  ReleaseReply();
  if (file_) {
    file_->cancelWriting();
    file_.reset();
  }
  text_.clear();
  emit failed(reason);
}

void HttpGet::ReleaseReply() {
  textDeadline_.stop();
  slowCheck_.stop();
  if (!reply_) return;
  QNetworkReply* reply = reply_;
  reply_ = nullptr;
  reply->disconnect(this);
  reply->abort();
  reply->deleteLater();
}

}  // namespace vm::update
