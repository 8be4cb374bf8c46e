/*
 * Turns SDL key events into key codes, modifier bits and bytes, keeping no state between calls.
 * TranslateKeyDown joins the scan code with the bytes of keys that have no text, and borrows
 * FallbackText only while Alt or Control is held. Empty bytes leave the text to SDL's text input.
 */
#include "platform/sdl/KeyTranslation.h"

#include <cctype>

#include "platform/interface/InterfaceDefs.h"

namespace zorbalt::platform::sdl {

int32 ScanCodeOf(SDL_Scancode scancode) {
    if (scancode == SDL_SCANCODE_ESCAPE) return B_ESCAPE_KEY;
    // SDL numbers F1 to F12 in one run, so the offset carries over: F5 is 4 past F1 and gives 2 +
    // 4 = 6.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return B_F1_KEY + int32(scancode - SDL_SCANCODE_F1);
    }
    // The base keeps these codes clear of 1 to 13: SDL's A is 4 and gives 0x84. F13 and up also
    // land here.
    return 0x80 + int32(scancode);
}

// Each KMOD mask covers the left and the right key, so either one sets the same bit.
uint32 ModifiersOf(uint16 mod) {
    uint32 result = 0;
    if (mod & KMOD_SHIFT) result |= B_SHIFT_KEY;
    if (mod & KMOD_ALT) result |= B_COMMAND_KEY;
    if (mod & KMOD_CTRL) result |= B_CONTROL_KEY;
    if (mod & KMOD_GUI) result |= B_OPTION_KEY;
    return result;
}

namespace {
std::string SpecialBytes(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_ESCAPE: return std::string(1, char(B_ESCAPE));
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return std::string(1, char(B_RETURN));
        case SDLK_BACKSPACE: return std::string(1, char(B_BACKSPACE));
        case SDLK_TAB: return std::string(1, char(B_TAB));
        case SDLK_LEFT: return std::string(1, char(B_LEFT_ARROW));
        case SDLK_RIGHT: return std::string(1, char(B_RIGHT_ARROW));
        case SDLK_UP: return std::string(1, char(B_UP_ARROW));
        case SDLK_DOWN: return std::string(1, char(B_DOWN_ARROW));
        case SDLK_DELETE: return std::string(1, char(B_DELETE));
        case SDLK_HOME: return std::string(1, char(0x01));
        case SDLK_END: return std::string(1, char(0x04));
        case SDLK_PAGEUP: return std::string(1, char(0x0b));
        case SDLK_PAGEDOWN: return std::string(1, char(0x0c));
        case SDLK_INSERT: return std::string(1, char(0x05));
        default: break;
    }
    // SDL's codes for F1 to F12 and F13 to F24 are two separate runs with the arrows between them,
    // hence two ranges. These keys all share one byte; the scan code tells them apart.
    if ((sym >= SDLK_F1 && sym <= SDLK_F12) || (sym >= SDLK_F13 && sym <= SDLK_F24) ||
        sym == SDLK_PRINTSCREEN || sym == SDLK_SCROLLLOCK || sym == SDLK_PAUSE) {
        return std::string(1, char(B_FUNCTION_KEY));
    }
    return {};
}
}  // namespace

std::string FallbackText(const SDL_Keysym& keysym) {
    const SDL_Keycode sym = keysym.sym;
    // In this range a keycode equals its ASCII character, so narrowing it to char loses nothing.
    if (sym < 0x20 || sym > 0x7e) return {};
    char c = char(sym);
    // Only letters follow Shift: a becomes A, but 1 stays 1.
    if ((keysym.mod & KMOD_SHIFT) && std::isalpha(static_cast<unsigned char>(c))) {
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    return std::string(1, c);
}

TranslatedKey TranslateKeyDown(const SDL_Keysym& keysym) {
    TranslatedKey result;
    result.key = ScanCodeOf(keysym.scancode);
    result.bytes = SpecialBytes(keysym.sym);
    // Special bytes win, so Control with Return stays B_RETURN; Control with C gives a plain c,
    // not a control code.
    if (result.bytes.empty() && (keysym.mod & (KMOD_ALT | KMOD_CTRL))) {
        result.bytes = FallbackText(keysym);
    }
    return result;
}

}  // namespace zorbalt::platform::sdl
