// A whole game played to its end (GameTest::playToTheEnd). The current
// build reports in an alert; the legacy build offers the report to the
// add-on in its data folder first.
#include <filesystem>
#include <fstream>
#include <sstream>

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

    const int shots = playToTheEnd([this] { return gameOver(); });
    ASSERT_FALSE(HasFailure());

    std::string out;
    if (c.addOnReports) {
        std::ifstream in(log());
        std::getline(in, out);
        EXPECT_EQ(out, "200 " + std::to_string(shots));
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
