// Test helper: an HTTP/1.1 server on 127.0.0.1 in the test's own thread, serving canned
// responses per path and recording every request. Each connection serves one request.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtGlobal>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vm::update::testing {

// A canned response: Route::Ok(body), then any of the modifiers.
struct Route {
  int status = 200;
  QByteArray body;
  // Content-Length: the body's length unless given; none at all when false (the body then
  // ends with the connection).
  bool announceLength = true;
  std::optional<qint64> announcedLength;
  QByteArray location;  // a Location header, for redirects
  // Accept the request but never answer.
  bool silent = false;
  // Send only this many bytes of the body, then keep the connection open without a word.
  std::optional<qint64> stallAfter;
  // Instead of the body: `chunk` bytes every `intervalMs` (0: as fast as the client reads),
  // until the client closes the connection.
  qint64 streamChunk = 0;
  int streamIntervalMs = 0;

  static Route Ok(QByteArray body) { return Status(200, std::move(body)); }
  static Route Status(int status, QByteArray body = {}) {
    Route route;
    route.status = status;
    route.body = std::move(body);
    return route;
  }
  static Route Redirect(QByteArray location) {
    Route route = Status(302);
    route.location = std::move(location);
    return route;
  }
  static Route Silent() {
    Route route;
    route.silent = true;
    return route;
  }
  Route WithoutLength() const {
    Route route = *this;
    route.announceLength = false;
    return route;
  }
  Route Announcing(qint64 length) const {
    Route route = *this;
    route.announcedLength = length;
    return route;
  }
  Route StallingAfter(qint64 bytes) const {
    Route route = *this;
    route.stallAfter = bytes;
    return route;
  }
  static Route Streaming(qint64 chunk, int intervalMs) {
    Route route;
    route.streamChunk = chunk;
    route.streamIntervalMs = intervalMs;
    return route;
  }
};

struct SeenRequest {
  QByteArray method;
  QByteArray path;
  QMap<QByteArray, QByteArray> headers;  // names in lower case
};

class LoopbackHttpServer {
 public:
  LoopbackHttpServer() {
    if (!server_.listen(QHostAddress::LocalHost)) qFatal("cannot listen on 127.0.0.1");
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { Accept(); });
  }

  quint16 port() const { return server_.serverPort(); }
  QString BaseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

  void Serve(const QByteArray& path, Route route) { routes_[path] = std::move(route); }

  const std::vector<SeenRequest>& requests() const { return requests_; }
  int Count(const QByteArray& path) const {
    int n = 0;
    for (const SeenRequest& r : requests_) n += r.path == path;
    return n;
  }
  // Connections accepted, answered or not.
  int connections() const { return connections_; }
  // Bytes of streamed bodies handed to the system so far.
  qint64 streamed() const { return streamed_; }

 private:
  void Accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      ++connections_;
      auto buffer = std::make_shared<QByteArray>();
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        *buffer += socket->readAll();
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0) return;
        QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
        Answer(socket, Parse(buffer->left(end)));
      });
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  }

  SeenRequest Parse(const QByteArray& head) {
    SeenRequest request;
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const qsizetype colon = lines[i].indexOf(':');
      if (colon > 0) {
        request.headers[lines[i].left(colon).trimmed().toLower()] =
            lines[i].mid(colon + 1).trimmed();
      }
    }
    requests_.push_back(request);
    return request;
  }

  void Answer(QTcpSocket* socket, const SeenRequest& request) {
    const auto found = routes_.find(request.path);
    const Route route = found != routes_.end() ? found->second : Route::Status(404, "not found");
    if (route.silent) return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " Canned\r\n";
    if (route.announceLength) {
      head += "Content-Length: " +
              QByteArray::number(route.announcedLength.value_or(route.body.size())) + "\r\n";
    }
    if (!route.location.isEmpty()) head += "Location: " + route.location + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    if (route.streamChunk > 0) {
      Stream(socket, route.streamChunk, route.streamIntervalMs);
      return;
    }
    if (route.stallAfter) {
      socket->write(route.body.left(*route.stallAfter));
      return;
    }
    socket->write(route.body);
    socket->disconnectFromHost();
  }

  void Stream(QTcpSocket* socket, qint64 chunk, int intervalMs) {
    const QByteArray bytes(chunk, 'x');
    const auto send = [this, socket, bytes] {
      if (socket->state() != QAbstractSocket::ConnectedState) return;
      socket->write(bytes);
      streamed_ += bytes.size();
    };
    if (intervalMs > 0) {
      auto* timer = new QTimer(socket);
      QObject::connect(timer, &QTimer::timeout, socket, send);
      timer->start(intervalMs);
    } else {
      // Keep one chunk in flight: the next goes once the system has taken the last.
      QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, chunk, send] {
        if (socket->bytesToWrite() < chunk) send();
      });
    }
    send();
  }

  QTcpServer server_;
  std::map<QByteArray, Route> routes_;
  std::vector<SeenRequest> requests_;
  int connections_ = 0;
  qint64 streamed_ = 0;
};

}  // namespace vm::update::testing

// Routes travel as data rows of Qt tests.
Q_DECLARE_METATYPE(vm::update::testing::Route)
