// CSound: the game's sound bank and the mixer that feeds the audio output.
//
// Threads: the main thread runs init, loadAllSound, stop and the destructor;
// the engine thread runs start, addSingle and hasSingle; the output's thread
// runs the mixing pass. The repeat operations may come from any thread and
// take mRepeatLock.
//
// A single record is shared between addSingle and the pass without a lock,
// so that the pass never waits for the engine. addSingle counts the start in
// mSingleActive, then bumps the record's start count and sets its playing
// bit in one atomic step (counted first, the matching end can never come
// before it and be lost at 0). The pass
// alone writes mPos: at each record it compares the start count with the one
// it last acted on and, when it moved, starts the sound over from 0. When it
// mixes the last sample it clears the playing bit with a compare-and-swap
// against the word it read, which fails when a start came in meanwhile: that
// start then keeps the bit and is taken up by the next pass. So a start is
// never lost nor half applied, hasSingle is true from addSingle until the
// pass that mixes the last sample, and mSingleActive changes only by atomic
// steps.
#pragma once

#include <atomic>
#include <cstddef>

#include "platform/kernel/KernelTypes.h"
#include "platform/media/MediaDefs.h"
#include "platform/storage/Directory.h"
#include "sound/SSound.h"
#include "system/bCSem.h"

class BSoundPlayer;
class BDACStream;
class BSubscriber;

class CSound {
public:
    static constexpr uint32 kSingleCapacity = 30;
    static constexpr uint32 kRepeatCapacity = 10;

    CSound();
    virtual ~CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    bool init();
    bool loadAllSound();
    bool loadSound(SSound* sound, short* samples, unsigned long length);
    void start();
    void stop();

    void addSingle(unsigned long id);
    bool hasSingle(unsigned long id);
#if !ZORBALT_LEGACY
    void addRepeat(unsigned long id);
    void removeRepeat(unsigned long id);
    void toggleRepeat(unsigned long id);
    bool hasRepeat(unsigned long id);

    static void sPlayBuffer(void* cookie, void* buffer, size_t size,
                            const media_raw_audio_format& format);
    void processFloat(float* buffer, long size);
#else
    static bool streamEntry(void* cookie, char* buffer, size_t size, void* header);
#endif
    void process(char* buffer, long size);

    // Read-only views for the engine's checks and for tests; null or 0 for
    // an id at or above the count of its set.
    const SSound* single(unsigned long id) const;
    const SSound* repeat(unsigned long id) const;
    uint32 singleCount() const { return mSingleCount; }
    uint32 repeatCount() const { return mRepeatCount; }
    int32 singleActive() const { return mSingleActive.load(std::memory_order_relaxed); }
    int32 repeatActive() const { return mRepeatActive.load(std::memory_order_relaxed); }

private:
    // The pass's side of the handoff described above.
    bool nothingStarted() const;
    template <class Value>
    void mixSingles(Value* out, unsigned long samples,
                    void (*mix)(Value*, const short*, unsigned long));
    static bool beginRecord(SSound& sound, uint32& state, uint32& pos);
    void endRecord(SSound& sound, uint32 state, uint32 pos);
#if !ZORBALT_LEGACY
    enum class RepeatChange { kOn, kOff, kToggle };
    void setRepeat(unsigned long id, RepeatChange change);
#endif

    BDirectory mSoundDir;
#if ZORBALT_LEGACY
    BSubscriber* mAudioSub;
    BDACStream* mAudioStream;
#else
    BSoundPlayer* mPlayer;
#endif
    uint32 mRepeatCount;
    uint32 mSingleCount;
    std::atomic<int32> mRepeatActive;
    std::atomic<int32> mSingleActive;
    SSound* mSingle;
    SSound* mRepeat;
    CSem mRepeatLock;
};
