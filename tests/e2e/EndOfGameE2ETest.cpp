// A whole game played to its end: a rifle shot, then explosives over a grid
// of the view at each corner of the playfield until the crowd is gone. The
// current build reports in an alert; the legacy build offers the report to
// the add-on in its data folder first.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "tests/e2e/support/GameTest.h"

namespace fs = std::filesystem;

namespace zorbalt::e2e {
namespace {

struct EndCase {
    const char* name;
    const Build* build;
    const char* addOn;  // what lies at zorbalt_addon/zorbalt_end: "", "working" or "text"
    bool addOnReports;  // the add-on makes the report instead of the alert
};

const EndCase kEndCases[] = {
    {"CurrentShowsTheAlert", &kCurrentBuild, "working", false},
    {"LegacyCallsTheAddOn", &kLegacyBuild, "working", true},
    {"LegacyFallsBackWhenNotAnAddOn", &kLegacyBuild, "text", false},
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class EndOfGameE2E : public GameTest, public ::testing::WithParamInterface<EndCase> {
protected:
    fs::path log() const { return mWorkDir / "addon.log"; }

    bool gameOver() {
        return GetParam().addOnReports ? fs::exists(log()) : mDesktop->windowExists("^Zorbalt End$");
    }

    // Rests the pointer at a content point until the view has scrolled to
    // the edge. The grass repeats along its stripes, so screenshots alone
    // can mistake a slow scroll for a stop: first the time the longest
    // scroll takes (64 steps at 25 frames per second), then until two
    // screenshots in a row differ only where nerds walk.
    void scrollWith(int x, int y, const std::string& name) {
        ASSERT_TRUE(mDesktop->moveMouse(screenX(x), screenY(y)));
        std::this_thread::sleep_for(std::chrono::milliseconds(64 * 40 + 500));
        Image before = snap(name);
        for (int i = 0; i < 40; ++i) {
            Image after = snap(name);
            int changed = 0, total = 0;
            for (int py = 19; py < 372; py += 4)
                for (int px = 0; px < 640; px += 4, ++total)
                    changed += contentPixel(before, px, py) != contentPixel(after, px, py);
            if (changed * 4 < total) return;
            before = after;
        }
        FAIL() << "the view kept scrolling";
    }

    // A shot, then time for the engine to take it (one message per frame).
    void shoot(int x, int y) {
        ASSERT_TRUE(mDesktop->click(screenX(x), screenY(y))) << mDesktop->lastError();
        ++mShots;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }

    int mShots = 0;
};

TEST_P(EndOfGameE2E, ReportComesWithTheShotCount) {
    const EndCase& c = GetParam();
    fs::path folder = makeProgramFolder(*c.build);
    fs::path entry = folder / "zorbalt_addon" / "zorbalt_end";
    if (std::string(c.addOn) == "working")
        fs::copy_file(fs::path(ZORBALT_TEST_ADDON_DIR) / "zorbalt_test_addon_working.so", entry);
    else if (std::string(c.addOn) == "text")
        std::ofstream(entry) << "not an add-on\n";
    launch(*c.build, folder,
           {{"SDL_AUDIODRIVER", "dummy"}, {"ZORBALT_TEST_ADDON_LOG", log().string()}});
    ASSERT_FALSE(HasFatalFailure());
    waitForGameWindow();
    ASSERT_FALSE(HasFatalFailure());

    shoot(320, 19 + 176);  // one rifle shot
    pointAtPlayfield();
    ASSERT_TRUE(mDesktop->key("3"));  // the explosive

    // Where to rest the pointer to reach each corner of the playfield in turn.
    const int rests[4][2] = {{20, 19 + 176}, {320, 19 + 20}, {620, 19 + 176}, {320, 19 + 340}};
    bool over = false;
    // An explosion reaches 112 pixels each way: the grid covers the whole
    // view, and the views at the four corners overlap, so no band of the
    // playfield is out of reach.
    for (int round = 0; round < 15 && !over; ++round) {
        for (int corner = 0; corner < 4 && !over; ++corner) {
            for (int gy : {104, 176, 248})
                for (int gx : {112, 336, 560}) {
                    if (over || (over = gameOver())) continue;
                    shoot(gx, 19 + gy);
                    ASSERT_FALSE(HasFatalFailure());
                }
            if (!over) scrollWith(rests[corner][0], rests[corner][1], "scroll");
            ASSERT_FALSE(HasFatalFailure());
        }
    }
    for (int i = 0; i < 50 && !over; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        over = gameOver();
    }
    snap("end");
    ASSERT_TRUE(over) << "the crowd outlived " << mShots << " shots";

    std::string out;
    if (c.addOnReports) {
        std::ifstream in(log());
        std::getline(in, out);
        EXPECT_EQ(out, "200 " + std::to_string(mShots));
        EXPECT_FALSE(mDesktop->windowExists("^Zorbalt End$"));
    } else {
        dismissAlertWithEnter("Zorbalt End", "end-alert");
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_FALSE(fs::exists(log())) << "the add-on ran";
    }
    // The window stays with the last frame until the player quits.
    EXPECT_TRUE(mDesktop->windowExists("^Zorbalt$"));
    pointAtPlayfield();
    ASSERT_TRUE(mDesktop->key("alt+q"));
    EXPECT_EQ(waitForExit(), 0);

    std::string path = "path for add on : " + entry.string() + "\n";
    EXPECT_EQ(programOutput().find(path) != std::string::npos, c.build->legacy);
}

INSTANTIATE_TEST_SUITE_P(Game, EndOfGameE2E, ::testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorbalt::e2e
