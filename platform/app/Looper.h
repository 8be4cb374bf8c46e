// BLooper: a thread of its own running a FIFO message queue that any thread
// may post to. The looper holds its own recursive lock while it dispatches a
// message; other threads take the same lock (Lock/Unlock) to touch it.
//
// Ownership follows the old platform: a looper that quits deletes itself.
// Quit() called on the looper's thread ends the loop after the current
// message; called from another thread with the lock held, it asks the looper
// to quit and waits until its thread has ended. Either way the looper is then
// deleted on its own thread, holding its lock, once its loop has ended; a
// looper whose Run() was never called is deleted by Quit() at once.
//
// Posting: PostMessage copies the message and never waits. The queue holds
// portCapacity messages; a post to a full queue fails with B_WOULD_BLOCK, as
// the old platform's zero-time-out post did. A handler given to PostMessage
// must belong to this looper (AddHandler; the looper itself always does),
// else B_MISMATCHED_VALUES; a message whose handler has left the looper by
// the time it is dispatched is dropped. A message posted without a handler is
// dispatched with handler == the looper itself.
#pragma once

#include <memory>

#include "platform/app/Handler.h"
#include "platform/kernel/KernelTypes.h"

class BMessage;

class BLooper : public BHandler {
public:
    explicit BLooper(const char* name = nullptr, int32 priority = B_NORMAL_PRIORITY,
                     int32 portCapacity = 200);
    ~BLooper() override;

    // Starts the looper's thread; returns its id or a negative error.
    virtual thread_id Run();
    virtual void Quit();
    virtual bool QuitRequested();
    // Default: B_QUIT_REQUESTED asks QuitRequested() and quits on true; any
    // other message goes to the handler's MessageReceived (the looper itself
    // when handler is null).
    virtual void DispatchMessage(BMessage* message, BHandler* handler);

    // The message is copied; the sender never waits for it to be handled.
    status_t PostMessage(uint32 what);
    status_t PostMessage(BMessage* message, BHandler* handler = nullptr);

    bool Lock();
    void Unlock();
    status_t LockWithTimeout(bigtime_t timeout);
    bool IsLocked() const;  // by the calling thread

    // The message being dispatched, valid during DispatchMessage only.
    BMessage* CurrentMessage() const;
    thread_id Thread() const;

    void AddHandler(BHandler* handler);
    bool RemoveHandler(BHandler* handler);

protected:
    // Runs the message loop on the calling thread until the looper quits
    // (BApplication::Run uses it). Does not delete the looper.
    void RunOnCallingThread();
    // Asks the loop to end after the current message, without deleting.
    void StopLoop();
    // Makes the calling thread the looper's thread (Thread(), and the thread
    // on which Quit() only stops the loop). RunOnCallingThread does it too.
    void AdoptCallingThread();

private:
    struct State;
    std::shared_ptr<State> mState;
};
