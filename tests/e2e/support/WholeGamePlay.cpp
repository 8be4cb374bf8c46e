// A whole game played with the mouse and keys, for the tests that need the
// end of a game.
#include <chrono>
#include <thread>

#include "tests/e2e/support/GameTest.h"
#include "tests/e2e/support/Polling.h"

namespace zorbalt::e2e {

// The view is still while screenshots differ only where nerds walk. A
// scroll that has not begun yet looks still too, and so does one whose
// frames a loaded machine holds back: first until the view moves (each rest
// is on the side away from the last one; only a game that has just ended
// stays put), then until three screenshots in a row agree, believed only
// once the longest scroll could be over (64 steps at 25 frames a second).
void GameTest::scrollWith(int x, int y, const std::string& name) {
    auto still = [&](const Image& a, const Image& b) {
        int changed = 0, total = 0;
        for (int py = 19; py < 372; py += 4)
            for (int px = 0; px < 640; px += 4, ++total)
                changed += contentPixel(a, px, py) != contentPixel(b, px, py);
        return changed * 4 < total;
    };
    const Image resting = snap(name);
    ASSERT_TRUE(mDesktop->moveMouse(screenX(x), screenY(y)));
    Image before;
    PollUntil(5, [&] { return !still(resting, before = snap(name)); });
    const auto longestScroll = std::chrono::steady_clock::now() + std::chrono::milliseconds(64 * 40);
    int agreeing = 0;
    const bool stopped = PollUntil(60, [&] {
        Image after = snap(name);
        agreeing = still(before, after) ? agreeing + 1 : 0;
        before = after;
        return agreeing >= 2 && std::chrono::steady_clock::now() >= longestScroll;
    }, 0);
    if (!stopped) FAIL() << "the view kept scrolling";
}

int GameTest::playToTheEnd(const std::function<bool()>& over) {
    int shots = 0;
    // A shot, then time for the engine to take it (one message per frame).
    auto shoot = [&](int x, int y) {
        EXPECT_TRUE(mDesktop->click(screenX(x), screenY(y))) << mDesktop->lastError();
        ++shots;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    };
    shoot(320, 19 + 176);  // one rifle shot
    pointAtPlayfield();
    EXPECT_TRUE(mDesktop->key("3"));  // the explosive

    // Where to rest the pointer to reach each corner of the playfield in turn.
    const int rests[4][2] = {{20, 19 + 176}, {320, 19 + 20}, {620, 19 + 176}, {320, 19 + 340}};
    bool ended = false;
    // An explosion reaches 112 pixels each way: the grid covers the whole
    // view, and the views at the four corners overlap, so no band of the
    // playfield is out of reach.
    for (int round = 0; round < 15 && !ended; ++round) {
        for (int corner = 0; corner < 4 && !ended; ++corner) {
            for (int gy : {104, 176, 248})
                for (int gx : {112, 336, 560}) {
                    if (ended || (ended = over())) continue;
                    shoot(gx, 19 + gy);
                    if (HasFatalFailure()) return shots;
                }
            if (!ended) scrollWith(rests[corner][0], rests[corner][1], "scroll");
            if (HasFatalFailure()) return shots;
        }
    }
    for (int i = 0; i < 50 && !ended; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ended = over();
    }
    snap("end");
    EXPECT_TRUE(ended) << "the crowd outlived " << shots << " shots";
    return shots;
}

}  // namespace zorbalt::e2e
