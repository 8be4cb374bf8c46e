// CMoteur: the game. The crowd, the weapon in use, the pointer, the counters
// and the sounds, run by a 25 frames per second loop on the engine thread.
//
// Threads: the engine thread runs boucleMoteur and everything it calls. The
// window thread calls mouseDown/mouseUp/mouseMoved/keyDown, which only post
// port commands or write the pointer and button fields; the application
// thread clears mRunning and calls redrawArme. The fields crossing threads
// without a lock are the atomics below; a value seen one frame late is
// harmless, so they are all relaxed.
#pragma once

#include <atomic>

#include "display/bCViewListener.h"
#include "engine/CEngineInput.h"
#include "engine/SEngineCheck.h"
#include "engine/SNerd.h"
#include "platform/app/AppDefs.h"
#include "platform/kernel/KernelTypes.h"
#include "sound/bCSound.h"

class CThread;

class CMoteur : public CViewListener {
public:
    // Weapon modes; no slot selects 4.
    static constexpr int32 kFusil = 0;
    static constexpr int32 kUzi = 1;
    static constexpr int32 kCoca = 2;
    static constexpr int32 kRouleau = 3;
    static constexpr int32 kExplose = 5;
    static constexpr int32 kElectro = 6;

    // Ten significant digits on purpose: the movement is defined with these.
    static constexpr double kPi = 3.141592654;
    static constexpr double kTwoPi = 6.283185308;
    static constexpr double kHalfPi = 1.570796327;
    static constexpr double kQuarterPi = 0.7853981635;

    static constexpr uint32 kCrowdSize = 200;

    // The codes of the engine thread's port messages, and of the message the
    // engine posts to the application when the crowd is gone.
    static constexpr uint32 kMsgArm = FourCC("mArm");
    static constexpr uint32 kMsgFuz = FourCC("mFuz");
    static constexpr uint32 kMsgExp = FourCC("mExp");
    static constexpr uint32 kMsgElc = FourCC("mElc");
    static constexpr uint32 kMsgRdrw = FourCC("rdrw");
    static constexpr uint32 kMsgEnd = FourCC("cEnd");

    // One frame of the loop: 25 a second.
    static constexpr bigtime_t kFramePeriod = 40000;

    CMoteur();
    virtual ~CMoteur();
    CMoteur(const CMoteur&) = delete;
    CMoteur& operator=(const CMoteur&) = delete;

    bool init();
    // The engine thread's entry, given to CThread::launch.
    static void threadEntryPoint();

    // Window thread, through CEngineGate.
    void keyDown(unsigned long key) override;
    void mouseDown(long x, long y) override;
    void mouseUp() override;
    void mouseMoved(long x, long y, unsigned long transit) override;

    // Any thread: asks the loop to redraw the panel (it selects the rifle).
    void redrawArme();

    // low + rand() / 2147483647 * (high - low).
    double rand_double(double high, double low);

    // Where the engine reads its outside inputs; the live source by default.
    // Set before the engine thread starts; the source must outlive the game.
    void setInput(CEngineInput* input) { mInput = input != nullptr ? input : &CEngineInput::live(); }

    // What a replay checks the game against; engine thread.
    SEngineCheck check() const;

    // Written by the application thread to stop the loop.
    std::atomic<bool> mRunning;
    // Clears mRunning and cuts short the frame wait in progress, so that a
    // quit does not wait out the rest of the 40 ms.
    void stopRunning();

protected:
    void boucleMoteur();
    void oneFrame();

    // One frame's command and weapon work, without drawing or waiting; each
    // returns whether it was a player action (for the idle sounds).
    bool pollCommand();
    bool runCommand(uint32 code, int32 first, int32 second);
    bool weaponStep();

    void bougeTortues(unsigned long phase);
    void makeAhSound();
    void makeFunSound();

    void changementArme(long slot);
    void tirFusil(long x, long y);
    void tirExplose(long x, long y);
    void electrocuter(long x, long y);
    void avanceRouleau();
#if !ZORBALT_LEGACY
    void avanceCoca();  // the legacy build's can never falls
#endif

    void tryScroll();

    uint32 mPhase;
    int32 mDirSprite[4];
    SNerd* mNerds;
    uint32 mNerdCount;
    std::atomic<int32> mWeapon;
    int32 mScrollX;
    int32 mScrollY;
    int32 mCocaX;
    int32 mCocaY;
    int32 mRouleauX;
    int32 mRouleauY;
    std::atomic<int32> mMouseX;
    std::atomic<int32> mMouseY;
    std::atomic<uint32> mMouseTransit;
    std::atomic<bool> mButtonDown;
    std::atomic<bool> mButtonUp;
    bool mSoundOn;
    CSound mSound;
    uint32 mAhPlayed;
    uint32 mFunPlayed;
    uint32 mNerdsLeft;
    uint32 mShots;
    bool mScoreChanged;
    CEngineInput* mInput;

    // Engine-thread reads of the outside inputs, through mInput.
    int draw() { return mInput->random(); }
    int32 readPointer(CEngineInput::PointerField field, int32 live) { return mInput->pointer(field, live); }
    int32 mouseX() { return readPointer(CEngineInput::kMouseX, relaxed(mMouseX)); }
    int32 mouseY() { return readPointer(CEngineInput::kMouseY, relaxed(mMouseY)); }
    uint32 mouseTransit() { return uint32(readPointer(CEngineInput::kMouseTransit, int32(relaxed(mMouseTransit)))); }
    bool buttonDown() { return readPointer(CEngineInput::kButtonDown, relaxed(mButtonDown) ? 1 : 0) != 0; }

private:
    // The frame wait's semaphore while the loop runs, else -1; stopRunning
    // releases it from the application thread. Semaphore ids are never
    // reused, so a release that comes after the loop deleted it does nothing.
    std::atomic<sem_id> mFrameSem{-1};

    template <typename T>
    static T relaxed(const std::atomic<T>& field) {
        return field.load(std::memory_order_relaxed);
    }
    template <typename T, typename V>
    static void relaxed(std::atomic<T>& field, V value) {
        field.store(static_cast<T>(value), std::memory_order_relaxed);
    }

    void playSingle(unsigned long id);
    void post(uint32 code, long first, long second);
    double idleDelay();
    void pickSound(uint32& played, uint32 all, uint32 count, unsigned long firstId);
    void killNerd(SNerd& nerd);
    void flee(SNerd& nerd, long x, long y);
    // The first living nerd whose box holds the point; null if none.
    SNerd* nerdAt(long x, long y);
    bool runOver(long x1, long y1, long x2, long y2);
    void endRun();
    void placeRouleau();
    void placeCoca();
    void drawPanel(long slot);
    static int32 slotForKey(unsigned long key);
    int32 functionKeyScanCode() const;

    // The composer may be absent (tests of the rules); drawing then does nothing.
    void blit(long x, long y, unsigned long sprite, unsigned long buffer);
    void paintIntoBackground(long x, long y, unsigned long sprite);
};

// The engine and its thread's wrapper: null at start, set by the application
// during start-up and freed by its destructor.
extern CMoteur* gMoteur;
extern CThread* gThreadMoteur;
