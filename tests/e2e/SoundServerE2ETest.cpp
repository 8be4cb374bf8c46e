// Both programs through real sound servers: PulseAudio, and PipeWire through
// its pulse protocol and through its own. The start sound is recorded from
// the sink's monitor and compared with the mixer's own output for the same
// game (SDL's disk driver); then the server is killed and started again
// during a game, and a rifle shot after it is heard within 2 seconds.
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/support/GameTest.h"
#include "tests/e2e/support/PipeWireServer.h"
#include "tests/e2e/support/PulseAudioServer.h"
#include "tests/e2e/support/SilentSocket.h"
#include "tests/e2e/support/SinkRecorder.h"

namespace zorbalt::e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

enum class ServerKind { kPulseAudio, kPipeWire };

struct Route {
    const char* name;
    ServerKind server;
    const char* driver;  // SDL_AUDIODRIVER
};

const Route kRoutes[] = {
    {"PulseAudio", ServerKind::kPulseAudio, "pulseaudio"},
    {"PipeWirePulse", ServerKind::kPipeWire, "pulseaudio"},
    {"PipeWireNative", ServerKind::kPipeWire, "pipewire"},
};

struct Case {
    Build build;
    Route route;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.build.name << c.route.name; }

constexpr std::size_t kValuesPerSample = 4;  // a sample plays on two stereo frames
constexpr std::size_t kBufferValues = 1024 * 2;

std::vector<signed char> SoundFile(const char* name) {
    std::ifstream in(fs::path(ZORBALT_PROGRAM_DIR) / "zorbalt_sound" / name, std::ios::binary);
    const std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return {raw.begin(), raw.end()};
}

std::size_t FirstSound(const std::vector<float>& values, std::size_t from = 0) {
    while (from < values.size() && values[from] == 0.0f) ++from;
    return from;
}

// What the mixer makes of sounds that start together, as the server hands
// it on in float: each build's own sums and limits.
std::vector<float> Mixed(const std::vector<std::vector<signed char>>& sounds, bool legacy) {
    std::size_t samples = 0;
    for (const auto& s : sounds) samples = std::max(samples, s.size());
    std::vector<float> out;
    for (std::size_t k = 0; k < samples; ++k) {
        float value = 0.0f;
        int sum = 0;
        for (const auto& s : sounds) {
            const int sample = k < s.size() ? s[k] * 256 : 0;
            sum = std::clamp(sum + sample, -32767, 32767);
            value = std::clamp(value + static_cast<float>(sample) / 32768.0f, -1.0f, 1.0f);
        }
        if (legacy) value = static_cast<float>(sum) / 32768.0f;
        out.insert(out.end(), kValuesPerSample, value);
    }
    return out;
}

struct Difference {
    std::size_t compared = 0;
    std::size_t differing = 0;
    float largest = 0.0f;
};

// Compares from the first sound of each; count values at most.
Difference Compare(const std::vector<float>& heard, std::size_t heardFrom,
                   const std::vector<float>& made, std::size_t count) {
    Difference d;
    const std::size_t h = FirstSound(heard, heardFrom);
    const std::size_t m = FirstSound(made);
    for (std::size_t i = 0; i < count && h + i < heard.size() && m + i < made.size(); ++i) {
        const float gap = std::fabs(heard[h + i] - made[m + i]);
        ++d.compared;
        if (gap != 0.0f) ++d.differing;
        d.largest = std::max(d.largest, gap);
    }
    return d;
}

std::ostream& operator<<(std::ostream& os, const Difference& d) {
    return os << d.differing << " of " << d.compared << " values differ, by up to " << d.largest;
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class SoundServerE2E : public GameTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (HasFatalFailure()) return;
        if (GetParam().route.server == ServerKind::kPulseAudio) {
            mSound = std::make_unique<PulseAudioServer>(mWorkDir);
        } else {
            mSound = std::make_unique<PipeWireServer>(mWorkDir);
        }
        std::string error;
        ASSERT_TRUE(mSound->start(error)) << error;
    }

    void TearDown() override {
        mGame.kill();
        mRecorder.stop();
        mSound.reset();
        GameTest::TearDown();
    }

    void record(const std::string& file) {
        std::string error;
        ASSERT_TRUE(mRecorder.start(SoundServer::kSink, mSound->clientEnvironment(),
                                    mWorkDir / file, error))
            << error;
    }

    void launchThroughServer() {
        auto env = mSound->clientEnvironment();
        env["SDL_AUDIODRIVER"] = GetParam().route.driver;
        env["SDL_DISKAUDIOFILE"] = "";
        launch(GetParam().build, {}, env);
    }

    // The start sound as the mixer made it for this program, written by
    // SDL's disk driver, which takes the samples as the mixer made them.
    std::vector<float> startSoundOnDisk(std::size_t values) {
        const fs::path file = mWorkDir / "audio.raw";
        launch(GetParam().build, {}, {{"SDL_DISKAUDIODELAY", "2"}});
        const std::size_t bytes = GetParam().build.legacy ? 2 : 4;
        std::vector<float> out;
        const auto end = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < end) {
            std::ifstream in(file, std::ios::binary);
            const std::vector<char> raw((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
            out.assign(raw.size() / bytes, 0.0f);
            for (std::size_t i = 0; i < out.size(); ++i) {
                if (bytes == 2) {
                    short s = 0;
                    std::memcpy(&s, raw.data() + 2 * i, 2);
                    out[i] = static_cast<float>(s) / 32768.0f;
                } else {
                    std::memcpy(&out[i], raw.data() + 4 * i, 4);
                }
            }
            if (out.size() >= FirstSound(out) + values) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        mGame.kill();
        return out;
    }

    bool waitForSound(double seconds) {
        const auto end = Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
        while (Clock::now() < end) {
            const auto v = mRecorder.values();
            if (FirstSound(v) < v.size()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    bool waitForError(const std::string& part, double seconds) {
        const auto end = Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
        while (programErrors().find(part) == std::string::npos) {
            if (Clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // The server's own conversions of a float or 16-bit stream: PulseAudio
    // passes the samples on unchanged.
    float tolerance() const { return 0.0f; }

    std::string program() const { return GetParam().build.program; }

    std::unique_ptr<SoundServer> mSound;
    SinkRecorder mRecorder;
};

TEST_P(SoundServerE2E, TheStartSoundReachesTheSinkAsTheMixerMadeIt) {
    const auto start = SoundFile("nerd_in.22m_8");
    const std::size_t length = Mixed({start}, GetParam().build.legacy).size();
    const std::size_t lead = FirstSound(Mixed({start}, GetParam().build.legacy));
    const std::vector<float> made = startSoundOnDisk(length - lead);
    ASSERT_GE(made.size(), FirstSound(made) + length - lead) << "the disk driver got no start sound";
    // The mixer's output is the start sound itself.
    EXPECT_EQ(Compare(made, 0, Mixed({start}, GetParam().build.legacy), length - lead).differing,
              0u);

    record("sink.raw");
    launchThroughServer();
    ASSERT_TRUE(waitForSound(20)) << "nothing reached " << mSound->name();
    const auto end = Clock::now() + std::chrono::seconds(20);
    std::vector<float> heard;
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        heard = mRecorder.values();
    } while (heard.size() < FirstSound(heard) + length - lead && Clock::now() < end);
    const Difference d = Compare(heard, 0, made, length - lead);
    EXPECT_EQ(d.compared, length - lead);
    EXPECT_LE(d.largest, tolerance()) << d;
    std::cout << "[sound] " << program() << " through " << GetParam().route.name << ": " << d
              << "\n";
    EXPECT_EQ(programErrors(), "");
}

TEST_P(SoundServerE2E, AfterTheServerRestartsAShotIsHeardWithinTwoSeconds) {
    const bool legacy = GetParam().build.legacy;
    record("before.raw");
    launchThroughServer();
    waitForGameWindow();
    ASSERT_TRUE(waitForSound(20)) << "nothing reached " << mSound->name();
    const auto startHeard = Clock::now();

    // Killed while the start sound plays, as a crash would.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    mSound->kill();
    mRecorder.stop();
    ASSERT_TRUE(waitForError(program() + ": sound lost: ", 10)) << programErrors();
    std::string error;
    ASSERT_TRUE(mSound->start(error)) << error;
    record("after.raw");

    // The start sound has ended by the shot, heard or not.
    std::this_thread::sleep_until(startHeard + std::chrono::milliseconds(3700));
    pointAtPlayfield();
    const std::size_t atShot = mRecorder.valueCount();
    ASSERT_TRUE(mDesktop->click(screenX(320), screenY(19 + 176))) << mDesktop->lastError();
    const auto shot = Clock::now();
    std::this_thread::sleep_until(shot + std::chrono::seconds(2));
    const std::vector<float> heard = mRecorder.values();
    const std::size_t from = FirstSound(heard, atShot);
    ASSERT_LT(from, heard.size()) << "no shot heard within 2 s";

    // The rifle's sound, alone or with the death cry it started, in the
    // same buffer or the next.
    const auto gun = SoundFile("n_gun.22m_8");
    std::vector<std::vector<float>> heardAs = {Mixed({gun}, legacy)};
    for (int cry = 1; cry <= 10; ++cry) {
        const auto c = SoundFile(("n_ah" + std::to_string(cry) + ".22m_8").c_str());
        heardAs.push_back(Mixed({gun, c}, legacy));
    }
    bool found = false;
    for (const auto& made : heardAs) {
        found = found || Compare(heard, from, made, kBufferValues).largest <= tolerance();
    }
    EXPECT_TRUE(found) << "what was heard after the shot is not the rifle's sound";
    std::cout << "[sound] " << program() << " through " << GetParam().route.name
              << ": shot heard " << (from - atShot) / 2 * 1000 / 44100 << " ms after the click\n";

    const std::string said = programErrors();
    EXPECT_EQ(Count(said, program() + ": sound lost: "), 1) << said;
    EXPECT_EQ(Count(said, program() + ": sound is back\n"), 1) << said;
    ASSERT_TRUE(mGame.signal(SIGTERM));
    EXPECT_EQ(waitForExit(30), 0);
}

// In the server's place, a socket that takes the game's connection and never
// answers: the attempts to open the device again hang in SDL, and the quit
// still ends the game as usual.
using HostileServerE2E = SoundServerE2E;

TEST_P(HostileServerE2E, AQuitIsNotHeldByAServerThatNeverAnswers) {
    launchThroughServer();
    waitForGameWindow();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    mSound->kill();
    SilentSocket silent;
    std::string error;
    ASSERT_TRUE(silent.start(mSound->pulseSocket(), error)) << error;
    ASSERT_TRUE(waitForError(program() + ": sound lost: ", 10)) << programErrors();
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (silent.accepted() == 0 && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_GT(silent.accepted(), 0) << "the game never tried the device again";

    ASSERT_TRUE(mGame.signal(SIGTERM));
    // The closing sound's 6 seconds, and not the half minute the driver waits.
    EXPECT_EQ(waitForExit(15), 0);
    EXPECT_EQ(Count(programOutput(), "CSound::~CSound\n"), 1) << programOutput();
    EXPECT_EQ(Count(programErrors(), program() + ": sound is back\n"), 0) << programErrors();
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const Build& b : {kCurrentBuild, kLegacyBuild}) {
        for (const Route& r : kRoutes) cases.push_back({b, r});
    }
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.build.name) + info.param.route.name;
}

INSTANTIATE_TEST_SUITE_P(Servers, SoundServerE2E, ::testing::ValuesIn(AllCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Servers, HostileServerE2E,
                         ::testing::Values(Case{kCurrentBuild, kRoutes[0]},
                                           Case{kLegacyBuild, kRoutes[0]}),
                         CaseName);

}  // namespace
}  // namespace zorbalt::e2e
