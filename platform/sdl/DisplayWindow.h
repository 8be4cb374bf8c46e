// What the display server keeps of one window. Server thread only.
#pragma once

#include <memory>

#include <SDL.h>

#include "platform/kernel/KernelTypes.h"
#include "platform/sdl/FullScreenSwitch.h"
#include "platform/sdl/WindowFit.h"
#include "platform/sdl/WindowPresenter.h"

namespace zorbalt::platform {
class WindowCanvas;
class WindowPort;
}  // namespace zorbalt::platform

namespace zorbalt::platform::sdl {

struct DisplayWindow {
    int32 id = 0;
    // In the browser every window has the page's one SDL window, and the
    // presenter and the switch are the desktop's only.
    SDL_Window* window = nullptr;
    std::unique_ptr<WindowPresenter> presenter;
    std::unique_ptr<FullScreenSwitch> fullScreenSwitch;
    bool modal = false;
    bool shown = false;
    bool exposed = true;
    bool fullScreen = false;
    bool pointerInside = false;  // over the content, as opposed to the black around it
    int32 restoreFocus = 0;  // the window to give the keyboard back to
    WindowFit::Request fitRequest;  // what its size and place were chosen from
    bool framed = false;            // fitted again once shown, with the frame the desktop tells
    bool toldLowered = false;
    std::shared_ptr<WindowCanvas> canvas;
    std::shared_ptr<WindowPort> port;
};

}  // namespace zorbalt::platform::sdl
