// Both programs played as a player would: started from their folder under
// a private X server, driven with the keyboard and mouse, checked on screen
// and by their trace lines.
#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/support/GameTest.h"
#include "tests/e2e/support/PanelArt.h"

namespace zorbalt::e2e {
namespace {

constexpr int kPanelTop = 372;  // the panel view's top row in the window

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::vector<std::string> QuitTrace(const std::string& output) {
    std::vector<std::string> out;
    for (const auto& line : Lines(output))
        if (line.rfind("CApplication::QuitRequested", 0) == 0 ||
            line.rfind("CWinEcran::QuitRequested", 0) == 0)
            out.push_back(line);
    return out;
}

const std::vector<std::string> kApplicationQuit = {
    "CApplication::QuitRequested",
    "CApplication::QuitRequested -- arret moteur",
    "CApplication::QuitRequested -- attend fin thread",
    "CApplication::QuitRequested -- apres fin thread",
};

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class GameE2E : public GameTest, public ::testing::WithParamInterface<Build> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(mArt.load(std::string(ZORBALT_PROGRAM_DIR) + "/zorbalt_img/vog4_zorbalt.gif",
                              error))
            << error;
    }

    double selectedShare(const Image& shot, int slot) {
        int left = PanelArt::kCell * (slot % 4), top = kPanelTop + PanelArt::kCell * (slot / 4);
        return SelectedShare(mArt, slot, [&](int x, int y) {
            return contentPixel(shot, left + x, top + y);
        });
    }

    // Polls the screen until exactly slot `slot` shows selected among
    // 0 to 6. Returns the last screenshot's verdict.
    bool waitForSelected(int slot, const std::string& name, double timeoutSeconds = 10) {
        auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<long>(timeoutSeconds * 1000));
        std::string verdict;
        for (;;) {
            Image shot = snap(name);
            bool ok = true;
            std::ostringstream shares;
            for (int s = 0; s < 7; ++s) {
                double share = selectedShare(shot, s);
                shares << " slot " << s << ": " << share;
                bool on = share > 0.9, off = share < 0.1;
                if (share < 0) continue;  // identical icons tell nothing
                ok = ok && (s == slot ? on : off);
            }
            if (ok) return true;
            if (std::chrono::steady_clock::now() >= deadline) {
                ADD_FAILURE() << "slot " << slot << " not shown selected in " << name
                              << ".png;" << shares.str();
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }

    void startGame(std::map<std::string, std::string> env = {}) {
        launch(GetParam(), {}, std::move(env));
        if (HasFatalFailure()) return;
        waitForGameWindow();
        if (HasFatalFailure()) return;
        pointAtPlayfield();
    }

    void quitWithAltQ() {
        pointAtPlayfield();
        ASSERT_TRUE(mDesktop->key("alt+q")) << mDesktop->lastError();
    }

    PanelArt mArt;
};

TEST_P(GameE2E, WindowShowsMenuBarCrowdAndRifleSelected) {
    startGame();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(mWindow.width, GetParam().contentWidth * mScale);
    EXPECT_TRUE(waitForSelected(0, "start"));

    // The menu bar carries drawn text: more than one colour along it.
    Image first = snap("start");
    std::vector<Rgb> barColours;
    for (int x = 0; x < 200; ++x)
        for (int y = 2; y < 17; ++y) {
            Rgb c = contentPixel(first, x, y);
            if (std::find(barColours.begin(), barColours.end(), c) == barColours.end())
                barColours.push_back(c);
        }
    EXPECT_GE(barColours.size(), 2u) << "the menu bar looks empty";

    // The crowd walks: the playfield changes from one moment to the next
    // while the panel stays as it is.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Image second = snap("start-later");
    int playfieldChanged = 0, panelChanged = 0;
    for (int y = 19; y < 372; y += 2)
        for (int x = 0; x < 640; x += 2)
            playfieldChanged += contentPixel(first, x, y) != contentPixel(second, x, y);
    for (int y = kPanelTop; y < 499; ++y)
        for (int x = 0; x < 256; ++x)
            panelChanged += contentPixel(first, x, y) != contentPixel(second, x, y);
    EXPECT_GT(playfieldChanged, 200) << "the playfield did not move";
    EXPECT_EQ(panelChanged, 0);

    quitWithAltQ();
    EXPECT_EQ(waitForExit(), 0);
}

TEST_P(GameE2E, WeaponKeysAndPanelClicksSelectTheSlot) {
    startGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitForSelected(0, "start"));
    struct Step {
        const char* what;
        const char* key;     // a key to press, or
        int cellX, cellY;    // a panel point to click
        int slot;
    };
    const Step steps[] = {
        {"key 3", "3", 0, 0, 2},
        {"key F2", "F2", 0, 0, 1},
        {"click on the top row's last cell", nullptr, 192 + 32, 32, 3},
        {"click on the bottom row's third cell", nullptr, 128 + 32, 64 + 32, 6},
        {"click on the first cell", nullptr, 10, 10, 0},
    };
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.key != nullptr) {
            pointAtPlayfield();
            ASSERT_TRUE(mDesktop->key(step.key)) << mDesktop->lastError();
        } else {
            ASSERT_TRUE(mDesktop->click(screenX(step.cellX), screenY(kPanelTop + step.cellY)))
                << mDesktop->lastError();
        }
        EXPECT_TRUE(waitForSelected(step.slot, "step" + std::to_string(++n)));
    }
    quitWithAltQ();
    EXPECT_EQ(waitForExit(), 0);
}

TEST_P(GameE2E, AltQQuitsThroughTheWindowWithTheTraceTwice) {
    startGame();
    ASSERT_FALSE(HasFatalFailure());
    quitWithAltQ();
    ASSERT_EQ(waitForExit(), 0);
    EXPECT_EQ(QuitTrace(programOutput()),
              Concat({kApplicationQuit, {"CWinEcran::QuitRequested -- 1"}, kApplicationQuit,
                      {"CWinEcran::QuitRequested -- 0"}}));
    EXPECT_NE(programOutput().find("CApplication::~CApplication -- destructor\n"),
              std::string::npos);
}

TEST_P(GameE2E, CloseBoxQuitsWithTheTraceOnce) {
    startGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(mDesktop->closeWindow(mWindowId)) << mDesktop->lastError();
    ASSERT_EQ(waitForExit(), 0);
    EXPECT_EQ(QuitTrace(programOutput()),
              Concat({{"CWinEcran::QuitRequested -- 1"}, kApplicationQuit,
                      {"CWinEcran::QuitRequested -- 0"}}));
}

TEST_P(GameE2E, MissingAddOnFolderEndsStartUp) {
    auto folder = makeProgramFolder(GetParam(), {"zorbalt_addon"});
    launch(GetParam(), folder);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(waitForExit(), 0);
    std::string out = programOutput();
    EXPECT_NE(out.find("Error during initialization...\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("CApplication::run"), std::string::npos) << out;
}

TEST_P(GameE2E, NoAudioDeviceWarnsThenPlaysSilently) {
    launch(GetParam(), {}, {{"SDL_AUDIODRIVER", "no_such_audio_driver"}});
    ASSERT_FALSE(HasFatalFailure());
    std::string alert = mDesktop->waitForWindow("^Zorbalt Sound Error$", 30);
    ASSERT_FALSE(alert.empty()) << "no sound alert: " << mDesktop->lastError();
    snap("sound-alert");
    WindowGeometry g;
    ASSERT_TRUE(mDesktop->geometry(alert, g));
    ASSERT_TRUE(mDesktop->moveMouse(g.x + g.width / 2, g.y + g.height / 2));
    ASSERT_TRUE(mDesktop->key("Return")) << mDesktop->lastError();
    EXPECT_TRUE(mDesktop->waitForWindowGone("^Zorbalt Sound Error$", 10));

    waitForGameWindow();
    ASSERT_FALSE(HasFatalFailure());
    pointAtPlayfield();
    EXPECT_TRUE(waitForSelected(0, "silent"));
    ASSERT_TRUE(mDesktop->key("2"));
    EXPECT_TRUE(waitForSelected(1, "silent-uzi"));
    quitWithAltQ();
    EXPECT_EQ(waitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Both, GameE2E, ::testing::Values(kCurrentBuild, kLegacyBuild),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorbalt::e2e
