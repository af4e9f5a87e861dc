// The update check from the panel's controls to the started setup program, against a loopback
// server: versions, unusable and missing information, failed and refused downloads, cancel and
// the start-up setting.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

#include "app/language.h"
#include "app/program_version.h"
#include "platform/code_signature/release_signing.h"
#include "platform/settings_store.h"
#include "ui/testing/find_control.h"
#include "ui/testing/modal_answerer.h"
#include "update/system_update_installer.h"
#include "update/testing/loopback_http_server.h"
#include "update/window_update_check.h"

namespace vm::update {
namespace {

using testing::LoopbackHttpServer;
using testing::Route;
using ui::testing::Find;
using ui::testing::ModalAnswerer;

const QByteArray kProgramPath = "/download/vaultmereVV.run";
const QByteArray kSignaturePath = "/download/vaultmereVV.run.sig";

QByteArray Info(const QString& version, const QString& size = QStringLiteral("1536 KB")) {
  return ("[data full]\nversion=" + version + "\nsize=" + size + "\n").toUtf8();
}
QString Installed() {
  return QString::fromStdString(VersionText(CurrentProgramVersion()));
}

// Verifies for real, against the test's publisher key, but only records the start and the end.
class RecordingInstaller : public SystemUpdateInstaller {
 public:
  using SystemUpdateInstaller::SystemUpdateInstaller;
  bool StartProgram(const std::string& program, std::string*) override {
    started = QString::fromStdString(program);
    startedExecutable = QFileInfo(started).isExecutable();
    return true;
  }
  void EndProgram() override { ended = true; }

  QString started;
  bool startedExecutable = false;
  bool ended = false;
};

// A window with the Update panel's controls, the navigation label and the update check.
class Rig {
 public:
  Rig(const UpdateSetup& setup, const QString& appData, const QString& settingsFile)
      : store_(settingsFile.toStdString()), settings_(store_) {
    language_.Load("en", nullptr, nullptr);
    auto* layout = new QVBoxLayout(&window_);
    navigation_ = Add<QLabel>(layout, "LabelUpdate", "Update");
    panel_ = Add<QWidget>(layout, "BackPanelUpdate");
    auto* inner = new QVBoxLayout(panel_);
    UpdatePanelControls controls{panel_,
                                 Add<QLabel>(inner, "LabelUpdateCurrentVersion", kPending),
                                 Add<QLabel>(inner, "LabelUpdateAvailableVersion", kPending),
                                 Add<QLabel>(inner, "LabelUpdateAvailableSize", kPending),
                                 Add<QPushButton>(inner, "ButtonUpdateDownload", "Download"),
                                 Add<QLabel>(inner, "LabelUpdateDownload"),
                                 Add<QProgressBar>(inner, "ProgressBarUpdate"),
                                 Add<QPushButton>(inner, "ButtonUpdateCancel", "Cancel")};
    auto* startup = Add<QCheckBox>(inner, "CheckBoxUpdateStartup");
    startup->setChecked(true);
    for (QWidget* hidden :
         {static_cast<QWidget*>(controls.downloadLabel), static_cast<QWidget*>(controls.progress),
          static_cast<QWidget*>(controls.cancel), panel_}) {
      hidden->hide();
    }
    window_.show();
    WindowUpdateParts parts{controls, startup, [this] { panel_->show(); },
                            [this] { navigation_->setText("Update (!)"); }, &window_};
    update_ = std::make_unique<WindowUpdateCheck>(setup, parts, settings_, language_,
                                                  (appData + "/").toStdString(),
                                                  Installed().toStdString());
  }

  QWidget& window() { return window_; }
  const Language& language() const { return language_; }
  platform::AppSettings& settings() { return settings_; }
  void StartUp(bool checkUpdate) { update_->check().StartUpCheck(checkUpdate); }
  void OpenPanel() { update_->check().LabelUpdateClick(); }
  HttpGet& InfoComponent() { return update_->transfers().InfoComponent(); }

  static constexpr const char* kPending = "Determining...";

 private:
  template <typename W>
  W* Add(QVBoxLayout* layout, const char* name, const QString& text = {}) {
    auto* widget = new W;
    widget->setObjectName(name);
    if constexpr (std::is_base_of_v<QLabel, W> || std::is_base_of_v<QAbstractButton, W>) {
      widget->setText(text);
    }
    layout->addWidget(widget);
    return widget;
  }

  platform::SettingsStore store_;
  platform::AppSettings settings_;
  Language language_{VM_LANG_SOURCE_DIR};
  QWidget window_;
  QLabel* navigation_ = nullptr;
  QWidget* panel_ = nullptr;
  std::unique_ptr<WindowUpdateCheck> update_;
};

}  // namespace

class UpdateCheckTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    keys_ = *platform::MakeKeyPair();
    otherKeys_ = *platform::MakeKeyPair();
  }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QDir(dir_->path()).mkpath("data");
    server_ = std::make_unique<LoopbackHttpServer>();
    installer_ = std::make_unique<RecordingInstaller>(
        platform::ToHex(keys_.publicKey.data(), keys_.publicKey.size()));
    connected_ = true;
    UpdateSetup setup;
    setup.server = server_->BaseUrl();
    setup.connected = [this] { return connected_; };
    setup.limits.idleTimeoutMs = 400;
    setup.limits.textTimeoutMs = 1500;
    setup.installer = installer_.get();
    rig_ = std::make_unique<Rig>(setup, dir_->filePath("data"), dir_->filePath("settings.ini"));
  }
  void cleanup() { rig_.reset(); }

  void backgroundCheckMarksTheNavigationLabel() {
    server_->Serve("/update.ini", Route::Ok(Info("9.999")));
    rig_->StartUp(true);
    QTRY_COMPARE(Text("LabelUpdateAvailableVersion"), QStringLiteral("9.999"));
    QCOMPARE(Text("LabelUpdateCurrentVersion"), Installed());
    QCOMPARE(Text("LabelUpdateAvailableSize"), QStringLiteral("1536 KB"));
    QVERIFY(!Control("ButtonUpdateDownload")->isHidden());
    QCOMPARE(Text("LabelUpdate"), QStringLiteral("Update (!)"));
    const testing::SeenRequest& request = server_->requests().at(0);
    QCOMPARE(request.headers.value("referer"), QByteArray("Vaultmere - Update Wizard"));
    QCOMPARE(request.headers.value("user-agent"), QByteArray("UtilMind HTTPGet"));
  }

  void openedPanelShowsWhatTheServerOffers_data() {
    QTest::addColumn<QByteArray>("info");
    QTest::addColumn<QString>("available");  // empty: Str16 in all three labels
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("download");
    QTest::newRow("newer") << Info("9.999") << "9.999"
                           << "1536 KB" << true;
    QTest::newRow("equal") << Info(Installed()) << Installed() << "1536 KB" << false;
    QTest::newRow("nothing offered")
        << QByteArray("[other]\nversion=9.999\nsize=1 KB\n") << Installed() << "0" << false;
    QTest::newRow("marker last") << QByteArray("a\nb\n[data full]\n") << ""
                                 << "" << true;
    QTest::newRow("version 3.1") << Info("3.1") << ""
                                 << "" << true;
  }
  void openedPanelShowsWhatTheServerOffers() {
    QFETCH(QByteArray, info);
    QFETCH(QString, available);
    QFETCH(QString, size);
    QFETCH(bool, download);
    server_->Serve("/update.ini", Route::Ok(info));
    rig_->OpenPanel();
    QVERIFY(Control("BackPanelUpdate")->isVisible());
    QTRY_COMPARE(server_->Count("/update.ini"), 1);
    QTRY_VERIFY(Text("LabelUpdateAvailableVersion") != Rig::kPending);
    if (available.isEmpty()) {
      const QString unusable = Str(16);
      QCOMPARE(Texts(), (QStringList{unusable, unusable, unusable}));
    } else {
      QCOMPARE(Texts(), (QStringList{Installed(), available, size}));
    }
    QCOMPARE(Control("ButtonUpdateDownload")->isVisible(), download);
    // A check while the panel is open leaves the navigation label alone.
    QCOMPARE(Text("LabelUpdate"), QStringLiteral("Update"));
  }

  void failedChecksLeaveTheLabelsWithinABoundedWait_data() {
    QTest::addColumn<bool>("reachable");
    QTest::newRow("unreachable") << false;
    QTest::newRow("never answers") << true;
  }
  void failedChecksLeaveTheLabelsWithinABoundedWait() {
    QFETCH(bool, reachable);
    if (!reachable) server_.reset(new LoopbackHttpServer);  // the rig's port is closed now
    if (reachable) server_->Serve("/update.ini", Route::Silent());
    ModalAnswerer answerer;
    QElapsedTimer clock;
    clock.start();
    rig_->OpenPanel();
    QTRY_VERIFY_WITH_TIMEOUT(!rig_->InfoComponent().Busy(), 5000);
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(Texts(), (QStringList{Rig::kPending, Rig::kPending, Rig::kPending}));
    QVERIFY(answerer.seen().empty());
  }

  void withoutConnectionNothingIsFetched() {
    server_->Serve("/update.ini", Route::Ok(Info("9.999")));
    connected_ = false;
    rig_->StartUp(true);
    rig_->OpenPanel();
    const QString none = Str(101);
    QCOMPARE(Texts(), (QStringList{none, none, none}));
    QVERIFY(!Control("ButtonUpdateDownload")->isVisible());
    QTest::qWait(200);
    QCOMPARE(server_->connections(), 0);
  }

  void startUpCheckFollowsTheSettingAndTheBoxWritesIt() {
    server_->Serve("/update.ini", Route::Ok(Info("9.999")));
    rig_->StartUp(false);
    QTest::qWait(300);
    QCOMPARE(server_->connections(), 0);
    rig_->OpenPanel();
    QTRY_COMPARE(server_->Count("/update.ini"), 1);

    auto* box = Find<QCheckBox>(rig_->window(), "CheckBoxUpdateStartup");
    box->click();
    QCOMPARE(rig_->settings().CheckUpdate(), std::optional<bool>(false));
    box->click();
    QCOMPARE(rig_->settings().CheckUpdate(), std::optional<bool>(true));
  }

  void verifiedProgramIsStartedAndTheProgramEnds() {
    const QByteArray program = Program(2201);
    ServeUpdate(Route::Ok(program), Route::Ok(SignatureOf(program, keys_)));
    ModalAnswerer answerer;
    OfferAndDownload();
    QTRY_VERIFY(installer_->ended);
    QCOMPARE(installer_->started, ProgramFile());
    QVERIFY(installer_->startedExecutable);
    QCOMPARE(Find<QProgressBar>(rig_->window(), "ProgressBarUpdate")->maximum(), 1536);
    QVERIFY(answerer.seen().empty());
    QCOMPARE(server_->requests().back().headers.value("referer"),
             QByteArray("Vaultmere - Update Wizard"));
  }

  void refusedDownloadsStartNothingAndLeaveNothing_data() {
    QTest::addColumn<Route>("program");
    QTest::addColumn<int>("signature");  // 0 none (not found), 1 valid, 2 another key's, 3 garbage
    const QByteArray program = Program(5000);
    QTest::newRow("no content length") << Route::Ok(program).WithoutLength() << 1;
    QTest::newRow("shorter than announced") << Route::Ok(program).Announcing(6000) << 1;
    QTest::newRow("exactly 2200 bytes") << Route::Ok(Program(2200)) << 1;
    QTest::newRow("not found") << Route::Status(404, program) << 1;
    QTest::newRow("wrong signature") << Route::Ok(program) << 3;
    QTest::newRow("another key's signature") << Route::Ok(program) << 2;
    QTest::newRow("missing signature") << Route::Ok(program) << 0;
  }
  void refusedDownloadsStartNothingAndLeaveNothing() {
    QFETCH(Route, program);
    QFETCH(int, signature);
    const Route signatureRoute =
        signature == 0 ? Route::Status(404, "missing")
        : signature == 3
            ? Route::Ok(QByteArray(64, 'x'))
            : Route::Ok(SignatureOf(program.body, signature == 1 ? keys_ : otherKeys_));
    ServeUpdate(program, signatureRoute);
    ModalAnswerer answerer;
    OfferAndDownload();
    QTRY_COMPARE(answerer.seen().size(), size_t{1});
    const ui::testing::SeenMessage& seen = answerer.seen()[0];
    QCOMPARE(seen.title, QStringLiteral("Vaultmere"));
    QCOMPARE(seen.text, Str(17));
    QCOMPARE(seen.informative, Str(20) + "\n\n" + Str(21));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QVERIFY(installer_->started.isEmpty());
    QVERIFY(!installer_->ended);
    QVERIFY2(DataFiles().isEmpty(), qPrintable(DataFiles().join(' ')));
    QVERIFY(Control("ButtonUpdateDownload")->isVisible());
    for (const char* name : {"LabelUpdateDownload", "ProgressBarUpdate", "ButtonUpdateCancel"}) {
      QVERIFY2(!Control(name)->isVisible(), name);
    }
  }

  void cancelDuringTheDownloadFetchesTheInformationAgain() {
    ServeUpdate(Route::Ok(Program(100000)).StallingAfter(3000), Route::Ok(""));
    ModalAnswerer answerer;
    OfferAndDownload();
    auto* bar = Find<QProgressBar>(rig_->window(), "ProgressBarUpdate");
    QTRY_COMPARE(bar->value(), 2);  // 3000 bytes in whole kilobytes
    QVERIFY(!Control("ButtonUpdateDownload")->isVisible());
    QVERIFY(Control("LabelUpdateDownload")->isVisible());
    Find<QPushButton>(rig_->window(), "ButtonUpdateCancel")->click();
    for (const char* name : {"LabelUpdateDownload", "ProgressBarUpdate", "ButtonUpdateCancel"}) {
      QVERIFY2(!Control(name)->isVisible(), name);
    }
    QTRY_COMPARE(server_->Count("/update.ini"), 2);
    QTRY_VERIFY(Control("ButtonUpdateDownload")->isVisible());
    QTest::qWait(100);
    QVERIFY(answerer.seen().empty());
    QVERIFY(DataFiles().isEmpty());
    QVERIFY(installer_->started.isEmpty());
  }

 private:
  QWidget* Control(const char* name) { return Find<QWidget>(rig_->window(), name); }
  QString Text(const char* name) { return Find<QLabel>(rig_->window(), name)->text(); }
  QStringList Texts() {
    return {Text("LabelUpdateCurrentVersion"), Text("LabelUpdateAvailableVersion"),
            Text("LabelUpdateAvailableSize")};
  }
  QString Str(int n) { return QString::fromStdString(rig_->language().Str(n)); }
  QString ProgramFile() { return dir_->filePath("data/vaultmereVV.run"); }
  QStringList DataFiles() {
    return QDir(dir_->filePath("data")).entryList(QDir::Files | QDir::Hidden | QDir::System);
  }

  static QByteArray Program(qsizetype size) {
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 31 + 7);
    return bytes;
  }
  QByteArray SignatureOf(const QByteArray& program, const platform::KeyPair& keys) {
    const QString path = dir_->filePath("to-sign");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(program) != program.size()) qFatal("write");
    file.close();
    const std::optional<platform::Signature> signature =
        platform::SignFile(path.toStdString(), keys.secretKey, nullptr);
    QFile::remove(path);
    return QByteArray(reinterpret_cast<const char*>(signature->data()), 64);
  }
  void ServeUpdate(const Route& program, const Route& signature) {
    server_->Serve("/update.ini", Route::Ok(Info("9.999")));
    server_->Serve(kProgramPath, program);
    server_->Serve(kSignaturePath, signature);
  }
  // Opens the panel, waits for the offer and clicks Download.
  void OfferAndDownload() {
    rig_->OpenPanel();
    QTRY_VERIFY(Control("ButtonUpdateDownload")->isVisible() &&
                Text("LabelUpdateAvailableVersion") == "9.999");
    Find<QPushButton>(rig_->window(), "ButtonUpdateDownload")->click();
  }

  platform::KeyPair keys_;
  platform::KeyPair otherKeys_;
  bool connected_ = true;
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<LoopbackHttpServer> server_;
  std::unique_ptr<RecordingInstaller> installer_;
  std::unique_ptr<Rig> rig_;
};

}  // namespace vm::update

QTEST_MAIN(vm::update::UpdateCheckTest)
#include "update_check_qtest.moc"
