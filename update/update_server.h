// Where the update check fetches from: the base address of the update server (the setting
// UpdateServer, else the address the program was built with) and the rule for which addresses
// may be fetched at all.
#pragma once

#include <QString>
#include <QUrl>
#include <optional>
#include <string_view>

namespace vm::platform {
class AppSettings;
}

namespace vm::update {

// The build's update server (VM_UPDATE_SERVER).
QString BuiltInUpdateServer();

// The setting UpdateServer when present, else the built-in address.
QString ConfiguredUpdateServer(const platform::AppSettings& settings);

// True for an address that may be fetched: HTTPS with a host, or plain HTTP when the host is a
// loopback address written as such (127.0.0.0/8, ::1), which only tests serve.
bool FetchAllowed(const QUrl& url);

// `path` (beginning with "/") on the server at `base` (scheme, host, optional port and folder;
// no query, fragment or user name). nullopt when `base` is no such address or is not allowed.
std::optional<QUrl> UpdateUrl(const QString& base, std::string_view path);

}  // namespace vm::update
