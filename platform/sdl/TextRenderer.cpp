/*
 * Opens one font lazily and blends text drawn with it into 8-bit indexed buffers. Measuring and
 * drawing both go through OpenLocked under mMutex, so whichever call comes first opens the font,
 * unless the thread started by OpenSoon got there before it. The outcome is kept for the life of
 * the process. Draw renders through SDL_ttf, maps the resulting shades to system colour indices
 * and copies them pixel by pixel with clipping.
 */
#include "platform/app/PortMessage.h"
#include "platform/sdl/TextRenderer.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/interface/SystemColorMap.h"
#include "platform/kernel/ThreadTraits.h"
#include "platform/sdl/SystemFont.h"

namespace zorbalt::platform::sdl {

namespace {
constexpr int kPointSize = 12;
constexpr int32 kNominalWidth = 7;

}  // namespace

TextRenderer& TextRenderer::Instance() {
    static TextRenderer* renderer = new TextRenderer;  // lives as long as the process
    return *renderer;
}

bool TextRenderer::OpenLocked() {
    // Only one attempt is ever made: after a failure mFont stays null and later calls return false
    // without searching or printing again. The caller must hold mMutex.
    if (mTried) return mFont != nullptr;
    mTried = true;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        std::fprintf(stderr, "%s: no text rendering: %s\n", ProgramName(), TTF_GetError());
        return false;
    }
    const std::string path = SystemFontFile();
    if (path.empty()) {
        std::fprintf(stderr, "%s: no sans-serif font found through fontconfig\n", ProgramName());
        return false;
    }
    mFont = TTF_OpenFont(path.c_str(), kPointSize);
    if (mFont == nullptr) {
        std::fprintf(stderr, "%s: cannot open the font %s: %s\n", ProgramName(), path.c_str(), TTF_GetError());
        return false;
    }
    mLineHeight = TTF_FontLineSkip(mFont);
    return true;
}

// Detached, so that an exit that runs no handlers (a second quit signal)
// leaves no thread unjoined; an ordinary exit waits until fontconfig and
// FreeType are done, as they must not run under the process's teardown.
void TextRenderer::OpenSoon() {
    std::lock_guard<std::mutex> guard(mMutex);
    // mTried is set only once an open begins, so mOpening covers the gap before that and keeps a
    // second call from starting another thread or registering the exit handler twice.
    if (mTried || mOpening) return;
    mOpening = true;
    std::thread([this] {
        kernel::NameThisThread("zorbalt-font");
        {
            // Waits until OpenSoon has let go of the lock. If a drawing or measuring call takes it
            // first, that call opens the font and OpenLocked here returns at once.
            std::lock_guard<std::mutex> opening(mMutex);
            OpenLocked();
            mOpening = false;
        }
        mOpened.notify_all();
    }).detach();
    std::atexit([] {
        TextRenderer& renderer = Instance();
        std::unique_lock<std::mutex> lock(renderer.mMutex);
        renderer.mOpened.wait(lock, [&] { return !renderer.mOpening; });
    });
}

int32 TextRenderer::LineHeight() {
    std::lock_guard<std::mutex> guard(mMutex);
    // The result can be ignored: without a font mLineHeight keeps its initial 15.
    OpenLocked();
    return mLineHeight;
}

int32 TextRenderer::Width(const std::string& text) {
    std::lock_guard<std::mutex> guard(mMutex);
    // Counts bytes, not characters: "Quit" gives 4 * 7 = 28, and a two-byte UTF-8 letter counts as
    // 14.
    if (!OpenLocked()) return int32(text.size()) * kNominalWidth;
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(mFont, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

void TextRenderer::Draw(uint8* pixels, int32 width, int32 height, int32 x, int32 y,
                        const std::string& text, rgb_color color, rgb_color background) {
    if (text.empty()) return;
    std::lock_guard<std::mutex> guard(mMutex);
    if (!OpenLocked()) return;
    SDL_Surface* glyphs = TTF_RenderUTF8_Shaded(mFont, text.c_str(),
                                                SDL_Color{color.red, color.green, color.blue, 255},
                                                SDL_Color{background.red, background.green, background.blue, 255});
    if (glyphs == nullptr) return;
    // An 8-bit surface whose palette runs from the background to the text
    // colour; index 0 is pure background and is left alone.
    if (glyphs->format->BitsPerPixel == 8 && glyphs->format->palette != nullptr) {
        const SDL_Palette* palette = glyphs->format->palette;
        // Matching the palette once up front leaves a table lookup for each pixel instead of a
        // colour search.
        uint8 mapped[256];
        for (int i = 0; i < 256; ++i) {
            const SDL_Color c = i < palette->ncolors ? palette->colors[i] : SDL_Color{0, 0, 0, 255};
            mapped[i] = NearestSystemIndex(c.r, c.g, c.b);
        }
        const auto* src = static_cast<const uint8*>(glyphs->pixels);
        for (int32 row = 0; row < glyphs->h; ++row) {
            const int32 ty = y + row;
            if (ty < 0 || ty >= height) continue;
            for (int32 col = 0; col < glyphs->w; ++col) {
                const int32 tx = x + col;
                if (tx < 0 || tx >= width) continue;
                // The surface's rows are pitch bytes apart, which may exceed its width, while the
                // destination's rows follow one another without padding.
                const uint8 level = src[size_t(row) * size_t(glyphs->pitch) + size_t(col)];
                if (level != 0) pixels[size_t(ty) * size_t(width) + size_t(tx)] = mapped[level];
            }
        }
    }
    SDL_FreeSurface(glyphs);
}

}  // namespace zorbalt::platform::sdl
