// A game recorded as it is played, then played back hands off: the replay
// ends with the same end-of-game alert, pixel for pixel (so with the same
// shot count in its text).
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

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

// The committed replay as a timedemo: one line of timings on standard error,
// the game's own trace on standard output, and a quit. The same replay with
// its final shot count changed stops with the difference and status 1.
TEST_P(ReplayE2E, TheTimedemoPrintsItsLineAndAChangedReplayFails) {
    const fs::path committed =
        fs::path(ZORBALT_SOURCE_DIR) / "tests/replay/data" / (std::string(GetParam().program) + ".zrpl");
    launch(GetParam(), {}, {{"SDL_AUDIODRIVER", "dummy"}}, {"--timedemo", committed.string(), "--no-present"});
    ASSERT_EQ(waitForExit(), 0);
    const std::string errors = programErrors();
    EXPECT_TRUE(std::regex_match(errors, std::regex(std::string(GetParam().program) +
                                                    ": timedemo: 11[0-9][0-9] frames, [0-9.]+ s, [0-9.]+ fps, "
                                                    "frame work median [0-9.]+ ms, p99 [0-9.]+ ms\n")))
        << errors;
    const std::string out = programOutput();
    EXPECT_NE(out.find("CApplication::run\n"), std::string::npos) << out;
    EXPECT_NE(out.find("CWinEcran::QuitRequested -- 0\n"), std::string::npos) << out;

    std::string bytes;
    {
        std::ifstream in(committed, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 10u);
    const int shots = static_cast<unsigned char>(bytes.back());  // the last count, one byte below 128
    bytes.back() = char(shots + 1);
    const fs::path changed = mWorkDir / "changed.zrpl";
    std::ofstream(changed, std::ios::binary) << bytes;
    launch(GetParam(), {}, {{"SDL_AUDIODRIVER", "dummy"}}, {"--timedemo", changed.string(), "--no-present"});
    EXPECT_EQ(waitForExit(), 1);
    const std::string line = std::string(GetParam().program) + ": replay differs at frame [0-9]+: shots " +
                             std::to_string(shots) + ", recorded " + std::to_string(shots + 1) + "\n";
    EXPECT_TRUE(std::regex_search(programErrors(), std::regex("^" + line))) << programErrors();
}

INSTANTIATE_TEST_SUITE_P(Both, ReplayE2E, ::testing::Values(kCurrentBuild, kLegacyBuild),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorbalt::e2e
