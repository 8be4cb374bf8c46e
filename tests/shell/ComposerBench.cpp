// Hand-run benchmarks of the composer's per-frame work; never run by ctest.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "video/bCVideo.h"

namespace {

// A composer with a full background, one 32 x 32 sprite and a 1280 x 720
// playfield buffer with the given stride.
struct Composer {
    CVideo video;
    std::vector<uint8> playfield;

    explicit Composer(uint32 stride) : playfield(size_t(stride) * 720, 0) {
        video.mSpriteMax = 50;
        video.mSprites = new SbSprite[50];
        video.mSpriteCount = 2;
        SbSprite& nerd = video.mSprites[0];
        nerd.mWidth = nerd.mHeight = 32;
        nerd.mImage[0] = new uint8[32 * 32];
        for (int i = 0; i < 32 * 32; ++i) nerd.mImage[0][i] = uint8((i % 3) == 0 ? 0 : 40 + i % 20);
        SbSprite& fond = video.mSprites[1];
        fond.mWidth = 1280;
        fond.mHeight = 720;
        fond.mImage[0] = fond.mImage[1] = new uint8[1280 * 720];
        std::memset(fond.mImage[0], 7, 1280 * 720);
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
