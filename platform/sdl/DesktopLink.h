// How the display server reaches the desktop: which of SDL's video drivers
// it may use, and what happens when the desktop goes away under it.
// Server thread only.
#pragma once

namespace zorbalt::platform::sdl {

// Without SDL_VIDEODRIVER in the environment, SDL would fall back to its
// off-screen driver when there is no desktop and the game would run unseen.
// Limits SDL to the drivers that show something; the off-screen and dummy
// drivers stay available to whoever names them (the tests do). Also keeps
// a bad X request from ending the process (a desktop quirk, not a fault).
void ChooseShowingVideoDrivers();

// After video has started on x11: when the X server goes away (the end of
// the desktop session), Xlib would end the process with status 1. Instead
// `lost` is called once on the thread that noticed, and that thread then
// never returns into Xlib: it sleeps until the process ends. On wayland,
// the same once DesktopConnectionLost is called.
void WatchDesktopConnection(void (*lost)());
// The thread that found the Wayland connection broken: calls `lost` as
// above and never returns.
[[noreturn]] void DesktopConnectionLost();

}  // namespace zorbalt::platform::sdl
