// SIGINT, SIGTERM and SIGHUP as requests to stop: once caught, they no longer end the process
// on the spot but are recorded, so that the running operation stops the way a cancel does and
// removes what it has not finished.
#pragma once

namespace vm::platform {

// Catches the three signals from now on. A blocking read or wait is interrupted by them
// (no automatic restart), so that a prompt does not hold a stop back.
void CatchTerminationSignals();

// The first caught signal, or 0 while none has come.
int CaughtTerminationSignal();

// A descriptor that becomes readable when a signal is caught, for an event loop to watch
// (valid after CatchTerminationSignals).
int TerminationSignalDescriptor();

// Empties the descriptor's queue once its signals have been handled.
void DrainTerminationSignals();

// The name of a caught request for messages ("SIGINT"; on Windows the console event, "CTRL_C_EVENT").
const char* TerminationSignalName(int signal);

}  // namespace vm::platform
