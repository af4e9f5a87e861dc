// The HTTP component and the address rules against a loopback server of the test's own.
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "ui/qt_test_main.h"
#include "update/http_get.h"
#include "update/testing/loopback_http_server.h"
#include "update/update_server.h"

namespace vm::update {
namespace {

using testing::LoopbackHttpServer;
using testing::Route;

struct Outcome {
  bool finished = false;
  QByteArray text;   // doneString
  QString file;      // doneFile
  qint64 size = -1;  // doneFile
  QString failure;   // failed
  QList<qint64> progress;
};

// Runs one GET to its end (or gives up after `waitMs`).
Outcome Run(HttpGet& get, const QUrl& url, int waitMs = 10000) {
  Outcome outcome;
  QEventLoop loop;
  const auto end = [&] {
    outcome.finished = true;
    loop.quit();
  };
  QList<QMetaObject::Connection> links = {
      QObject::connect(&get, &HttpGet::doneString, &loop,
                       [&](const QByteArray& body) {
                         outcome.text = body;
                         end();
                       }),
      QObject::connect(&get, &HttpGet::doneFile, &loop,
                       [&](const QString& file, qint64 size) {
                         outcome.file = file;
                         outcome.size = size;
                         end();
                       }),
      QObject::connect(&get, &HttpGet::failed, &loop,
                       [&](const QString& reason) {
                         outcome.failure = reason;
                         end();
                       }),
      QObject::connect(&get, &HttpGet::progress, &loop,
                       [&](qint64 received) { outcome.progress << received; })};
  if (!get.Get(url)) return outcome;
  if (!outcome.finished) {
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    loop.exec();
  }
  for (const auto& link : links) QObject::disconnect(link);
  return outcome;
}

// A TLS server on 127.0.0.1 with a certificate that no trusted authority issued.
class SelfSignedTlsServer {
 public:
  SelfSignedTlsServer() {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(Load<QSslCertificate>("selfsigned.crt"));
    config.setPrivateKey(Load<QSslKey>("selfsigned.key"));
    server_.setSslConfiguration(config);
    QObject::connect(&server_, &QSslServer::startedEncryptionHandshake, &server_,
                     [this] { ++handshakes; });
    if (!server_.listen(QHostAddress::LocalHost)) qFatal("cannot listen on 127.0.0.1");
  }
  QString Url(const char* path) const {
    return QStringLiteral("https://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
  }
  int handshakes = 0;

 private:
  template <typename T>
  static T Load(const char* name) {
    QFile file(QStringLiteral(VM_TESTDATA_DIR "/update/") + name);
    if (!file.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", name);
    if constexpr (std::is_same_v<T, QSslKey>) {
      return QSslKey(&file, QSsl::Ec);
    } else {
      return T(&file);
    }
  }
  QSslServer server_;
};

QByteArray Bytes(qsizetype size) {
  QByteArray bytes(size, '\0');
  for (qsizetype i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
  return bytes;
}

}  // namespace

class HttpGetTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    server_ = std::make_unique<LoopbackHttpServer>();
  }

  void textFetchCarriesRefererAndUserAgent() {
    server_->Serve("/update.ini", Route::Ok("[data full]\n"));
    HttpGet get(HttpGet::Mode::kText);
    get.SetReferer("Vaultmere - Update Wizard");
    const Outcome outcome = Run(get, QUrl(server_->BaseUrl() + "/update.ini"));
    QCOMPARE(outcome.text, QByteArray("[data full]\n"));
    QCOMPARE(server_->requests().size(), size_t{1});
    const auto& headers = server_->requests()[0].headers;
    QCOMPARE(headers.value("referer"), QByteArray("Vaultmere - Update Wizard"));
    QCOMPARE(headers.value("user-agent"), QByteArray("UtilMind HTTPGet"));
    QCOMPARE(headers.value("accept-encoding"), QByteArray("identity"));
  }

  void textFetchFailuresDeliverNoText_data() {
    QTest::addColumn<Route>("route");
    QTest::newRow("not found") << Route::Status(404, "[data full]\nversion=9.999\nsize=1 KB\n");
    QTest::newRow("empty body") << Route::Ok("");
    QTest::newRow("never answers") << Route::Silent();
    QTest::newRow("stalls mid-body") << Route::Ok("[data full]\nversion").StallingAfter(5);
    QTest::newRow("too long") << Route::Ok(QByteArray(70 * 1024, 'x'));
  }
  void textFetchFailuresDeliverNoText() {
    QFETCH(Route, route);
    server_->Serve("/update.ini", route);
    HttpGet get(HttpGet::Mode::kText);
    get.SetLimits({.idleTimeoutMs = 300, .textTimeoutMs = 2000, .maxTextBytes = 64 * 1024});
    QElapsedTimer clock;
    clock.start();
    const Outcome outcome = Run(get, QUrl(server_->BaseUrl() + "/update.ini"));
    QVERIFY(outcome.finished);
    QVERIFY(outcome.text.isEmpty());
    QVERIFY(!outcome.failure.isEmpty());
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!get.Busy());
  }

  void slowTextFailsAtTheDeadline() {
    // A server that keeps the connection alive byte by byte would defeat the idle timeout.
    QTcpServer dripping;
    QVERIFY(dripping.listen(QHostAddress::LocalHost));
    QTimer drip;
    QList<QPointer<QTcpSocket>> sockets;
    connect(&dripping, &QTcpServer::newConnection, this, [&] {
      QTcpSocket* socket = dripping.nextPendingConnection();
      socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
      sockets << socket;
    });
    connect(&drip, &QTimer::timeout, this, [&] {
      for (auto& s : sockets)
        if (s) s->write("x");
    });
    drip.start(50);
    HttpGet get(HttpGet::Mode::kText);
    get.SetLimits({.idleTimeoutMs = 300, .textTimeoutMs = 800, .maxTextBytes = 64 * 1024});
    const Outcome outcome =
        Run(get, QUrl(QStringLiteral("http://127.0.0.1:%1/update.ini").arg(dripping.serverPort())));
    QVERIFY(outcome.finished);
    QCOMPARE(outcome.failure, QStringLiteral("the server did not answer in time"));
  }

  void unreachableServerFails() {
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    HttpGet get(HttpGet::Mode::kText);
    const Outcome outcome =
        Run(get, QUrl(QStringLiteral("http://127.0.0.1:%1/update.ini").arg(port)));
    QVERIFY(outcome.finished);
    QVERIFY(!outcome.failure.isEmpty());
  }

  void fileFetchNeedsExactlyTheAnnouncedLength_data() {
    QTest::addColumn<Route>("route");
    QTest::addColumn<bool>("complete");
    const QByteArray body = Bytes(5000);
    QTest::newRow("announced and complete") << Route::Ok(body) << true;
    QTest::newRow("no length") << Route::Ok(body).WithoutLength() << false;
    QTest::newRow("shorter than announced") << Route::Ok(body).Announcing(9000) << false;
    QTest::newRow("not found") << Route::Status(404, body) << false;
  }
  void fileFetchNeedsExactlyTheAnnouncedLength() {
    QFETCH(Route, route);
    QFETCH(bool, complete);
    server_->Serve("/download/file.run", route);
    HttpGet get(HttpGet::Mode::kFile);
    const QString target = dir_->filePath("file.run");
    get.SetFile(target, 1 << 20);
    const Outcome outcome = Run(get, QUrl(server_->BaseUrl() + "/download/file.run"));
    QVERIFY(outcome.finished);
    const QStringList left = QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden);
    if (complete) {
      QCOMPARE(outcome.file, target);
      QCOMPARE(outcome.size, qint64{5000});
      QCOMPARE(left, QStringList{"file.run"});
      QFile file(target);
      QVERIFY(file.open(QIODevice::ReadOnly));
      QCOMPARE(file.readAll(), route.body);
      QVERIFY(!(file.permissions() & QFileDevice::ExeOwner));
      QCOMPARE(outcome.progress.last(), qint64{5000});
    } else {
      QVERIFY(!outcome.failure.isEmpty());
      QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
    }
  }

  // A hostile server cannot make a file fetch write more than its bound, whatever it announces.
  void fileFetchStopsAtItsBound_data() {
    QTest::addColumn<Route>("route");
    QTest::addColumn<bool>("complete");
    constexpr qint64 kHundredGiB = qint64{100} << 30;
    QTest::newRow("as long as the bound") << Route::Ok(Bytes(10000)) << true;
    QTest::newRow("one byte more") << Route::Ok(Bytes(10001)) << false;
    QTest::newRow("100 GiB announced, sent without end")
        << Route::Streaming(16 * 1024, 2).Announcing(kHundredGiB) << false;
    QTest::newRow("no length, sent without end")
        << Route::Streaming(16 * 1024, 2).WithoutLength() << false;
  }
  void fileFetchStopsAtItsBound() {
    QFETCH(Route, route);
    QFETCH(bool, complete);
    server_->Serve("/download/file.run", route);
    HttpGet get(HttpGet::Mode::kFile);
    get.SetFile(dir_->filePath("file.run"), 10000);
    const Outcome outcome = Run(get, QUrl(server_->BaseUrl() + "/download/file.run"), 3000);
    QVERIFY(outcome.finished);
    QVERIFY(outcome.progress.isEmpty() || outcome.progress.last() <= 10000);
    if (complete) {
      QCOMPARE(outcome.size, qint64{10000});
    } else {
      QVERIFY(!outcome.failure.isEmpty());
      QVERIFY(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
  }

  // A transfer that keeps trickling is ended once it falls below the floor for a whole window;
  // a steady one that takes longer than the window is not.
  void slowFileFetchIsEnded_data() {
    QTest::addColumn<Route>("route");
    QTest::addColumn<bool>("complete");
    QTest::newRow("a byte every 50 ms") << Route::Streaming(1, 50).Announcing(100000) << false;
    QTest::newRow("8 KiB every 20 ms")
        << Route::Streaming(8 * 1024, 20).Announcing(200 * 1024) << true;
  }
  void slowFileFetchIsEnded() {
    QFETCH(Route, route);
    QFETCH(bool, complete);
    server_->Serve("/download/file.run", route);
    HttpGet get(HttpGet::Mode::kFile);
    HttpGet::Limits limits;
    limits.minBytesPerSecond = 1024;
    limits.slowWindowMs = 300;
    get.SetLimits(limits);
    get.SetFile(dir_->filePath("file.run"), 1 << 20);
    QElapsedTimer clock;
    clock.start();
    const Outcome outcome = Run(get, QUrl(server_->BaseUrl() + "/download/file.run"), 4000);
    QVERIFY(outcome.finished);
    if (complete) {
      QCOMPARE(outcome.size, qint64{200 * 1024});
      QVERIFY(clock.elapsed() > limits.slowWindowMs);
    } else {
      QVERIFY2(outcome.failure.contains("slower"), qPrintable(outcome.failure));
      QVERIFY(clock.elapsed() < 2000);
      QVERIFY(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
  }

  void busyComponentDropsRequestsAndAbortLeavesNothing() {
    server_->Serve("/download/file.run", Route::Ok(Bytes(100000)).StallingAfter(3000));
    HttpGet get(HttpGet::Mode::kFile);
    get.SetFile(dir_->filePath("file.run"), 1 << 20);
    QString failure;
    qint64 received = 0;
    connect(&get, &HttpGet::failed, this, [&](const QString& reason) { failure = reason; });
    connect(&get, &HttpGet::progress, this, [&](qint64 bytes) { received = bytes; });
    QVERIFY(get.Get(QUrl(server_->BaseUrl() + "/download/file.run")));
    QTRY_COMPARE_WITH_TIMEOUT(received, qint64{3000}, 3000);
    QVERIFY(!get.Get(QUrl(server_->BaseUrl() + "/download/file.run")));
    get.Abort();
    QCOMPARE(failure, QStringLiteral("aborted"));  // before Abort returned
    QVERIFY(!get.Busy());
    QCOMPARE(server_->Count("/download/file.run"), 1);
    QTest::qWait(50);
    QVERIFY(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
  }

  void redirectsAreFollowedOnlyToHttps() {
    SelfSignedTlsServer tls;
    server_->Serve("/to-http", Route::Redirect(server_->BaseUrl().toUtf8() + "/elsewhere"));
    server_->Serve("/elsewhere", Route::Ok("[data full]\n"));
    server_->Serve("/to-https", Route::Redirect(tls.Url("/update.ini").toUtf8()));
    HttpGet get(HttpGet::Mode::kText);
    Outcome outcome = Run(get, QUrl(server_->BaseUrl() + "/to-http"));
    QVERIFY(outcome.failure.startsWith("refused a redirect"));
    QCOMPARE(server_->Count("/elsewhere"), 0);

    outcome = Run(get, QUrl(server_->BaseUrl() + "/to-https"));
    QVERIFY(outcome.finished);
    QVERIFY(outcome.text.isEmpty());
    QTRY_COMPARE(tls.handshakes, 1);
  }

  void httpsNeedsAVerifiedCertificate() {
    SelfSignedTlsServer tls;
    HttpGet get(HttpGet::Mode::kText);
    const Outcome outcome = Run(get, QUrl(tls.Url("/update.ini")));
    QVERIFY(outcome.finished);
    QVERIFY(outcome.text.isEmpty());
    QVERIFY2(outcome.failure.contains("certificate", Qt::CaseInsensitive),
             qPrintable(outcome.failure));
    QCOMPARE(tls.handshakes, 1);
  }

  void addressRules_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("url");  // empty: refused
    QTest::newRow("https") << "https://updates.example.org"
                           << "https://updates.example.org/update.ini";
    QTest::newRow("https folder") << "https://example.org/vm/"
                                  << "https://example.org/vm/update.ini";
    QTest::newRow("https port") << "https://example.org:8443/vm"
                                << "https://example.org:8443/vm/update.ini";
    QTest::newRow("http loopback") << "http://127.0.0.1:8080"
                                   << "http://127.0.0.1:8080/update.ini";
    QTest::newRow("http loopback net") << "http://127.1.2.3"
                                       << "http://127.1.2.3/update.ini";
    QTest::newRow("http loopback v6") << "http://[::1]:81"
                                      << "http://[::1]:81/update.ini";
    QTest::newRow("http elsewhere") << "http://updates.example.org"
                                    << "";
    QTest::newRow("http localhost name") << "http://localhost:8080"
                                         << "";
    QTest::newRow("http private net") << "http://192.168.1.1"
                                      << "";
    QTest::newRow("ftp") << "ftp://example.org"
                         << "";
    QTest::newRow("file") << "file:///tmp"
                          << "";
    QTest::newRow("no host") << "https:///update"
                             << "";
    QTest::newRow("query") << "https://example.org/?a=b"
                           << "";
    QTest::newRow("user") << "https://me@example.org"
                          << "";
    QTest::newRow("empty") << ""
                           << "";
  }
  void addressRules() {
    QFETCH(QString, base);
    QFETCH(QString, url);
    const std::optional<QUrl> made = UpdateUrl(base, "/update.ini");
    QCOMPARE(made ? made->toString() : QString(), url);
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<LoopbackHttpServer> server_;
};

}  // namespace vm::update

VM_QTEST_GUILESS_MAIN(vm::update::HttpGetTest)
#include "http_get_qtest.moc"
