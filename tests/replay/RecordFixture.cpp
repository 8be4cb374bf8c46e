// Records the scripted whole game into a replay file: the committed replays
// are made with it, one per program (see the README).
#include <cstdio>
#include <string>

#include "port/replay/CReplayRecorder.h"
#include "tests/replay/ReplayRun.h"
#include "tests/replay/ScriptedGame.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    ScriptedGame script(ScriptedGame::kFixtureSeed);
    CReplayRecorder recorder(script);
    std::string error;
    if (!recorder.open(argv[1], error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const GameRun run = RunGame(recorder);
    if (!run.ran || run.end.nerdsLeft != 0) {
        std::fprintf(stderr, "the scripted game did not end\n");
        return 1;
    }
    std::printf("%s: %zu frames, %u shots\n", argv[1], recorder.replay().frames.size(), run.end.shots);
    return 0;
}
