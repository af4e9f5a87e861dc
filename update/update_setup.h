// What the main window's update check runs with. The defaults are the real ones; tests point
// the check at a loopback server, decide the connection and replace the installer's start.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "update/http_get.h"

namespace vm {
class UpdateInstaller;
}

namespace vm::update {

struct UpdateSetup {
  // The update server's base address; the setting UpdateServer (else the built-in one) when
  // not given.
  std::optional<QString> server;
  // Whether the system is connected; the system's reachability when empty.
  std::function<bool()> connected;
  HttpGet::Limits limits;
  // Verifies and starts setup programs; the system's, with the built-in publisher, when null.
  // The caller keeps ownership.
  UpdateInstaller* installer = nullptr;
};

}  // namespace vm::update
