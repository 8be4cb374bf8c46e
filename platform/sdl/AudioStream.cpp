/*
 * Passes each buffer on the audio thread through up to sixteen clients in the order they entered,
 * dropping those that report they are done. OpenDevice has to succeed before Enter or Leave can
 * work. The client list is shared with the audio thread and guarded by the device's fill lock,
 * while the device is started, stopped and closed with that lock released.
 */
#include "platform/sdl/AudioStream.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace zorbalt::platform::sdl {

namespace {
constexpr std::size_t kMaxClients = 16;
}

AudioStream::AudioStream() { mClients.reserve(kMaxClients); }

AudioStream::~AudioStream() { Shut(); }

status_t AudioStream::SetRate(float rate) {
    // Negated so that NaN, which fails both comparisons, is refused too.
    if (!(rate >= 1000.0f && rate <= 192000.0f)) return B_BAD_VALUE;
    if (rate == mRate) return B_OK;
    if (mDevice.IsOpen()) {
        std::lock_guard<std::mutex> guard(mDevice.FillLock());
        if (!mClients.empty()) return B_BUSY;
    }
    mRate = rate;
    if (mDevice.IsOpen()) {
        // OpenDevice returns early on an open device, so this one is closed first. If reopening
        // fails, the new rate stays and Enter gives B_NO_INIT.
        mDevice.Close();
        if (!OpenDevice()) return B_ERROR;
    }
    return B_OK;
}

bool AudioStream::OpenDevice() {
    if (mShut) return false;
    if (mDevice.IsOpen()) return true;
    return mDevice.Open(static_cast<int>(std::lround(mRate)), AudioSampleType::Int16, false,
                        &AudioStream::Fill, this);
}

status_t AudioStream::Enter(const void* key, void* userData, EntryFunc entry, ExitFunc exit) {
    if (entry == nullptr) return B_BAD_VALUE;
    if (!mDevice.IsOpen()) return B_NO_INIT;
    {
        std::lock_guard<std::mutex> guard(mDevice.FillLock());
        for (const Client& c : mClients) {
            if (c.key == key) return B_BUSY;
        }
        if (mClients.size() >= kMaxClients) return B_NO_MEMORY;
        mClients.push_back(Client{key, userData, entry, exit});
    }
    if (!mDevice.IsRunning()) mDevice.Start();
    return B_OK;
}

status_t AudioStream::Leave(const void* key) {
    if (!mDevice.IsOpen()) return B_NO_INIT;
    Client left{};
    bool found = false;
    bool empty = false;
    {
        std::lock_guard<std::mutex> guard(mDevice.FillLock());
        auto it = std::find_if(mClients.begin(), mClients.end(),
                               [key](const Client& c) { return c.key == key; });
        if (it != mClients.end()) {
            left = *it;
            found = true;
            mClients.erase(it);
        }
        empty = mClients.empty();
    }
    // Stop takes the fill lock itself, so it waits until the block above has released it. A client
    // already dropped by Fill also gets here, then returns B_ERROR.
    if (empty) mDevice.Stop();
    if (!found) return B_ERROR;
    if (left.exit != nullptr) left.exit(left.userData, B_OK);
    return B_OK;
}

bool AudioStream::Entered(const void* key) {
    std::lock_guard<std::mutex> guard(mDevice.FillLock());
    return std::any_of(mClients.begin(), mClients.end(),
                       [key](const Client& c) { return c.key == key; });
}

void AudioStream::Shut() {
    mShut = true;
    mDevice.Close();
    std::lock_guard<std::mutex> guard(mDevice.FillLock());
    mClients.clear();
}

void AudioStream::Fill(void* self, void* buffer, std::size_t bytes) {
    // Runs on the audio thread with the fill lock held.
    auto* stream = static_cast<AudioStream*>(self);
    auto& clients = stream->mClients;
    for (std::size_t i = 0; i < clients.size();) {
        // Copied because erase moves the next client into slot i: if B of A, B, C finishes at i =
        // 1, C is called next at 1.
        const Client c = clients[i];
        if (c.entry(c.userData, static_cast<char*>(buffer), bytes, nullptr)) {
            ++i;
            continue;
        }
        clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(i));
        // Unlike in Leave, the fill lock is held: an exit function calling Enter, Leave or Entered
        // would deadlock.
        if (c.exit != nullptr) c.exit(c.userData, B_OK);
    }
}

}  // namespace zorbalt::platform::sdl
