/*
 * Loads the game's sounds from a folder beside the program and mixes the started single ones into
 * the buffers the audio side asks for. init comes first, then loadAllSound, which fills the
 * records and raises the counts that ids are checked against. For single sounds, callers and the
 * mixing pass meet in each record's atomics instead of a lock: addSingle counts a start,
 * beginRecord notices it and endRecord clears the playing bit at the end. ZORBALT_LEGACY selects a
 * stream with a subscriber or a sound player; their callbacks lead to process or processFloat.
 */
#include "sound/bCSound.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include <sys/stat.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/app/Application.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/Entry.h"
#include "platform/storage/File.h"

#if ZORBALT_LEGACY
#include "platform/media/DACStream.h"
#include "platform/media/Subscriber.h"
#else
#include "platform/media/SoundPlayer.h"
#endif

namespace {

// A sound's id is its position here: 0 is nerd_in, 2 is n_gun. Reordering the names changes what
// each id plays. loadAllSound adds "_8" to these names to find the files, but uses the repeat
// names as they are.
constexpr const char* kSingleNames[] = {
    "nerd_in.22m",  "nerd_out.22m", "n_gun.22m",    "n_elec1.22m",  "n_select.22m",
    "n_explos.22m", "n_mine.22m",   "nerdfun1.22m", "nerdfun2.22m", "nerdfun3.22m",
    "nerdfun4.22m", "nerdfun5.22m", "n_ah1.22m",    "n_ah2.22m",    "n_ah3.22m",
    "n_ah4.22m",    "n_ah5.22m",    "n_ah6.22m",    "n_ah7.22m",    "n_ah8.22m",
    "n_ah9.22m",    "n_ah10.22m",   "n_roul2.22m",
};
constexpr const char* kRepeatNames[] = {"n_gun.22m", "n_roul1.22m"};

// The longest sound whose capacity still fits the record's 32-bit fields.
constexpr unsigned long kMaxLength = 0xFFFFF000ul;
constexpr uint32 kCapacityStep = 4096;

constexpr int kSampleMax = 32767;
constexpr int kSampleMin = -32767;  // not -32768, deliberately

// Finds name in dir and opens it for reading, with its size.
bool openSoundFile(const BDirectory& dir, const char* name, BFile& file, off_t& size) {
    BEntry entry;
    if (dir.FindEntry(name, &entry) != B_OK) return false;
    // Only a plain file: opening a pipe in its place would hang.
    if (!entry.IsFile()) return false;
    if (file.SetTo(&entry, B_READ_ONLY) != B_OK) return false;
    struct stat st {};
    // The size is taken from the open file, so it belongs to the very file that will be read.
    if (file.GetStat(&st) != B_OK || st.st_size < 0) return false;
    size = st.st_size;
    return true;
}

// The sum arrives as an int, so two 16-bit values cannot overflow before they are limited: 30000 +
// 5000 gives 32767, and -30000 - 5000 gives -32767.
inline short limit16(int value) {
    return static_cast<short>(value > kSampleMax ? kSampleMax
                                                 : (value < kSampleMin ? kSampleMin : value));
}

// Adds each of n samples to the next 4 values of out, limited to
// -32767..32767. SSE2 takes 4 samples a step: its saturating add limits to
// -32768..32767, and the max then raises -32768 to -32767, which is exactly
// the 32-bit sum limited.
void mix16(short* out, const short* src, unsigned long n) {
    unsigned long k = 0;
#if defined(__SSE2__)
    const __m128i low = _mm_set1_epi16(kSampleMin);
    for (; k + 4 <= n; k += 4) {
        const __m128i s = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + k));
        // Doubling twice makes the four copies: samples a b c d become aabbccdd here, and the
        // 32-bit unpacks below turn that into aaaabbbb and ccccdddd.
        const __m128i pairs = _mm_unpacklo_epi16(s, s);
        auto* o = reinterpret_cast<__m128i*>(out + 4 * k);
        const __m128i a = _mm_adds_epi16(_mm_loadu_si128(o), _mm_unpacklo_epi32(pairs, pairs));
        const __m128i b = _mm_adds_epi16(_mm_loadu_si128(o + 1), _mm_unpackhi_epi32(pairs, pairs));
        _mm_storeu_si128(o, _mm_max_epi16(a, low));
        _mm_storeu_si128(o + 1, _mm_max_epi16(b, low));
    }
#endif
    // Takes the last n % 4 samples after the SSE2 steps, or all of them without SSE2.
    for (; k < n; ++k) {
        const int sample = src[k];
        short* o = out + 4 * k;
        o[0] = limit16(o[0] + sample);
        o[1] = limit16(o[1] + sample);
        o[2] = limit16(o[2] + sample);
        o[3] = limit16(o[3] + sample);
    }
}

#if !ZORBALT_LEGACY
constexpr float kFloatScale = 0.000030517578125f;  // 1/32768

inline float limitFloat(float value) {
    return value > 1.0f ? 1.0f : (value < -1.0f ? -1.0f : value);
}

// As mix16 for float output scaled by 1/32768 and limited to -1.0..1.0. The
// scaling and the sums are the same single-precision steps either way.
void mixFloat(float* out, const short* src, unsigned long n) {
    unsigned long k = 0;
#if defined(__SSE2__)
    const __m128 scale = _mm_set1_ps(kFloatScale);
    const __m128 high = _mm_set1_ps(1.0f);
    const __m128 low = _mm_set1_ps(-1.0f);
    for (; k + 4 <= n; k += 4) {
        const __m128i s = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + k));
        // Unpacking a sample with itself puts a copy in the upper half of each 32-bit lane; the
        // arithmetic shift by 16 brings it down with its sign, so -5 stays -5.
        const __m128i wide = _mm_srai_epi32(_mm_unpacklo_epi16(s, s), 16);
        const __m128 samples = _mm_mul_ps(_mm_cvtepi32_ps(wide), scale);
        float* o = out + 4 * k;
        // Each shuffle spreads one sample over four lanes, so each[j] is added to the four output
        // values of sample k + j.
        const __m128 each[4] = {
            _mm_shuffle_ps(samples, samples, 0x00), _mm_shuffle_ps(samples, samples, 0x55),
            _mm_shuffle_ps(samples, samples, 0xAA), _mm_shuffle_ps(samples, samples, 0xFF)};
        for (int j = 0; j < 4; ++j) {
            const __m128 sum = _mm_add_ps(_mm_loadu_ps(o + 4 * j), each[j]);
            _mm_storeu_ps(o + 4 * j, _mm_min_ps(_mm_max_ps(sum, low), high));
        }
    }
#endif
    for (; k < n; ++k) {
        // A sample of 16384 becomes 0.5 and -32768 becomes -1.0.
        const float sample = static_cast<float>(src[k]) * kFloatScale;
        float* o = out + 4 * k;
        o[0] = limitFloat(o[0] + sample);
        o[1] = limitFloat(o[1] + sample);
        o[2] = limitFloat(o[2] + sample);
        o[3] = limitFloat(o[3] + sample);
    }
}
#endif

}  // namespace

CSound::CSound()
    :
#if ZORBALT_LEGACY
      mAudioSub(nullptr),
      mAudioStream(nullptr),
#else
      mPlayer(nullptr),
#endif
      mRepeatCount(0),
      mSingleCount(0),
      mRepeatActive(0),
      mSingleActive(0),
      mSingle(nullptr),
      mRepeat(nullptr) {
}

CSound::~CSound() {
    std::printf("CSound::~CSound\n");
#if ZORBALT_LEGACY
    if (mAudioSub != nullptr) stop();
    // A stream whose subscriber could not be made has nobody to stop it.
    delete mAudioStream;
    mAudioStream = nullptr;
#else
    // The player must be gone before the records are deleted, as its callback mixes from them.
    // After an earlier stop this does nothing more.
    stop();
#endif
    delete[] mRepeat;
    delete[] mSingle;
}

// Makes the audio objects first, then the lock, the empty records and the sound folder. A false
// return may leave some of these made; they stay in the members for the destructor to free. No
// samples are loaded here, so both counts are still 0 afterwards.
bool CSound::init() {
    std::printf("CSound::init\n");
#if ZORBALT_LEGACY
    mAudioStream = new (std::nothrow) BDACStream();
    std::printf("mBDACStream AudioStream %p\n", static_cast<void*>(mAudioStream));
    if (mAudioStream != nullptr) mAudioStream->SetSamplingRate(44100.0f);
    mAudioSub = new (std::nothrow) BSubscriber("bCSound");
    std::printf("BSubscriber mAudioSub %p\n", static_cast<void*>(mAudioSub));
    if (mAudioStream == nullptr || mAudioSub == nullptr) return false;
#else
    // Passing this as the cookie is how the static callback finds its object, so the CSound must
    // stay at its address while the player exists.
    mPlayer = new (std::nothrow) BSoundPlayer("MorbaltMixer", &CSound::sPlayBuffer, nullptr, this);
    if (mPlayer == nullptr) return false;
    // A player without a device would never call back; count it as not made,
    // so that the game tells the player and runs silent.
    if (mPlayer->InitCheck() != B_OK) {
        delete mPlayer;
        mPlayer = nullptr;
        return false;
    }
#endif
    if (!mRepeatLock.init()) return false;

    mSingle = new (std::nothrow) SSound[kSingleCapacity];
    mRepeat = new (std::nothrow) SSound[kRepeatCapacity];
    if (mSingle == nullptr || mRepeat == nullptr) return false;

    if (be_app == nullptr) return false;
    app_info info;
    if (be_app->GetAppInfo(&info) != B_OK) return false;
    // The sound folder is found from the program file's own folder, not from the working
    // directory, so the game can be started from anywhere.
    BEntry program(&info.ref);
    if (program.InitCheck() != B_OK) return false;
    BDirectory programDir;
    if (program.GetParent(&programDir) != B_OK) return false;
    BEntry soundEntry;
    if (programDir.FindEntry("zorbalt_sound", &soundEntry, false) != B_OK) return false;
    if (mSoundDir.SetTo(&soundEntry) != B_OK) return false;

#if ZORBALT_LEGACY
    // Subscribing comes last, once everything else has succeeded.
    if (mAudioSub->Subscribe(mAudioStream) != B_OK) return false;
#endif
    return true;
}

// Loads both tables in order and stops at the first failure, leaving the sounds before it loaded
// and counted. Singles are 8-bit files widened to 16 bits; repeats are read as 16-bit samples
// directly.
bool CSound::loadAllSound() {
    if (mSingle == nullptr || mRepeat == nullptr) return false;

    for (const char* tableName : kSingleNames) {
        char name[B_FILE_NAME_LENGTH];
        std::snprintf(name, sizeof name, "%s_8", tableName);
        std::printf("Loading sound %s\n", name);
        if (mSingleCount >= kSingleCapacity) return false;

        BFile file;
        off_t size = 0;
        if (!openSoundFile(mSoundDir, name, file, size)) return false;
        const auto bytes = static_cast<unsigned long>(size);
        // Each byte becomes a 2-byte sample, so only half of the longest length is allowed.
        if (bytes > kMaxLength / 2) return false;

        std::unique_ptr<signed char[]> raw(new (std::nothrow) signed char[bytes + 1]);
        if (!raw) return false;
        // A single must be read in full; a short read counts as a failure, unlike for the repeats
        // below.
        if (file.Read(raw.get(), bytes) != static_cast<ssize_t>(bytes)) return false;
        std::unique_ptr<short[]> samples(new (std::nothrow) short[bytes + 1]);
        if (!samples) return false;
        for (unsigned long i = 0; i < bytes; ++i) {
            // Moves the signed byte to the top of the sample: 127 becomes 32512 and -128 becomes
            // -32768, so the result fits a short.
            samples[i] = static_cast<short>(raw[i] * 256);
        }
        raw.reset();

        SSound* sound = &mSingle[mSingleCount];
        sound->mLoop = false;
        if (!loadSound(sound, samples.get(), bytes * 2)) return false;
        // Counted only after loading succeeded, so an id below the count has its samples in place.
        ++mSingleCount;
    }

    for (const char* name : kRepeatNames) {
        if (mRepeatCount >= kRepeatCapacity) return false;
        BFile file;
        off_t size = 0;
        if (!openSoundFile(mSoundDir, name, file, size)) return false;
        const auto bytes = static_cast<unsigned long>(size);
        if (bytes > kMaxLength) return false;

        // Zeroed, so that what a short read leaves unread is silence.
        const unsigned long room = (bytes & ~1ul) + 2;
        // The room is even and larger than the file: 5 bytes get 6, or 3 samples, and 6 bytes get
        // 8, or 4 samples.
        std::unique_ptr<short[]> samples(new (std::nothrow) short[room / 2]());
        if (!samples) return false;
        if (file.Read(samples.get(), bytes) < 0) return false;

        SSound* sound = &mRepeat[mRepeatCount];
        // Must be set before loadSound, which reads it to choose between a repeated and a silent
        // tail.
        sound->mLoop = true;
        if (!loadSound(sound, samples.get(), bytes)) return false;
        ++mRepeatCount;
    }
    return true;
}

// Copies the samples into a new buffer owned by the record, fills it up to a multiple of 4096
// bytes and resets the playing state. The caller keeps its own samples. The old buffer is deleted,
// so the record must not be in a mixing pass meanwhile.
bool CSound::loadSound(SSound* sound, short* samples, unsigned long length) {
    if (sound == nullptr || (samples == nullptr && length > 0) || length > kMaxLength) {
        return false;
    }
    const auto len = static_cast<uint32>(length);
    // Rounds up: 5000 bytes give 8192, and 0 stays 0. The sum cannot wrap, because kMaxLength +
    // 4095 is exactly the largest uint32.
    const uint32 size = (len + kCapacityStep - 1) / kCapacityStep * kCapacityStep;
    auto* data = new (std::nothrow) short[size / 2 + 1];
    // Leaves before the record is touched, so a failed allocation keeps the old sound whole.
    if (data == nullptr) return false;
    delete[] sound->mData;
    sound->mData = data;
    sound->mLength = len;
    sound->mSize = size;

    auto* dst = reinterpret_cast<char*>(data);
    const auto* src = reinterpret_cast<const char*>(samples);
    if (len > 0) std::memcpy(dst, src, len);
    // An odd length drops its last byte here, so that the tail starts on a whole sample. With
    // length 5 the tail covers bytes 4 to 4094, and the last memset clears the bytes from 4095 on.
    const uint32 tailStart = len & ~1u;
    const uint32 tailLength = size - len;
    if (sound->mLoop && len > 0) {
        // The sound's start follows its end. A sound shorter than its tail is
        // repeated as often as it takes, never read past its end.
        for (uint32 done = 0; done < tailLength;) {
            // With 1000 bytes of sound the tail is 3096 bytes, filled by chunks of 1000, 1000,
            // 1000 and 96.
            const uint32 chunk = tailLength - done < len ? tailLength - done : len;
            std::memcpy(dst + tailStart + done, src, chunk);
            done += chunk;
        }
    } else {
        std::memset(dst + tailStart, 0, tailLength);
    }
    const uint32 tailEnd = tailStart + tailLength;
    std::memset(dst + tailEnd, 0, size + 2 - tailEnd);

    sound->mPlaying.store(0, std::memory_order_release);
    sound->mPos.store(0, std::memory_order_relaxed);
    // Must agree with the start count of 0 just stored in mPlaying, or beginRecord would take the
    // difference for a new start.
    sound->mStartsMixed = 0;
    return true;
}

// Needs a successful init; after stop the audio pointers are null and this does nothing.
void CSound::start() {
    std::printf("CSound::start\n");
#if ZORBALT_LEGACY
    if (mAudioSub != nullptr) {
        mAudioSub->EnterStream(nullptr, false, this, &CSound::streamEntry, nullptr, true);
    }
#else
    if (mPlayer != nullptr) {
        mPlayer->Start();
        mPlayer->SetHasData(true);
    }
#endif
}

void CSound::stop() {
    std::printf("CSound::stop\n");
#if ZORBALT_LEGACY
    if (mAudioSub != nullptr) {
        // The subscriber leaves the stream and is deleted before the stream it was attached to.
        mAudioSub->ExitStream(true);
        delete mAudioSub;
        mAudioSub = nullptr;
        delete mAudioStream;
        mAudioStream = nullptr;
    }
#else
    if (mPlayer != nullptr) {
        mPlayer->Stop(true, true);
        delete mPlayer;
        // Nulled so that a second stop, such as the destructor's after an explicit one, finds
        // nothing to do.
        mPlayer = nullptr;
    }
#endif
}

void CSound::addSingle(unsigned long id) {
    if (id >= mSingleCount) return;
    // Counted before it is visible to the pass, so that the end the pass
    // counts for it can never come first and be lost at 0.
    mSingleActive.fetch_add(1, std::memory_order_relaxed);
    SSound& sound = mSingle[id];
    uint32 state = sound.mPlaying.load(std::memory_order_relaxed);
    // Adds a start and sets the playing bit in one step. From 0 the state becomes 3, and a second
    // call makes it 5, which restarts the sound from its beginning. A failed exchange reloads
    // state, so the loop needs no body.
    while (!sound.mPlaying.compare_exchange_weak(state,
                                                 (state + SSound::kStartStep) | SSound::kPlaying,
                                                 std::memory_order_acq_rel,
                                                 std::memory_order_relaxed)) {
    }
}

bool CSound::hasSingle(unsigned long id) {
    if (id >= mSingleCount) return false;
    return mSingle[id].isPlaying();
}

const SSound* CSound::single(unsigned long id) const {
    return id < mSingleCount ? &mSingle[id] : nullptr;
}

const SSound* CSound::repeat(unsigned long id) const {
    return id < mRepeatCount ? &mRepeat[id] : nullptr;
}

#if !ZORBALT_LEGACY
// The repeat records change only under mRepeatLock.
void CSound::setRepeat(unsigned long id, RepeatChange change) {
    if (id >= mRepeatCount) return;
    mRepeatLock.acquire();
    SSound& sound = mRepeat[id];
    const bool active = sound.isPlaying();
    const bool want = change == RepeatChange::kToggle ? !active : change == RepeatChange::kOn;
    if (want && !active) {
        sound.mPlaying.store(SSound::kPlaying, std::memory_order_release);
        sound.mPos.store(0, std::memory_order_relaxed);
        mRepeatActive.fetch_add(1, std::memory_order_relaxed);
    } else if (!want && active) {
        sound.mPlaying.store(0, std::memory_order_release);
        mRepeatActive.fetch_sub(1, std::memory_order_relaxed);
    }
    mRepeatLock.release();
}

void CSound::addRepeat(unsigned long id) { setRepeat(id, RepeatChange::kOn); }
void CSound::removeRepeat(unsigned long id) { setRepeat(id, RepeatChange::kOff); }
void CSound::toggleRepeat(unsigned long id) { setRepeat(id, RepeatChange::kToggle); }

bool CSound::hasRepeat(unsigned long id) {
    if (id >= mRepeatCount) return false;
    // Reads the atomic bit without taking mRepeatLock, so the answer may be out of date as soon as
    // it is returned.
    return mRepeat[id].isPlaying();
}

void CSound::sPlayBuffer(void* cookie, void* buffer, size_t size,
                         const media_raw_audio_format& format) {
    // The limit on size keeps the casts to long below from turning negative.
    if (cookie == nullptr || buffer == nullptr || size == 0 || size > LONG_MAX) return;
    auto* sound = static_cast<CSound*>(cookie);
    if (format.format == media_raw_audio_format::B_AUDIO_SHORT) {
        sound->process(static_cast<char*>(buffer), static_cast<long>(size));
    } else if (format.format == media_raw_audio_format::B_AUDIO_FLOAT) {
        // A buffer in any format other than these two is left untouched.
        sound->processFloat(static_cast<float*>(buffer), static_cast<long>(size));
    }
}
#else
bool CSound::streamEntry(void* cookie, char* buffer, size_t size, void* /*header*/) {
    // The same guards as for the player's callback; the result is true whether or not anything was
    // mixed.
    if (cookie != nullptr && buffer != nullptr && size != 0 && size <= LONG_MAX) {
        static_cast<CSound*>(cookie)->process(buffer, static_cast<long>(size));
    }
    return true;
}
#endif

// Takes a snapshot of the record for one pass and tells whether it is playing. state is handed
// back so that endRecord can detect a start made in between.
bool CSound::beginRecord(SSound& sound, uint32& state, uint32& pos) {
    state = sound.mPlaying.load(std::memory_order_acquire);
    pos = sound.mPos.load(std::memory_order_relaxed);
    const uint32 starts = state & ~SSound::kPlaying;
    // A changed start count means addSingle was called since the last pass, so mixing begins again
    // at 0 even if the sound was halfway through. With state 3 and mStartsMixed 0, starts is 2:
    // the position is reset and 2 is remembered.
    if (starts != sound.mStartsMixed) {
        sound.mStartsMixed = starts;
        pos = 0;
    }
    return (state & SSound::kPlaying) != 0;
}

// Stores how far the pass got and, at the end of the sound, turns 3 into 2: the playing bit goes,
// the start count stays. If addSingle made it 5 meanwhile, the exchange fails and the sound stays
// on; the end position just stored does no harm, as beginRecord sees the new count and goes back
// to 0.
void CSound::endRecord(SSound& sound, uint32 state, uint32 pos) {
    sound.mPos.store(pos, std::memory_order_relaxed);
    if (pos < sound.mLength) return;
    // Fails when addSingle came in since beginRecord: that start stands.
    if (!sound.mPlaying.compare_exchange_strong(state, state & ~SSound::kPlaying,
                                                std::memory_order_acq_rel,
                                                std::memory_order_relaxed)) {
        return;
    }
    int32 active = mSingleActive.load(std::memory_order_relaxed);
    // Lowers the count by one but stops at 0, so it never goes negative and a concurrent addSingle
    // is not overwritten.
    while (active > 0 && !mSingleActive.compare_exchange_weak(active, active - 1,
                                                              std::memory_order_relaxed)) {
    }
}

// A quick way out for passes with no sound started. A start that the relaxed reads just miss is
// picked up by a later pass.
bool CSound::nothingStarted() const {
    return mRepeatActive.load(std::memory_order_relaxed) +
               mSingleActive.load(std::memory_order_relaxed) ==
           0;
}

// One pass over the single records into out, which has room for `samples`
// samples of each sound (4 values a sample).
template <class Value>
void CSound::mixSingles(Value* out, unsigned long samples,
                        void (*mix)(Value*, const short*, unsigned long)) {
    if (mSingle == nullptr) return;
    for (uint32 i = 0; i < mSingleCount; ++i) {
        SSound& sound = mSingle[i];
        uint32 state = 0;
        uint32 pos = 0;
        if (!beginRecord(sound, state, pos)) continue;
        // Positions are in bytes and samples take 2. With length 10000, position 9000 and room for
        // 1024, 500 samples are left; mixing them brings the position to 10000, which endRecord
        // takes as the end. The rest of out keeps what it had.
        const unsigned long left = (sound.mLength - pos) / 2;
        const unsigned long n = left < samples ? left : samples;
        mix(out, sound.mData + pos / 2, n);
        endRecord(sound, state, pos + static_cast<uint32>(2 * n));
    }
}

void CSound::process(char* buffer, long size) {
    if (nothingStarted() || buffer == nullptr || size <= 0) return;
    // One sample fills 4 values of 2 bytes, hence the 8: a 4096-byte buffer takes 512 samples.
    // They are added to what the buffer already holds.
    mixSingles(reinterpret_cast<short*>(buffer), static_cast<unsigned long>(size) / 8, &mix16);
}

#if !ZORBALT_LEGACY
void CSound::processFloat(float* buffer, long size) {
    if (nothingStarted() || buffer == nullptr || size <= 0) return;
    const auto values = static_cast<unsigned long>(size) / 4;
    // Cleared first because the mixing only adds. This comes after the early return, so with
    // nothing started the buffer is left as it came.
    for (unsigned long v = 0; v < values; ++v) buffer[v] = 0.0f;
    // Here the 4 values take 4 bytes each, hence 16: 8192 bytes also take 512 samples.
    mixSingles(buffer, static_cast<unsigned long>(size) / 16, &mixFloat);
}
#endif
