// Hand-run kernel benchmarks (never asserted; results in docs/bench-kernel.md):
//   1. post-to-receive latency through a port, a reader blocked in read_port;
//   2. overshoot of relative time-out waits on a never-released semaphore
//      (the engine's "frame rate sem"), 1 to 40 ms;
//   3. the engine's 25 frames-per-second clock built on such waits.
// Usage: zorbalt_kernel_bench [waits per duration, default 1000]
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/kernel/Kernel.h"

namespace {

// Microseconds, as system_time counts them.
struct Stats {
    double median, p99, max;
};

// Takes a copy, so sorting leaves the caller's order alone. There must be at least one sample,
// since the last element is read.
Stats Summarise(std::vector<bigtime_t> v) {
    std::sort(v.begin(), v.end());
    // Picks a sample by rank without averaging: of 1000, the median is index 500, the upper of the
    // two middle ones.
    auto at = [&](double q) { return double(v[std::min(v.size() - 1, size_t(q * double(v.size())))]); };
    return {at(0.5), at(0.99), double(v.back())};
}

void PortLatency(int count) {
    port_id port = create_port(128, "bench port");
    std::vector<bigtime_t> latencies;
    latencies.reserve(size_t(count));
    std::thread reader([&] {
        for (int i = 0; i < count; ++i) {
            int32 code;
            bigtime_t sent = 0;
            // Anything but a whole time stamp ends the reader, for instance an error from the
            // port.
            if (read_port(port, &code, &sent, sizeof sent) != ssize_t(sizeof sent)) return;
            latencies.push_back(system_time() - sent);
        }
    });
    for (int i = 0; i < count; ++i) {
        snooze(200);  // let the reader block again: the latency of a wake-up
        // The message is its own send time, so the reader needs only the shared clock to work out
        // the latency.
        bigtime_t now = system_time();
        write_port(port, i, &now, sizeof now);
    }
    // Until the join the reader owns latencies; after it every message has been taken and the port
    // can go.
    reader.join();
    delete_port(port);
    Stats s = Summarise(latencies);
    std::printf("| port post to receive (reader blocked) | %d | %.0f | %.0f | %.0f |\n", count,
                s.median, s.p99, s.max);

    // Queued: the reader drains what is already there, no wake-up.
    port = create_port(128, "bench port 2");
    latencies.clear();
    int batches = std::max(1, count / 100);
    for (int b = 0; b < batches; ++b) {
        // 100 messages fit in the port's 128 slots. This thread is also the reader, so a write
        // that blocked on a full port would never wake.
        for (int i = 0; i < 100; ++i) {
            bigtime_t now = system_time();
            write_port(port, i, &now, sizeof now);
        }
        for (int i = 0; i < 100; ++i) {
            int32 code;
            bigtime_t sent = 0;
            read_port(port, &code, &sent, sizeof sent);
            latencies.push_back(system_time() - sent);
        }
    }
    delete_port(port);
    (void)latencies;
    bigtime_t start = system_time();
    port = create_port(128, "bench port 3");
    // A single pair is too short for a microsecond clock, so only the mean over 100000 is taken.
    for (int i = 0; i < 100000; ++i) {
        int32 code;
        uint64 payload[2] = {uint64(i), 0};
        write_port(port, 1, payload, sizeof payload);
        read_port(port, &code, payload, sizeof payload);
    }
    double perPair = double(system_time() - start) / 100000.0;
    delete_port(port);
    std::printf("| write then read, one thread, 16 bytes | 100000 | %.2f (mean) | | |\n", perPair);
}

// Nothing releases the semaphore, so each wait runs into its time-out, and what passes beyond it
// is the overshoot: a 5 ms wait that returns after 5130 microseconds counts as 130.
void TimeoutOvershoot(int count) {
    sem_id sem = create_sem(0, "frame rate sem");
    for (bigtime_t ms : {1, 2, 5, 10, 20, 25, 40}) {
        std::vector<bigtime_t> over;
        over.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            bigtime_t start = system_time();
            acquire_sem_etc(sem, 1, B_RELATIVE_TIMEOUT, ms * 1000);
            over.push_back(system_time() - start - ms * 1000);
        }
        Stats s = Summarise(over);
        std::printf("| %lld ms | %d | %.0f | %.0f | %.0f |\n", (long long)ms, count, s.median, s.p99,
                    s.max);
        // A row can take long, 40 s for 1000 waits of 40 ms, so each is shown as soon as it is
        // done.
        std::fflush(stdout);
    }
    delete_sem(sem);
}

void FrameClock(int frames) {
    sem_id sem = create_sem(0, "frame rate sem");
    std::vector<bigtime_t> periods;
    bigtime_t last = system_time();
    for (int f = 0; f < frames; ++f) {
        bigtime_t start = system_time();
        // volatile keeps the compiler from dropping the additions.
        volatile double work = 0;  // a frame's work: ~2 ms of arithmetic
        while (system_time() - start < 2000) work = work + 1.0;
        // What is left of 40 ms after the work, about 38000 here. Each frame counts from its own
        // start, so a late wake-up lengthens that period and is not made up in the next.
        bigtime_t rest = 40000 - (system_time() - start);
        if (rest > 0) acquire_sem_etc(sem, 1, B_RELATIVE_TIMEOUT, rest);
        // Periods run from one wake-up to the next, so they hold work, wait and overshoot
        // together.
        bigtime_t now = system_time();
        periods.push_back(now - last);
        last = now;
    }
    delete_sem(sem);
    Stats s = Summarise(periods);
    std::printf("| 40 ms frame period (2 ms of work) | %d | %.0f | %.0f | %.0f |\n", frames, s.median,
                s.p99, s.max);
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is no number gives 0 from atoi and is raised to 10. The default of 1000 means 5000
    // port messages and 250 frames.
    int waits = argc > 1 ? std::max(10, std::atoi(argv[1])) : 1000;
    std::printf("Port latency, microseconds\n\n| case | n | median | p99 | max |\n|---|---|---|---|---|\n");
    PortLatency(std::min(waits * 5, 10000));
    std::printf("\nRelative time-out overshoot, microseconds past the time-out\n\n"
                "| wait | n | median | p99 | max |\n|---|---|---|---|---|\n");
    TimeoutOvershoot(waits);
    std::printf("\nFrame clock, microseconds\n\n| case | n | median | p99 | max |\n|---|---|---|---|---|\n");
    FrameClock(std::max(50, waits / 4));
    return 0;
}
