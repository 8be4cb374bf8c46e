// Without an audio device the game warns once and plays silently. A binary
// of its own: the audio driver is chosen before anything starts SDL audio.
#include <gtest/gtest.h>

#include <cstdlib>

#include "display/bCWinEcran.h"
#include "platform/testing/DisplayTestSeam.h"
#include "tests/shell/GameSession.h"
#include "tests/shell/ProgramFolder.h"

using namespace shelltest;

TEST(NoAudioTest, SoundErrorAlertThenASilentGame) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ProgramFolder folder;
    folder.copyAllData();
    AlertLog alerts;
    const SessionResult run = RunGame([](CApplication&, CWinEcran* window) {
        zorbalt::platform::testing::InjectCloseBox(window);
    });
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(run.started) << run.output;
    const auto records = alerts.records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].title, "Zorbalt Sound Error");
    EXPECT_EQ(records[0].text,
              "Sound couldn't get initialized correctly.\n(This does not prevent the game from running.)");
    EXPECT_EQ(records[0].buttons, std::vector<std::string>{"Keep Cool !"});
    EXPECT_NE(run.output.find("CWinEcran::QuitRequested -- 0\n"), std::string::npos) << run.output;
}
