// Both real programs against broken data and broken environments, and
// against the signals that end a desktop session: each case must end within
// a few seconds with its message and exit status 0, never hang or crash.
// No X server is needed (the game plays on SDL's dummy display where it
// plays at all), so these run in the sanitizer builds as well.
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/e2e/support/GameProcess.h"

namespace zorbalt::e2e {
namespace {

namespace fs = std::filesystem;

// Runs each program as a child process in a freshly built folder and judges it only from outside,
// by its exit status and by what it wrote to stdout.txt and stderr.txt there. A test builds the
// folder, spoils it if the case asks for that, then starts the program. The signal tests watch the
// growing stdout.txt to time their signals. Every wait has a time limit, so a hang becomes a
// failed assertion, and the final output is read only after the program has exited.
const char* const kPrograms[] = {"zorbalt", "zorbalt.x86"};

// A file that can't be opened gives an empty string, so WaitForLine can poll before the program
// has written anything.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BrokenStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mWork = fs::path(ZORBALT_E2E_WORK_DIR) / (std::string("BrokenStart.") + info->name());
        // Leftovers of an earlier run must go: fs::copy throws on a file that already exists, and
        // an old stdout.txt could satisfy WaitForLine at once.
        fs::remove_all(mWork);
        fs::create_directories(mWork);
    }

    // A program folder of its own with every data folder copied.
    fs::path folderFor(const std::string& program, const std::string& name) {
        // The name must be unique within one test, as each run copies into its folder and leaves
        // its output there.
        const fs::path folder = mWork / name;
        fs::create_directories(folder);
        const fs::path source(ZORBALT_PROGRAM_DIR);
        for (const char* entry : {program.c_str(), "zorbalt_addon", "zorbalt_img", "zorbalt_sound"}) {
            fs::copy(source / entry, folder / entry, fs::copy_options::recursive);
        }
        return folder;
    }

    // Starts it on the dummy display with silent sound unless env says else.
    void start(GameProcess& game, const fs::path& folder, const std::string& program,
               std::map<std::string, std::string> env = {}) {
        // In the AddressSanitizer build: SDL's failed look for a display
        // leaves one allocation of the D-Bus library behind, not ours.
        const fs::path suppressions = mWork / "lsan.supp";
        std::ofstream(suppressions) << "leak:libdbus-1.so\n";
        std::map<std::string, std::string> all = {{"SDL_VIDEODRIVER", "dummy"},
                                                  {"SDL_AUDIODRIVER", "dummy"},
                                                  {"LSAN_OPTIONS", "suppressions=" + suppressions.string()}};
        for (auto& [k, v] : env) all[k] = v;
        std::string error;
        ASSERT_TRUE(game.start(folder.string(), "./" + program, {}, all, (folder / "stdout.txt").string(),
                               (folder / "stderr.txt").string(), error))
            << error;
    }

    static bool WaitForLine(const fs::path& file, const std::string& line, double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(long(seconds * 1000));
        while (std::chrono::steady_clock::now() < deadline) {
            // The newline in the search keeps a half-written line from matching. The start isn't
            // anchored, so the end of a longer line matches too.
            if (ReadFile(file).find(line + "\n") != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    fs::path mWork;
};

// Opening a named pipe for reading normally blocks until a writer comes, and none does here, so a
// program that simply opened the file would hang. The regular file is removed first because mkfifo
// fails on an existing path.
void PipeInstead(const fs::path& file) {
    fs::remove(file);
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
}

TEST_F(BrokenStartTest, BrokenDataAndEnvironmentsEndWithTheirMessageAndStatusZero) {
    struct Case {
        const char* name;
        // Null when only the environment is broken; the loop tests it before calling, since
        // calling an empty std::function throws.
        std::function<void(const fs::path& folder)> spoil;
        std::map<std::string, std::string> env;
        std::vector<const char*> said;  // on standard output, in order
        const char* complaint;          // on standard error, or null
    };
    const std::vector<const char*> kSprites = {"Can't load sprites", "Error during initialization..."};
    const std::vector<const char*> kNoWindow = {"CWinEcran::init", "Error during initialization..."};
    const Case cases[] = {
        {"sprite sheet is a named pipe",
         [](const fs::path& f) { PipeInstead(f / "zorbalt_img/vog4_zorbalt.gif"); }, {}, kSprites, nullptr},
        {"background is a named pipe",
         [](const fs::path& f) { PipeInstead(f / "zorbalt_img/tavro_nerdfond.gif"); }, {}, kSprites, nullptr},
        {"no display at all", nullptr,
         {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, kNoWindow, "no display"},
        {"a display that does not exist", nullptr,
         {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ":9876"}, {"WAYLAND_DISPLAY", ""}}, kNoWindow, "no display"},
    };
    for (const char* program : kPrograms) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(program) + ": " + c.name);
            // c refers into cases, so the pointer difference is its index: the third case for
            // zorbalt.x86 runs in "zorbalt.x86-2".
            const fs::path folder = folderFor(program, std::string(program) + "-" + std::to_string(&c - cases));
            if (c.spoil) c.spoil(folder);
            GameProcess game;
            start(game, folder, program, c.env);
            // Starts at a value that can't pass for the expected 0.
            int status = -1;
            ASSERT_TRUE(game.waitForExit(10, status)) << "still running after 10 s";
            EXPECT_EQ(status, 0);
            const std::string out = ReadFile(folder / "stdout.txt");
            size_t at = 0;
            for (const char* line : c.said) {
                // Each search starts where the previous line was found, which enforces the order
                // but allows other output between. After a missing line, at is npos and the lines
                // that follow are reported missing as well.
                at = out.find(std::string(line) + "\n", at);
                EXPECT_NE(at, std::string::npos) << "missing \"" << line << "\":\n" << out;
            }
            if (c.complaint != nullptr) {
                const std::string err = ReadFile(folder / "stderr.txt");
                EXPECT_NE(err.find(c.complaint), std::string::npos) << err;
            }
        }
    }
}

const std::vector<std::string> kAppQuit = {
    "CApplication::QuitRequested\n",
    "CApplication::QuitRequested -- arret moteur\n",
    "CApplication::QuitRequested -- attend fin thread\n",
    "CApplication::QuitRequested -- apres fin thread\n",
};

// The first SIGTERM, SIGINT or SIGHUP is "Quit Zorbalt": the quit traces
// twice (the window forwards once), status 0. Also while the "Zorbalt Sound
// Error" alert holds the application thread at start (a desktop's log-out
// sends one signal and waits): the alert closes unanswered and the game
// quits as from the menu.
TEST_F(BrokenStartTest, TheFirstQuitSignalQuitsAsTheMenuWould) {
    std::string expected;
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::string& line : kAppQuit) expected += line;
        expected += pass == 0 ? "CWinEcran::QuitRequested -- 1\n" : "CWinEcran::QuitRequested -- 0\n";
    }
    struct Case {
        int signal;
        const char* after;  // the trace line the signal follows
        std::map<std::string, std::string> env;
    };
    const std::map<std::string, std::string> kNoSound = {{"SDL_AUDIODRIVER", "no-such-driver"}};
    const Case cases[] = {
        {SIGTERM, "CApplication::ReadyToRun", {}},
        {SIGINT, "CApplication::ReadyToRun", {}},
        {SIGHUP, "CApplication::ReadyToRun", {}},
        {SIGTERM, "CSound::init", kNoSound},  // the sound alert opens, or is about to
        {SIGHUP, "CSound::init", kNoSound},
    };
    for (const char* program : kPrograms) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(program) + ": signal " + std::to_string(c.signal) + " after " + c.after);
            const fs::path folder = folderFor(program, std::string(program) + "-" + std::to_string(&c - cases));
            GameProcess game;
            start(game, folder, program, c.env);
            ASSERT_TRUE(WaitForLine(folder / "stdout.txt", c.after, 20));
            ASSERT_TRUE(game.signal(c.signal));
            int status = -1;
            ASSERT_TRUE(game.waitForExit(20, status)) << "still running 20 s after the signal";
            EXPECT_EQ(status, 0);
            const std::string out = ReadFile(folder / "stdout.txt");
            std::string quit;
            std::istringstream in(out);
            for (std::string line; std::getline(in, line);) {
                if (line.rfind("CApplication::QuitRequested", 0) == 0 || line.rfind("CWinEcran::QuitRequested", 0) == 0)
                    quit += line + "\n";
            }
            EXPECT_EQ(quit, expected) << out;
            EXPECT_NE(out.find("CWinEcran::~CWinEcran -- destructor\n"), std::string::npos) << out;
        }
    }
}

// A second signal, here in the six-second closing pause, ends it at once.
TEST_F(BrokenStartTest, ASecondQuitSignalEndsAtOnceWithStatusZero) {
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        const fs::path folder = folderFor(program, program);
        GameProcess game;
        start(game, folder, program);
        ASSERT_TRUE(WaitForLine(folder / "stdout.txt", "CApplication::ReadyToRun", 20));
        ASSERT_TRUE(game.signal(SIGTERM));
        // This trace comes just before the closing pause, so the second signal lands inside it.
        // Sending SIGINT after SIGTERM also shows that the two signals needn't be of the same
        // kind.
        ASSERT_TRUE(WaitForLine(folder / "stdout.txt", "CApplication::QuitRequested -- attend fin thread", 10));
        ASSERT_TRUE(game.signal(SIGINT));
        int status = -1;
        // Two seconds is well short of the six-second pause, so a program that sat it out would
        // fail here.
        ASSERT_TRUE(game.waitForExit(2, status)) << "the second signal did not end it at once";
        EXPECT_EQ(status, 0);
        // The trace that follows the pause must be absent, which shows that the ordinary quit
        // sequence was cut short.
        EXPECT_EQ(ReadFile(folder / "stdout.txt").find("apres fin thread"), std::string::npos)
            << "it waited for the closing pause";
    }
}

}  // namespace
}  // namespace zorbalt::e2e
