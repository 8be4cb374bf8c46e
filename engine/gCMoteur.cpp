/*
 * Sets up the crowd and runs the game loop. Each pass of boucleMoteur takes at most one command,
 * lets the weapon in use act, then moves and draws the crowd and waits out the rest of the frame.
 * Commands arrive as port messages sent by post, decoded by pollCommand and acted on by
 * runCommand. Time, random numbers and commands go through mInput, so the order of those calls is
 * part of the game's behaviour. init has to succeed before the loop starts.
 */
#include "engine/gCMoteur.h"

#include <cstdint>
#include <new>

#include "engine/LegacyRand.h"
#include "platform/app/AppDefs.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/interface/Alert.h"
#include "platform/kernel/Kernel.h"
#include "system/bCThread.h"
#include "video/bCVideo.h"

CMoteur* gMoteur = nullptr;
CThread* gThreadMoteur = nullptr;

namespace {

constexpr bigtime_t kClosingPause = 6000000;

#if ZORBALT_LEGACY
constexpr const char* kSoundErrorText =
    "Sound couldn't get initialized correctly.\n(This is OK if you're running R3 Intel -- see terminal)";
#else
constexpr const char* kSoundErrorText =
    "Sound couldn't get initialized correctly.\n(This does not prevent the game from running.)";
#endif

}  // namespace

// mDirSprite holds the first sprite for each quarter turn of heading, to which the walk adds the
// phase. A heading of 0 gives entry 0, sprite 2 or 3; half pi gives entry 1, sprite 8 or 9.
CMoteur::CMoteur()
    : mRunning(true),
      mPhase(0),
      mDirSprite{2, 8, 6, 4},
      mNerds(nullptr),
      mNerdCount(0),
      mWeapon(kFusil),
      mScrollX(0),
      mScrollY(0),
      mCocaX(0),
      mCocaY(0),
      mRouleauX(0),
      mRouleauY(0),
      mMouseX(0),
      mMouseY(0),
      mMouseTransit(0),
      mButtonDown(false),
      mButtonUp(true),
      mSoundOn(true),
      mAhPlayed(0),
      mFunPlayed(0),
      mNerdsLeft(kCrowdSize),
      mShots(0),
      mScoreChanged(false),
      mInput(&CEngineInput::live()) {}

CMoteur::~CMoteur() {
    mSound.stop();
    delete[] mNerds;
}

// A sound device that fails only turns sound off; sounds that fail to load, or a failed
// allocation, make init return false.
bool CMoteur::init() {
    if (!mInput->soundWanted()) {
        mSoundOn = false;
    } else if (!mSound.init()) {
        auto* alert = new (std::nothrow) BAlert("Zorbalt Sound Error", kSoundErrorText, "Keep Cool !",
                                                nullptr, nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
        if (alert == nullptr) return false;
        alert->Go();  // deletes the alert
        mSoundOn = false;
    }
    if (mSoundOn && !mSound.loadAllSound()) return false;

    engine_srand(mInput->seed(static_cast<unsigned>(system_time() / 1000)));

    delete[] mNerds;
    // Zeroed before the allocation, so that a failure leaves no count over a null array.
    mNerdCount = 0;
    mNerds = new (std::nothrow) SNerd[kCrowdSize];
    if (mNerds == nullptr) return false;
    mNerdCount = kCrowdSize;

    for (uint32 i = 0; i < mNerdCount; ++i) {
        SNerd& nerd = mNerds[i];
        nerd.mSliding = true;
        // Uninterrupted electrocution takes one life on the hit and one per frame: 10 becomes 9,
        // then 0 after nine calls of bougeTortues.
        nerd.mLife = 10;
#if ZORBALT_LEGACY
        nerd.mSpeed = draw() * 8.0 / 32768.0;
        nerd.mHeading = draw() * kTwoPi / 32768.0;
        // Integer arithmetic: a draw of 16384 gives 624, and 32767 gives 1247, the last column
        // where a box still fits.
        nerd.mX = draw() * 1248 / 32768;
        nerd.mY = draw() * 688 / 32768;
#else
        nerd.mSpeed = rand_double(8, 0);
        nerd.mHeading = rand_double(kTwoPi, 0);
        nerd.mX = static_cast<int32>(rand_double(1248, 0));
        nerd.mY = static_cast<int32>(rand_double(688, 0));
#endif
        nerd.mElectrocuted = false;
        nerd.mCorpse = 0;
    }
    return true;
}

void CMoteur::threadEntryPoint() {
    if (gMoteur != nullptr) gMoteur->boucleMoteur();
}

// Seconds without a player action before an idle sound, from 10 to 20. The legacy build gets whole
// seconds only: a draw of 16384 gives 15.
double CMoteur::idleDelay() {
#if ZORBALT_LEGACY
    return 10 + draw() * 10 / 32768;
#else
    return rand_double(20, 10);
#endif
}

void CMoteur::boucleMoteur() {
    // Released only by stopRunning: otherwise it just gives the frame wait a
    // microsecond timeout.
    const sem_id frameSem = create_sem(0, "frame rate sem");
    mFrameSem.store(frameSem, std::memory_order_release);
    if (mSoundOn) {
        mSound.start();
        mSound.addSingle(0);
    }
    changementArme(0);
    // tryScroll reports only changes to the composer, so the starting view is set in both places.
    mScrollX = 640;
    mScrollY = 360;
    if (gVideo != nullptr) gVideo->setScroll(640, 360);

    bigtime_t lastAction = mInput->clock();
    uint32 frame = 0;
    double delay = idleDelay();

    while (relaxed(mRunning) && mInput->moreFrames()) {
        const bigtime_t frameStart = mInput->frameClock();
        bool action = pollCommand();
        // A separate test, not joined to pollCommand with a short-circuit or, because the weapon
        // has to advance even in a frame that ran a command.
        if (weaponStep()) action = true;

        if (action) {
            lastAction = mInput->clock();
        } else if (double(mInput->clock() - lastAction) / 1000000.0 > delay) {
            // The real quotient: a whole-second one would come up to a second late.
            makeFunSound();
            lastAction = mInput->clock();
            delay = idleDelay();
        }

        oneFrame();
        mInput->frameDone(*this, frame++);

        // Work of 12000 microseconds leaves a wait of 28000. A frame that overruns gets no wait,
        // and the next one starts from its own clock, so lost time is not caught up.
        const double remaining = double(frameStart + kFramePeriod - mInput->frameClock());
        if (remaining > 0 && mInput->paced()) mInput->frameWait(frameSem, bigtime_t(remaining));

        // Tested after oneFrame, so the last death is drawn and scored before the loop ends.
        if (mNerdsLeft == 0) {
            BMessage end(kMsgEnd);
            end.AddInt32("nerd", int32(kCrowdSize));
            end.AddInt32("shoot", int32(mShots));
            if (be_app != nullptr && mInput->reportsEnd()) be_app->PostMessage(&end);
            break;
        }
    }

    mInput->loopEnded(*this, frame);
    if (mSoundOn) {
        mSound.addSingle(1);
        mInput->closingPause(kClosingPause);  // the closing sound plays out
    }
    // Withdrawn before the delete, so that a later stopRunning finds -1.
    mFrameSem.store(-1, std::memory_order_release);
    if (frameSem >= 0) delete_sem(frameSem);
}

void CMoteur::stopRunning() {
    // Cleared before the release, so that the loop, once woken, finds its test false instead of
    // running another frame.
    relaxed(mRunning, false);
    const sem_id frameSem = mFrameSem.load(std::memory_order_acquire);
    if (frameSem >= 0) release_sem(frameSem);
}

bool CMoteur::pollCommand() {
    unsigned long code = 0;
    unsigned long value = 0;
    void* data = nullptr;
    const bool taken = gThreadMoteur != nullptr && gThreadMoteur->receiveMessage(code, value, data);
    // Both words carry signed 32-bit integers.
    uint32 command = uint32(code);
    int32 first = int32(uint32(value));
    int32 second = int32(uint32(reinterpret_cast<uintptr_t>(data)));
    // Asked even when the port gave nothing: this answer, not taken, decides whether a command
    // runs.
    if (!mInput->command(taken, command, first, second)) return false;
    return runCommand(command, first, second);
}

bool CMoteur::runCommand(uint32 code, int32 first, int32 second) {
    switch (code) {
        case kMsgArm:
            playSingle(4);
            changementArme(first);
            return true;
        case kMsgFuz:
            playSingle(2);
            tirFusil(first, second);
            return true;
        case kMsgExp:
            playSingle(2);
            tirExplose(first, second);
            return true;
        case kMsgElc:
            playSingle(3);
            electrocuter(first, second);
            return true;
        // Returns false because a panel redraw is no player action and must not restart the idle
        // delay.
        case kMsgRdrw:
            changementArme(first);
            return false;
        default:
            return false;
    }
}

bool CMoteur::weaponStep() {
    const int32 weapon = relaxed(mWeapon);
    if (weapon == kUzi && buttonDown()) {
        playSingle(2);
        // Read into a local first: C++ leaves the order of argument evaluation open, and the input
        // source should see x before y.
        const int32 x = mouseX();
        tirFusil(x, mouseY());
        return true;
    }
    if (weapon == kRouleau) {
        // Started again only once it has played out, never cut off.
        if (mSoundOn && !mSound.hasSingle(22)) mSound.addSingle(22);
        // The call that ends a run also selects the rifle, but this frame still counts as an
        // action.
        avanceRouleau();
        return true;
    }
#if !ZORBALT_LEGACY
    if (weapon == kCoca) {
        avanceCoca();
        return true;
    }
#endif
    return false;
}

void CMoteur::oneFrame() {
    if (gVideo != nullptr) gVideo->clearScreen(1);
    bougeTortues(mPhase);
    mPhase = mPhase == 0 ? 1 : 0;
    if (gVideo != nullptr) gVideo->redraw(1);
    tryScroll();
    if (mScoreChanged) {
        if (gVideo != nullptr) {
            gVideo->setScore(uint16(mNerdsLeft), uint16(mShots));
            gVideo->drawScore();
            gVideo->redraw(2);
        }
        // Cleared even without a composer; the next shot or death sets it again.
        mScoreChanged = false;
    }
}

void CMoteur::playSingle(unsigned long id) {
    if (mSoundOn) mSound.addSingle(id);
}

void CMoteur::post(uint32 code, long first, long second) {
    if (gThreadMoteur == nullptr) return;
    gThreadMoteur->postMessage(gThreadMoteur, code, static_cast<unsigned long>(first),
                               reinterpret_cast<void*>(static_cast<intptr_t>(second)));
}

void CMoteur::blit(long x, long y, unsigned long sprite, unsigned long buffer) {
    if (gVideo != nullptr) gVideo->blitSpriteMask(x, y, sprite, buffer);
}

void CMoteur::paintIntoBackground(long x, long y, unsigned long sprite) {
    if (gVideo != nullptr) gVideo->blitSpriteFond(x, y, sprite);
}
