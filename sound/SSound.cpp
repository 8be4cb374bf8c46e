/*
 * Sets up an empty, stopped sound and frees its samples at the end.
 */
#include "sound/SSound.h"

SSound::SSound()
    : mLoop(false), mPlaying(0), mPos(0), mData(nullptr), mLength(0), mSize(0), mStartsMixed(0) {}

SSound::~SSound() { delete[] mData; }
