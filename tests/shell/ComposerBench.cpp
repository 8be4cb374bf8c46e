// Hand-run benchmarks of the composer's per-frame work; never run by ctest.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "video/bCVideo.h"

namespace {

// A composer with a full background, a 32 x 32 and a 24 x 32 sprite and a
// 1280 x 720 playfield buffer with the given stride.
struct Composer {
    CVideo video;
    std::vector<uint8> playfield;

    explicit Composer(uint32 stride) : playfield(size_t(stride) * 720, 0) {
        video.mSpriteMax = 50;
        video.mSprites = new SbSprite[50];
        video.mSpriteCount = 3;
        SbSprite& nerd = video.mSprites[0];
        nerd.mWidth = nerd.mHeight = 32;
        nerd.mImage[0] = new uint8[32 * 32];
        for (int i = 0; i < 32 * 32; ++i) nerd.mImage[0][i] = uint8((i % 3) == 0 ? 0 : 40 + i % 20);
        SbSprite& fond = video.mSprites[1];
        fond.mWidth = 1280;
        fond.mHeight = 720;
        fond.mImage[0] = fond.mImage[1] = new uint8[1280 * 720];
        std::memset(fond.mImage[0], 7, 1280 * 720);
        SbSprite& walker = video.mSprites[2];
        walker.mWidth = 24;
        walker.mHeight = 32;
        walker.mImage[0] = new uint8[24 * 32];
        for (int i = 0; i < 24 * 32; ++i) walker.mImage[0][i] = uint8((i % 4) == 0 ? 0 : 60 + i % 30);
        video.mFullFondIndex = 1;
        video.mBits[0] = playfield.data();
        video.mBitsLength[0] = uint32(playfield.size());
        video.mBytesPerRow[0] = stride;
    }
    ~Composer() { video.mSprites[1].mImage[1] = nullptr; }
};

void BM_ClearScreen(benchmark::State& state) {
    Composer c(uint32(state.range(0)));
    for (auto _ : state) {
        c.video.clearScreen(1);
        benchmark::DoNotOptimize(c.playfield.data());
    }
}
BENCHMARK(BM_ClearScreen)->Arg(1280)->Arg(1284);

// A crowd of 24 x 32 walkers at places that move every frame.
void drawCrowd(CVideo& video, long count, long frame) {
    for (long i = 0; i < count; ++i) {
        video.blitSpriteMask((i * 37 + frame * 3) % 1256, (i * 53 + frame * 2) % 688, 2, 0);
    }
}

// The clear alone, after the crowd (the argument: how many walkers) was
// drawn since the one before, as in every frame of the game.
void BM_ClearScreenAfterCrowd(benchmark::State& state) {
    Composer c(1280);
    long frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        drawCrowd(c.video, state.range(0), ++frame);
        state.ResumeTiming();
        c.video.clearScreen(1);
        benchmark::DoNotOptimize(c.playfield.data());
    }
}
BENCHMARK(BM_ClearScreenAfterCrowd)->Arg(50)->Arg(200)->Arg(300);

// A frame's composing: the clear, then the crowd.
void BM_ClearAndCrowd(benchmark::State& state) {
    Composer c(1280);
    long frame = 0;
    for (auto _ : state) {
        c.video.clearScreen(1);
        drawCrowd(c.video, state.range(0), ++frame);
        benchmark::DoNotOptimize(c.playfield.data());
    }
}
BENCHMARK(BM_ClearAndCrowd)->Arg(200);

// The crowd's share of a frame: 200 masked 32 x 32 blits.
void BM_CrowdBlits(benchmark::State& state) {
    Composer c(1280);
    for (auto _ : state) {
        for (long i = 0; i < 200; ++i) c.video.blitSpriteMask((i * 37) % 1248, (i * 53) % 688, 0, 0);
        benchmark::DoNotOptimize(c.playfield.data());
    }
}
BENCHMARK(BM_CrowdBlits);

}  // namespace

BENCHMARK_MAIN();
