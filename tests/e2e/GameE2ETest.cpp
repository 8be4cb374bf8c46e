// Both programs played as a player would: started from their folder under
// a private X server, driven with the keyboard and mouse, checked on screen
// and by their trace lines.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/support/GameTest.h"
#include "tests/e2e/support/MenuOnScreen.h"
#include "tests/e2e/support/PanelArt.h"
#include "tests/e2e/support/Polling.h"

namespace zorbalt::e2e {
namespace {

namespace fs = std::filesystem;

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
    Image second;
    int playfieldChanged = 0, panelChanged = 0;
    PollUntil(10, [&] {
        second = snap("start-later");
        playfieldChanged = 0;
        for (int y = 19; y < 372; y += 2)
            for (int x = 0; x < 640; x += 2)
                playfieldChanged += contentPixel(first, x, y) != contentPixel(second, x, y);
        return playfieldChanged > 200;
    });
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

TEST_P(GameE2E, RifleButtonHeldShowsTheAimMarkUnderThePointer) {
    startGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitForSelected(0, "start"));
    const int px = 300, py = 19 + 160;  // off the scroll zones
    // The share of the mark's pixels the screen shows, centred on the pointer.
    auto markShown = [&](const Image& shot) {
        int same = 0;
        for (const auto& p : mArt.aimMark())
            same += contentPixel(shot, px - 16 + p.x, py - 16 + p.y) == p.colour;
        return double(same) / double(mArt.aimMark().size());
    };
    auto waitFor = [&](bool shown, const std::string& name) {
        double share = 0;
        for (int i = 0; i < 50; ++i) {
            share = markShown(snap(name));
            if (shown ? share > 0.95 : share < 0.5) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ADD_FAILURE() << "aim mark " << (shown ? "not shown" : "still shown") << " in " << name
                      << ".png: " << share << " of its pixels";
        return false;
    };
    ASSERT_FALSE(mArt.aimMark().empty());
    ASSERT_TRUE(mDesktop->moveMouse(screenX(px), screenY(py)));
    ASSERT_TRUE(mDesktop->mouseDown());
    EXPECT_TRUE(waitFor(true, "button-held"));
    ASSERT_TRUE(mDesktop->mouseUp());
    EXPECT_TRUE(waitFor(false, "button-released"));
    quitWithAltQ();
    EXPECT_EQ(waitForExit(), 0);
}

// The menu's shortcut and the quit slot (by key or on the panel) ask the
// application to quit: the window refuses once, so the trace comes twice.
TEST_P(GameE2E, QuitRequestsRunTheQuitTraceTwice) {
    const char* ways[] = {"alt+q", "Escape", "panel"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        startGame();
        ASSERT_FALSE(HasFatalFailure());
        if (std::string(way) == "panel") {
            ASSERT_TRUE(mDesktop->click(screenX(192 + 32), screenY(kPanelTop + 64 + 32)));
        } else {
            pointAtPlayfield();
            ASSERT_TRUE(mDesktop->key(way)) << mDesktop->lastError();
        }
        ASSERT_EQ(waitForExit(), 0);
        EXPECT_EQ(QuitTrace(programOutput()),
                  Concat({kApplicationQuit, {"CWinEcran::QuitRequested -- 1"}, kApplicationQuit,
                          {"CWinEcran::QuitRequested -- 0"}}));
        EXPECT_NE(programOutput().find("CApplication::~CApplication -- destructor\n"),
                  std::string::npos);
    }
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
    dismissAlertWithEnter("Zorbalt Sound Error", "sound-alert");
    ASSERT_FALSE(HasFatalFailure());

    waitForGameWindow();
    ASSERT_FALSE(HasFatalFailure());
    pointAtPlayfield();
    EXPECT_TRUE(waitForSelected(0, "silent"));
    ASSERT_TRUE(mDesktop->key("2"));
    EXPECT_TRUE(waitForSelected(1, "silent-uzi"));
    quitWithAltQ();
    EXPECT_EQ(waitForExit(), 0);
}

int Luminance(Rgb c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }

class MenuE2E : public GameE2E {
protected:
    ContentPixels pixelsOf(const Image& shot) const {
        return [this, &shot](int x, int y) { return contentPixel(shot, x, y); };
    }
    MenuOnScreen readMenu(const Image& open) const { return ReadMenu(pixelsOf(open)); }

    bool marked(const Image& open, const MenuOnScreen& m, int item) {
        for (int y = m.items[item].top; y <= m.items[item].bottom; ++y)
            for (int x = m.left + 5; x <= m.left + 16; ++x)
                if (contentPixel(open, x, y) != m.panel) return true;
        return false;
    }

    int darkestInk(const Image& open, const MenuOnScreen& m, int item) {
        int darkest = 255;
        for (int y = m.items[item].top; y <= m.items[item].bottom; ++y)
            for (int x = m.left + 20; x <= m.right - 10; ++x)
                darkest = std::min(darkest, Luminance(contentPixel(open, x, y)));
        return darkest;
    }

    // Opens the menu and waits until it shows.
    Image openMenu(const std::string& name) {
        EXPECT_TRUE(mDesktop->click(screenX(20), screenY(9))) << mDesktop->lastError();
        Image shot;
        MenuOnScreen m;
        if (!PollUntil(10, [&] { return ReadMenuFrame(pixelsOf(shot = snap(name)), m); }))
            ADD_FAILURE() << "the menu did not open";
        return shot;
    }
    void clickItem(const MenuOnScreen& m, int item) {
        int y = (m.items[item].top + m.items[item].bottom) / 2;
        ASSERT_TRUE(mDesktop->click(screenX(m.left + 40), screenY(y))) << mDesktop->lastError();
    }
};

TEST_P(MenuE2E, MenuShowsItsStatesAndWorks) {
    startGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(mDesktop->key("3"));
    ASSERT_TRUE(waitForSelected(2, "explosive"));
    Image open = openMenu("menu-open");
    ASSERT_FALSE(HasFailure());
    MenuOnScreen m = readMenu(open);
    ASSERT_EQ(m.items.size(), 5u) << "menu at " << m.left << "," << m.top << " to " << m.right
                                  << "," << m.bottom;
    enum { kAbout, kGrafx, kFull, kWindowed, kQuit };
    EXPECT_FALSE(marked(open, m, kAbout));
    EXPECT_TRUE(marked(open, m, kGrafx));
    EXPECT_FALSE(marked(open, m, kFull));
    EXPECT_TRUE(marked(open, m, kWindowed));
    EXPECT_FALSE(marked(open, m, kQuit));
    // The screen items are drawn greyed.
    EXPECT_GT(darkestInk(open, m, kFull), darkestInk(open, m, kAbout) + 20);
    EXPECT_GT(darkestInk(open, m, kWindowed), darkestInk(open, m, kQuit) + 20);

    // Clicking a screen item chooses nothing: the menu stays as it was. The
    // window handles the pointer in order, so once a move over "Quit
    // Zorbalt" after the click has lit it, the click has been taken; a move
    // back over the disabled item puts it out, and the menu must then be as
    // it opened.
    clickItem(m, kFull);
    auto differingInMenu = [&](const Image& shot) {
        int differing = 0;
        for (int y = m.top; y <= m.bottom; ++y)
            for (int x = m.left; x <= m.right; ++x)
                differing += contentPixel(shot, x, y) != contentPixel(open, x, y);
        return differing;
    };
    const int quitY = (m.items[kQuit].top + m.items[kQuit].bottom) / 2;
    ASSERT_TRUE(mDesktop->moveMouse(screenX(m.left + 40), screenY(quitY))) << mDesktop->lastError();
    Image still;
    EXPECT_TRUE(PollUntil(10, [&] {
        still = snap("menu-after-full-screen-quit-lit");
        MenuOnScreen frame;
        return ReadMenuFrame(pixelsOf(still), frame) && contentPixel(still, m.left + 2, quitY) != m.panel;
    })) << "the menu closed or no longer lights its items after a click on Full Screen";
    const int fullY = (m.items[kFull].top + m.items[kFull].bottom) / 2;
    ASSERT_TRUE(mDesktop->moveMouse(screenX(m.left + 40), screenY(fullY))) << mDesktop->lastError();
    int differing = 0;
    PollUntil(10, [&] { return (differing = differingInMenu(still = snap("menu-after-full-screen"))) == 0; });
    EXPECT_EQ(differing, 0) << "the menu changed after a click on Full Screen";

    // "Grafx by Vog" redraws the panel, with the rifle selected again.
    clickItem(m, kGrafx);
    EXPECT_TRUE(waitForSelected(0, "after-grafx"));

    // The about box opens, and Enter closes it.
    openMenu("menu-again");
    ASSERT_FALSE(HasFailure());
    clickItem(m, kAbout);
    dismissAlertWithEnter("Zorbalt - About box", "about");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(mDesktop->windowExists("^Zorbalt$"));

    quitWithAltQ();
    EXPECT_EQ(waitForExit(), 0);
}

// Full screen and screenshots are the port's keys: the game never sees them,
// and everything it shows works the same in full screen.
class FullScreenE2E : public MenuE2E {
protected:
    // Waits until the window has that size on the screen; where it went.
    bool waitForSize(int width, int height, WindowGeometry& at) {
        for (int i = 0; i < 100; ++i) {
            if (mDesktop->geometry(mWindowId, at) && at.width == width && at.height == height) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // From now on content points are looked up where full screen puts them.
    void placeContentInFullScreen(int screenWidth, int screenHeight) {
        mScale = std::max(1, std::min(screenWidth / GetParam().contentWidth, screenHeight / mContentHeight));
        mWindow.x = (screenWidth - GetParam().contentWidth * mScale) / 2;
        mWindow.y = (screenHeight - mContentHeight * mScale) / 2;
    }
    // What holds still while the crowd walks: the menu bar and the panel's
    // slots (the title beside them has walkers of its own).
    int differingStill(const std::function<Rgb(int, int)>& a, const std::function<Rgb(int, int)>& b) {
        int differing = 0;
        for (int y = 0; y < mContentHeight; ++y) {
            if (y >= 19 && y < kPanelTop) continue;
            const int width = y < 19 ? GetParam().contentWidth : PanelArt::kCell * 4;
            for (int x = 0; x < width; ++x) differing += a(x, y) != b(x, y);
        }
        return differing;
    }
    // Whether the settings file holds that line (the switch writes it).
    // The display thread writes the file just after the switch: give it a
    // few seconds on a loaded machine.
    bool settingsSay(const std::string& line) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            std::ifstream in(mWorkDir / "config" / "zorbalt" / "zorbalt.conf");
            for (std::string got; std::getline(in, got);)
                if (got == line) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }
    // Starts the game and checks it fills the screen, the content centred
    // at its scale with the rifle's slot shown selected.
    void startFullScreen(const std::vector<std::string>& args) {
        launch(GetParam(), {}, {}, args);
        waitForGameWindow();
        if (HasFatalFailure()) return;
        const Image screen = snap("started");
        EXPECT_EQ(mWindow.x, 0);
        EXPECT_EQ(mWindow.y, 0);
        ASSERT_EQ(mWindow.width, screen.width());
        ASSERT_EQ(mWindow.height, screen.height());
        mContentHeight = 499 + (GetParam().legacy ? 1 : 0);
        placeContentInFullScreen(screen.width(), screen.height());
        pointAtPlayfield();
        EXPECT_TRUE(waitForSelected(0, "started"));
        EXPECT_EQ(snap("started").at(0, 0), Rgb{}) << "black around the content";
    }
    int mContentHeight = 0;
};

TEST_P(FullScreenE2E, StartsFullScreenFromTheSettingsFileOrTheCommandLine) {
    const fs::path file = mWorkDir / "config" / "zorbalt" / "zorbalt.conf";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "fullscreen = true\n";
    startFullScreen({});
    ASSERT_FALSE(HasFatalFailure());
    quitWithAltQ();
    EXPECT_EQ(waitForExit(), 0);

    // The command line wins over the file.
    launch(GetParam(), {}, {}, {"--window"});
    waitForGameWindow();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(mWindow.width, GetParam().contentWidth * mScale);
    quitWithAltQ();
    EXPECT_EQ(waitForExit(), 0);

    // Only the player's switch is kept, never the command line's choice.
    fs::remove(file);
    startFullScreen({"--fullscreen"});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(fs::exists(file));
    ASSERT_TRUE(mDesktop->key("F11"));
    WindowGeometry at;
    EXPECT_TRUE(waitForSize(GetParam().contentWidth, mContentHeight, at))
        << "back to " << at.width << " x " << at.height;
    EXPECT_EQ(at.x, 100);  // the game window's own place, at x1 on this screen
    EXPECT_EQ(at.y, 30);
    EXPECT_TRUE(settingsSay("fullscreen = false"));
    quitWithAltQ();
    EXPECT_EQ(waitForExit(), 0);
}

TEST_P(FullScreenE2E, AltEnterAndF11SwitchWhileMenusAlertsClicksAndScreenshotsWork) {
    const fs::path pictures = mWorkDir / "pictures";
    startGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitForSelected(0, "windowed"));
    const WindowGeometry windowed = mWindow;
    const int windowedScale = mScale;
    mContentHeight = windowed.height / windowedScale;
    const Image before = snap("windowed");

    ASSERT_TRUE(mDesktop->key("alt+Return"));
    WindowGeometry at;
    ASSERT_TRUE(waitForSize(before.width(), before.height(), at))
        << "the window is " << at.width << " x " << at.height << " at " << at.x << "," << at.y;
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, 0);
    EXPECT_TRUE(settingsSay("fullscreen = true"));
    placeContentInFullScreen(before.width(), before.height());
    // The same content, every pixel a whole-number square of it, once the
    // display has drawn it at the new size.
    Image full;
    const auto windowedAt = [&](int x, int y) {
        return before.at(windowed.x + x * windowedScale, windowed.y + y * windowedScale);
    };
    const auto fullAt = [&](int x, int y) { return contentPixel(full, x, y); };
    const auto fullCorner = [&](int x, int y) {
        return full.at(mWindow.x + x * mScale + mScale - 1, mWindow.y + y * mScale + mScale - 1);
    };
    PollUntil(10, [&] {
        full = snap("full-screen");
        return full.at(0, 0) == Rgb{} && differingStill(windowedAt, fullAt) == 0;
    });
    EXPECT_EQ(full.at(0, 0), Rgb{}) << "black around the content";
    EXPECT_EQ(full.at(full.width() - 1, full.height() - 1), Rgb{});
    EXPECT_EQ(differingStill(windowedAt, fullAt), 0);
    EXPECT_EQ(differingStill(windowedAt, fullCorner), 0);

    // A click reaches the same content point: the third slot's cell.
    pointAtPlayfield();
    ASSERT_TRUE(mDesktop->click(screenX(PanelArt::kCell * 2 + 8), screenY(kPanelTop + 8)));
    EXPECT_TRUE(waitForSelected(2, "full-screen-slot-3"));
    // The menu opens over the game and its about box over the full screen.
    Image open = openMenu("full-screen-menu");
    ASSERT_FALSE(HasFailure());
    MenuOnScreen m = readMenu(open);
    ASSERT_EQ(m.items.size(), 5u);
    clickItem(m, 0);
    dismissAlertWithEnter("Zorbalt - About box", "full-screen-about");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitForSize(before.width(), before.height(), at)) << "the alert took the full screen away";

    // F12: the window's own pixels at its own size, whatever the screen shows.
    pointAtPlayfield();
    ASSERT_TRUE(mDesktop->key("F12"));
    fs::path saved;
    for (int i = 0; i < 100 && saved.empty(); ++i) {
        std::error_code error;
        for (const auto& e : fs::recursive_directory_iterator(pictures, error))
            if (e.path().extension() == ".png") saved = e.path();
        if (saved.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(saved.empty()) << "no screenshot in " << pictures;
    EXPECT_EQ(saved.parent_path(), pictures / "Zorbalt");
    Image shot;
    ASSERT_TRUE(shot.load(saved.string()));
    EXPECT_EQ(shot.width(), GetParam().contentWidth);
    EXPECT_EQ(shot.height(), mContentHeight);
    full = snap("full-screen-at-screenshot");
    EXPECT_EQ(differingStill([&](int x, int y) { return shot.at(x, y); }, fullAt), 0);
    // PrintScreen does the same, under a name of its own.
    ASSERT_TRUE(mDesktop->key("Print"));
    int files = 0;
    for (int i = 0; i < 100 && files < 2; ++i) {
        files = 0;
        std::error_code error;
        for (const auto& e : fs::directory_iterator(pictures / "Zorbalt", error)) files += e.path().extension() == ".png";
        if (files < 2) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(files, 2);

    ASSERT_TRUE(mDesktop->key("F11"));
    ASSERT_TRUE(waitForSize(windowed.width, windowed.height, at));
    EXPECT_EQ(at.x, windowed.x);
    EXPECT_EQ(at.y, windowed.y);
    EXPECT_TRUE(settingsSay("fullscreen = false"));
    mWindow = windowed;
    mScale = windowedScale;
    EXPECT_TRUE(waitForSelected(2, "windowed-again"));

    quitWithAltQ();
    EXPECT_EQ(waitForExit(), 0);
    // The game saw none of it: its trace is the plain one, the port's lines
    // go to standard error.
    EXPECT_EQ(programOutput().find("Zorbalt:"), std::string::npos);
    std::ifstream errors(mWorkDir / "stderr.txt");
    std::stringstream said;
    said << errors.rdbuf();
    EXPECT_NE(said.str().find(GetParam().program + (": screenshot saved to " + saved.string() + "\n")), std::string::npos)
        << said.str();
}

INSTANTIATE_TEST_SUITE_P(Both, FullScreenE2E, ::testing::Values(kCurrentBuild, kLegacyBuild),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Both, MenuE2E, ::testing::Values(kCurrentBuild, kLegacyBuild),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Both, GameE2E, ::testing::Values(kCurrentBuild, kLegacyBuild),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorbalt::e2e
