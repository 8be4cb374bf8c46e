// A game recorded as it is played, then played back hands off: the replay
// ends with the same end-of-game alert, pixel for pixel (so with the same
// shot count in its text).
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/e2e/support/GameTest.h"

namespace fs = std::filesystem;

namespace zorbalt::e2e {
namespace {

class ReplayE2E : public GameTest, public ::testing::WithParamInterface<Build> {
protected:
    // The end-of-game alert as it shows, once it has come.
    std::vector<Rgb> endAlert(const std::string& shotName, double timeoutSeconds) {
        const std::string alert = mDesktop->waitForWindow("^Zorbalt End$", timeoutSeconds);
        EXPECT_FALSE(alert.empty()) << "no end-of-game alert";
        WindowGeometry g;
        if (alert.empty() || !mDesktop->geometry(alert, g)) return {};
        const Image shot = snap(shotName);
        std::vector<Rgb> pixels;
        for (int y = g.y; y < g.y + g.height; ++y)
            for (int x = g.x; x < g.x + g.width; ++x) pixels.push_back(shot.at(x, y));
        return pixels;
    }

    void quitAfterTheAlert(const std::string& shotName) {
        dismissAlertWithEnter("Zorbalt End", shotName);
        ASSERT_FALSE(HasFatalFailure());
        pointAtPlayfield();
        ASSERT_TRUE(mDesktop->key("alt+q"));
        EXPECT_EQ(waitForExit(), 0);
    }
};

TEST_P(ReplayE2E, APlayedBackGameEndsWithTheSameReport) {
    const fs::path folder = makeProgramFolder(GetParam());
    const std::string replay = (mWorkDir / "game.zrpl").string();
    const std::map<std::string, std::string> env = {{"SDL_AUDIODRIVER", "dummy"}};

    launch(GetParam(), folder, env, {"--record", replay});
    waitForGameWindow();
    ASSERT_FALSE(HasFatalFailure());
    playToTheEnd([this] { return mDesktop->windowExists("^Zorbalt End$"); });
    ASSERT_FALSE(HasFailure());
    const std::vector<Rgb> recorded = endAlert("recorded-end", 30);
    quitAfterTheAlert("recorded-end");
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(programErrors(), "");
    ASSERT_GT(fs::file_size(replay), 10u);

    // Nothing is touched: the replay plays the game, at its own pace.
    launch(GetParam(), folder, env, {"--play", replay});
    waitForGameWindow();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<Rgb> played = endAlert("played-end", 400);
    ASSERT_FALSE(played.empty());
    EXPECT_TRUE(played == recorded) << "the two end-of-game alerts differ: see recorded-end.png, played-end.png";
    quitAfterTheAlert("played-end");
    EXPECT_EQ(programErrors(), "");
}

INSTANTIATE_TEST_SUITE_P(Both, ReplayE2E, ::testing::Values(kCurrentBuild, kLegacyBuild),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorbalt::e2e
