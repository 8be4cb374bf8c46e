// What the port's messages echo from outside reaches the terminal as text:
// bytes it could act on are written out, and long values are cut.
#include <string>

#include <gtest/gtest.h>

#include "platform/app/PortMessage.h"

namespace {

using zorbalt::platform::Printable;

TEST(PortMessage, EchoesAreEscapedAndCut) {
    struct Case {
        std::string text;
        std::size_t most;
        std::string shown;
    };
    const Case cases[] = {
        {"game.zrpl", 120, "game.zrpl"},
        {"\x1b[2J\x1b]0;owned\x07", 120, "\\x1b[2J\\x1b]0;owned\\x07"},
        {"tab\there\nnext\r", 120, "tab\\x09here\\x0anext\\x0d"},
        {"back\\slash", 120, "back\\\\slash"},
        {"Bilder/\xc3\x9c" "bung", 120, "Bilder/\xc3\x9c" "bung"},  // a letter of another language stays
        {"\xc2\x9b" "2J", 120, "\\xc2\\x9b2J"},                  // C1 escape, as UTF-8
        {"\xe2\x80\xae" "txt.exe", 120, "\\xe2\\x80\\xaetxt.exe"},  // reverses what follows
        {"\xff\xc3", 120, "\\xff\\xc3"},                        // not UTF-8, or cut short
        {"\xc0\xaf", 120, "\\xc0\\xaf"},                        // an overlong '/'
        {std::string(100 * 1024, 'a'), 120, std::string(120, 'a') + "..."},
        {std::string(10, 'a') + "\x01", 12, std::string(10, 'a') + "..."},  // an escape is never split
        {std::string(10, 'a') + "\xc3\x9c\xc3\x9c", 13, std::string(10, 'a') + "\xc3\x9c..."},
        {"", 120, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Printable(c.text, c.most), c.shown) << c.shown;
}

TEST(PortMessage, TheProgramNamesItself) {
    EXPECT_STREQ(zorbalt::platform::ProgramName(), "zorbalt");
}

}  // namespace
