// Whether the system reports a connection to the internet.
#pragma once

namespace vm::update {

// The reachability of the system's network-information backend: only a backend that reports
// the network as disconnected says no. Without a backend (none installed, or no service to ask)
// the connection is assumed. Needs the application object; the backend is loaded once.
bool SystemReportsConnection();

}  // namespace vm::update
