// The trace of a whole start-up in order, and the about box, in both builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/bCApplication.h"
#include "display/bCWinEcran.h"
#include "platform/app/AppDefs.h"
#include "platform/testing/DisplayTestSeam.h"
#include "tests/shell/GameSession.h"
#include "tests/shell/ProgramFolder.h"

using namespace shelltest;

namespace {

const char* const kSingleSounds[] = {
    "nerd_in",  "nerd_out", "n_gun",    "n_elec1",  "n_select", "n_explos", "n_mine",   "nerdfun1",
    "nerdfun2", "nerdfun3", "nerdfun4", "nerdfun5", "n_ah1",    "n_ah2",    "n_ah3",    "n_ah4",
    "n_ah5",    "n_ah6",    "n_ah7",    "n_ah8",    "n_ah9",    "n_ah10",   "n_roul2"};

// The legacy audio set-up prints two object addresses; they read as "%p".
std::string WithoutAddress(const std::string& line) {
    for (const char* prefix : {"mBDACStream AudioStream ", "BSubscriber mAudioSub "}) {
        const std::string p(prefix);
        if (line.compare(0, p.size(), p) == 0 && line.size() > p.size() + 2 &&
            line.compare(p.size(), 2, "0x") == 0) {
            return p + "%p";
        }
    }
    return line;
}

TEST(StartUpTest, TracesEveryStepInOrderThenRunsTheLoop) {
    ProgramFolder folder;
    folder.copyAllData();
    AlertLog alerts;
    const SessionResult run = RunGame([&](CApplication& app, CWinEcran* window) {
        // The about box opens once the loop runs, so after ReadyToRun.
        app.PostMessage(B_ABOUT_REQUESTED);
        EXPECT_TRUE(alerts.waitFor(1));
        zorbalt::platform::testing::InjectCloseBox(window);
    });
    ASSERT_TRUE(run.started) << run.output;

    std::vector<std::string> expected = {"CApplication::init",
                                         "CVideo::init",
                                         "loadSprite \"vog4_zorbalt.gif\"",
                                         "loadSprite \"tavro_nerdfond.gif\"",
                                         "CWinEcran::init",
                                         "CViewEcran::init",
                                         "CViewEcran::init",
                                         "CSound::init"};
#if ZORBALT_LEGACY
    expected.push_back("mBDACStream AudioStream %p");
    expected.push_back("BSubscriber mAudioSub %p");
#endif
    for (const char* name : kSingleSounds) expected.push_back(std::string("Loading sound ") + name + ".22m_8");
    expected.push_back("CApplication::run");
    expected.push_back("CApplication::ReadyToRun");

    // Up to the close box's quit. The engine thread, started at the end of
    // init, opens its sound whenever it gets there: that line is taken apart.
    const std::vector<std::string> all = LinesStartingWith(run.output, {""});
    std::vector<std::string> lines;
    for (const std::string& line : all) {
        if (line.rfind("CWinEcran::QuitRequested", 0) == 0) break;
        if (line != "CSound::start") lines.push_back(WithoutAddress(line));
    }
    EXPECT_EQ(lines, expected) << run.output;
    EXPECT_EQ(std::count(all.begin(), all.end(), "CSound::start"), 1) << run.output;
    const auto lastLoad = std::find(all.begin(), all.end(), "Loading sound n_roul2.22m_8");
    EXPECT_NE(std::find(lastLoad, all.end(), "CSound::start"), all.end())
        << "the output started before every sound was loaded";
}

// Twelve lines in the order the about box gives them; the legacy build names
// the older release and credits the graphics on its last line.
TEST(StartUpTest, TheAboutBoxGivesItsTwelveLinesInOrder) {
    AlertLog alerts;
    {
        CApplication app;
        app.AboutRequested();
    }
    const std::vector<AlertRecord> records = alerts.records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].title, "Zorbalt - About box");
    EXPECT_EQ(records[0].buttons, std::vector<std::string>{"    OK    "});

    std::vector<std::string> lines;
    const std::string& text = records[0].text;
    for (size_t from = 0;;) {
        const size_t end = text.find('\n', from);
        lines.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos) break;
        from = end + 1;
    }
    ASSERT_EQ(lines.size(), 12u) << text;
#if ZORBALT_LEGACY
    const char* const outline[] = {"\"Zorbalt\" for BeOS PR2/R3", "Qwex", "", "1.0, August 1997", "1997", "",
                                   "Mail", "Web", "", "Thanks", "and", "Graphics by Vog and Tavro"};
#else
    const char* const outline[] = {"\"Zorbalt\" for BeOS R4", "Qwex", "", "1.0.2, April 2000", "1997", "",
                                   "Mail", "Web", "Graphics by Vog and Tavro", "", "Thanks", "and"};
#endif
    for (size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i + 1);
        if (*outline[i] == '\0') {
            EXPECT_EQ(lines[i], "");
        } else {
            EXPECT_NE(lines[i].find(outline[i]), std::string::npos) << lines[i];
        }
    }
}

}  // namespace
