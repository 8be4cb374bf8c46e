// Hand-run: one mixing pass with all 23 single sounds playing over a
// 4096-byte buffer, in both sample types. The "x_realtime" counter is how
// many times faster than the output plays that buffer the pass runs.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "sound/bCSound.h"
#include "tests/sound/SoundFolder.h"

using zorbalt::soundtest::kSingles;
using zorbalt::soundtest::SoundFolder;

namespace {

constexpr long kBytes = 4096;
// Every sound is as long as 100 16-bit passes, so that they all end in the
// same pass and are started again together, outside nearly every pass.
constexpr int kSamples = 512 * 100;

struct Bank {
    SoundFolder folder;
    CSound sound;
    bool ready = false;

    Bank() {
        std::vector<signed char> samples(kSamples);
        for (int k = 0; k < kSamples; ++k) samples[k] = static_cast<signed char>((k * 7) % 200 - 100);
        for (int id = 0; id < kSingles; ++id) folder.WriteSingle(id, samples);
        // The loading trace would land amid the results.
        std::fflush(stdout);
        const int out = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        ready = sound.init() && sound.loadAllSound();
        std::fflush(stdout);
        dup2(out, 1);
        close(null);
        close(out);
    }
    void startAll() {
        for (unsigned long id = 0; id < 23; ++id) sound.addSingle(id);
    }
};

Bank& TheBank() {
    static Bank bank;
    return bank;
}

template <class Pass>
void Run(benchmark::State& state, double bufferSeconds, Pass pass) {
    Bank& bank = TheBank();
    if (!bank.ready) {
        state.SkipWithError("the sound bank did not load");
        return;
    }
    bank.startAll();
    for (auto _ : state) {
        if (!bank.sound.hasSingle(0)) bank.startAll();
        pass(bank.sound);
        benchmark::ClobberMemory();
    }
    state.counters["x_realtime"] = benchmark::Counter(
        bufferSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Pass16(benchmark::State& state) {
    std::vector<short> buffer(kBytes / 2);
    // 1024 stereo frames at 44,100 a second.
    Run(state, 1024.0 / 44100.0, [&](CSound& sound) {
        // The 16-bit pass adds into the buffer; silence keeps the sums in range
        // as the output's would.
        std::fill(buffer.begin(), buffer.end(), short{0});
        sound.process(reinterpret_cast<char*>(buffer.data()), kBytes);
        benchmark::DoNotOptimize(buffer.data());
    });
}
BENCHMARK(BM_Pass16);

#if !ZORBALT_LEGACY
void BM_PassFloat(benchmark::State& state) {
    std::vector<float> buffer(kBytes / 4);
    // 512 stereo frames at 44,100 a second.
    Run(state, 512.0 / 44100.0, [&](CSound& sound) {
        sound.processFloat(buffer.data(), kBytes);
        benchmark::DoNotOptimize(buffer.data());
    });
}
BENCHMARK(BM_PassFloat);
#endif

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
