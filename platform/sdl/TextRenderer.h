// Text for the platform's menus and alerts, in the system's sans-serif font
// (found through fontconfig, drawn with SDL_ttf). FreeType faces are not
// thread-safe, so every call takes one lock. The glyph surfaces it makes are
// plain memory: nothing here talks to the video driver, so any thread may
// draw text.
#pragma once

#include <mutex>
#include <string>
#include <condition_variable>

#include "platform/interface/InterfaceDefs.h"

typedef struct _TTF_Font TTF_Font;

namespace zorbalt::platform::sdl {

class TextRenderer {
public:
    static TextRenderer& Instance();

    // Finds and opens the font on a thread of its own, so that the first
    // text drawn need not wait for fontconfig; exit waits for it to finish.
    void OpenSoon();
    // Without a font, text draws as nothing and measures as its byte count
    // times a nominal width.
    int32 LineHeight();
    int32 Width(const std::string& text);
    // Draws into an 8-bit buffer of width x height, clipped to it.
    void Draw(uint8* pixels, int32 width, int32 height, int32 x, int32 y, const std::string& text,
              rgb_color color, rgb_color background);

private:
    TextRenderer() = default;
    bool OpenLocked();

    std::mutex mMutex;
    std::condition_variable mOpened;
    bool mOpening = false;  // the opener thread has not finished
    bool mTried = false;
    TTF_Font* mFont = nullptr;
    int32 mLineHeight = 15;
};

}  // namespace zorbalt::platform::sdl
