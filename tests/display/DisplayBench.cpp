// Hand-run benchmark of the display's hot paths: presenting a 640 x 499
// window picture from its 8-bit pixels (all of it changed, or a crowd's
// worth), and DrawBitmap of the 640 x 353
// visible part of the 1280 x 720 playfield bitmap. Results: docs/bench-display.md.
#include <cstdlib>
#include <cstring>

#include <benchmark/benchmark.h>

#include "platform/interface/Bitmap.h"
#include "platform/interface/View.h"
#include "platform/interface/Window.h"
#include "platform/kernel/Kernel.h"
#include "platform/testing/DisplayTestSeam.h"

namespace {

using namespace zorbalt::platform::testing;

struct GameLikeWindow {
    GameLikeWindow() {
        window = new BWindow(BRect(100, 30, 739, 528), "bench", B_TITLED_WINDOW, B_NOT_RESIZABLE);
        view = new BView(BRect(0, 19, 1279, 738), "ecran1", B_FOLLOW_NONE, B_WILL_DRAW);
        bitmap = new BBitmap(BRect(0, 0, 1279, 719), B_CMAP8);
        auto* bits = static_cast<uint8*>(bitmap->Bits());
        for (int32 i = 0; i < bitmap->BitsLength(); ++i) bits[i] = uint8(i * 7);
        window->Lock();
        window->AddChild(view);
        view->ResizeTo(640, 352);
        view->ScrollTo(320, 180);
        window->Show();
        window->Unlock();
        Sync(window);
    }
    ~GameLikeWindow() {
        if (window->Lock()) window->Quit();
        delete bitmap;
    }
    BWindow* window;
    BView* view;
    BBitmap* bitmap;
};

// The time inside the display server, from the 8-bit pixels to the desktop,
// of frames that paint(bits, stride, step) changes.
template <typename Paint>
void PresentFrames(benchmark::State& state, Paint paint) {
    GameLikeWindow game;
    if (game.window->InitCheck() != B_OK) {
        state.SkipWithError("no display");
        return;
    }
    auto* bits = static_cast<uint8*>(game.bitmap->Bits());
    int32 step = 0;
    for (auto _ : state) {
        paint(bits, game.bitmap->BytesPerRow(), ++step);
        const uint64 before = PresentCount();  // before drawing: the server may present at once
        game.window->Lock();
        game.view->DrawBitmap(game.bitmap, game.bitmap->Bounds(), game.bitmap->Bounds());
        game.window->Unlock();
        Sync(game.window);
        if (PresentCount() == before) {
            state.SkipWithError("nothing presented");
            return;
        }
        state.SetIterationTime(double(LastPresentTime()) / 1e6);
    }
}

// A picture that changed everywhere, as when the playfield scrolls.
void BM_PresentWindowFrame(benchmark::State& state) {
    PresentFrames(state, [](uint8* bits, int32 stride, int32 step) {
        for (int32 i = 0; i < stride * 720; ++i) bits[i] = uint8(i * 7 + step);
    });
}
BENCHMARK(BM_PresentWindowFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A frame of the walking crowd: sixty 24 x 32 sprites in the 640 x 352
// view each move a pixel, the rest of the picture stays.
void BM_PresentCrowdFrame(benchmark::State& state) {
    PresentFrames(state, [](uint8* bits, int32 stride, int32 step) {
        for (int32 n = 0; n < 60; ++n) {
            const int32 left = 320 + (n * 97) % 600 + step % 8, top = 180 + (n * 53) % 300;
            for (int32 y = top; y < top + 32; ++y)
                for (int32 x = left; x < left + 24; ++x) bits[y * stride + x] = uint8(n + step);
        }
    });
}
BENCHMARK(BM_PresentCrowdFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// DrawBitmap as the playfield view does it each frame, under the window lock.
void BM_DrawBitmapVisiblePart(benchmark::State& state) {
    GameLikeWindow game;
    const BRect all = game.bitmap->Bounds();
    for (auto _ : state) {
        game.window->Lock();
        game.view->DrawBitmap(game.bitmap, all, all);
        game.window->Unlock();
    }
}
BENCHMARK(BM_DrawBitmapVisiblePart)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
