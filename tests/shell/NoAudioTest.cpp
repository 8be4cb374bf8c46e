// Without an audio device the game warns once and plays silently. A binary
// of its own: the audio driver is chosen before anything starts SDL audio.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/bCApplication.h"
#include "display/bCWinEcran.h"
#include "platform/testing/DisplayTestSeam.h"
#include "tests/shell/GameSession.h"
#include "tests/shell/ProgramFolder.h"
#include "video/bCVideo.h"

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
#if ZORBALT_LEGACY
    EXPECT_EQ(records[0].text,
              "Sound couldn't get initialized correctly.\n(This is OK if you're running R3 Intel -- see terminal)");
#else
    EXPECT_EQ(records[0].text,
              "Sound couldn't get initialized correctly.\n(This does not prevent the game from running.)");
#endif
    EXPECT_EQ(records[0].buttons, std::vector<std::string>{"Keep Cool !"});
    EXPECT_NE(run.output.find("CWinEcran::QuitRequested -- 0\n"), std::string::npos) << run.output;
}

// The sound alert opens during start-up, before the engine thread exists:
// the close box pressed twice meanwhile must not let the window go, since
// the engine starts and draws into it once the alert is dismissed.
TEST(NoAudioTest, CloseBoxTwiceWhileTheSoundAlertIsOpenClosesOnlyAfterTheEngine) {
    namespace seam = zorbalt::platform::testing;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ProgramFolder folder;
    folder.copyAllData();
    bool windowAnswered = true;
    AlertLog alerts([&](const AlertRecord&) {
        // On the application thread, while the alert is open.
        CWinEcran* window = gVideo->mWindow;
        for (int i = 0; i < 2; ++i) {
            seam::InjectCloseBox(window);
            windowAnswered = seam::Sync(window) && windowAnswered;
        }
    });
    // The first close request has already asked the application to quit.
    const SessionResult run = RunGame([](CApplication&, CWinEcran*) {});
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(run.started) << run.output;
    EXPECT_TRUE(windowAnswered);
    EXPECT_EQ(LinesStartingWith(run.output, {"CApplication::QuitRequested -- apres", "CWinEcran::"}),
              (std::vector<std::string>{"CWinEcran::init", "CWinEcran::QuitRequested -- 1",
                                        "CWinEcran::QuitRequested -- 0",
                                        "CApplication::QuitRequested -- apres fin thread",
                                        "CWinEcran::QuitRequested -- 0", "CWinEcran::~CWinEcran -- destructor"}))
        << run.output;
}
