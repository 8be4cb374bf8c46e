// The browser's one canvas shared by every window (its stacking has no SDL
// in it, so it is checked here): alerts placed over the game's window as
// the desktop would place them, drawn in the order shown, and the game's
// picture whole again once they close.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/interface/WindowCanvas.h"
#include "platform/sdl/WindowSetup.h"
#include "platform/web/CanvasStack.h"

namespace {

using zorbalt::platform::WindowCanvas;
using zorbalt::platform::sdl::CanvasStack;
using zorbalt::platform::sdl::WindowSetup;

constexpr int32 kWidth = 64, kHeight = 48;

WindowSetup Asked(int32 left, int32 top, bool centered) {
    WindowSetup setup;
    setup.left = left;
    setup.top = top;
    setup.centered = centered;
    setup.modal = true;
    return setup;
}

void Fill(WindowCanvas& canvas, uint8 index) {
    {
        std::lock_guard<std::mutex> guard(canvas.Mutex());
        std::memset(canvas.Content(), index, size_t(canvas.Width()) * size_t(canvas.Height()));
    }
    canvas.MarkDirty();
}

// A host and its layers' canvases, by window id.
struct Canvases {
    WindowCanvas host{kWidth, kHeight};
    std::map<int32, std::unique_ptr<WindowCanvas>> layers;
    CanvasStack stack;

    Canvases() { stack.Resize(kWidth, kHeight); }
    WindowCanvas& Add(int32 id, const WindowSetup& setup, int32 width, int32 height, uint8 index) {
        auto& canvas = layers[id] = std::make_unique<WindowCanvas>(width, height);
        Fill(*canvas, index);
        stack.AddLayer(id, setup, width, height);
        return *canvas;
    }
    bool Compose(int32& first, int32& last, bool withHost = true) {
        return stack.Compose(withHost ? &host : nullptr, [this](int32 id) {
            auto it = layers.find(id);
            return it != layers.end() ? it->second.get() : nullptr;
        }, first, last);
    }
    void Compose() {
        int32 first = 0, last = 0;
        Compose(first, last);
    }
    uint8 At(int32 x, int32 y) const { return stack.Picture()[size_t(y) * kWidth + size_t(x)]; }
};

TEST(CanvasStackTest, LayersLieWhereTheDesktopWouldPutThemInsideTheCanvas) {
    struct Case {
        const char* what;
        WindowSetup setup;
        int32 width, height;
        int32 x, y;
    };
    // The host asked for (100, 50): a layer's place is taken relative to it.
    const Case cases[] = {
        {"centred", Asked(0, 0, true), 20, 10, 22, 19},
        {"centred, larger than the canvas", Asked(0, 0, true), 80, 60, 0, 0},
        {"at its place beside the host", Asked(110, 60, false), 20, 10, 10, 10},
        {"above and left of the host: moved inside", Asked(90, 40, false), 20, 10, 0, 0},
        {"past the right and bottom: moved inside", Asked(160, 100, false), 20, 10, 44, 38},
    };
    for (const Case& c : cases) {
        CanvasStack stack;
        stack.Resize(kWidth, kHeight);
        stack.SetHostPlace(100, 50);
        stack.AddLayer(7, c.setup, c.width, c.height);
        int32 x = -1, y = -1;
        stack.OriginOf(7, x, y);
        EXPECT_EQ(x, c.x) << c.what;
        EXPECT_EQ(y, c.y) << c.what;
    }
}

TEST(CanvasStackTest, ShownLayersCoverTheHostInTheOrderShownAndLeaveItWholeWhenHidden) {
    Canvases canvases;
    Fill(canvases.host, 3);
    canvases.Add(1, Asked(0, 0, true), 20, 10, 5);   // at (22, 19)
    canvases.Add(2, Asked(30, 25, false), 20, 10, 6);  // overlaps the first's right part
    canvases.Compose();
    EXPECT_EQ(canvases.At(25, 20), 3) << "a layer not yet shown is not drawn";
    EXPECT_EQ(canvases.stack.Top(), 0);

    canvases.stack.Raise(1, true);
    canvases.stack.Raise(2, true);
    canvases.Compose();
    EXPECT_EQ(canvases.At(25, 20), 5);
    EXPECT_EQ(canvases.At(35, 27), 6) << "the one shown last lies on top";
    EXPECT_EQ(canvases.At(0, 0), 3);
    EXPECT_EQ(canvases.stack.Top(), 2);

    // The game goes on drawing under them: they stay on top.
    Fill(canvases.host, 4);
    canvases.Compose();
    EXPECT_EQ(canvases.At(0, 0), 4);
    EXPECT_EQ(canvases.At(35, 27), 6);

    canvases.stack.Raise(1, true);  // shown again: above the other
    canvases.Compose();
    EXPECT_EQ(canvases.At(35, 27), 5);

    canvases.stack.Raise(1, false);
    canvases.stack.RemoveLayer(2);
    canvases.Compose();
    EXPECT_EQ(canvases.stack.Top(), 0);
    for (int32 y = 0; y < kHeight; ++y) {
        for (int32 x = 0; x < kWidth; ++x) ASSERT_EQ(canvases.At(x, y), 4) << x << "," << y;
    }
}

TEST(CanvasStackTest, OnlyWhatChangedIsComposedAndAHeldWindowKeepsItsLastPicture) {
    Canvases canvases;
    Fill(canvases.host, 3);
    WindowCanvas& alert = canvases.Add(1, Asked(0, 0, true), 20, 10, 5);
    canvases.stack.Raise(1, true);
    int32 first = 0, last = 0;
    ASSERT_TRUE(canvases.Compose(first, last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, kHeight);
    EXPECT_FALSE(canvases.Compose(first, last)) << "nothing changed";

    canvases.host.MarkRowsDirty(2, 4);
    ASSERT_TRUE(canvases.Compose(first, last));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 4);

    // The alert mid-redraw: its old picture stays, also over rows the host redraws.
    alert.Hold();
    Fill(alert, 9);
    canvases.host.MarkRowsDirty(0, kHeight);
    canvases.Compose();
    EXPECT_EQ(canvases.At(25, 20), 5);
    alert.Release();
    canvases.Compose();
    EXPECT_EQ(canvases.At(25, 20), 9);

    // Without a game window the others lie on black.
    canvases.stack.Invalidate();
    ASSERT_TRUE(canvases.Compose(first, last, false));
    EXPECT_EQ(canvases.At(0, 0), 0);
    EXPECT_EQ(canvases.At(25, 20), 9);
}

}  // namespace
