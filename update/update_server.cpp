#include "update/update_server.h"

#include <QHostAddress>

#include "platform/settings_store.h"

#ifndef VM_UPDATE_SERVER
#error "VM_UPDATE_SERVER comes from CMake"
#endif

namespace vm::update {

QString BuiltInUpdateServer() {
  return QStringLiteral(VM_UPDATE_SERVER);
}

QString ConfiguredUpdateServer(const platform::AppSettings& settings) {
  const std::optional<std::string> server = settings.UpdateServer();
  return server ? QString::fromStdString(*server) : BuiltInUpdateServer();
}

bool FetchAllowed(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty()) return false;
  if (url.scheme() == QLatin1String("https")) return true;
  if (url.scheme() != QLatin1String("http")) return false;
  const QHostAddress host(url.host());
  return !host.isNull() && host.isLoopback();
}

std::optional<QUrl> UpdateUrl(const QString& base, std::string_view path) {
  QUrl url(base.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty()) {
    return std::nullopt;
  }
  QString folder = url.path();
  while (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
  url.setPath(folder + QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
  if (!FetchAllowed(url)) return std::nullopt;
  return url;
}

}  // namespace vm::update
