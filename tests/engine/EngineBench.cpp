// Run by hand: the work of one frame, and the steadiness of the frame clock.
//   engine_bench [frame|paced|clock] [seconds] [crowd size, paced only; 200]
// Frame: the weapon step and oneFrame over the real composer (generated
// pictures, a window on SDL's dummy driver), 200 nerds with corpses sliding
// and the aim mark shown, without the frame wait. Paced: the same frames
// with the game's 39 ms wait between them, so each starts with the caches
// as the game finds them. Clock: the real loop on an engine thread, each
// frame's start stamped where it shows its frame.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "display/bCViewEcran.h"
#include "display/bCWinEcran.h"
#include "platform/app/Application.h"
#include "platform/kernel/Kernel.h"
#include "platform/testing/ProgramPathOverride.h"
#include "system/bCThread.h"
#include "tests/engine/TestMoteur.h"
#include "video/bCVideo.h"

namespace {

struct Summary {
    double median;
    double p99;
};

Summary summarize(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) { return samples[std::min(samples.size() - 1, size_t(q * double(samples.size())))]; };
    return {at(0.5), at(0.99)};
}

template <class F>
Summary timeEach(int runs, F&& work) {
    std::vector<double> us;
    us.reserve(size_t(runs));
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        work(i);
        const auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    return summarize(std::move(us));
}

void print(const char* what, Summary s) { std::printf("%-44s median %8.1f us   p99 %8.1f us\n", what, s.median, s.p99); }

// Three walkers in four, the rest fresh corpses that slide for 12 frames.
void layOut(TestMoteur& engine, int round) {
    seedBoth(unsigned(1000 + round));
    for (uint32 i = 0; i < engine.mNerdCount; ++i) {
        SNerd& n = engine.nerd(i);
        n = TestMoteur::living(int32(engine.rand_double(1248, 0)), int32(engine.rand_double(688, 0)),
                               engine.rand_double(8, 0), engine.rand_double(6.283185308, 0));
        if (i % 4 == 0) {
            n.mLife = 0;
            n.mSpeed = 12;
            n.mCorpse = int32(i % 3);
        }
    }
    engine.mNerdsLeft = engine.mNerdCount - (engine.mNerdCount + 3) / 4;
}

// The thread's own CPU time, beside the wall time: on a loaded machine the
// wall time's tail is mostly the thread waiting for a core, or for a lock.
double cpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// The automatic rifle firing at the pointer every frame, with the aim mark.
void prepareFrames(TestMoteur& engine) {
    engine.mWeapon = CMoteur::kUzi;  // a counted shot every frame
    engine.mButtonDown = true;       // and the aim mark
    engine.pointerAt(900, 500);
    engine.mScrollX = 640;
    engine.mScrollY = 360;
    layOut(engine, 0);
    for (int i = 0; i < 200; ++i) {  // warm up
        engine.weaponStep();
        engine.oneFrame();
    }
}

void benchPaced(int seconds, uint32 crowd) {
    TestMoteur engine(crowd);
    prepareFrames(engine);
    std::vector<double> wall, cpu;
    for (int i = 0, round = 0; i < seconds * 25; ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(39000));
        if (i % 12 == 0) layOut(engine, ++round);
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = cpuMicros();
        engine.weaponStep();
        engine.oneFrame();
        cpu.push_back(cpuMicros() - c0);
        wall.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    print("paced frame work (39 ms wait between)", summarize(std::move(wall)));
    print("  the same, thread CPU time", summarize(std::move(cpu)));
}

void benchFrame() {
    TestMoteur engine(200);
    prepareFrames(engine);
    int round = 0;
    std::vector<double> cpu;
    const Summary frame = timeEach(5000, [&](int i) {
        if (i % 12 == 0) layOut(engine, ++round);  // kept out of most samples; see the notes
        const double c0 = cpuMicros();
        engine.weaponStep();
        engine.oneFrame();
        cpu.push_back(cpuMicros() - c0);
    });
    print("frame work (weapon step + oneFrame)", frame);
    print("  the same, thread CPU time", summarize(std::move(cpu)));

    std::vector<uint8> copy(921600);
    print("floor: 921,600-byte copy", timeEach(5000, [&](int) {
              std::memcpy(copy.data(), gVideo->mBits[0], copy.size());
              asm volatile("" : : "r"(copy.data()) : "memory");
          }));
    print("floor: 200 masked 32 x 32 blits", timeEach(5000, [&](int i) {
              for (int k = 0; k < 200; ++k) gVideo->blitSpriteMask((k * 61 + i) % 1248, (k * 37) % 688, 2, 0);
          }));
}

// Stamps each frame where the loop hands it to the playfield view.
class StampView : public CViewEcran {
public:
    StampView(CViewEcran* real, std::vector<bigtime_t>& stamps)
        : CViewEcran(true, BRect(0, 0, 1, 1), BRect(0, 0, 1, 1), "stamp"), mReal(real), mStamps(stamps) {}
    void Draw(BRect r) override {
        if (mStamps.size() < mStamps.capacity()) mStamps.push_back(system_time());
        mReal->Draw(r);
    }

private:
    CViewEcran* mReal;
    std::vector<bigtime_t>& mStamps;
};

void benchClock(int seconds) {
    TestMoteur engine(200);
    layOut(engine, 0);
    std::vector<bigtime_t> stamps;
    stamps.reserve(size_t(seconds) * 25 + 100);
    CViewEcran* real = gVideo->mWindow->mEcran1;
    auto* stamp = new StampView(real, stamps);
    gVideo->mWindow->mEcran1 = stamp;
    CThread thread;
    gMoteur = &engine;
    gThreadMoteur = &thread;
    if (!thread.launch(CMoteur::threadEntryPoint, 1)) {
        std::printf("no engine thread\n");
        return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    engine.mRunning = false;
    thread.waitForEnd();
    gVideo->mWindow->mEcran1 = real;
    delete stamp;
    gThreadMoteur = nullptr;
    gMoteur = nullptr;

    std::vector<double> deviation;
    for (size_t i = 2; i < stamps.size(); ++i) {  // the first frame draws the panel too
        deviation.push_back(std::abs(double(stamps[i] - stamps[i - 1]) - 40000.0));
    }
    std::printf("%zu frames in %d s\n", stamps.size(), seconds);
    print("frame start deviation from 40 ms", summarize(std::move(deviation)));
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string mode = argc > 1 ? argv[1] : "all";
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 30;

    BApplication app("application/x-vnd.zorbalt-engine-bench");
    zorbalt::platform::testing::SetProgramFilePath(ZORBALT_PROGRAM_DIR "/zorbalt");
    gVideo = new CVideo;
    if (!gVideo->init()) {
        std::printf("the composer did not start: build zorbalt_data first\n");
        return 1;
    }
    if (mode == "frame" || mode == "all") benchFrame();
    const int crowd = argc > 3 ? std::atoi(argv[3]) : 200;
    if (crowd < 1 || crowd > 200) {
        std::printf("the crowd is 1 to 200 nerds\n");
        return 2;
    }
    if (mode == "paced" || mode == "all") benchPaced(seconds, uint32(crowd));
    if (mode == "clock" || mode == "all") benchClock(seconds);
    delete gVideo;
    gVideo = nullptr;
    return 0;
}
