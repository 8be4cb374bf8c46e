// A recorded game: the seed and, frame by frame, what the engine read from
// outside (the command it took, the pointer and button values that changed,
// the idle rule's clock), with check values every 25 frames and the counts
// at the end. Playing these inputs back reproduces the game exactly.
#pragma once

#include <vector>

#include "engine/CEngineInput.h"
#include "engine/SEngineCheck.h"
#include "platform/kernel/KernelTypes.h"

// The frame's command and where its reads end in CReplay's lists.
struct SReplayFrame {
    bool taken = false;
    uint32 code = 0;
    int32 first = 0;
    int32 second = 0;
    uint32 readsEnd = 0;
    uint32 clocksEnd = 0;
};

// A pointer or button read that found a new value; `index` counts the
// frame's pointer reads from 0.
struct SReplayRead {
    uint32 index = 0;
    CEngineInput::PointerField field = CEngineInput::kMouseX;
    int32 value = 0;
};

struct SReplayCheck {
    uint32 frame = 0;
    SEngineCheck values;
};

class CReplay {
public:
    static constexpr uint8 kVersion = 1;
    static constexpr uint8 kCurrentProgram = 1;
    static constexpr uint8 kLegacyProgram = 2;
    static constexpr uint32 kCheckPeriod = 25;

    enum class Ending : uint8 { kCrowdGone = 0, kStopped = 1 };

    // The program this build is.
    static uint8 thisProgram() {
#if ZORBALT_LEGACY
        return kLegacyProgram;
#else
        return kCurrentProgram;
#endif
    }
    static const char* programName(uint8 program);
    // This program's name, which begins each line the replays print.
    static const char* thisProgramName() { return programName(thisProgram()); }
    // Whether the frame numbered from 0 ends with a check.
    static bool isCheckFrame(uint32 frame) { return (frame + 1) % kCheckPeriod == 0; }

    uint32 readsBegin(uint32 frame) const { return frame == 0 ? 0 : frames[frame - 1].readsEnd; }
    uint32 clocksBegin(uint32 frame) const { return frame == 0 ? 0 : frames[frame - 1].clocksEnd; }

    uint8 version = kVersion;
    uint8 program = thisProgram();
    uint32 seed = 0;
    std::vector<SReplayFrame> frames;
    std::vector<SReplayRead> reads;
    std::vector<bigtime_t> clocks;
    std::vector<SReplayCheck> checks;  // in frame order
    Ending ending = Ending::kStopped;
    uint32 endNerdsLeft = 0;
    uint32 endShots = 0;
};
