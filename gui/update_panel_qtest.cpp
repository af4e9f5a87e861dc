// The Update panel of the real main window against a loopback update server: the offered and
// installed versions, unusable and missing information, an unreachable server, failed, refused
// and hostile downloads up to the package handed to the system, cancel, the start-up setting,
// and a build without an update channel.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "app/messages.h"
#include "app/program_version.h"
#include "app/update_check.h"
#include "app/update_info.h"
#include "gui/form_main.h"
#include "platform/code_signature/release_signing.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "ui/message_box.h"
#include "ui/qt_test_main.h"
#include "ui/style.h"
#include "ui/testing/find_control.h"
#include "ui/testing/modal_answerer.h"
#include "update/system_update_installer.h"
#include "update/testing/loopback_http_server.h"

namespace vm::update {
namespace {

namespace fs = std::filesystem;

using testing::LoopbackHttpServer;
using testing::Route;
using ui::testing::Find;
using ui::testing::ModalAnswerer;

// What the server offers as version 9.999.
const QString kPackageName = QString::fromStdString(*UpdateFileName("9.999"));
const QByteArray kProgramPath = "/download/" + kPackageName.toUtf8();
const QByteArray kSignaturePath = kProgramPath + ".sig";

QByteArray Info(const QString& version, const QString& size = QStringLiteral("1536 KB")) {
  return ("[data full]\nversion=" + version + "\nsize=" + size + "\n").toUtf8();
}
QString Installed() {
  return QString::fromStdString(VersionText(CurrentProgramVersion()));
}

// Verifies for real, against the test's publisher key (none: a build without one), but only
// records the hand-over to the system and the end, in their order.
class RecordingInstaller : public SystemUpdateInstaller {
 public:
  using SystemUpdateInstaller::SystemUpdateInstaller;
  bool StartInstallation(const std::string& file, std::string* error) override {
    started = QString::fromStdString(file);
    steps << "hand over";
    if (!handOverError.empty()) *error = handOverError;
    return handOverError.empty();
  }
  void EndProgram() override { steps << "end"; }

  std::string handOverError;  // non-empty: the hand-over fails with this cause
  QString started;
  QStringList steps;
};

// The real main window, started over a loopback update server with CheckUpdate as given.
class Rig {
 public:
  Rig(const UpdateSetup& update, bool checkUpdate) {
    settings_.SetCheckUpdate(checkUpdate);
    gui::FormMainSetup setup;
    setup.languageFolder = platform::ProgramFolder() + "lang/";
    setup.update = update;
    window_ = std::make_unique<gui::FormMain>(setup);
    window_->show();
    if (!window_->Start({})) qFatal("the window did not start");
  }

  QWidget& window() { return *window_; }
  const Language& language() const { return window_->language(); }
  platform::AppSettings& settings() { return settings_; }
  void OpenPanel() { QTest::mouseClick(Find<QWidget>(*window_, "LabelUpdate"), Qt::LeftButton); }
  QString Pending() const { return window_->FormText("LabelUpdateCurrentVersion", "Caption"); }
  void LoadLanguage(const std::string& code) { window_->LoadLanguage(code); }

 private:
  platform::SettingsStore store_;
  platform::AppSettings settings_{store_};
  std::unique_ptr<gui::FormMain> window_;
};

}  // namespace

class UpdatePanelTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    ui::ApplyStyle(*qApp);
    keys_ = *platform::MakeKeyPair();
    otherKeys_ = *platform::MakeKeyPair();
  }

  void init() {
    std::error_code ignored;
    fs::remove(platform::SettingsStore::DefaultPath(), ignored);
    for (const QString& file : DataFiles()) QFile::remove(DataFolder() + file);
    server_ = std::make_unique<LoopbackHttpServer>();
    installer_ = std::make_unique<RecordingInstaller>(
        platform::ToHex(keys_.publicKey.data(), keys_.publicKey.size()));
    connected_ = true;
    setup_ = UpdateSetup();
    setup_.server = server_->BaseUrl();
    setup_.connected = [this] { return connected_; };
    setup_.limits.idleTimeoutMs = 400;
    setup_.limits.textTimeoutMs = 1500;
    setup_.limits.slowWindowMs = 1500;
    setup_.installer = installer_.get();
  }
  void cleanup() { rig_.reset(); }

  void backgroundCheckMarksTheNavigationLabelForTheRun() {
    server_->Serve("/update.ini", Route::Ok(Info("9.999")));
    Start(true);
    QTRY_COMPARE(Text("LabelUpdateAvailableVersion"), QStringLiteral("9.999"));
    QCOMPARE(Text("LabelUpdateCurrentVersion"), Installed());
    QCOMPARE(Text("LabelUpdateAvailableSize"), QStringLiteral("1536 KB"));
    QCOMPARE(Text("LabelUpdate"), QStringLiteral("Update (!)"));
    const testing::SeenRequest& request = server_->requests().at(0);
    QCOMPARE(request.headers.value("referer"), QByteArray("Vaultmere - Update Wizard"));
    QCOMPARE(request.headers.value("user-agent"), QByteArray("UtilMind HTTPGet"));
    // A language load gives every control its caption again, but not this one.
    rig_->LoadLanguage("en");
    QCOMPARE(Text("LabelUpdate"), QStringLiteral("Update (!)"));
    rig_->OpenPanel();
    QVERIFY(Control("BackPanelUpdate")->isVisible());
    QTRY_VERIFY(Control("ButtonUpdateDownload")->isVisible());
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
    Start(false);
    rig_->OpenPanel();
    for (const char* panel : {"BackPanelSettings", "BackPanelSupport"}) {
      QVERIFY2(!Control(panel)->isVisible(), panel);
    }
    QVERIFY(Control("BackPanelUpdate")->isVisible());
    QTRY_VERIFY(Text("LabelUpdateAvailableVersion") != rig_->Pending());
    QCOMPARE(server_->Count("/update.ini"), 1);
    if (available.isEmpty()) {
      const QString unusable = Str(msg::kNotAvailable);
      QCOMPARE(Texts(), (QStringList{unusable, unusable, unusable}));
    } else {
      QCOMPARE(Texts(), (QStringList{Installed(), available, size}));
    }
    QCOMPARE(Control("ButtonUpdateDownload")->isVisible(), download);
    // A check while the panel is open leaves the navigation label alone.
    QCOMPARE(Text("LabelUpdate"), QStringLiteral("Update"));
  }

  void unreachableServerIsReported_data() {
    QTest::addColumn<bool>("listening");
    QTest::newRow("nobody behind the address") << false;
    QTest::newRow("information not found") << true;
  }
  void unreachableServerIsReported() {
    QFETCH(bool, listening);
    if (!listening) server_.reset();  // the window's server address has nobody behind it
    ModalAnswerer answerer;
    Start(false);
    rig_->OpenPanel();
    const QString unreachable = UpdateText(kServerUnreachableText);
    QTRY_COMPARE(Texts(), (QStringList{unreachable, unreachable, unreachable}));
    QVERIFY(!Control("ButtonUpdateDownload")->isVisible());
    QVERIFY(answerer.seen().empty());
  }

  void silentServerIsGivenUpAfterABoundedWait() {
    server_->Serve("/update.ini", Route::Silent());
    ModalAnswerer answerer;
    Start(true);
    QTRY_COMPARE(server_->Count("/update.ini"), 1);
    // While the first request waits, opening the panel asks nothing new: the fetch is busy.
    rig_->OpenPanel();
    QTest::qWait(100);
    QCOMPARE(server_->Count("/update.ini"), 1);
    QCOMPARE(Texts(), (QStringList{rig_->Pending(), rig_->Pending(), rig_->Pending()}));
    // Once the wait has run out, the panel says so, and the next opening asks again.
    const QString unreachable = UpdateText(kServerUnreachableText);
    QTRY_COMPARE(Texts(), (QStringList{unreachable, unreachable, unreachable}));
    rig_->OpenPanel();
    QTRY_COMPARE(server_->Count("/update.ini"), 2);
    QVERIFY(answerer.seen().empty());
  }

  void withoutConnectionNothingIsFetched() {
    server_->Serve("/update.ini", Route::Ok(Info("9.999")));
    connected_ = false;
    Start(true);
    rig_->OpenPanel();
    const QString none = Str(msg::kNoInternetConnection);
    QCOMPARE(Texts(), (QStringList{none, none, none}));
    QVERIFY(!Control("ButtonUpdateDownload")->isVisible());
    QTest::qWait(200);
    QCOMPARE(server_->connections(), 0);
  }

  void startUpCheckFollowsTheSettingAndTheBoxWritesIt() {
    server_->Serve("/update.ini", Route::Ok(Info("9.999")));
    Start(false);
    auto* box = Find<QCheckBox>(rig_->window(), "CheckBoxUpdateStartup");
    QVERIFY(!box->isChecked());
    QTest::qWait(300);
    QCOMPARE(server_->connections(), 0);
    rig_->OpenPanel();
    QTRY_COMPARE(server_->Count("/update.ini"), 1);

    box->click();
    QCOMPARE(rig_->settings().CheckUpdate(), std::optional<bool>(true));
    box->click();
    QCOMPARE(rig_->settings().CheckUpdate(), std::optional<bool>(false));
  }

  void theInstalledVersionsPackageGoesAtStartUp() {
    const QString installed = QString::fromStdString(*UpdateFileName(Installed().toStdString()));
    for (const QString& name : {installed, installed + ".sig", kPackageName}) {
      QFile file(DataFolder() + name);
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    Start(false);
    QCOMPARE(DataFiles(), QStringList{kPackageName});
  }

  void downloadBeforeAnyInformationDownloadsNothing() {
    server_->Serve("/update.ini", Route::Silent());
    server_->Serve(kProgramPath, Route::Ok(Program(5000)));
    Start(false);
    rig_->OpenPanel();
    QTRY_COMPARE(server_->Count("/update.ini"), 1);
    QVERIFY(Control("ButtonUpdateDownload")->isVisible());
    // The information is still on its way: the click asks for it, which the busy fetch drops.
    Find<QPushButton>(rig_->window(), "ButtonUpdateDownload")->click();
    QTRY_VERIFY(!Control("ButtonUpdateDownload")->isVisible());
    QCOMPARE(server_->Count("/update.ini"), 1);
    QCOMPARE(server_->Count(kProgramPath), 0);
  }

  void verifiedPackageIsHandedOverThenTheProgramEnds() {
    const QByteArray program = Program(2201);
    ServeUpdate(Route::Ok(program), Route::Ok(SignatureOf(program, keys_)));
    ModalAnswerer answerer;
    OfferAndDownload();
    QTRY_COMPARE(installer_->steps, (QStringList{"hand over", "end"}));
    QCOMPARE(installer_->started, ProgramFile());
    QCOMPARE(Find<QProgressBar>(rig_->window(), "ProgressBarUpdate")->maximum(), 1536);
    // The user learns what happens next before the program ends.
    QCOMPARE(answerer.seen().size(), size_t{1});
    QCOMPARE(answerer.seen()[0].icon, QMessageBox::Information);
    QCOMPARE(answerer.seen()[0].text,
             ui::DisplayText(UpdateText(kInstallationStartedText).replace("%1", "9.999")));
    QCOMPARE(server_->Count(kProgramPath), 1);
    QCOMPARE(server_->Count(kSignaturePath), 1);
    QCOMPARE(server_->requests().back().headers.value("referer"),
             QByteArray("Vaultmere - Update Wizard"));
    // The package manager reads the package once this program has ended: it stays.
    QCOMPARE(DataFiles(), (QStringList{kPackageName, kPackageName + ".sig"}));
  }

  void failedHandOverKeepsThePackageAndSaysWhere() {
    const QByteArray program = Program(5000);
    ServeUpdate(Route::Ok(program), Route::Ok(SignatureOf(program, keys_)));
    installer_->handOverError = "pkexec is not installed";
    ModalAnswerer answerer;
    OfferAndDownload();
    QTRY_COMPARE(answerer.seen().size(), size_t{1});
    QCOMPARE(installer_->steps, QStringList{"hand over"});
    const ui::testing::SeenMessage& seen = answerer.seen()[0];
    QCOMPARE(seen.text, UpdateText(kInstallationNotStartedText));
    QCOMPARE(seen.informative,
             "pkexec is not installed\n\n" +
                 ui::DisplayText(UpdateText(kPackageKeptText).replace("%1", ProgramFile())));
    QVERIFY(DataFiles().contains(kPackageName));
    QVERIFY(Control("ButtonUpdateDownload")->isVisible());
    QVERIFY(!Control("ProgressBarUpdate")->isVisible());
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
    QTest::newRow("100 GiB announced for 1536 KB offered")
        << Route::Streaming(16 * 1024, 2).Announcing(qint64{100} << 30) << 1;
    QTest::newRow("a byte every 50 ms") << Route::Streaming(1, 50).Announcing(5000) << 1;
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
    QCOMPARE(seen.text, Str(msg::kDownloadFailed));
    QCOMPARE(seen.informative, Str(msg::kDownloadIncomplete) + "\n\n" + Str(msg::kTryAgainLater));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QVERIFY(installer_->steps.isEmpty());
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
    QVERIFY(installer_->steps.isEmpty());
  }

  // Without the publisher's key nothing could verify: no server is asked, whatever the
  // settings name, and the panel says where new versions come from.
  void withoutAPublisherNoServerIsAsked() {
    server_->Serve("/update.ini", Route::Ok(Info("9.999")));
    installer_ = std::make_unique<RecordingInstaller>("");
    setup_.installer = installer_.get();
    setup_.server.reset();
    platform::SettingsStore store;
    QVERIFY(store.WriteString(platform::AppSettings::kKey, "UpdateServer",
                              server_->BaseUrl().toStdString()));
    Start(true);
    rig_->OpenPanel();
    QVERIFY(Control("BackPanelUpdate")->isVisible());
    QCOMPARE(Text("LabelUpdateCurrentVersion"), Installed());
    QVERIFY(Control("LabelUpdateChannel")->isVisible());
    QCOMPARE(Text("LabelUpdateChannel"), ui::DisplayText(UpdateText(kNoUpdateChannelText)));
    for (const char* name :
         {"LabelUpdateAvailableVersion", "LabelUpdateAvailableVersionInfo",
          "LabelUpdateAvailableSize", "LabelUpdateAvailableSizeInfo", "ButtonUpdateDownload",
          "CheckBoxUpdateStartup", "ProgressBarUpdate"}) {
      QVERIFY2(!Control(name)->isVisible(), name);
    }
    Find<QPushButton>(rig_->window(), "ButtonUpdateDownload")->click();
    rig_->OpenPanel();
    QTest::qWait(300);
    QCOMPARE(server_->connections(), 0);
    QCOMPARE(Text("LabelUpdate"), QStringLiteral("Update"));
  }

 private:
  QWidget* Control(const char* name) { return Find<QWidget>(rig_->window(), name); }
  QString Text(const char* name) { return Find<QLabel>(rig_->window(), name)->text(); }
  QStringList Texts() {
    return {Text("LabelUpdateCurrentVersion"), Text("LabelUpdateAvailableVersion"),
            Text("LabelUpdateAvailableSize")};
  }
  QString Str(int n) { return QString::fromStdString(rig_->language().Str(n)); }
  QString UpdateText(const char* key) {
    return QString::fromStdString(rig_->language().UpdateText(key));
  }
  static QString DataFolder() { return QString::fromStdString(platform::AppDataDir()); }
  static QString ProgramFile() { return DataFolder() + kPackageName; }
  // What the downloads left in the data folder.
  static QStringList DataFiles() {
    return QDir(DataFolder()).entryList({"vaultmere*"}, QDir::Files | QDir::Hidden);
  }

  static QByteArray Program(qsizetype size) {
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 31 + 7);
    return bytes;
  }
  QByteArray SignatureOf(const QByteArray& program, const platform::KeyPair& keys) {
    const QString path = QDir::temp().filePath("to-sign");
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
    Start(false);
    rig_->OpenPanel();
    QTRY_VERIFY(Control("ButtonUpdateDownload")->isVisible() &&
                Text("LabelUpdateAvailableVersion") == "9.999");
    Find<QPushButton>(rig_->window(), "ButtonUpdateDownload")->click();
  }

  platform::KeyPair keys_;
  platform::KeyPair otherKeys_;
  void Start(bool checkUpdate) { rig_ = std::make_unique<Rig>(setup_, checkUpdate); }

  bool connected_ = true;
  UpdateSetup setup_;
  std::unique_ptr<LoopbackHttpServer> server_;
  std::unique_ptr<RecordingInstaller> installer_;
  std::unique_ptr<Rig> rig_;
};

}  // namespace vm::update

VM_QTEST_MAIN(vm::update::UpdatePanelTest)
#include "update_panel_qtest.moc"
