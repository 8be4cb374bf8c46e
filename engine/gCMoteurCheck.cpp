// The check value of a running game, for replays.
#include <cstring>

#include "engine/gCMoteur.h"

namespace {

// FNV-1a: cheap, and any changed bit of the state changes the value.
class Fnv1a {
public:
    template <typename T>
    void add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) mHash = (mHash ^ b) * 16777619u;
    }
    uint32 value() const { return mHash; }

private:
    uint32 mHash = 2166136261u;
};

}  // namespace

const char* SEngineCheck::firstDifference(const SEngineCheck& recorded) const {
    if (nerdsLeft != recorded.nerdsLeft) return "nerds left";
    if (shots != recorded.shots) return "shots";
    if (weapon != recorded.weapon) return "weapon";
    if (scrollX != recorded.scrollX || scrollY != recorded.scrollY) return "scroll";
    if (crowd != recorded.crowd) return "crowd";
    return nullptr;
}

SEngineCheck CMoteur::check() const {
    Fnv1a hash;
    for (uint32 i = 0; i < mNerdCount; ++i) {
        const SNerd& nerd = mNerds[i];
        hash.add(nerd.mX);
        hash.add(nerd.mY);
        hash.add(nerd.mLife);
        hash.add(nerd.mElectrocuted);
        hash.add(nerd.mHeading);  // the doubles' bits: a replay is exact or it is wrong
        hash.add(nerd.mSpeed);
        hash.add(nerd.mCorpse);
        hash.add(nerd.mSliding);
    }
    hash.add(mPhase);
    hash.add(mRouleauX);
    hash.add(mRouleauY);
    hash.add(mCocaX);
    hash.add(mCocaY);
    hash.add(mAhPlayed);
    hash.add(mFunPlayed);

    SEngineCheck check;
    check.crowd = hash.value();
    check.nerdsLeft = mNerdsLeft;
    check.shots = mShots;
    check.weapon = relaxed(mWeapon);
    check.scrollX = mScrollX;
    check.scrollY = mScrollY;
    return check;
}
