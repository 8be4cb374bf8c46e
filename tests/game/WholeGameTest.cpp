// A whole game played in-process through the display's input seam, with
// weapon keys and clicks only: the explosive over a grid of points while the
// view is scrolled around the playfield, until the end report comes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "display/bCWinEcran.h"
#include "platform/testing/DisplayTestSeam.h"
#include "tests/shell/GameSession.h"
#include "tests/shell/ProgramFolder.h"

using namespace shelltest;
namespace seam = zorbalt::platform::testing;

namespace {

constexpr float kTop = 19;  // the playfield view starts below the menu bar

void Rest(std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); }

// Plays until the report is shown or time runs out; returns the clicks made.
int PlayToTheEnd(CWinEcran* window, AlertLog& alerts) {
    using namespace std::chrono_literals;
    seam::InjectMouseMove(window, BPoint(320, kTop + 176));  // gives the view the keys
    seam::InjectKeyDown(window, "3", 0);                      // the explosive
    seam::Sync(window);
    Rest(200ms);

    // Resting the pointer in an edge zone scrolls the view 10 pixels a frame;
    // a second there is 250 pixels, so the zones below reach every edge.
    const BPoint left(20, kTop + 176), right(620, kTop + 176), up(320, kTop + 20),
        down(320, kTop + 330);
    const BPoint zones[] = {left, left, left, up, up, right, right, right, down, down};
    int clicks = 0;
    const auto deadline = std::chrono::steady_clock::now() + 240s;
    while (std::chrono::steady_clock::now() < deadline) {
        for (const BPoint& zone : zones) {
            seam::InjectMouseMove(window, zone);
            Rest(1000ms);
            for (float y : {88.0f, 264.0f}) {
                for (float x : {80.0f, 240.0f, 400.0f, 560.0f}) {
                    if (alerts.waitFor(1, 0)) return clicks;
                    const BPoint at(x, kTop + y);
                    seam::InjectMouseMove(window, at);
                    seam::InjectMouseDown(window, at);
                    seam::InjectMouseUp(window, at);
                    seam::Sync(window);
                    ++clicks;
                    Rest(60ms);  // the engine takes one command a frame
                }
            }
        }
    }
    return clicks;
}

TEST(WholeGameTest, ExplosivesClearTheFieldAndTheReportCountsTheShots) {
    ProgramFolder folder;
    folder.copyAllData();
    AlertLog alerts;
    int clicks = 0;
    const SessionResult run = RunGame([&](CApplication&, CWinEcran* window) {
        clicks = PlayToTheEnd(window, alerts);
        if (alerts.waitFor(1, 5)) seam::InjectCloseBox(window);
    });
    ASSERT_TRUE(run.started) << run.output;
    const auto records = alerts.records();
    ASSERT_EQ(records.size(), 1u) << "the game did not end after " << clicks << " clicks";
    EXPECT_EQ(records[0].title, "Zorbalt End");
    const std::string& text = records[0].text;
    const size_t at = text.find("only ");
    ASSERT_NE(at, std::string::npos) << text;
    int shots = 0, nerds = 0;
    ASSERT_EQ(std::sscanf(text.c_str() + at, "only %d shoots\nto kick these damned %d nerds", &shots,
                          &nerds),
              2)
        << text;
    EXPECT_EQ(nerds, 200);
    // Every shot counted is one of our clicks; clicks sent after the last
    // kill may not have been taken.
    EXPECT_GE(shots, 1);
    EXPECT_LE(shots, clicks);
    EXPECT_NE(run.output.find("CWinEcran::QuitRequested -- 0\n"), std::string::npos);
}

}  // namespace
