// The desktop's events as the windows' messages: the pointer and its
// buttons to the window that takes them (the one pressed in, while a button
// is held), keys and text to the focused one, the desktop's window events
// to the window they name. The port's own keys (F11 and Alt+Enter for full
// screen, PrintScreen and F12 for a screenshot) are handled here and never
// reach the game. Display server's thread only.
#pragma once

#include <string>

#include <SDL.h>

#include "platform/interface/Geometry.h"
#include "platform/kernel/KernelTypes.h"

namespace zorbalt::platform::sdl {

class DisplayWindows;
struct DisplayWindow;

class InputRouter {
public:
    explicit InputRouter(DisplayWindows& windows) : mWindows(windows) {}

    // Routes `first` and every event already queued after it.
    void HandleAll(SDL_Event& first);
    void Handle(const SDL_Event& event);
    // The window is closing: nothing more is routed to it.
    void Forget(int32 id);

private:
    void HandleMotion(const SDL_MouseMotionEvent& event);
    void HandleButtonDown(const SDL_MouseButtonEvent& event);
    void HandleButtonUp(const SDL_MouseButtonEvent& event);
    void HandleText(const SDL_TextInputEvent& event);
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void HandleKey(const SDL_KeyboardEvent& event);
    void FlushPendingKey();
    void PostKey(int32 windowId, const std::string& text, int32 key, uint32 modifiers);
    bool HandlePortKey(DisplayWindow& entry, const SDL_KeyboardEvent& event);

    DisplayWindows& mWindows;
    int32 mPressedId = 0;  // the window that took the press, while a button is held
    int32 mButtons = 0;
    // A printable key waits for its text from SDL's text input.
    bool mKeyPending = false;
    int32 mPendingWindow = 0;
    SDL_Keysym mPendingKeysym{};
    bool mSwallowText = false;
};

}  // namespace zorbalt::platform::sdl
