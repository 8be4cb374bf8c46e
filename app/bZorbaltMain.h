// The program's entry, callable from in-process tests as well as from main.
#pragma once

// Runs the whole game with the settings as they stand; always returns 0.
int zorbaltMain();

// Reads the command line over the settings, then runs the game: 0, or for
// a command line it cannot read, one line and the usage on standard error
// and kCommandLineErrorStatus, before any window opens.
int zorbaltMain(int argc, char** argv);
