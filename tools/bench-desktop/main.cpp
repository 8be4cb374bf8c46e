// Whole-process benchmark, run by hand: starts a game program under its own
// Xvfb, plays it with a moving pointer and a few shots, leaves it without
// input for a while (--still, 10 s), and reports what it cost the machine.
// See docs/bench-display.md; with --wayland 1, the program runs natively
// on weston (its pixman renderer, its X11 back-end in that Xvfb), and the
// server's CPU is weston's (docs/bench-wayland.md).
//
//   desktop_bench PROGRAM [--runs N] [--seconds S] [--still S] [--screen WxH]...
//                 [--pointer-hz N] [--shot-every S] [--against REFERENCE] [--wayland 1]
//
// The pointer moves 50 times a second and a shot is fired every 3 s unless
// told otherwise (a rate of 0 keeps the pointer still, an interval of 0
// fires no shots): a gaming mouse reports up to 1000 times a second.
//
// With --against, each run of PROGRAM is paired with one of REFERENCE taken
// right before or after it (the order alternates), and the report adds the
// differences pair by pair. The CPU figures here move with the state of the
// machine more than with most changes; two runs a minute apart share that
// state, so their difference is the steadier measure.
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/support/Command.h"
#include "tests/e2e/support/Weston.h"
#include "tests/e2e/support/XServer.h"
#include "tools/bench-desktop/DesktopDriver.h"
#include "tools/bench-desktop/ProcessSampler.h"

namespace fs = std::filesystem;
using namespace zorbalt::bench;

namespace {

// With SDL's dummy audio the program keeps its sound, so the quit path
// includes stopping the audio output; its closing sound is a fixed
// 6-second sleep on the engine thread, taken off the exit time.
constexpr double kClosingPause = 6.0;
constexpr double kSettleSeconds = 2.0;

struct RunResult {
    bool ok = false;
    std::string error;
    double firstFrameMs = 0, exitMs = 0;
    double cpuPercent = 0, wakeups = 0, preemptions = 0, xServerCpu = 0;
    double stillCpuPercent = 0, stillWakeups = 0;
    double rssMb = 0, peakRssMb = 0;
    std::map<std::string, ThreadLoad> threads;
    std::map<std::string, ThreadLoad> stillThreads;  // no input at all
};

void Pause(double seconds) { usleep(useconds_t(seconds * 1e6)); }

bool Exited(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

// An ellipse over the middle of the playfield, far from the scrolling edges.
void PointerAt(DesktopDriver& desk, const WindowBox& w, double t) {
    const double cx = w.x + w.width / 2.0, cy = w.y + w.height * 0.4;
    desk.moveTo(int(cx + w.width * 0.3 * std::cos(t * 1.3)), int(cy + w.height * 0.18 * std::sin(t * 2.1)));
}

struct Input {
    double pointerHz = 50;  // 0: the pointer stays where it is
    double shotEvery = 3;   // seconds; 0: no shots
    bool wayland = false;   // natively on weston instead of on the X server
};

// The game's window on weston's output, in the X window that shows it;
// the keyboard goes to the compositor through that window, and to the game
// once it has taken a click there (on the rifle's slot: nothing changes).
bool FindOnWeston(zorbalt::e2e::Weston& weston, DesktopDriver& desk, const std::string& display, WindowBox& out) {
    zorbalt::e2e::WindowGeometry g;
    if (!weston.waitForToplevel("Zorbalt", 0.1, g) || g.width < 640) return false;
    out = {Window(std::strtoul(weston.outputWindow().c_str(), nullptr, 0)), g.x, g.y, g.width, g.height, g.x, g.y};
    if (!zorbalt::e2e::RunCommand({"xdotool", "windowfocus", weston.outputWindow()}, {{"DISPLAY", display}}).ok()) {
        return false;
    }
    const int scale = g.width / 640;
    desk.moveTo(g.x + 32 * scale, g.y + 404 * scale);
    Pause(0.2);
    desk.click(1);
    return true;
}

// Plays for the given time: the pointer moving along its path, a shot now and then.
void Play(DesktopDriver& desk, const WindowBox& w, const Input& input, double seconds, double& clock) {
    const double start = MonotonicSeconds(), end = start + seconds;
    const double step = input.pointerHz > 0 ? 1.0 / input.pointerHz : 0.02;
    double nextShot = start + input.shotEvery / 2;
    for (double next = start; MonotonicSeconds() < end; next += step) {
        if (input.pointerHz > 0) PointerAt(desk, w, clock);
        clock += step;
        if (input.shotEvery > 0 && MonotonicSeconds() >= nextShot) {
            desk.click(1);
            nextShot += input.shotEvery;
        }
        // Paced by the clock, not by sleeps, which at 1000 Hz would add up;
        // after a stall it goes on from now rather than catching up in a burst.
        const double wait = next + step - MonotonicSeconds();
        if (wait > 0) Pause(wait);
        else if (wait < -step) next = MonotonicSeconds() - step;
    }
}

RunResult RunOnce(const std::string& program, const std::string& screen, const Input& input, double seconds,
                  double still, int index) {
    RunResult r;
    zorbalt::e2e::XServer server;
    if (!server.start(r.error, screen + "x24")) return r;
    DesktopDriver desk;
    if (!desk.open(server.displayName(), r.error)) return r;

    const fs::path work = fs::temp_directory_path() / ("zorbalt-desktop-bench-" + std::to_string(getpid()));
    fs::create_directories(work);
    const std::string tag = screen + "-" + std::to_string(index);
    // A settings folder of its own: the player's settings (full screen, a
    // scale) would change what is measured, and tests may write them meanwhile.
    std::map<std::string, std::string> env = {{"DISPLAY", server.displayName()},
                                              {"SDL_AUDIODRIVER", "dummy"},
                                              {"XDG_CONFIG_HOME", (work / "config").string()}};
    zorbalt::e2e::Weston weston;
    if (input.wayland) {
        int width = 0, height = 0;
        if (std::sscanf(screen.c_str(), "%dx%d", &width, &height) != 2 ||
            !weston.start(server.displayName(), width, height, (work / (tag + "-weston.log")).string(), r.error)) {
            if (r.error.empty()) r.error = "the screen is not WIDTHxHEIGHT";
            return r;
        }
        for (const auto& [name, value] : weston.clientEnvironment()) env[name] = value;
        env["SDL_VIDEODRIVER"] = "wayland";
    }
    const pid_t serverPid = input.wayland ? weston.pid() : server.pid();
    const double started = MonotonicSeconds();
    const pid_t pid = zorbalt::e2e::SpawnTied({program}, zorbalt::e2e::MergedEnvironment(env), work.string(),
                                              (work / (tag + ".out")).string(), (work / (tag + ".err")).string());
    if (pid < 0) {
        r.error = "cannot start " + program;
        return r;
    }

    WindowBox window;
    bool haveWindow = false, shown = false;
    while (MonotonicSeconds() - started < 15.0 && !shown) {
        if (Exited(pid)) {
            r.error = "the program ended during start-up (output in " + work.string() + ")";
            return r;
        }
        if (!haveWindow) {
            haveWindow = input.wayland ? FindOnWeston(weston, desk, server.displayName(), window) : desk.findGameWindow(window);
        }
        if (haveWindow && desk.showsPlayfield(window)) shown = true;
        else Pause(0.0005);
    }
    if (!shown) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        r.error = "no frame on screen within 15 s";
        return r;
    }
    r.firstFrameMs = (MonotonicSeconds() - started) * 1000.0;

    double clock = 0;
    Play(desk, window, input, kSettleSeconds, clock);
    ProcessSample before, after, xBefore, xAfter;
    SampleProcess(pid, before);
    SampleProcess(serverPid, xBefore);
    Play(desk, window, input, seconds, clock);
    SampleProcess(pid, after);
    SampleProcess(serverPid, xAfter);
    r.cpuPercent = ProcessCpuPercent(before, after);
    r.xServerCpu = ProcessCpuPercent(xBefore, xAfter);
    r.threads = LoadBetween(before, after);
    for (const auto& [name, load] : r.threads) {
        r.wakeups += load.wakeupsPerSecond;
        r.preemptions += load.preemptionsPerSecond;
    }
    r.rssMb = double(after.rssKb) / 1024.0;
    r.peakRssMb = double(after.peakRssKb) / 1024.0;
    if (still > 0) {
        // The crowd walks on with no input: what is left is the frames'
        // own work and the audio buffers.
        ProcessSample quietStart, quietEnd;
        Pause(1.0);
        SampleProcess(pid, quietStart);
        Pause(still);
        SampleProcess(pid, quietEnd);
        r.stillCpuPercent = ProcessCpuPercent(quietStart, quietEnd);
        r.stillThreads = LoadBetween(quietStart, quietEnd);
        for (const auto& [name, load] : r.stillThreads) r.stillWakeups += load.wakeupsPerSecond;
    }

    PointerAt(desk, window, clock);  // keys go to the window under the pointer
    desk.altKey("q");
    const double quit = MonotonicSeconds();
    while (!Exited(pid)) {
        if (MonotonicSeconds() - quit > 30.0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            r.error = "the program did not end within 30 s of Alt+Q";
            return r;
        }
        Pause(0.0002);
    }
    r.exitMs = (MonotonicSeconds() - quit - kClosingPause) * 1000.0;
    fs::remove_all(work);
    r.ok = true;
    return r;
}

struct Spread {
    double min = 0, median = 0;
};

Spread Of(std::vector<double> values) {
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2]};
}

void Row(const char* what, const std::vector<RunResult>& runs, double RunResult::*field, const char* format) {
    std::vector<double> values;
    for (const auto& run : runs) values.push_back(run.*field);
    const Spread s = Of(values);
    std::printf("| %s | ", what);
    std::printf(format, s.min);
    std::printf(" | ");
    std::printf(format, s.median);
    std::printf(" |\n");
}

void ThreadTable(const char* phase, const std::vector<RunResult>& runs,
                 std::map<std::string, ThreadLoad> RunResult::*field) {
    std::map<std::string, std::vector<ThreadLoad>> byName;
    for (const auto& run : runs)
        for (const auto& [name, load] : run.*field) byName[name].push_back(load);
    if (byName.empty()) return;
    std::printf("\n%s:\n\n| thread | threads | CPU %% min | CPU %% median | wake-ups/s min | wake-ups/s median | "
                "preemptions/s median |\n|---|---|---|---|---|---|---|\n",
                phase);
    for (const auto& [name, loads] : byName) {
        std::vector<double> cpu, wake, preempted;
        for (const auto& l : loads) {
            cpu.push_back(l.cpuPercent);
            wake.push_back(l.wakeupsPerSecond);
            preempted.push_back(l.preemptionsPerSecond);
        }
        const Spread c = Of(cpu), k = Of(wake), p = Of(preempted);
        std::printf("| %s | %d | %.2f | %.2f | %.0f | %.0f | %.0f |\n", name.c_str(), loads.back().threads, c.min,
                    c.median, k.min, k.median, p.median);
    }
}

void Report(const std::string& screen, const std::vector<RunResult>& runs) {
    std::printf("\n%s, %zu runs (min | median)\n\n| measure | min | median |\n|---|---|---|\n", screen.c_str(),
                runs.size());
    Row("exec to first frame (ms)", runs, &RunResult::firstFrameMs, "%.0f");
    Row("CPU, whole process (% of a core)", runs, &RunResult::cpuPercent, "%.1f");
    Row("wake-ups a second (after sleeping), all threads", runs, &RunResult::wakeups, "%.0f");
    Row("preemptions a second, all threads", runs, &RunResult::preemptions, "%.0f");
    Row("resident memory at the end (MB)", runs, &RunResult::rssMb, "%.1f");
    Row("peak resident memory (MB)", runs, &RunResult::peakRssMb, "%.1f");
    Row("Alt+Q to exit, closing sound apart (ms)", runs, &RunResult::exitMs, "%.1f");
    Row("display server CPU: the X server's, or weston's (% of a core)", runs, &RunResult::xServerCpu, "%.1f");
    Row("CPU with no input (% of a core)", runs, &RunResult::stillCpuPercent, "%.1f");
    Row("wake-ups a second with no input, all threads", runs, &RunResult::stillWakeups, "%.0f");
    ThreadTable("playing", runs, &RunResult::threads);
    ThreadTable("no input", runs, &RunResult::stillThreads);
}

// PROGRAM minus REFERENCE, one value a pair: min, median, max.
void PairRow(const char* what, const std::vector<double>& program, const std::vector<double>& reference) {
    std::vector<double> differences;
    for (size_t i = 0; i < program.size() && i < reference.size(); ++i) differences.push_back(program[i] - reference[i]);
    if (differences.empty()) return;
    std::sort(differences.begin(), differences.end());
    std::printf("| %s | %+.2f | %+.2f | %+.2f |\n", what, differences.front(), differences[differences.size() / 2],
                differences.back());
}

double ThreadCpu(const RunResult& run, const std::string& name) {
    auto it = run.threads.find(name);
    return it == run.threads.end() ? 0.0 : it->second.cpuPercent;
}

void PairReport(const std::string& screen, const std::vector<std::pair<RunResult, RunResult>>& pairs) {
    if (pairs.empty()) return;
    std::printf("\n%s, %zu pairs, PROGRAM minus REFERENCE (%% of a core)\n\n| measure | min | median | max |\n"
                "|---|---|---|---|\n",
                screen.c_str(), pairs.size());
    std::vector<double> cpu[2], still[2];
    std::map<std::string, std::vector<double>> threads[2];
    for (const auto& [program, reference] : pairs) {
        const RunResult* both[2] = {&program, &reference};
        for (int side = 0; side < 2; ++side) {
            cpu[side].push_back(both[side]->cpuPercent);
            still[side].push_back(both[side]->stillCpuPercent);
        }
        std::set<std::string> names;
        for (const auto& run : both)
            for (const auto& [name, load] : run->threads) names.insert(name);
        for (const auto& name : names)
            for (int side = 0; side < 2; ++side) threads[side][name].push_back(ThreadCpu(*both[side], name));
    }
    PairRow("CPU, whole process, playing", cpu[0], cpu[1]);
    PairRow("CPU, whole process, no input", still[0], still[1]);
    for (const auto& [name, values] : threads[0]) {
        const std::string what = name + " thread, playing";
        PairRow(what.c_str(), values, threads[1][name]);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s PROGRAM [--runs N] [--seconds S] [--still S] [--screen WxH]... [--pointer-hz N]\n"
                     "       [--shot-every S] [--against REFERENCE] [--wayland 1]\n",
                     argv[0]);
        return 2;
    }
    std::error_code ec;
    const fs::path program = fs::absolute(argv[1], ec);
    if (ec || !fs::is_regular_file(program)) {
        std::fprintf(stderr, "no program at %s\n", argv[1]);
        return 2;
    }
    int runs = 3;
    double seconds = 30, still = 10;
    Input input;
    std::vector<std::string> screens;
    fs::path reference;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--seconds") seconds = std::max(1.0, std::atof(argv[i + 1]));
        else if (option == "--still") still = std::max(0.0, std::atof(argv[i + 1]));
        else if (option == "--screen") screens.push_back(argv[i + 1]);
        else if (option == "--pointer-hz") input.pointerHz = std::clamp(std::atof(argv[i + 1]), 0.0, 2000.0);
        else if (option == "--shot-every") input.shotEvery = std::max(0.0, std::atof(argv[i + 1]));
        else if (option == "--wayland") input.wayland = std::atoi(argv[i + 1]) != 0;
        else if (option == "--against") {
            reference = fs::absolute(argv[i + 1], ec);
            if (ec || !fs::is_regular_file(reference)) {
                std::fprintf(stderr, "no program at %s\n", argv[i + 1]);
                return 2;
            }
        } else {
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (screens.empty()) screens = {"1280x1024", "1920x1080"};

    std::printf("%s, %d runs of %.0f s per screen, the pointer moving %g times a second, a shot every %g s%s\n",
                program.c_str(), runs, seconds, input.pointerHz, input.shotEvery,
                input.wayland ? ", natively on weston" : "");
    if (!reference.empty()) std::printf("against %s, in pairs\n", reference.c_str());
    auto runLogged = [&](const fs::path& which, const std::string& screen, int i, const char* label,
                         std::vector<RunResult>& into) {
        RunResult r = RunOnce(which.string(), screen, input, seconds, still, i);
        if (!r.ok) {
            std::fprintf(stderr, "%s%s run %d: %s\n", label, screen.c_str(), i + 1, r.error.c_str());
            return false;
        }
        std::fprintf(stderr, "%s%s run %d: first frame %.0f ms, CPU %.1f%%, %.0f wake-ups/s, %.1f MB, exit %.1f ms\n",
                     label, screen.c_str(), i + 1, r.firstFrameMs, r.cpuPercent, r.wakeups, r.rssMb, r.exitMs);
        into.push_back(r);
        return true;
    };
    for (const auto& screen : screens) {
        std::vector<RunResult> results, references;
        std::vector<std::pair<RunResult, RunResult>> pairs;
        for (int i = 0; i < runs; ++i) {
            if (reference.empty()) {
                runLogged(program, screen, i, "", results);
                continue;
            }
            // Which goes first alternates, so that neither always meets the
            // machine as the other left it.
            bool ok = true;
            for (int turn = 0; turn < 2; ++turn) {
                const bool programTurn = (turn == 0) == (i % 2 == 0);
                ok = runLogged(programTurn ? program : reference, screen, i, programTurn ? "" : "reference ",
                               programTurn ? results : references) && ok;
            }
            if (ok) pairs.emplace_back(results.back(), references.back());
        }
        Report(screen, results);
        if (!reference.empty()) {
            std::printf("\nreference:\n");
            Report(screen, references);
            PairReport(screen, pairs);
        }
    }
    return 0;
}
