// Quit requests from outside the game's windows: a termination signal, or
// the desktop going away. Each becomes a B_QUIT_REQUESTED posted to the
// target looper (the application), as if the player had chosen to quit.
// Posting never waits, so any thread may ask, the signal thread and the
// display server's included.
#pragma once

class BLooper;

namespace zorbalt::platform {

// The looper that quit requests go to; null (before it goes) for none.
void SetQuitTarget(BLooper* target);
// Posts B_QUIT_REQUESTED to the target, if there is one.
void RequestQuit();

// The desktop has gone for good (the display server noticed): nothing can
// be shown or heard any more, so the quit need not wait for either.
void NoteDesktopGone();
bool DesktopGone();

// SIGTERM, SIGINT and SIGHUP: the first is a quit request that also closes
// any open alert (a desktop's log-out sends one signal and waits, and the
// application's thread cannot quit while an alert holds it); the second
// ends the process at once with status 0. Installs once per process; the
// handler only writes a byte to a pipe that a thread of its own reads.
void CatchQuitSignals();

// A quit signal has come: an alert opened from now on closes at once.
bool QuitSignalled();
// What closes every open alert without an answer; set by the alerts, which
// lie above this layer. Must never wait.
void SetAlertCloser(void (*closeAll)());

}  // namespace zorbalt::platform
