// Without a display the window cannot be made: start-up fails cleanly. A
// binary of its own: the video driver is chosen before SDL video starts.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/bCApplication.h"
#include "app/bZorbaltMain.h"
#include "engine/gCMoteur.h"
#include "tests/shell/ProgramFolder.h"
#include "video/bCVideo.h"

using namespace shelltest;

TEST(NoDisplayTest, StartUpFailsWithTheInitializationMessage) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    ProgramFolder folder;
    folder.copyAllData();
    testing::internal::CaptureStdout();
    EXPECT_EQ(zorbaltMain(), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    gApplication = nullptr;
    gMoteur = nullptr;
    gVideo = nullptr;
    gThreadMoteur = nullptr;
    EXPECT_NE(out.find("CWinEcran::init\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("CViewEcran::init\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Error during initialization...\n"), std::string::npos) << out;
}
