// The game's sound bank loaded into a test's engine, with sound on, and a
// count of the single sounds the engine starts. The output is never started,
// so no sound plays out: each record's start count only grows.
#pragma once

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/ProgramPathOverride.h"
#include "sound/SSound.h"
#include "tests/engine/TestMoteur.h"

class SoundStarts {
public:
    // Needs an application object (the bank finds its folder through it).
    explicit SoundStarts(TestMoteur& engine) : mEngine(engine) {
        zorbalt::platform::testing::SetProgramFilePath(ZORBALT_PROGRAM_DIR "/zorbalt");
        mLoaded = engine.mSound.init() && engine.mSound.loadAllSound();
        zorbalt::platform::testing::SetProgramFilePath(nullptr);
        EXPECT_TRUE(mLoaded) << "the built sound folder did not load";
        engine.mSoundOn = mLoaded;
        mSeen = counts();
    }

    bool loaded() const { return mLoaded; }

    // The ids started since the last call, in id order, one entry a start.
    std::vector<int> since() {
        const std::vector<uint32> now = counts();
        std::vector<int> started;
        for (size_t id = 0; id < now.size(); ++id) {
            for (uint32 n = mSeen[id]; n < now[id]; ++n) started.push_back(int(id));
        }
        mSeen = now;
        return started;
    }

private:
    std::vector<uint32> counts() const {
        std::vector<uint32> out;
        for (unsigned long id = 0; id < mEngine.mSound.singleCount(); ++id) {
            out.push_back(mEngine.mSound.single(id)->mPlaying.load() / SSound::kStartStep);
        }
        return out;
    }

    TestMoteur& mEngine;
    bool mLoaded = false;
    std::vector<uint32> mSeen;
};
