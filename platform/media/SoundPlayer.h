// BSoundPlayer: an audio output that calls a buffer function on its own
// thread for every buffer: 44,100 frames a second, two interleaved channels,
// 1024 frames a buffer, float samples (16-bit where the device offers only
// that). Every buffer holds silence when it is handed over.
#pragma once

#include <memory>

#include "platform/media/MediaDefs.h"

class BSoundPlayer {
public:
    using BufferPlayerFunc = void (*)(void* cookie, void* buffer, size_t size,
                                      const media_raw_audio_format& format);
    using EventNotifierFunc = void (*)(void* cookie, sound_player_notification what, ...);

    BSoundPlayer(const char* name, BufferPlayerFunc playBuffer,
                 EventNotifierFunc notifier = nullptr, void* cookie = nullptr);
    virtual ~BSoundPlayer();
    BSoundPlayer(const BSoundPlayer&) = delete;
    BSoundPlayer& operator=(const BSoundPlayer&) = delete;

    // B_OK when an audio device was opened; an error when there is none.
    status_t InitCheck() const;
    media_raw_audio_format Format() const;

    status_t Start();
    // With block, returns only after the last callback has finished.
    void Stop(bool block = true, bool flush = true);
    void SetHasData(bool hasData);
    bool HasData() const;

    struct Internal;

private:
    std::unique_ptr<Internal> mInternal;
};
