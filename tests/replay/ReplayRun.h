// Runs a whole game in-process on the engine thread, without a window or
// sound, through the given input source; the application's messages and the
// game's last state come back.
#pragma once

#include <vector>

#include "engine/CEngineInput.h"
#include "port/replay/CReplayPlayer.h"
#include "engine/SEngineCheck.h"
#include "tests/engine/RecordingApp.h"

struct GameRun {
    bool ran = false;
    std::vector<AppMessage> messages;  // what the engine posted to the application
    SEngineCheck end;
    uint32 funPlayed = 0;  // the idle sounds picked
};

GameRun RunGame(CEngineInput& input);

// Playback at full speed and without sound, but otherwise as the program
// plays a replay (end report, quit).
class FastPlayer : public CReplayPlayer {
public:
    explicit FastPlayer(const CReplay& replay) : CReplayPlayer(replay, Options{}) {}
    bool paced() override { return false; }
    bool soundWanted() override { return false; }
};
