/*
 * Turns a recorded game into a compact run of bytes and rebuilds it from them. encode writes a
 * header, one record a frame and a closing part; decode walks the same order, with FrameDecoder
 * adding each frame to the lists of the replay. Pointer and clock values are stored as differences
 * from earlier ones, so both directions keep the same running state, starting from zero, and must
 * change together. Reader remembers whether a failure was missing bytes or a bad value, which
 * picks the wording of the error. load reads a whole file into memory and hands it to decode.
 */
#include "port/replay/CReplayFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "engine/gCMoteur.h"
#include "platform/app/AppDefs.h"
#include "platform/storage/PlainFile.h"

namespace {

constexpr uint8 kMagic[4] = {'Z', 'R', 'P', 'L'};
// Four magic bytes, one for the version, one for the program and four for the seed.
constexpr size_t kHeaderSize = 10;

// A frame record opens with one flags byte: bit 0 for a command, bit 1 for pointer reads, bits 2
// and 3 for the clock count, bit 4 for a check. The parts follow in that order. A command and one
// clock reading give 0x05.
constexpr uint8 kTaken = 0x01;
constexpr uint8 kReads = 0x02;
constexpr uint8 kClockShift = 2;
constexpr uint8 kClockMask = 0x0C;
// Counts 0 to 2 fit in the two bits; 3 says that the real count, 3 or more, follows as a varint.
constexpr uint8 kClockCountFollows = 3;
constexpr uint8 kCheck = 0x10;
constexpr uint8 kReservedBits = 0xE0;
// Has the reserved bits set, so no valid flags byte equals it; decode must test for it before
// frame() gets to refuse those bits.
constexpr uint8 kEndMarker = 0xFF;

// The clock advances about one frame period a frame: storing the difference
// from that keeps most clock values to one or two bytes.
constexpr bigtime_t kFramePeriod = CMoteur::kFramePeriod;

// The engine's port codes, stored as their index; others are stored whole.
constexpr uint32 kCodes[] = {CMoteur::kMsgArm, CMoteur::kMsgFuz, CMoteur::kMsgExp, CMoteur::kMsgElc,
                             CMoteur::kMsgRdrw};
// One past the last table index: a command with this index carries its full 32-bit code. The file
// holds table positions, so reordering or extending kCodes changes what existing files mean.
constexpr uint32 kRawCode = std::size(kCodes);

// A frame reads its pointer fields a handful of times; far more is damage.
constexpr uint32 kMaxReadIndex = 1u << 16;
// The field travels in the low three bits of a read's key, which leaves room for eight at most.
constexpr uint32 kFieldCount = CEngineInput::kButtonUp + 1;

// Moves the sign to the lowest bit, so that small negative numbers stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3.
uint32 zigzag32(int32 v) { return (uint32(v) << 1) ^ uint32(v >> 31); }
int32 unzigzag32(uint32 v) { return int32((v >> 1) ^ (0u - (v & 1u))); }
uint64 zigzag64(int64 v) { return (uint64(v) << 1) ^ uint64(v >> 63); }
int64 unzigzag64(uint64 v) { return int64((v >> 1) ^ (0ull - (v & 1ull))); }

class Writer {
public:
    void byte(uint8 b) { mBytes.push_back(b); }
    void u32(uint32 v) {
        for (int i = 0; i < 4; ++i) byte(uint8(v >> (8 * i)));
    }
    // Seven bits a byte, lowest first, with the top bit set on all but the last: 300 goes out as
    // 0xAC 0x02. Zero still takes one byte, which the decoder's count checks rely on.
    void varint(uint64 v) {
        while (v >= 0x80) {
            byte(uint8(v | 0x80));
            v >>= 7;
        }
        byte(uint8(v));
    }
    void signed32(int32 v) { varint(zigzag32(v)); }
    std::vector<uint8> take() { return std::move(mBytes); }

private:
    std::vector<uint8> mBytes;
};

// Reads forward through a buffer it does not own, which must outlive it. The reads all go through
// byte(), which checks the bounds; on failure they return false and leave the reason in mShort.
class Reader {
public:
    Reader(const uint8* data, size_t size) : mAt(data), mEnd(data + size) {}

    bool atEnd() const { return mAt == mEnd; }
    size_t left() const { return size_t(mEnd - mAt); }
    // Ran out of bytes (rather than finding a bad value).
    bool short_() const { return mShort; }

    bool byte(uint8& b) {
        if (mAt == mEnd) return fail(true);
        b = *mAt++;
        return true;
    }
    bool u32(uint32& v) {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            uint8 b = 0;
            if (!byte(b)) return false;
            v |= uint32(b) << (8 * i);
        }
        return true;
    }
    // With maxBits at 32 this takes five bytes at most, and the fifth may add no bits above the
    // 32nd. A value that runs on longer is bad, not cut short.
    bool varint(uint64& v, int maxBits = 64) {
        v = 0;
        for (int shift = 0; shift < maxBits; shift += 7) {
            uint8 b = 0;
            if (!byte(b)) return false;
            const uint64 part = uint64(b & 0x7F);
            // At shift 63 one bit of room is left, so a tenth byte above 1 is refused rather than
            // losing bits. Shift 0 is left out because shifting a 64-bit value by 64 is undefined.
            if (shift > 0 && (part >> (64 - shift)) != 0) return fail(false);
            v |= part << shift;
            if ((b & 0x80) == 0) return maxBits >= 64 || (v >> maxBits) == 0 ? true : fail(false);
        }
        return fail(false);
    }
    bool unsigned32(uint32& v) {
        uint64 wide = 0;
        if (!varint(wide, 32)) return false;
        v = uint32(wide);
        return true;
    }
    bool signed32(int32& v) {
        uint32 raw = 0;
        if (!unsigned32(raw)) return false;
        v = unzigzag32(raw);
        return true;
    }
    bool fail(bool ranOut) {
        mShort = ranOut;
        return false;
    }

private:
    const uint8* mAt;
    const uint8* mEnd;
    bool mShort = false;
};

// Must keep the field order of readCheck: the bytes carry nothing that tells one value from
// another.
void writeCheck(Writer& out, const SEngineCheck& c) {
    out.varint(c.crowd);
    out.varint(c.nerdsLeft);
    out.varint(c.shots);
    out.signed32(c.weapon);
    out.signed32(c.scrollX);
    out.signed32(c.scrollY);
}

bool readCheck(Reader& in, SEngineCheck& c) {
    return in.unsigned32(c.crowd) && in.unsigned32(c.nerdsLeft) && in.unsigned32(c.shots) &&
           in.signed32(c.weapon) && in.signed32(c.scrollX) && in.signed32(c.scrollY);
}

// Decodes the frames one by one, so that a failure can name its frame.
class FrameDecoder {
public:
    FrameDecoder(Reader& in, CReplay& replay) : mIn(in), mReplay(replay) {}

    // One frame record into the replay; false on a bad one.
    bool frame(uint8 flags) {
        if ((flags & kReservedBits) != 0) return mIn.fail(false);
        SReplayFrame frame;
        frame.taken = (flags & kTaken) != 0;
        if (frame.taken && !command(frame)) return false;
        if ((flags & kReads) != 0 && !reads()) return false;
        if (!clocks((flags & kClockMask) >> kClockShift)) return false;
        if ((flags & kCheck) != 0) {
            SReplayCheck check;
            check.frame = uint32(mReplay.frames.size());
            if (!readCheck(mIn, check.values)) return false;
            mReplay.checks.push_back(check);
        }
        // The ends are positions in lists shared by all frames, so they are taken after this
        // frame's entries are in.
        frame.readsEnd = uint32(mReplay.reads.size());
        frame.clocksEnd = uint32(mReplay.clocks.size());
        mReplay.frames.push_back(frame);
        return true;
    }

private:
    bool command(SReplayFrame& frame) {
        uint32 index = 0;
        // Keeps the reason if the read itself failed; an index above kRawCode finds mShort still
        // false and so counts as damage.
        if (!mIn.unsigned32(index) || index > kRawCode) return mIn.fail(mIn.short_());
        if (index == kRawCode) {
            if (!mIn.u32(frame.code)) return false;
        } else {
            frame.code = kCodes[index];
        }
        return mIn.signed32(frame.first) && mIn.signed32(frame.second);
    }

    bool reads() {
        uint32 count = 0;
        // Each read takes at least two bytes.
        if (!mIn.unsigned32(count)) return false;
        // A count the remaining bytes cannot hold is refused before any entry is decoded. Zero is
        // damage, since encode leaves the flag clear for a frame without reads.
        if (count == 0 || count > mIn.left() / 2) return mIn.fail(count != 0);
        uint32 index = 0;
        for (uint32 i = 0; i < count; ++i) {
            uint32 key = 0;
            int32 delta = 0;
            if (!mIn.unsigned32(key) || !mIn.signed32(delta)) return false;
            const uint32 field = key & 7u;
            const uint32 step = key >> 3;
            if (field >= kFieldCount || step >= kMaxReadIndex) return mIn.fail(false);
            // The first step is the index itself, later ones the gap less one: indexes 3, 4, 9 are
            // stored as 3, 0, 4. Indexes so rise strictly within a frame, as the player needs to
            // match them in turn. Index and step are both below 65536, so the sum cannot wrap.
            index = i == 0 ? step : index + 1 + step;
            if (index >= kMaxReadIndex) return mIn.fail(false);
            SReplayRead read;
            read.index = index;
            read.field = static_cast<CEngineInput::PointerField>(field);
            // Unsigned sums wrap where signed overflow would be undefined, and they undo the
            // encoder's subtraction exactly, even between the extremes of int32.
            read.value = int32(uint32(mLast[field]) + uint32(delta));
            mLast[field] = read.value;
            mReplay.reads.push_back(read);
        }
        return true;
    }

    bool clocks(uint32 count) {
        if (count == kClockCountFollows) {
            if (!mIn.unsigned32(count)) return false;
            if (count > mIn.left()) return mIn.fail(true);
        }
        const uint32 frame = uint32(mReplay.frames.size());
        for (uint32 i = 0; i < count; ++i) {
            uint64 raw = 0;
            if (!mIn.varint(raw)) return false;
            // The expected reading is the previous one plus a period for each frame since. After
            // 1000 in frame 4, frame 6 expects 1000 plus two periods, and a second reading in
            // frame 6 expects the first one again.
            const uint64 predicted = uint64(mLastClock) + uint64(kFramePeriod) * (frame - mLastClockFrame);
            mLastClock = bigtime_t(predicted + uint64(unzigzag64(raw)));
            mLastClockFrame = frame;
            mReplay.clocks.push_back(mLastClock);
        }
        return true;
    }

    Reader& mIn;
    CReplay& mReplay;
    int32 mLast[kFieldCount] = {};
    bigtime_t mLastClock = 0;
    uint32 mLastClockFrame = 0;
};

std::string frameError(const Reader& in, size_t frame) {
    return std::string(in.short_() ? "truncated" : "damaged") + " at frame " + std::to_string(frame);
}

}  // namespace

// Expects checks sorted by frame and read indexes rising within a frame, as the recorder makes
// them. One cursor walks the checks, so one out of order would hold it and leave the later ones
// unwritten.
std::vector<uint8> CReplayFile::encode(const CReplay& replay) {
    Writer out;
    for (uint8 b : kMagic) out.byte(b);
    out.byte(replay.version);
    out.byte(replay.program);
    out.u32(replay.seed);

    int32 last[kFieldCount] = {};
    bigtime_t lastClock = 0;
    uint32 lastClockFrame = 0;
    size_t check = 0;
    for (uint32 f = 0; f < replay.frames.size(); ++f) {
        const SReplayFrame& frame = replay.frames[f];
        const uint32 readsBegin = replay.readsBegin(f);
        const uint32 clocksBegin = replay.clocksBegin(f);
        const uint32 clockCount = frame.clocksEnd - clocksBegin;
        const bool hasCheck = check < replay.checks.size() && replay.checks[check].frame == f;

        uint8 flags = 0;
        if (frame.taken) flags |= kTaken;
        if (frame.readsEnd > readsBegin) flags |= kReads;
        flags |= uint8(std::min<uint32>(clockCount, kClockCountFollows) << kClockShift);
        if (hasCheck) flags |= kCheck;
        out.byte(flags);

        if (frame.taken) {
            uint32 index = 0;
            while (index < kRawCode && kCodes[index] != frame.code) ++index;
            out.varint(index);
            if (index == kRawCode) out.u32(frame.code);
            out.signed32(frame.first);
            out.signed32(frame.second);
        }
        if (frame.readsEnd > readsBegin) {
            out.varint(frame.readsEnd - readsBegin);
            uint32 previous = 0;
            for (uint32 r = readsBegin; r < frame.readsEnd; ++r) {
                const SReplayRead& read = replay.reads[r];
                const uint32 step = r == readsBegin ? read.index : read.index - previous - 1;
                previous = read.index;
                out.varint((uint64(step) << 3) | read.field);
                out.signed32(int32(uint32(read.value) - uint32(last[read.field])));
                last[read.field] = read.value;
            }
        }
        if (clockCount >= kClockCountFollows) out.varint(clockCount);
        for (uint32 c = clocksBegin; c < frame.clocksEnd; ++c) {
            const uint64 predicted = uint64(lastClock) + uint64(kFramePeriod) * (f - lastClockFrame);
            out.varint(zigzag64(int64(uint64(replay.clocks[c]) - predicted)));
            lastClock = replay.clocks[c];
            lastClockFrame = f;
        }
        if (hasCheck) writeCheck(out, replay.checks[check++].values);
    }

    out.byte(kEndMarker);
    out.byte(uint8(replay.ending));
    out.varint(replay.endNerdsLeft);
    out.varint(replay.endShots);
    return out.take();
}

bool CReplayFile::decode(const uint8* data, size_t size, CReplay& replay, std::string& error) {
    // Clears whatever the caller passed in. After a failure the replay can hold the frames decoded
    // so far, so it is of use only when this returns true.
    replay = CReplay();
    if (size < kHeaderSize || std::memcmp(data, kMagic, sizeof kMagic) != 0) {
        error = "not a Zorbalt replay";
        return false;
    }
    Reader in(data + sizeof kMagic, size - sizeof kMagic);
    // These three results need no test: the size check above has made sure of the ten header
    // bytes.
    in.byte(replay.version);
    in.byte(replay.program);
    in.u32(replay.seed);
    if (replay.version == 0 || replay.version > CReplay::kVersion) {
        error = "format version " + std::to_string(replay.version) + ", newer than this program reads (" +
                std::to_string(CReplay::kVersion) + ")";
        return false;
    }
    if (replay.program != CReplay::thisProgram()) {
        error = std::string("recorded by ") + CReplay::programName(replay.program) + ", not by " +
                CReplay::programName(CReplay::thisProgram());
        return false;
    }

    FrameDecoder decoder(in, replay);
    for (;;) {
        uint8 flags = 0;
        if (!in.byte(flags)) {
            error = frameError(in, replay.frames.size());
            return false;
        }
        if (flags == kEndMarker) break;
        if (!decoder.frame(flags)) {
            error = frameError(in, replay.frames.size());
            return false;
        }
    }

    uint8 ending = 0;
    if (!in.byte(ending) || !in.unsigned32(replay.endNerdsLeft) || !in.unsigned32(replay.endShots)) {
        error = "truncated at its end";
        return false;
    }
    // The value is checked before it is cast to the enum, and bytes left over after the closing
    // part are refused.
    if (ending > uint8(CReplay::Ending::kStopped) || !in.atEnd()) {
        error = "damaged at its end";
        return false;
    }
    replay.ending = static_cast<CReplay::Ending>(ending);
    return true;
}

bool CReplayFile::load(const char* path, CReplay& replay, std::string& error) {
    using zorbalt::platform::PlainFileRead;
    std::string bytes;
    // kFailed returns with the error as ReadPlainFile left it; the other two failures put in their
    // own text.
    switch (zorbalt::platform::ReadPlainFile(path, size_t(kMaxSize), bytes, error)) {
        case PlainFileRead::kRead: break;
        case PlainFileRead::kMissing: error = std::strerror(ENOENT); return false;
        case PlainFileRead::kTooLarge: error = "larger than a replay can be (2 MiB)"; return false;
        case PlainFileRead::kFailed: return false;
    }
    return decode(reinterpret_cast<const uint8*>(bytes.data()), bytes.size(), replay, error);
}
