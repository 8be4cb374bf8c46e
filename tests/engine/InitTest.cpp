/*
 * Starts the engine against three kinds of program folder and checks what init leaves behind: a
 * complete one, one without a sound folder, and one whose sound folder is empty. A missing output
 * only turns sound off after one alert, while missing files make init fail. The later tests run
 * weapon steps or the whole loop on an engine thread, which finds its engine through the globals
 * gMoteur and gThreadMoteur. These are therefore set before launch and cleared only after the
 * thread has ended.
 */
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/kernel/Kernel.h"
#include "platform/testing/DisplayTestSeam.h"
#include "platform/testing/ProgramPathOverride.h"
#include "system/bCThread.h"
#include "tests/engine/FakeComposer.h"
#include "tests/engine/RecordingApp.h"
#include "tests/engine/TestMoteur.h"

namespace fs = std::filesystem;
namespace seam = zorbalt::platform::testing;

namespace {

// The program file seen by the platform, and alerts answered and kept.
class ProgramAt {
public:
    // The lambda keeps a pointer to this object, so the object must stay in place while the
    // answerer is installed. Each alert is answered with 0 at once, so no test waits for a user.
    explicit ProgramAt(const std::string& dir) {
        seam::SetProgramFilePath((dir + "/zorbalt").c_str());
        seam::SetAlertAnswerer([this](const seam::AlertRecord& alert) {
            alerts.push_back(alert);
            return 0;
        });
    }
    // The answerer goes first, while alerts still exists: members are destroyed only after this
    // body, and a later alert would otherwise write into a dead vector.
    ~ProgramAt() {
        seam::SetAlertAnswerer(nullptr);
        seam::SetProgramFilePath(nullptr);
    }
    std::vector<seam::AlertRecord> alerts;
};

// A program folder of the test's own, without the game's sounds.
class EmptyFolder {
public:
    EmptyFolder() {
        // The process id separates test programs running at the same time, and the clock separates
        // folders made one after another in the same process.
        mPath = fs::temp_directory_path() / ("zorbalt-engine-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(system_time()));
        fs::create_directories(mPath);
    }
    ~EmptyFolder() { fs::remove_all(mPath); }
    std::string path() const { return mPath.string(); }
    void makeDir(const char* name) const { fs::create_directory(mPath / name); }

private:
    fs::path mPath;
};

// Replays the placement that init draws from one seed.
bool placedFrom(unsigned seed, TestMoteur& engine) {
    // Seeding restarts the sequence, so the draws below must follow init's order exactly: speed,
    // heading, column, row. One draw more or less would shift every nerd after it.
    seedBoth(seed);
    for (uint32 i = 0; i < engine.mNerdCount; ++i) {
        const SNerd& n = engine.nerd(i);
#if ZORBALT_LEGACY
        const double speed = legacy_rand() * 8.0 / 32768.0;
        const double heading = legacy_rand() * 6.283185308 / 32768.0;
        const int32 x = legacy_rand() * 1248 / 32768;
        const int32 y = legacy_rand() * 688 / 32768;
#else
        const double speed = engine.rand_double(8, 0);
        const double heading = engine.rand_double(6.283185308, 0);
        const auto x = static_cast<int32>(engine.rand_double(1248, 0));
        const auto y = static_cast<int32>(engine.rand_double(688, 0));
#endif
        // Exact comparison of the doubles is intended: the same draws through the same arithmetic
        // give the same bits. The first nerd that differs rules the seed out.
        if (n.mSpeed != speed || n.mHeading != heading || n.mX != x || n.mY != y) return false;
    }
    return true;
}

TEST(EngineInit, PlacesTwoHundredNerdsFromTheMillisecondSeed) {
    RecordingApp app;
    ProgramAt program(ZORBALT_PROGRAM_DIR);
    TestMoteur engine(0);
    engine.mSoundOn = true;
    // system_time counts microseconds, so this is the millisecond before init reads its seed. The
    // seed itself is not visible, but it must lie between before and after. With 5000 and 5003,
    // for instance, the four seeds 5000 to 5003 are tried, and one of them must reproduce the
    // whole crowd.
    const auto before = static_cast<unsigned>(system_time() / 1000);
    ASSERT_TRUE(engine.init());
    const auto after = static_cast<unsigned>(system_time() / 1000);
    EXPECT_TRUE(engine.mSoundOn);
    EXPECT_TRUE(program.alerts.empty());
    // An assertion rather than an expectation, because the loop below indexes 200 nerds and must
    // not run on a smaller crowd.
    ASSERT_EQ(engine.mNerdCount, 200u);
    for (uint32 i = 0; i < 200; ++i) {
        const SNerd& n = engine.nerd(i);
        EXPECT_TRUE(n.mLife == 10 && n.mSliding && !n.mElectrocuted && n.mCorpse == 0) << i;
    }
    bool matched = false;
    for (unsigned seed = before; seed <= after && !matched; ++seed) matched = placedFrom(seed, engine);
    EXPECT_TRUE(matched);
}

TEST(EngineInit, WithoutASoundOutputItWarnsOnceAndPlaysSilently) {
    RecordingApp app;
    EmptyFolder folder;  // no sound folder: the output cannot be prepared
    ProgramAt program(folder.path());
    TestMoteur engine(0);
    engine.mSoundOn = true;
    // Success is expected here even though the sound failed: init clears mSoundOn itself and still
    // places the full crowd.
    ASSERT_TRUE(engine.init());
    EXPECT_FALSE(engine.mSoundOn);
    EXPECT_EQ(engine.mNerdCount, 200u);
    ASSERT_EQ(program.alerts.size(), 1u);
    EXPECT_EQ(program.alerts[0].title, "Zorbalt Sound Error");
#if ZORBALT_LEGACY
    EXPECT_EQ(program.alerts[0].text,
              "Sound couldn't get initialized correctly.\n(This is OK if you're running R3 Intel -- see terminal)");
#else
    EXPECT_EQ(program.alerts[0].text,
              "Sound couldn't get initialized correctly.\n(This does not prevent the game from running.)");
#endif
    EXPECT_EQ(program.alerts[0].buttons, std::vector<std::string>{"Keep Cool !"});

    // A silent game never starts the output and ends without the pause.
    engine.keepOnly({0});
    // With one point of life left, the burning nerd dies in the first frame, which empties the
    // crowd and ends the loop by itself.
    engine.nerd(0).mElectrocuted = true;
    engine.nerd(0).mLife = 1;
    FakeComposer composer;
    CThread thread;
    gMoteur = &engine;
    gThreadMoteur = &thread;
    // Capture starts before the launch and is read after the thread has ended, so it holds
    // whatever the engine thread printed.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(thread.launch(CMoteur::threadEntryPoint, 1));
    thread.waitForEnd();
    const std::string out = testing::internal::GetCapturedStdout();
    gThreadMoteur = nullptr;
    gMoteur = nullptr;
    EXPECT_EQ(out.find("CSound::"), std::string::npos) << out;
    // The first number is still 200 although a single nerd was kept, so keepOnly does not change
    // the crowd size that is reported. The second is 0 because the nerd burned and no shot was
    // fired.
    EXPECT_EQ(app.drain(), (std::vector<AppMessage>{{FourCC("cEnd"), 200, 0}}));
}

TEST(EngineInit, MissingSoundFilesFailItBeforeAnyCrowdExists) {
    RecordingApp app;
    EmptyFolder folder;
    folder.makeDir("zorbalt_sound");  // the output works, the files are missing
    ProgramAt program(folder.path());
    // Allocated by hand so that the delete below is a step of the test: the destructor has to cope
    // with a null mNerds after a failed init.
    auto* engine = new TestMoteur(0);
    engine->mSoundOn = true;
    EXPECT_FALSE(engine->init());
    EXPECT_EQ(engine->mNerds, nullptr);
    EXPECT_TRUE(program.alerts.empty());
    delete engine;  // frees no crowd
}

TEST(EngineLoop, TheRollerSoundIsNeverCutOffAndStartsAgainOnceDone) {
    RecordingApp app;
    ProgramAt program(ZORBALT_PROGRAM_DIR);
    TestMoteur engine(0);
    engine.mSoundOn = true;
    ASSERT_TRUE(engine.init());
    engine.mSound.start();
    engine.keepOnly({});  // no death cry to count
    engine.mScrollX = 0;  // the longest run: 81 steps
    engine.changementArme(4);
    engine.weaponStep();
    ASSERT_TRUE(engine.mSound.hasSingle(22));
    // The value identifies the playing sound. Comparing it after two more steps reveals a restart
    // that hasSingle(22) alone would miss, since 22 would be playing either way.
    const int32 started = engine.mSound.singleActive();
    engine.weaponStep();
    engine.weaponStep();
    EXPECT_EQ(engine.mSound.singleActive(), started);  // no restart while it plays
    // The sound plays in real time, so the test polls for its end. The limit turns a sound that
    // never finishes into a failed assertion instead of a hang.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (engine.mSound.hasSingle(22) && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(engine.mSound.hasSingle(22));
    // No step ran during the wait, so this is only the fourth of the 81. The roller is still on
    // its way, and the sound has to start again.
    engine.weaponStep();
    EXPECT_TRUE(engine.mSound.hasSingle(22));
    EXPECT_EQ(engine.mWeapon, CMoteur::kRouleau);
}

TEST(EngineLoop, WithSoundItOpensAndClosesWithItsSoundsAndPauses) {
    RecordingApp app;
    ProgramAt program(ZORBALT_PROGRAM_DIR);
    FakeComposer composer;
    TestMoteur engine(0);
    engine.mSoundOn = true;
    ASSERT_TRUE(engine.init());
    engine.keepOnly({0});
    engine.nerd(0).mElectrocuted = true;
    engine.nerd(0).mLife = 1;  // dies in the first frame
    CThread thread;
    gMoteur = &engine;
    gThreadMoteur = &thread;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(thread.launch(CMoteur::threadEntryPoint, 1));
    bool opening = false;
    bool closing = false;
    while (!closing && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        // The opening sound may be over long before the closing one begins, so one sighting is
        // remembered. The closing sound needs no such memory, because seeing it ends the loop.
        opening = opening || engine.mSound.hasSingle(0);
        closing = engine.mSound.hasSingle(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    thread.waitForEnd();
    // Measured after the thread has ended, so it includes the pause that follows the closing
    // sound.
    const auto elapsed = std::chrono::steady_clock::now() - start;
    gThreadMoteur = nullptr;
    gMoteur = nullptr;
    EXPECT_TRUE(opening);
    EXPECT_TRUE(closing);
    // The closing sound plays out before the thread ends.
    EXPECT_GE(elapsed, std::chrono::seconds(6));
    EXPECT_EQ(app.drain(), (std::vector<AppMessage>{{FourCC("cEnd"), 200, 0}}));
}

}  // namespace
