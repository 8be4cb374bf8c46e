/*
 * Makes outside text fit to echo on a terminal, and names the program for such lines. Printable
 * walks the text once, asking SafeSequence at each position whether a whole character can be
 * copied as it is. Where it can't, one byte is escaped and the walk resumes at the next.
 */
#include "platform/app/PortMessage.h"

#include <cstdint>
#include <cstdio>

namespace zorbalt::platform {

namespace {

// The length of the well-formed UTF-8 sequence at text[at] whose character
// is safe to show, else 0.
std::size_t SafeSequence(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead >= 0x20 && lead < 0x7F) return lead == '\\' ? 0 : 1;
    std::size_t length = 0;
    uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) return 0;
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    // Indexed by length: E0 80 AF decodes to 0x2F, below the 0x800 a three-byte form must reach,
    // so it is refused.
    const uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < shortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    // C1 controls (0x9B opens an escape sequence as ESC [ does) and the
    // marks that reorder what follows them on the line.
    if (code < 0xA0 || (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069)) return 0;
    return length;
}

}  // namespace

const char* ProgramName() {
#if ZORBALT_LEGACY
    return "zorbalt.x86";
#else
    return "zorbalt";
#endif
}

std::string Printable(std::string_view text, std::size_t most) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = SafeSequence(text, at);
        // Bytes this step will add: the character itself, 2 for a doubled backslash, 4 for an
        // escape such as \x1b.
        const std::size_t shown = length > 0 ? length : (text[at] == '\\' ? 2 : 4);
        // Checked before appending, so no character or escape is split; the dots come on top, so
        // the result can reach most + 3 bytes.
        if (out.size() + shown > most) return out + "...";
        if (length > 0) {
            out.append(text.substr(at, length));
            at += length;
        } else if (text[at] == '\\') {
            out += "\\\\";
            ++at;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(text[at]));
            out += escaped;
            ++at;
        }
    }
    return out;
}

}  // namespace zorbalt::platform
