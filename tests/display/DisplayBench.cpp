// Hand-run benchmark of the display's two hot paths: presenting a 640 x 499
// window picture from its 8-bit pixels, and DrawBitmap of the 640 x 353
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

// The time inside the display server, from the 8-bit pixels to the desktop.
void BM_PresentWindowFrame(benchmark::State& state) {
    GameLikeWindow game;
    if (game.window->InitCheck() != B_OK) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        game.window->Lock();
        game.view->DrawBitmap(game.bitmap, game.bitmap->Bounds(), game.bitmap->Bounds());
        game.window->Unlock();
        const uint64 before = PresentCount();
        Sync(game.window);
        if (PresentCount() == before) {
            state.SkipWithError("nothing presented");
            return;
        }
        state.SetIterationTime(double(LastPresentTime()) / 1e6);
    }
}
BENCHMARK(BM_PresentWindowFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)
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
