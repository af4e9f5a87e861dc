// An HTTP download component: one GET at a time, either into memory (text) or into a file. The
// network work runs on Qt Network's own thread; every signal arrives on the thread that owns the
// component. A request made while a transfer runs is dropped.
#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "app/update_check.h"

class QSaveFile;

namespace vm::update {

class HttpGet : public QObject {
  Q_OBJECT

 public:
  enum class Mode { kText, kFile };

  // The bounds of a transfer (app/update_check.h), shared with the Windows transfers.
  using Limits = UpdateTransferLimits;

  explicit HttpGet(Mode mode, QObject* parent = nullptr);
  ~HttpGet() override;

  void SetReferer(const QByteArray& referer) { referer_ = referer; }
  // File mode: the file the bytes go to, and the most bytes it may take; a server that
  // announces or sends more fails the transfer.
  void SetFile(const QString& fileName, qint64 maxBytes) {
    fileName_ = fileName;
    maxFileBytes_ = maxBytes;
  }
  void SetLimits(const Limits& limits) { limits_ = limits; }

  bool Busy() const { return reply_ != nullptr; }

  // Starts the GET of `url`. False when the component is busy (the request is dropped) or the
  // address may not be fetched (HTTPS, or HTTP on a loopback address; see update_server.h).
  // Redirects are followed only to HTTPS addresses, HTTPS certificates must verify, and the
  // body travels without content encoding so its length is the announced one.
  bool Get(const QUrl& url);

  // Stops a running transfer, which reports `failed` before this returns; a file transfer
  // leaves nothing behind. Without a running transfer nothing happens.
  void Abort();

 signals:
  // Text mode: the whole body of a successful response with at least one byte.
  void doneString(const QByteArray& body);
  // File mode: the bytes received so far.
  void progress(qint64 bytesReceived);
  // File mode: the server announced a length, exactly that many bytes arrived and now stand
  // under `fileName` (written to a temporary name first, then renamed).
  void doneFile(const QString& fileName, qint64 fileSize);
  // Any other end of a transfer: a network or HTTP error, a timeout, a refused redirect, a
  // missing or wrong length, a file that cannot be written, an abort. Nothing of a file is left.
  void failed(const QString& reason);

 private:
  void ReadBody();
  void CheckSpeed();
  void Finished();
  // Ends the transfer: the reply goes, a file being written is dropped, then `failed`.
  void Fail(const QString& reason);
  // Lets go of the reply without further signals from it.
  void ReleaseReply();

  const Mode mode_;
  QNetworkAccessManager network_;
  QByteArray referer_;
  QString fileName_;
  qint64 maxFileBytes_ = 0;
  Limits limits_;
  QPointer<QNetworkReply> reply_;
  QByteArray text_;
  std::unique_ptr<QSaveFile> file_;
  qint64 written_ = 0;
  QTimer textDeadline_;
  // File mode: ticks once a window and compares the bytes of that window with the floor.
  QTimer slowCheck_;
  qint64 writtenAtWindowStart_ = 0;
};

}  // namespace vm::update
