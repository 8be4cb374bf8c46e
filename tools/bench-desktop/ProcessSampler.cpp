/*
 * Reads a process's counters from /proc and turns two such samples into rates. SampleProcess()
 * stores running totals for the process and for each thread, stamped with a monotonic time.
 * LoadBetween() and ProcessCpuPercent() subtract an earlier sample from a later one, so both must
 * come from the same process and be passed in that order.
 */
#include "tools/bench-desktop/ProcessSampler.h"

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zorbalt::bench {

namespace {

// Fields 14 and 15 of a stat line are utime and stime; the name (field 2)
// may hold spaces, so counting starts after its closing parenthesis.
bool ReadStat(const std::string& path, std::string& name, uint64_t& ticks) {
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line)) return false;
    // The last closing parenthesis is taken because the name itself may contain some.
    const auto open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    name = line.substr(open + 1, close - open - 1);
    // Skips the parenthesis and the space after it, so the first word read is field 3, where the
    // index starts.
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    uint64_t utime = 0, stime = 0;
    for (int index = 3; rest >> field; ++index) {
        if (index == 14) utime = std::strtoull(field.c_str(), nullptr, 10);
        if (index == 15) {
            stime = std::strtoull(field.c_str(), nullptr, 10);
            ticks = utime + stime;
            return true;
        }
    }
    return false;
}

long StatusField(const std::string& path, const std::string& key) {
    std::ifstream in(path);
    std::string line;
    // The key must start the line and be followed by a colon, so "voluntary_ctxt_switches" does
    // not match the "nonvoluntary_ctxt_switches" line. The number stops at the first non-digit,
    // which drops a unit such as kB.
    while (std::getline(in, line))
        if (line.compare(0, key.size(), key) == 0 && line.size() > key.size() && line[key.size()] == ':')
            return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    return 0;
}

double Ticks() { return double(sysconf(_SC_CLK_TCK)); }

// schedstat counts nanoseconds; stat only 10 ms ticks, too coarse for a
// thread that runs a few per cent.
uint64_t ThreadCpuNs(const std::string& task, uint64_t ticks) {
    std::ifstream in(task + "/schedstat");
    uint64_t ns = 0;
    // The first number in schedstat is the time spent on a core. Without it the ticks are
    // converted: 250 ticks at 100 a second give 2.5e9 ns.
    if (in >> ns) return ns;
    return uint64_t(double(ticks) * 1e9 / Ticks());
}

// Replaces a purely numeric ending after the last dash: "llvmpipe-12" becomes "llvmpipe-*", while
// "pool-1b" and "pool-" stay as they are.
std::string GroupName(const std::string& name) {
    const auto dash = name.find_last_of('-');
    if (dash == std::string::npos || dash + 1 == name.size()) return name;
    for (size_t i = dash + 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return name;
    return name.substr(0, dash + 1) + "*";
}

}  // namespace

double MonotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool SampleProcess(pid_t pid, ProcessSample& out) {
    const std::string base = "/proc/" + std::to_string(pid);
    // Clears a reused sample, so threads from an earlier reading do not linger in the map.
    out = ProcessSample{};
    out.seconds = MonotonicSeconds();
    std::string name;
    if (!ReadStat(base + "/stat", name, out.processTicks)) return false;
    out.rssKb = StatusField(base + "/status", "VmRSS");
    out.peakRssKb = StatusField(base + "/status", "VmHWM");
    DIR* tasks = opendir((base + "/task").c_str());
    if (tasks == nullptr) return false;
    while (dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        const std::string task = base + "/task/" + entry->d_name;
        ThreadSample thread;
        uint64_t ticks = 0;
        // A thread can end between the directory listing and this read; it is left out and the
        // sample still succeeds.
        if (!ReadStat(task + "/stat", thread.name, ticks)) continue;
        thread.cpuNs = ThreadCpuNs(task, ticks);
        thread.waits = uint64_t(StatusField(task + "/status", "voluntary_ctxt_switches"));
        thread.preemptions = uint64_t(StatusField(task + "/status", "nonvoluntary_ctxt_switches"));
        out.threads[pid_t(std::atoi(entry->d_name))] = thread;
    }
    closedir(tasks);
    return true;
}

std::map<std::string, ThreadLoad> LoadBetween(const ProcessSample& before, const ProcessSample& after) {
    std::map<std::string, ThreadLoad> load;
    const double seconds = after.seconds - before.seconds;
    if (seconds <= 0) return load;
    // Threads that ended before the second sample do not appear here, though ProcessCpuPercent()
    // still counts their time, so the rows may add up to less than the process figure.
    for (const auto& [tid, thread] : after.threads) {
        // A thread that started during the interval counts from zero.
        ThreadSample start;
        if (auto it = before.threads.find(tid); it != before.threads.end()) start = it->second;
        ThreadLoad& entry = load[GroupName(thread.name)];
        ++entry.threads;
        // For example, 1.5e9 ns more over 30 s is 5% of one core. Threads sharing a group name add
        // up, so an entry can exceed 100.
        entry.cpuPercent += 100.0 * double(thread.cpuNs - start.cpuNs) / 1e9 / seconds;
        entry.wakeupsPerSecond += double(thread.waits - start.waits) / seconds;
        entry.preemptionsPerSecond += double(thread.preemptions - start.preemptions) / seconds;
    }
    return load;
}

double ProcessCpuPercent(const ProcessSample& before, const ProcessSample& after) {
    const double seconds = after.seconds - before.seconds;
    if (seconds <= 0) return 0;
    // Ticks become seconds first: 300 ticks at 100 a second are 3 s, which over a 30 s interval is
    // 10% of a core.
    return 100.0 * double(after.processTicks - before.processTicks) / Ticks() / seconds;
}

}  // namespace zorbalt::bench
