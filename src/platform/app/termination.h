#pragma once
// Ending on SIGTERM (and SIGINT) within a second, whatever the game is doing. The signal asks
// the run to end: the headless loop stops before its next frame, a window gets a quit event
// (which also wakes a loop sleeping for one), and the run's own shutdown writes what it must.
// If the process is still there half a second after the signal (stuck in a call that does not
// return), it ends at once with 128 + the signal: every save is written by an atomic rename,
// so cutting one short leaves the file before it whole.

namespace platform {

// Installs the handlers once per process; later calls do nothing.
void InstallTerminationHandler();
// True once SIGTERM or SIGINT has arrived.
bool TerminationRequested();

}  // namespace platform
