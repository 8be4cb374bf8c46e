#include "system/bCThread.h"

#include <cstdint>
#include <cstdio>

#include "platform/kernel/Kernel.h"

namespace {

// The port message's payload: value then data, each a 64-bit word on this
// host (the 32-bit original had two 32-bit words, 8 bytes).
struct Payload {
    uint64 value;
    uint64 data;
};
static_assert(sizeof(Payload) == 16);

constexpr int32 kPortCapacity = 128;

// Touched on the application thread only: no lock.
int32 sLaunchCount = 0;

// spawn_thread wants an int32 (*)(void*); threadEntryPoint returns a long.
int32 SpawnEntry(void* data) { return int32(CThread::threadEntryPoint(data)); }

}  // namespace

const int32 CThread::mPriorityMap[4] = {B_LOW_PRIORITY, B_NORMAL_PRIORITY, B_DISPLAY_PRIORITY,
                                        B_URGENT_PRIORITY};

CThread::CThread() : mThread(-1), mPort(-1) {}

CThread::~CThread() {
    // Kill is cooperative (see platform/kernel/Threads.cpp): a thread that
    // has ended is unaffected, one never resumed never runs, and a running
    // one is waited for, so that nothing it uses is freed under it.
    if (mThread != -1) {
        kill_thread(mThread);
        status_t ignored;
        wait_for_thread(mThread, &ignored);
    }
    if (mPort != -1) delete_port(mPort);
    mThread = -1;
    mPort = -1;
}

bool CThread::init() { return true; }

bool CThread::launch(void (*entry)(), unsigned long priorityIndex) {
    if (mThread != -1) return false;
    ++sLaunchCount;
    char name[B_OS_NAME_LENGTH];
#if ZORBALT_LEGACY
    std::snprintf(name, sizeof name, "bCThread_%d", int(sLaunchCount));
#else
    std::snprintf(name, sizeof name, "bCThread_%ld", long(sLaunchCount));
#endif
    // An index out of 0 to 3 is refused like a spawn the kernel refuses.
    if (priorityIndex > 3) return false;
    mThread = spawn_thread(SpawnEntry, name, mPriorityMap[priorityIndex],
                           reinterpret_cast<void*>(entry));
    if (mThread < 0) {
        mThread = -1;
        return false;
    }
    mPort = create_port(kPortCapacity, name);
    if (mPort < 0) {
        mPort = -1;
        return false;  // the thread stays created, never runs; the destructor kills it
    }
    resume_thread(mThread);
    return true;
}

long CThread::threadEntryPoint(void* data) {
    auto entry = reinterpret_cast<void (*)()>(data);
    if (entry) entry();
    return 0;
}

void CThread::postMessage(CThread* target, unsigned long code, unsigned long value, void* data) {
    if (!target || target->mPort == -1) return;
    Payload payload{uint64(value), uint64(reinterpret_cast<uintptr_t>(data))};
    // Never waits: the posters (the window and application threads) hold
    // what the engine needs to drain the port (the window lock, the gate),
    // and after the loop has ended nothing drains it at all. A command that
    // finds the port full is dropped.
    write_port_etc(target->mPort, int32(uint32(code)), &payload, sizeof payload, B_RELATIVE_TIMEOUT, 0);
}

bool CThread::receiveMessage(unsigned long& code, unsigned long& value, void*& data) {
    if (mPort == -1) return false;
    ssize_t size = port_buffer_size_etc(mPort, B_TIMEOUT, 0);
    if (size < 0) return false;
    int32 rawCode = 0;
    Payload payload{};
    ssize_t read = read_port(mPort, &rawCode, &payload, sizeof payload);
    // Exactly the size writers send: a longer message is taken and refused.
    if (read != ssize_t(sizeof payload) || size != ssize_t(sizeof payload)) return false;
    code = uint32(rawCode);
    value = static_cast<unsigned long>(payload.value);
    data = reinterpret_cast<void*>(uintptr_t(payload.data));
    return true;
}

void CThread::waitForEnd() {
    if (mThread == -1) return;
    status_t exitStatus = B_OK;
    wait_for_thread(mThread, &exitStatus);
}

void CThread::interruptWaits() {
    // The kernel's kill is cooperative: the thread is not stopped, its
    // blocking calls return at once and its function runs to its end.
    if (mThread != -1) kill_thread(mThread);
}

#if !ZORBALT_LEGACY
void CThread::kill() {
    if (mThread != -1) kill_thread(mThread);
}

void CThread::wake() {
    if (mThread != -1) resume_thread(mThread);
}

void CThread::sleep() {
    if (mThread != -1) suspend_thread(mThread);
}
#endif
