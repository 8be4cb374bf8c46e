#include "tests/replay/ScriptedGame.h"

#include "engine/gCMoteur.h"
#include "platform/app/AppDefs.h"

namespace {

struct Pointer {
    int32 x;
    int32 y;
    int32 transit;  // 1: inside the view
    bool down;
};

// Where the pointer is from a frame on; the view starts at (640, 360).
struct PointerPhase {
    uint32 from;
    Pointer pointer;
};
constexpr PointerPhase kPointer[] = {
    {0, {900, 500, 3, false}},     // outside the view
    {13, {800, 450, 1, true}},     // the automatic rifle fires
    {41, {800, 500, 1, false}},    // the roller's row
    {140, {900, 450, 1, false}},   // the can's column
    {240, {0, 0, 1, false}},       // scrolls to the top left corner
    {300, {1279, 719, 1, false}},  // and on to the bottom right
};

// The weapon keys and the clicks, by frame; -1 ends the list.
struct Command {
    int32 frame;
    char code[5];
    int32 first;
    int32 second;
};
constexpr Command kCommands[] = {
    {1, "mArm", 0, 0},     {3, "mFuz", 700, 400},   {5, "mFuz", 740, 420},    {7, "mFuz", 780, 440},
    {9, "mFuz", 820, 460}, {12, "mArm", 1, 0},      {44, "mArm", 4, 0},       {150, "mArm", 5, 0},
    {215, "mArm", 3, 0},   {217, "mElc", 900, 500}, {220, "mElc", 1000, 600}, {232, "rdrw", 0, 0},
    {345, "mArm", 0, 0},  // then nothing for 26 seconds: idle sounds
    {1000, "mArm", 2, 0},  {-1, "", 0, 0},
};
constexpr uint32 kExplosionsFrom = 1002;
constexpr uint32 kGiveUp = 20000;

}  // namespace

unsigned ScriptedGame::seed(unsigned live) {
    (void)live;
    return mSeed;
}

bool ScriptedGame::command(bool taken, uint32& code, int32& first, int32& second) {
    (void)taken;
    for (const Command* c = kCommands; c->frame >= 0; ++c) {
        if (uint32(c->frame) == mFrame) {
            code = FourCC(c->code);
            first = c->first;
            second = c->second;
            return true;
        }
    }
    if (mFrame >= kExplosionsFrom && (mFrame - kExplosionsFrom) % 2 == 0) {
        // A grid 120 pixels apart covers the field with blasts of 100.
        const uint32 k = (mFrame - kExplosionsFrom) / 2 % 66;
        code = FourCC("mExp");
        first = int32(50 + 118 * (k % 11));
        second = int32(50 + 120 * (k / 11));
        return true;
    }
    return false;
}

int32 ScriptedGame::pointer(PointerField field, int32 live) {
    (void)live;
    Pointer p = kPointer[0].pointer;
    for (const PointerPhase& phase : kPointer) {
        if (mFrame >= phase.from) p = phase.pointer;
    }
    switch (field) {
        case kMouseX: return p.x;
        case kMouseY: return p.y;
        case kMouseTransit: return p.transit;
        case kButtonDown: return p.down ? 1 : 0;
        case kButtonUp: return p.down ? 0 : 1;
    }
    return 0;
}

bigtime_t ScriptedGame::clock() {
    return bigtime_t(mFrame) * 40000 + bigtime_t(mFrame * 7919u % 700u) + bigtime_t(mClockReads++ % 8);
}

void ScriptedGame::frameDone(const CMoteur& engine, uint32 frame) {
    (void)engine;
    (void)frame;
    ++mFrame;
    mClockReads = 0;
    if ((mStopAt != 0 && mFrame > mStopAt) || mFrame >= kGiveUp) {
        if (gMoteur != nullptr) gMoteur->mRunning.store(false, std::memory_order_relaxed);
    }
}
