// Test seam into the display: inject input as if it came from the desktop,
// read back what a window shows, and answer alerts. Tests only.
// Coordinates are window content coordinates (before any display scaling).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/interface/AlertAnswerHook.h"
#include "platform/interface/Geometry.h"
#include "platform/kernel/KernelTypes.h"

class BWindow;

namespace zorbalt::platform::testing {

void InjectMouseMove(BWindow* window, BPoint where, int32 buttons = 0);
void InjectMouseDown(BWindow* window, BPoint where, int32 buttons = 1);
void InjectMouseUp(BWindow* window, BPoint where);
// text: the key's bytes (UTF-8, or B_FUNCTION_KEY for function keys);
// key: the scan code for the "key" field.
void InjectKeyDown(BWindow* window, const char* text, int32 key, uint32 modifiers = 0);
void InjectCloseBox(BWindow* window);

// Waits until the window has handled everything injected so far and the
// display has composed it. False on time-out.
bool Sync(BWindow* window, bigtime_t timeout = 2000000);

// The window's content as the player would see it, one system colour index
// per pixel, width x height, menu bar included.
bool ReadWindowPixels(BWindow* window, std::vector<uint8>& pixels, int32& width, int32& height);

using AlertRecord = zorbalt::platform::AlertRecord;
// While set, every alert's Go() calls the answerer instead of waiting for
// the player, and returns its answer. Null restores normal alerts.
void SetAlertAnswerer(std::function<int32(const AlertRecord&)> answerer);

// The alert window opened last that is still open (a real alert, shown while
// no answerer is set), waiting up to the time-out for one; null if none.
BWindow* WaitForAlertWindow(bigtime_t timeout = 2000000);
// The record of an alert window, as SetAlertAnswerer would have seen it.
AlertRecord AlertWindowRecord(BWindow* alertWindow);
// Closes every desktop window and ends the display (before a test's own X
// server goes away). Windows made afterwards fail as without a display.
void StopDisplay();
// The time the display took to present the last changed window picture,
// and how many it has presented (benchmarks only).
bigtime_t LastPresentTime();
uint64 PresentCount();
// The whole-number scale the window is shown at on the desktop.
int32 DisplayScale(BWindow* window);
// Full screen as F11 switches it, and whether the window is in it.
void SwitchFullScreen(BWindow* window);
bool IsFullScreen(BWindow* window);
// What the desktop was last given for the window, 0xRRGGBB a pixel, at
// the window's size on the desktop (scale and any black around included).
bool ReadPresentedPixels(BWindow* window, std::vector<uint32>& rgb, int32& width, int32& height);
// The way the window's picture reaches the desktop: "x11-shm", "sdl-surface"
// (see platform/sdl/PresentTarget.cpp), or "none" when it has no desktop window.
std::string PresentationOf(BWindow* window);
// While set, windows opened find no way of presenting, as on a desktop
// that shows nothing.
void RefusePresentation(bool refuse);
// What the display's waits did: slept on the X connection, slept in SDL,
// gave up on the X connection.
struct DisplayWaits {
    uint64 onX = 0, inSdl = 0, fallbacks = 0;
};
DisplayWaits DisplayWaitCounts();
// From now on the display's waits on the X connection fail, as on a
// connection that cannot be waited on.
void FailDisplayXWaits();

}  // namespace zorbalt::platform::testing
