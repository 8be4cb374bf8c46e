// CThread: one kernel thread with the message port through which other
// threads send it commands. The game has one: the engine thread.
#pragma once

#include "platform/kernel/KernelTypes.h"

class CThread {
public:
    // Kernel priorities by the index given to launch. Index 3 is the urgent
    // level (110), not the next display level: deliberate, as on the original.
    static const int32 mPriorityMap[4];

    CThread();
    virtual ~CThread();

    bool init();
    // Starts entry on a new thread with its own port; priorityIndex is 0 to 3.
    bool launch(void (*entry)(), unsigned long priorityIndex);
    // The kernel-level entry of every CThread thread: calls data as a
    // void (*)() and returns 0.
    static long threadEntryPoint(void* data);

    // Queues (code, value, data) on target's port without ever waiting: a
    // command that finds the port full is dropped. The object it is called
    // on plays no part.
    void postMessage(CThread* target, unsigned long code, unsigned long value, void* data);
    // Takes at most one waiting message from this object's port, never waiting.
    bool receiveMessage(unsigned long& code, unsigned long& value, void*& data);
    void waitForEnd();
    // Ends the thread's current and later waits at once (a sleep, a timed
    // wait), so that it runs to its end without pausing.
    void interruptWaits();
#if !ZORBALT_LEGACY
    void kill();
    void wake();
    void sleep();
#endif

protected:
    thread_id mThread;
    port_id mPort;
};
