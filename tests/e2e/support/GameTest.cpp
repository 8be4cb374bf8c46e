/*
 * Gives each test a fresh setting: SetUp empties a work folder, starts an X server and puts a
 * Desktop on its display, and TearDown stops the game and then the server. A test calls launch or
 * launchCommand first, then waitForGameWindow, which fills in the mWindowId, mWindow and mScale
 * that pointAtPlayfield and the content coordinates rely on. A failed ASSERT in a helper leaves
 * only that helper, so the test body goes on unless it checks.
 */
#include "tests/e2e/support/GameTest.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace zorbalt::e2e {

const Build kCurrentBuild = {"Current", "zorbalt", false, 640};
const Build kLegacyBuild = {"Legacy", "zorbalt.x86", true, 641};

const std::vector<std::string> kApplicationQuit = {
    "CApplication::QuitRequested",
    "CApplication::QuitRequested -- arret moteur",
    "CApplication::QuitRequested -- attend fin thread",
    "CApplication::QuitRequested -- apres fin thread",
};


namespace {

// A file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

void GameTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Names of parameterized tests contain slashes, which would make nested folders:
    // Games/Play.Quits/0 becomes Games_Play.Quits_0.
    for (char& c : name)
        if (c == '/') c = '_';
    mWorkDir = fs::path(ZORBALT_E2E_WORK_DIR) / name;
    fs::remove_all(mWorkDir);
    fs::create_directories(mWorkDir);
    mServer = std::make_unique<XServer>();
    std::string error;
    // If this fails the test body is skipped but TearDown still runs, with mDesktop null.
    ASSERT_TRUE(mServer->start(error)) << error;
    mDesktop = std::make_unique<Desktop>(mServer->displayName());
}

void GameTest::TearDown() {
    // The game goes before its display is taken away, and has stopped writing its output files
    // before they are printed.
    mGame.kill();
    if (HasFailure()) {
        std::cout << "[e2e] work folder with screenshots and output: " << mWorkDir << "\n";
        for (const auto& e : fs::directory_iterator(mWorkDir))
            if (e.path().extension() == ".png") std::cout << "[e2e] screenshot: " << e.path() << "\n";
        if (mLaunched) {
            std::cout << "[e2e] program stdout (" << (mWorkDir / "stdout.txt") << "):\n"
                      << ReadFile(mWorkDir / "stdout.txt") << "[e2e] program stderr ("
                      << (mWorkDir / "stderr.txt") << "):\n"
                      << ReadFile(mWorkDir / "stderr.txt") << "[e2e] end of program output\n";
        }
    }
    mServer.reset();
}

// A hard link shares its contents with the source, so a test must not write to the linked files in
// place.
fs::path GameTest::makeProgramFolder(const Build& build, std::initializer_list<const char*> leaveOut) {
    fs::path folder = mWorkDir / "program";
    fs::create_directories(folder);
    fs::path source(ZORBALT_PROGRAM_DIR);
    for (const char* entry : {build.program, "zorbalt_addon", "zorbalt_img", "zorbalt_sound"}) {
        bool skip = false;
        for (const char* left : leaveOut) skip = skip || std::string(left) == entry;
        if (skip) continue;
        std::error_code ec;
        // Hard links where the file system allows them; copies otherwise.
        fs::copy(source / entry, folder / entry,
                 fs::copy_options::recursive | fs::copy_options::create_hard_links, ec);
        // Without an error code this call throws when it fails, which fails the test.
        if (ec) fs::copy(source / entry, folder / entry, fs::copy_options::recursive);
    }
    return folder;
}

void GameTest::launch(const Build& build, const fs::path& folder,
                      std::map<std::string, std::string> env, std::vector<std::string> args) {
    launchCommand(folder.empty() ? fs::path(ZORBALT_PROGRAM_DIR) : folder,
                  std::string("./") + build.program, std::move(env), std::move(args));
}

void GameTest::launchCommand(const fs::path& folder, const std::string& command,
                             std::map<std::string, std::string> env,
                             std::vector<std::string> args) {
    // Never the settings of whoever runs the tests.
    std::map<std::string, std::string> all = {
        {"XDG_CONFIG_HOME", (mWorkDir / "config").string()},
        {"XDG_PICTURES_DIR", (mWorkDir / "pictures").string()},  // where F12 saves
        {"DISPLAY", mServer->displayName()},
        {"SDL_VIDEODRIVER", "x11"},
        {"SDL_AUDIODRIVER", "disk"},
        {"SDL_DISKAUDIOFILE", (mWorkDir / "audio.raw").string()},
    };
    // Entries of env win over the defaults, and an empty value takes the variable away altogether
    // through MergedEnvironment.
    for (auto& [k, v] : env) all[k] = v;
    std::string error;
    ASSERT_TRUE(mGame.start(folder.string(), command, args, all, (mWorkDir / "stdout.txt").string(),
                            (mWorkDir / "stderr.txt").string(), error))
        << error;
    mLaunched = true;
}

void GameTest::waitForGameWindow() {
    mWindowId = mDesktop->waitForWindow("^Zorbalt$", 30);
    ASSERT_FALSE(mWindowId.empty()) << "no game window: " << mDesktop->lastError();
    ASSERT_TRUE(mDesktop->geometry(mWindowId, mWindow)) << mDesktop->lastError();
    // Whole division: a window 1280 wide gives 2, one of 641 gives 1, and one narrower than 640
    // gives 0, which the next check turns into a failure.
    mScale = mWindow.width / 640;
    ASSERT_GE(mScale, 1) << "window " << mWindow.width << " x " << mWindow.height;
}

int GameTest::waitForExit(double timeoutSeconds) {
    int status = -1;
    // A time-out fails the test without stopping it, and the caller gets -1.
    EXPECT_TRUE(mGame.waitForExit(timeoutSeconds, status)) << "the program did not end";
    return status;
}

std::string GameTest::programOutput() const { return ReadFile(mWorkDir / "stdout.txt"); }

std::string GameTest::programErrors() const { return ReadFile(mWorkDir / "stderr.txt"); }

Image GameTest::snap(const std::string& name) {
    Image image;
    // After a failed screenshot the returned image is empty and its pixels read as black.
    EXPECT_TRUE(mDesktop->screenshot((mWorkDir / (name + ".png")).string(), image))
        << mDesktop->lastError();
    return image;
}

// With no window manager, focus is wherever the last window that took it
// left it (nowhere, once an alert has closed), so keys need it set first.
void GameTest::pointAtPlayfield() {
    // At scale 2 the content point (320, 195) lies 641 pixels right of and 391 below the window's
    // corner.
    EXPECT_TRUE(mDesktop->moveMouse(screenX(320), screenY(19 + 176))) << mDesktop->lastError();
    EXPECT_TRUE(mDesktop->focus(mWindowId)) << mDesktop->lastError();
}

void GameTest::dismissAlertWithEnter(const std::string& title, const std::string& shotName) {
    // The title becomes part of a regular expression, so characters such as ( or . keep their
    // pattern meaning.
    const std::string regex = "^" + title + "$";
    std::string alert = mDesktop->waitForWindow(regex, 30);
    ASSERT_FALSE(alert.empty()) << "no alert \"" << title << "\": " << mDesktop->lastError();
    snap(shotName);
    WindowGeometry g;
    ASSERT_TRUE(mDesktop->geometry(alert, g)) << mDesktop->lastError();
    // Pointer and focus both have to be on the alert before the key is sent.
    ASSERT_TRUE(mDesktop->moveMouse(g.x + g.width / 2, g.y + g.height / 2));
    ASSERT_TRUE(mDesktop->focus(alert)) << mDesktop->lastError();
    ASSERT_TRUE(mDesktop->key("Return")) << mDesktop->lastError();
    EXPECT_TRUE(mDesktop->waitForWindowGone(regex, 10)) << "the alert stayed";
}

}  // namespace zorbalt::e2e
