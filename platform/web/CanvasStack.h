// The page's one canvas as the windows share it: the game's window (the
// host) fills it, the others (alerts, the About box) lie over it in the
// order shown. Composes their 8-bit pictures into the one the canvas
// shows, redrawing only what changed. Display server's thread only.
#pragma once

#include <functional>
#include <vector>

#include "platform/kernel/KernelTypes.h"

namespace zorbalt::platform {
class WindowCanvas;
}

namespace zorbalt::platform::sdl {

struct WindowSetup;

class CanvasStack {
public:
    // The canvas's size (the host's): everything is placed and drawn again.
    void Resize(int32 width, int32 height);
    int32 Width() const { return mWidth; }
    int32 Height() const { return mHeight; }
    // Where the host asked to be: the others' asked places are taken relative to it.
    void SetHostPlace(int32 left, int32 top);

    // A window over the host, hidden until Raise.
    void AddLayer(int32 id, const WindowSetup& setup, int32 width, int32 height);
    void RemoveLayer(int32 id);
    // Shown: on top of the others; hidden: out of the stack.
    void Raise(int32 id, bool shown);
    // The topmost shown layer, 0 when none.
    int32 Top() const;
    // The window's top-left on the canvas (the host's is the origin).
    void OriginOf(int32 id, int32& x, int32& y) const;

    // The next Compose draws everything again.
    void Invalidate() { mAll = mHostAll = true; }
    // Draws what changed: the host (null when there is none or it is
    // hidden) and the shown layers, whose canvases `canvasOf` gives. False
    // when nothing did; else the rows [first, last) that may have.
    bool Compose(WindowCanvas* host, const std::function<WindowCanvas*(int32)>& canvasOf, int32& first, int32& last);
    const uint8* Picture() const { return mPicture.data(); }

private:
    struct Layer {
        int32 id = 0;
        int32 askedLeft = 0, askedTop = 0;
        bool centered = false;
        int32 width = 0, height = 0;
        int32 x = 0, y = 0;  // on the canvas
        bool shown = false;
        bool copied = false;  // pixels holds its picture
        std::vector<uint8> pixels;
    };
    Layer* Find(int32 id);
    const Layer* Find(int32 id) const;
    void Place(Layer& layer) const;
    // Copies the host's changed rows; false when none were.
    bool DrawHost(WindowCanvas& host, int32& first, int32& last);
    void DrawLayer(const Layer& layer);

    int32 mWidth = 0;
    int32 mHeight = 0;
    int32 mHostLeft = 0;
    int32 mHostTop = 0;
    std::vector<Layer> mLayers;  // bottom first; the shown ones in the order shown
    std::vector<uint8> mPicture;
    bool mAll = true;      // every layer is drawn again
    bool mHostAll = true;  // and the host whole, as soon as it is not held
};

}  // namespace zorbalt::platform::sdl
