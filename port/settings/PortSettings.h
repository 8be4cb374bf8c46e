// The comforts a player chooses on the command line or in the settings file:
// full screen, scale and mute. The game's own rules never read these; only
// the platform layer does (presentation and audio output).
//
// Threads: filled by the entry function before any other thread starts, then
// read by the display server and the audio output; the full-screen flag is
// also written by the display server when the player switches.
#pragma once

#include "platform/app/PortHooks.h"

struct PortChoices;

// Fills the settings from the player's settings file and then from the
// command line's choices, which win, and hands the platform the port's
// hooks (the settings file, screenshots). Problems with the file are told
// on standard error, one line each; the game starts all the same.
void fillPortSettings(const PortChoices& commandLine);

// Stores the full-screen choice in the settings file, when the player
// switches. A file that cannot be written gives one line on standard error.
void savePortFullScreen(bool fullScreen);
