// The engine with its rules reachable from tests, and a crowd that tests lay
// out by hand.
#pragma once

#include <cstdlib>
#include <vector>

#include "engine/LegacyRand.h"
#include "engine/gCMoteur.h"

class TestMoteur : public CMoteur {
public:
    using CMoteur::boucleMoteur;
    using CMoteur::bougeTortues;
#if !ZORBALT_LEGACY
    using CMoteur::avanceCoca;
#endif
    using CMoteur::avanceRouleau;
    using CMoteur::changementArme;
    using CMoteur::electrocuter;
    using CMoteur::makeAhSound;
    using CMoteur::makeFunSound;
    using CMoteur::oneFrame;
    using CMoteur::pollCommand;
    using CMoteur::runCommand;
    using CMoteur::tirExplose;
    using CMoteur::tirFusil;
    using CMoteur::tryScroll;
    using CMoteur::weaponStep;

    using CMoteur::mAhPlayed;
    using CMoteur::mButtonDown;
    using CMoteur::mButtonUp;
    using CMoteur::mCocaX;
    using CMoteur::mCocaY;
    using CMoteur::mFunPlayed;
    using CMoteur::mMouseTransit;
    using CMoteur::mMouseX;
    using CMoteur::mMouseY;
    using CMoteur::mNerdCount;
    using CMoteur::mNerds;
    using CMoteur::mNerdsLeft;
    using CMoteur::mPhase;
    using CMoteur::mRouleauX;
    using CMoteur::mRouleauY;
    using CMoteur::mScoreChanged;
    using CMoteur::mScrollX;
    using CMoteur::mScrollY;
    using CMoteur::mShots;
    using CMoteur::mSound;
    using CMoteur::mSoundOn;
    using CMoteur::mWeapon;

    // A crowd of `count` living nerds, all at rest at (0, 0) heading right,
    // with the sound off. Tests then place the ones they use.
    explicit TestMoteur(uint32 count = 0) {
        mSoundOn = false;
        if (count > 0) mNerds = new SNerd[count];
        mNerdCount = count;
        mNerdsLeft = count;
        for (uint32 i = 0; i < count; ++i) mNerds[i] = living(0, 0);
    }

    static SNerd living(int32 x, int32 y, double speed = 0.0, double heading = 0.0) {
        SNerd n;
        n.mX = x;
        n.mY = y;
        n.mLife = 10;
        n.mSpeed = speed;
        n.mHeading = heading;
        return n;
    }

    SNerd& nerd(uint32 i) { return mNerds[i]; }

    // Every nerd but the listed ones dead with its corpse already painted,
    // so that a test sees only the nerds it placed.
    void keepOnly(std::vector<uint32> alive) {
        for (uint32 i = 0; i < mNerdCount; ++i) {
            bool keep = false;
            for (uint32 a : alive) keep = keep || a == i;
            if (!keep) {
                mNerds[i].mLife = 0;
                mNerds[i].mSliding = false;
            }
        }
        mNerdsLeft = static_cast<uint32>(alive.size());
    }

    void pointerAt(int32 x, int32 y, uint32 transit = 1) {
        mMouseX = x;
        mMouseY = y;
        mMouseTransit = transit;
    }
};

// The runtime generator: rand_double in the current build, the 0..32767 one
// in the legacy build.
inline void seedBoth(unsigned seed) { engine_srand(seed); }
