// Desktop keys as the game's windows receive them: every key that has bytes
// of its own, every function key, and the keys the game and its menu read.
#include <string>

#include <gtest/gtest.h>

#include "platform/interface/InterfaceDefs.h"
#include "platform/sdl/KeyTranslation.h"

namespace {

using zorbalt::platform::sdl::ModifiersOf;
using zorbalt::platform::sdl::TranslateKeyDown;

// Building from a count and a char keeps the length at exactly one whatever the value, so control
// bytes such as 0x01 for Home compare as they are.
std::string Byte(int b) { return std::string(1, char(b)); }

// The key code expected of a key that has no B_ constant of its own: SDL's scan code moved up by
// 0x80. SDL_SCANCODE_RETURN is 40, so Return gives 0xa8; SDL_SCANCODE_LSHIFT is 225, which gives
// 0x161 and no longer fits in one byte, hence int32.
constexpr int32 Sdl(SDL_Scancode scancode) { return 0x80 + int32(scancode); }

// Each row is one key press, handed straight to TranslateKeyDown with no window or event queue
// between. Bytes and key are checked apart because the function keys share one byte,
// B_FUNCTION_KEY, and only the key tells F1 from F2.
TEST(KeyTranslationTest, EveryKeyGetsItsBytesAndScanCode) {
    const std::string function = Byte(B_FUNCTION_KEY);
    struct Case {
        const char* name;
        SDL_Scancode scancode;
        // SDL's scancode names the place on the keyboard, sym what the layout puts there. The rows
        // pair them as a US layout does.
        SDL_Keycode sym;
        // KMOD bits, which may be combined. In Alt+Shift+s the sym is still the small SDLK_s, so
        // the expected "S" can come only from the Shift bit here.
        uint16 mod;
        std::string bytes;  // empty: the text comes from SDL's text input
        int32 key;
    };
    // The last rows mark the limits of the Alt and Control rule: Enter keeps its own byte under
    // Alt, and Shift pressed while Alt is down gives no bytes, as its keycode is no character.
    // Shift alone does not bring the letter here, as Shift+L shows.
    const Case cases[] = {
        // The function keys: F1 to F12 carry their own scan codes, F8 the quit slot.
        {"F1", SDL_SCANCODE_F1, SDLK_F1, 0, function, B_F1_KEY},
        {"F2", SDL_SCANCODE_F2, SDLK_F2, 0, function, B_F1_KEY + 1},
        {"F3", SDL_SCANCODE_F3, SDLK_F3, 0, function, B_F1_KEY + 2},
        {"F4", SDL_SCANCODE_F4, SDLK_F4, 0, function, B_F1_KEY + 3},
        {"F5", SDL_SCANCODE_F5, SDLK_F5, 0, function, B_F1_KEY + 4},
        {"F6", SDL_SCANCODE_F6, SDLK_F6, 0, function, B_F1_KEY + 5},
        {"F7", SDL_SCANCODE_F7, SDLK_F7, 0, function, B_F1_KEY + 6},
        {"F8", SDL_SCANCODE_F8, SDLK_F8, 0, function, B_F1_KEY + 7},
        {"F9", SDL_SCANCODE_F9, SDLK_F9, 0, function, B_F1_KEY + 8},
        {"F10", SDL_SCANCODE_F10, SDLK_F10, 0, function, B_F1_KEY + 9},
        {"F11", SDL_SCANCODE_F11, SDLK_F11, 0, function, B_F1_KEY + 10},
        {"F12", SDL_SCANCODE_F12, SDLK_F12, 0, function, B_F1_KEY + 11},
        {"F13", SDL_SCANCODE_F13, SDLK_F13, 0, function, Sdl(SDL_SCANCODE_F13)},
        {"F24", SDL_SCANCODE_F24, SDLK_F24, 0, function, Sdl(SDL_SCANCODE_F24)},
        {"PrintScreen", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, 0, function, Sdl(SDL_SCANCODE_PRINTSCREEN)},
        {"ScrollLock", SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, 0, function, Sdl(SDL_SCANCODE_SCROLLLOCK)},
        {"Pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, 0, function, Sdl(SDL_SCANCODE_PAUSE)},
        {"F3 with Alt", SDL_SCANCODE_F3, SDLK_F3, KMOD_LALT, function, B_F1_KEY + 2},
        // Keys with bytes of their own; Escape is the quit slot and closes menus.
        {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, Byte(B_ESCAPE), B_ESCAPE_KEY},
        {"Return", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, Byte(B_RETURN), Sdl(SDL_SCANCODE_RETURN)},
        {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, Byte(B_RETURN), Sdl(SDL_SCANCODE_KP_ENTER)},
        {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, Byte(B_BACKSPACE), Sdl(SDL_SCANCODE_BACKSPACE)},
        {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, 0, Byte(B_TAB), Sdl(SDL_SCANCODE_TAB)},
        {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, 0, Byte(B_LEFT_ARROW), Sdl(SDL_SCANCODE_LEFT)},
        {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, Byte(B_RIGHT_ARROW), Sdl(SDL_SCANCODE_RIGHT)},
        {"Up", SDL_SCANCODE_UP, SDLK_UP, 0, Byte(B_UP_ARROW), Sdl(SDL_SCANCODE_UP)},
        {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, 0, Byte(B_DOWN_ARROW), Sdl(SDL_SCANCODE_DOWN)},
        {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, 0, Byte(B_DELETE), Sdl(SDL_SCANCODE_DELETE)},
        {"Home", SDL_SCANCODE_HOME, SDLK_HOME, 0, Byte(0x01), Sdl(SDL_SCANCODE_HOME)},
        {"End", SDL_SCANCODE_END, SDLK_END, 0, Byte(0x04), Sdl(SDL_SCANCODE_END)},
        {"PageUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0, Byte(0x0b), Sdl(SDL_SCANCODE_PAGEUP)},
        {"PageDown", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, Byte(0x0c), Sdl(SDL_SCANCODE_PAGEDOWN)},
        {"Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, 0, Byte(0x05), Sdl(SDL_SCANCODE_INSERT)},
        // The weapon keys type text; only the scan code comes from here.
        {"1", SDL_SCANCODE_1, SDLK_1, 0, "", Sdl(SDL_SCANCODE_1)},
        {"8", SDL_SCANCODE_8, SDLK_8, 0, "", Sdl(SDL_SCANCODE_8)},
        {"f", SDL_SCANCODE_F, SDLK_f, 0, "", Sdl(SDL_SCANCODE_F)},
        {"Shift+L", SDL_SCANCODE_L, SDLK_l, KMOD_LSHIFT, "", Sdl(SDL_SCANCODE_L)},
        // With Alt or Control no text comes: the letter is given here, for
        // the menu's shortcuts.
        {"Alt+q", SDL_SCANCODE_Q, SDLK_q, KMOD_LALT, "q", Sdl(SDL_SCANCODE_Q)},
        {"Alt+Shift+s", SDL_SCANCODE_S, SDLK_s, KMOD_RALT | KMOD_LSHIFT, "S", Sdl(SDL_SCANCODE_S)},
        {"Control+3", SDL_SCANCODE_3, SDLK_3, KMOD_LCTRL, "3", Sdl(SDL_SCANCODE_3)},
        {"Alt+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, Byte(B_RETURN), Sdl(SDL_SCANCODE_RETURN)},
        {"Alt+Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LALT | KMOD_LSHIFT, "", Sdl(SDL_SCANCODE_LSHIFT)},
    };
    for (const Case& c : cases) {
        // Zeroed afresh for each row, so the field not set below is zero and nothing carries over
        // from the row before.
        SDL_Keysym keysym{};
        keysym.scancode = c.scancode;
        keysym.sym = c.sym;
        keysym.mod = c.mod;
        const auto translated = TranslateKeyDown(keysym);
        // EXPECT rather than ASSERT: a wrong row is reported by name, its key is still checked,
        // and the rows after it still run.
        EXPECT_EQ(translated.bytes, c.bytes) << c.name;
        EXPECT_EQ(translated.key, c.key) << c.name;
    }
}

// Left and right keys of a pair must give the same modifier. The comparison is exact, so an extra
// bit fails a row just as a missing one does.
TEST(KeyTranslationTest, AltIsTheCommandKey) {
    struct Case {
        uint16 mod;
        uint32 modifiers;
    };
    // The row with three keys shows that modifiers add up instead of the first match winning. Num
    // Lock and Caps Lock give 0, so a lock left on does not change what a shortcut sees.
    const Case cases[] = {
        {0, 0},
        {KMOD_LSHIFT, B_SHIFT_KEY},
        {KMOD_RSHIFT, B_SHIFT_KEY},
        {KMOD_LALT, B_COMMAND_KEY},
        {KMOD_RALT, B_COMMAND_KEY},
        {KMOD_LCTRL, B_CONTROL_KEY},
        {KMOD_RCTRL, B_CONTROL_KEY},
        {KMOD_LGUI, B_OPTION_KEY},
        {KMOD_LALT | KMOD_LSHIFT | KMOD_RCTRL, B_COMMAND_KEY | B_SHIFT_KEY | B_CONTROL_KEY},
        {KMOD_NUM | KMOD_CAPS, 0},
    };
    // These rows have no names, so a failure is told by its mod in hex: 100 for KMOD_LALT.
    for (const Case& c : cases) EXPECT_EQ(ModifiersOf(c.mod), c.modifiers) << std::hex << c.mod;
}

}  // namespace
