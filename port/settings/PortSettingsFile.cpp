#include "port/settings/PortSettingsFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string_view>

#include "platform/app/PortMessage.h"
#include "platform/storage/PlainFile.h"
#include "platform/storage/ReplacingFile.h"

namespace fs = std::filesystem;
using zorbalt::platform::PlainFileRead;
using zorbalt::platform::Printable;
using zorbalt::platform::PrintablePath;

namespace {

// Far above any real file: more is not a settings file.
constexpr std::size_t kMaxFileBytes = 64 * 1024;
// Lines told one by one; a file with more bad ones is told in one more line.
constexpr int kMostToldLines = 5;
// Links followed to the file itself, as the kernel's own limit.
constexpr int kMostLinks = 40;
// How long a line's echo may be.
constexpr std::size_t kEchoBytes = 40;

const char kFullScreenKey[] = "fullscreen";
// What a left-out line is kept under when the game rewrites the file.
const char kLeftOutMark[] = "# ignored: ";

const char kNewFileHead[] =
    "# Zorbalt's settings. Options on the command line win over these.\n"
    "#   fullscreen = true or false\n"
    "#   scale = 0 (the largest whole number that fits) or 1 to 8\n"
    "#   mute = true or false\n";

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool ReadBool(std::string_view value, std::optional<bool>& choice) {
    if (value != "true" && value != "false") return false;
    choice = value == "true";
    return true;
}

bool ReadScale(std::string_view value, std::optional<int32_t>& choice) {
    if (value.size() != 1 || value[0] < '0' || value[0] > '0' + PortChoices::kMaxScale) return false;
    choice = value[0] - '0';
    return true;
}

// One line of the file, as read() sees it.
struct Line {
    enum Kind { kEmpty, kSetting, kBadValue, kUnknownKey, kNoSetting } kind = kEmpty;
    std::string_view text;  // without its comment, trimmed
    std::string_view key;
    std::size_t valueBegin = 0, valueEnd = 0;  // the value's place in the whole line
};

bool HasControlBytes(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return (b < 0x20 && b != '\t' && b != '\r') || b == 0x7F;
    });
}

// Reads one line; a setting it knows goes into choices.
Line ReadLine(std::string_view whole, PortChoices& choices) {
    Line line;
    const std::string_view uncommented = whole.substr(0, whole.find('#'));
    line.text = Trim(uncommented);
    if (line.text.empty()) return line;
    const std::size_t equals = uncommented.find('=');
    line.key = Trim(uncommented.substr(0, equals));
    if (equals == std::string_view::npos || line.key.empty() || HasControlBytes(whole)) {
        line.kind = Line::kNoSetting;
        return line;
    }
    const std::string_view rest = uncommented.substr(equals + 1);
    const std::string_view value = Trim(rest);
    line.valueBegin = equals + 1 + std::size_t(value.data() - rest.data());
    line.valueEnd = line.valueBegin + value.size();
    bool good = true;
    if (line.key == kFullScreenKey) {
        good = ReadBool(value, choices.fullScreen);
    } else if (line.key == "mute") {
        good = ReadBool(value, choices.mute);
    } else if (line.key == "scale") {
        good = ReadScale(value, choices.scale);
    } else {
        line.kind = Line::kUnknownKey;
        return line;
    }
    line.kind = good ? Line::kSetting : Line::kBadValue;
    return line;
}

template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        visit(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

std::string Problem(const std::string& path, int number, const Line& line) {
    const std::string where = PrintablePath(path) + " line " + std::to_string(number) + ": ";
    const std::string echo = "(\"" + Printable(line.text, kEchoBytes) + "\")";
    switch (line.kind) {
        case Line::kBadValue: return where + "bad value for " + std::string(line.key) + " " + echo + ", ignored";
        case Line::kUnknownKey: return where + "unknown key \"" + Printable(line.key, kEchoBytes) + "\", ignored";
        default: return where + "not a \"key = value\" line " + echo + ", ignored";
    }
}

// The file the path names, following links to it; a link that leads
// nowhere names the file it would be.
std::string FileBehind(const std::string& path, std::string& why) {
    fs::path at = path;
    for (int links = 0; links < kMostLinks; ++links) {
        std::error_code ec;
        if (!fs::is_symlink(at, ec)) return at.string();
        const fs::path target = fs::read_symlink(at, ec);
        if (ec) {
            why = ec.message();
            return {};
        }
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    why = std::strerror(ELOOP);
    return {};
}

}  // namespace

std::string PortSettingsFile::playerPath() {
    // Relative folders in these are to be ignored, as the XDG rules say.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') return std::string(config) + "/zorbalt/zorbalt.conf";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/zorbalt/zorbalt.conf";
    return {};
}

PortSettingsFile::Reading PortSettingsFile::read() const {
    Reading reading;
    if (mPath.empty()) return reading;
    std::string text, why;
    switch (zorbalt::platform::ReadPlainFile(mPath, kMaxFileBytes, text, why)) {
        case PlainFileRead::kRead: break;
        case PlainFileRead::kMissing: return reading;
        case PlainFileRead::kTooLarge: why = "larger than 64 KiB"; [[fallthrough]];
        case PlainFileRead::kFailed:
            reading.problems.push_back("cannot read " + PrintablePath(mPath) + " (" + why + "); using the defaults");
            return reading;
    }
    int number = 0, leftOut = 0;
    ForEachLine(text, [&](std::string_view whole) {
        ++number;
        const Line line = ReadLine(whole, reading.choices);
        if (line.kind == Line::kEmpty || line.kind == Line::kSetting) return;
        if (++leftOut <= kMostToldLines) reading.problems.push_back(Problem(mPath, number, line));
    });
    if (leftOut > kMostToldLines) {
        reading.problems.push_back(PrintablePath(mPath) + ": " + std::to_string(leftOut - kMostToldLines) +
                                   " more lines ignored");
    }
    return reading;
}

PortSettingsFile::Saving PortSettingsFile::saveFullScreen(bool fullScreen) const {
    Saving saving;
    if (mPath.empty()) {
        saving.why = "neither XDG_CONFIG_HOME nor HOME names a folder";
        return saving;
    }
    // One save at a time within the program; each has its own temporary
    // file, so two programs at once leave one whole file.
    static std::mutex oneAtATime;
    std::lock_guard<std::mutex> guard(oneAtATime);

    std::error_code ec;
    fs::create_directories(fs::path(mPath).parent_path(), ec);
    if (ec) {
        saving.why = ec.message();
        return saving;
    }
    const std::string path = FileBehind(mPath, saving.why);
    if (path.empty()) return saving;

    std::string text, why;
    mode_t mode = mode_t(-1);
    switch (zorbalt::platform::ReadPlainFile(path, kMaxFileBytes, text, why, &mode)) {
        case PlainFileRead::kRead: break;
        case PlainFileRead::kMissing: text = kNewFileHead; break;
        case PlainFileRead::kTooLarge: why = "larger than 64 KiB"; [[fallthrough]];
        case PlainFileRead::kFailed:
            saving.unreadable = true;
            saving.why = PrintablePath(path) + " could not be read (" + why + ")";
            return saving;
    }

    std::string out;
    bool placed = false, foreign = false;
    PortChoices unused;
    ForEachLine(text, [&](std::string_view whole) {
        const Line line = ReadLine(whole, unused);
        if (line.key == kFullScreenKey && line.kind != Line::kNoSetting) {
            // The first one takes the value; later ones would contradict it.
            if (placed) return;
            placed = true;
            out.append(whole.substr(0, line.valueBegin))
                .append(fullScreen ? "true" : "false")
                .append(whole.substr(line.valueEnd))
                .append("\n");
        } else if (line.kind == Line::kBadValue || line.kind == Line::kUnknownKey) {
            out.append(kLeftOutMark).append(whole).append("\n");
        } else {
            foreign = foreign || line.kind == Line::kNoSetting;
            out.append(whole).append("\n");
        }
    });
    // Lines that are no settings at all: this is some other file (a link
    // to the player's notes), never to be written.
    if (foreign) {
        saving.unreadable = true;
        saving.why = PrintablePath(path) + " holds lines that are not settings";
        return saving;
    }
    if (!placed) out += std::string(kFullScreenKey) + " = " + (fullScreen ? "true" : "false") + "\n";

    zorbalt::platform::ReplacingFile file;
    saving.saved = file.Begin(path, saving.why) && file.Commit(out, saving.why, mode);
    return saving;
}
