// The program's entry, callable from in-process tests as well as from main.
#pragma once

class CReplaySession;

// Runs the whole game with the settings as they stand; always returns 0.
int zorbaltMain();
// The same, recording or playing a replay as the prepared session says:
// 0, or the session's status when a played replay went another way.
int zorbaltMain(CReplaySession* replay);

// Reads the command line over the settings, then runs the game: 0, or for
// a command line it cannot read, one line and the usage on standard error
// and kCommandLineErrorStatus, before any window opens; a replay that cannot
// be played gives one line and CReplaySession::kBadReplay the same way.
int zorbaltMain(int argc, char** argv);
