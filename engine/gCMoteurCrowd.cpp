// The crowd's walk, its deaths, and the engine's random source.
#include <algorithm>
#include <cmath>

#include "engine/LegacyRand.h"
#include "engine/gCMoteur.h"

namespace {

constexpr int32 kMaxX = 1247;  // right-most left edge of a 32-pixel box
constexpr int32 kMaxY = 687;
constexpr double kInvHalfPi = 0.6366197722844561;

constexpr unsigned long kElectrocutedSprite = 10;
constexpr unsigned long kAimSprite = 13;
constexpr unsigned long kRouleauSprite = 14;
constexpr unsigned long kCocaSprite = 16;
constexpr int32 kCorpseSprite = 18;

bool onField(long x, long y) {
    return x >= 0 && y >= 0 && x <= kMaxX && y <= kMaxY;
}

}  // namespace

double CMoteur::rand_double(double high, double low) {
    return low + (double(draw()) / 2147483647.0) * (high - low);
}

void CMoteur::bougeTortues(unsigned long phase) {
#if ZORBALT_LEGACY
    const int32 limit = 5 + draw() * 8 / 32768;
#else
    const int32 limit = 5 + static_cast<int32>(rand_double(8, 0));
#endif
    const int32 weapon = relaxed(mWeapon);

    // A step toward smaller coordinates truncates differently in the two
    // builds: the legacy build truncates the sum, the current one the step.
    auto stepTo = [](const SNerd& nerd, long& nx, long& ny) {
#if ZORBALT_LEGACY
        nx = static_cast<long>(nerd.mX + nerd.mSpeed * std::cos(nerd.mHeading));
        ny = static_cast<long>(nerd.mY + nerd.mSpeed * std::sin(nerd.mHeading));
#else
        nx = nerd.mX + static_cast<long>(nerd.mSpeed * std::cos(nerd.mHeading));
        ny = nerd.mY + static_cast<long>(nerd.mSpeed * std::sin(nerd.mHeading));
#endif
    };

    for (uint32 i = 0; i < mNerdCount; ++i) {
        SNerd& nerd = mNerds[i];
        if (nerd.mLife != 0 && nerd.mElectrocuted) {
            blit(nerd.mX, nerd.mY, kElectrocutedSprite + phase, 0);
            --nerd.mLife;
            if (weapon != kElectro) nerd.mElectrocuted = false;
            if (nerd.mLife == 0) killNerd(nerd);
        } else if (nerd.mLife != 0) {
            if (nerd.mSpeed > limit) {
                nerd.mSpeed -= 1;
            } else if (nerd.mSpeed < 1) {
                nerd.mSpeed += 3;
            }
            // Headings may be negative or past 2 pi; the whole part is taken
            // toward zero and its low bits in two's complement.
            const long long turns = static_cast<long long>((nerd.mHeading + kQuarterPi) * kInvHalfPi);
            const int quadrant = static_cast<int>(turns & 3);

            long nx = 0;
            long ny = 0;
            stepTo(nerd, nx, ny);
            if (!onField(nx, ny)) {
                const bool offVertically = ny < 0 || ny > kMaxY;
                nx = nerd.mX;
                ny = nerd.mY;
                // Written with the short constants, as the walk was tuned with them.
                if (offVertically) {
                    nerd.mHeading = kTwoPi - nerd.mHeading;
                } else {
                    nerd.mHeading = kTwoPi - (nerd.mHeading + kHalfPi) - kHalfPi;
                }
                if (nerd.mHeading < 0) nerd.mHeading += kTwoPi;
            }
#if !ZORBALT_LEGACY
            if (static_cast<int32>(rand_double(10, 0)) > 7) {
                nerd.mHeading += rand_double(0.5, -0.5);
                if (nerd.mHeading < 0) nerd.mHeading += kTwoPi;
            }
#endif
            nerd.mX = static_cast<int32>(nx);
            nerd.mY = static_cast<int32>(ny);
            blit(nerd.mX, nerd.mY, static_cast<unsigned long>(mDirSprite[quadrant]) + phase, 0);
        } else if (nerd.mSliding) {
            if (nerd.mSpeed > 0) {
                long nx = 0;
                long ny = 0;
                stepTo(nerd, nx, ny);
                // A corpse does not bounce: a step off the field is skipped.
                if (onField(nx, ny)) {
                    nerd.mX = static_cast<int32>(nx);
                    nerd.mY = static_cast<int32>(ny);
                }
                nerd.mSpeed -= 1;
            }
            const auto corpse = static_cast<unsigned long>(kCorpseSprite + nerd.mCorpse);
            blit(nerd.mX, nerd.mY, corpse, 0);
            if (!(nerd.mSpeed > 0)) {
                nerd.mSliding = false;
                paintIntoBackground(nerd.mX, nerd.mY, corpse);
            }
        }
    }

    if (weapon == kRouleau) {
        blit(mRouleauX, mRouleauY, kRouleauSprite + phase, 0);
    } else if (weapon == kCoca) {
        blit(mCocaX, mCocaY, kCocaSprite, 0);
    }

    if (buttonDown()) {
        const long x = std::min<long>(std::max<long>(mouseX() - 16L, 0L), 1248L);
        const long y = std::min<long>(std::max<long>(mouseY() - 16L, 0L), 688L);
        blit(x, y, kAimSprite, 0);
    }
}

void CMoteur::killNerd(SNerd& nerd) {
    nerd.mLife = 0;
    --mNerdsLeft;
    mScoreChanged = true;
    makeAhSound();
}

void CMoteur::makeAhSound() {
    pickSound(mAhPlayed, 1023, 10, 12);
}

void CMoteur::makeFunSound() {
    pickSound(mFunPlayed, 31, 5, 7);
}

// Picks one sound of a group not used in the current cycle; a cycle ends
// when every sound of the group has been used.
void CMoteur::pickSound(uint32& played, uint32 all, uint32 count, unsigned long firstId) {
    if (played == all) played = 0;
    uint32 k = 0;
#if ZORBALT_LEGACY
    do {
        k = static_cast<uint32>(draw()) * count / 32768;
    } while (played & (1u << k));
#else
    // The first pick of a cycle is always the group's first sound.
    if (played & 1u) {
        int draws = 0;
        do {
            k = static_cast<uint32>(static_cast<int32>(rand_double(13, 0))) % count;
            ++draws;
        } while ((played & (1u << k)) && draws < 50);
    }
#endif
    played |= 1u << k;
    playSingle(firstId + k);
}
