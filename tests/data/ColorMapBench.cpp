// Hand-run: the cost of one nearest-colour look-up, table against full scan.
#include <benchmark/benchmark.h>

#include "platform/interface/SystemColorMap.h"

namespace {

using zorbalt::platform::NearestSystemIndex;
using zorbalt::platform::SystemColorMap;

uint32_t next(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// Runs first: the cells are built on demand, so the first pass over a
// palette pays for its cells. One colour in each of 256 cells, as a
// picture's palette would ask.
void BM_FirstLookUpsOf256Cells(benchmark::State& state) {
    uint8_t result = 0;
    for (auto _ : state) {
        for (int k = 0; k < 256; ++k) result ^= NearestSystemIndex(uint8_t(k * 8), uint8_t(k * 40), uint8_t(k * 72));
    }
    benchmark::DoNotOptimize(result);
}
BENCHMARK(BM_FirstLookUpsOf256Cells)->Iterations(1);

void BM_NearestSystemIndex(benchmark::State& state) {
    uint32_t seed = 1;
    for (int c = 0; c < 1 << 15; ++c)  // every cell built outside the timing
        NearestSystemIndex(uint8_t((c >> 10) << 3), uint8_t(((c >> 5) & 31) << 3), uint8_t((c & 31) << 3));
    for (auto _ : state) {
        const uint32_t c = next(seed);
        benchmark::DoNotOptimize(NearestSystemIndex(uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)));
    }
}
BENCHMARK(BM_NearestSystemIndex);

void BM_FullScan(benchmark::State& state) {
    uint32_t seed = 1;
    const auto& map = SystemColorMap();
    for (auto _ : state) {
        const uint32_t c = next(seed);
        const int r = uint8_t(c), g = uint8_t(c >> 8), b = uint8_t(c >> 16);
        int best = 0, bestDistance = 1 << 30;
        for (int i = 0; i < 255; ++i) {
            const int dr = map[i].red - r, dg = map[i].green - g, db = map[i].blue - b;
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_FullScan);

}  // namespace

BENCHMARK_MAIN();
