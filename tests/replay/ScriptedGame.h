// A whole game played through the engine's input seam, without a window:
// the rifle, the automatic rifle, the roller, the can, the electrocution,
// scrolling to the corners, an idle pause long enough for idle sounds, then
// explosives over the whole field until the crowd is gone. Its clock runs a
// frame period a frame with some jitter, so no real time is involved.
//
// The same script records the committed replays (replay_fixture), so that a
// change to a rule of play shows as a replay that no longer plays back.
#pragma once

#include "engine/CEngineInput.h"

class ScriptedGame : public CEngineInput {
public:
    // The seed of the committed replays.
    static constexpr unsigned kFixtureSeed = 1997;

    // stopAt: the frame after which the game is stopped as the menu's quit
    // stops it (the running flag cleared); 0 plays until the crowd is gone.
    explicit ScriptedGame(unsigned seed, uint32 stopAt = 0) : mSeed(seed), mStopAt(stopAt) {}

    unsigned seed(unsigned live) override;
    bool command(bool taken, uint32& code, int32& first, int32& second) override;
    int32 pointer(PointerField field, int32 live) override;
    bigtime_t clock() override;
    void frameDone(const CMoteur& engine, uint32 frame) override;
    bool soundWanted() override { return false; }
    bool paced() override { return false; }

private:
    unsigned mSeed;
    uint32 mStopAt;
    uint32 mFrame = 0;
    uint32 mClockReads = 0;
};
