#include "platform/settings/PortSettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// Far above any real file: more is not a settings file.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

const char kFullScreenKey[] = "fullscreen";

const char kNewFileHead[] =
    "# Zorbalt's settings. Options on the command line win over these.\n"
    "#   fullscreen = true or false\n"
    "#   scale = 0 (the largest whole number that fits) or 1 to 8\n"
    "#   mute = true or false\n";

enum class Got { kText, kMissing, kFailed };

// The whole file, refusing what is not a plain file (a fifo would block
// the start) or is larger than any settings file.
Got ReadWhole(const std::string& path, std::string& text, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return Got::kMissing;
        why = std::strerror(errno);
        return Got::kFailed;
    }
    struct stat st {};
    Got got = Got::kText;
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
        got = Got::kFailed;
    } else if (!S_ISREG(st.st_mode)) {
        why = "not a plain file";
        got = Got::kFailed;
    }
    char buffer[4096];
    while (got == Got::kText) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            got = Got::kFailed;
        } else if (n == 0) {
            break;
        } else if (text.size() + std::size_t(n) > kMaxFileBytes) {
            why = "larger than 64 KiB";
            got = Got::kFailed;
        } else {
            text.append(buffer, std::size_t(n));
        }
    }
    ::close(fd);
    return got;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The key of a "key = value" line; empty for blank lines and comments.
std::string_view KeyOf(std::string_view line) {
    line = line.substr(0, line.find('#'));
    return Trim(line.substr(0, line.find('=')));
}

// A piece of the file fit for a terminal: a hostile file could hold
// escape sequences.
std::string Printable(std::string_view s) {
    std::string out;
    for (char c : s.substr(0, 40)) out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    return s.size() > 40 ? out + "..." : out;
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

template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        visit(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

// Sets one "key = value" line: the first of that key is replaced, later
// ones dropped, and one is added when there was none.
std::string WithLine(const std::string& text, std::string_view key, const std::string& line) {
    std::string out;
    bool placed = false;
    ForEachLine(text, [&](std::string_view old) {
        if (KeyOf(old) != key) {
            out.append(old).append("\n");
        } else if (!placed) {
            out += line + "\n";
            placed = true;
        }
    });
    if (!placed) out += line + "\n";
    return out;
}

// Writes text to a temporary file beside path and renames it over path.
std::string WriteWhole(const std::string& path, const std::string& text) {
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    std::size_t done = 0;
    int fault = 0;
    while (done < text.size() && fault == 0) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno != EINTR) fault = errno;
        if (n > 0) done += std::size_t(n);
    }
    // Flushed before the rename, so a crash leaves the old file or the new.
    if (fault == 0 && ::fsync(fd) != 0) fault = errno;
    if (::close(fd) != 0 && fault == 0) fault = errno;
    if (fault == 0 && ::rename(temp.c_str(), path.c_str()) != 0) fault = errno;
    if (fault != 0) {
        ::unlink(temp.c_str());
        return std::strerror(fault);
    }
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
    const Got got = ReadWhole(mPath, text, why);
    if (got == Got::kFailed) {
        reading.problems.push_back("cannot read " + mPath + " (" + why + "); using the defaults");
    }
    if (got != Got::kText) return reading;

    int number = 0;
    bool damaged = false;
    ForEachLine(text, [&](std::string_view line) {
        ++number;
        // A comment runs from '#' to the end of the line.
        line = Trim(line.substr(0, line.find('#')));
        if (damaged || line.empty()) return;
        const std::size_t equals = line.find('=');
        const std::string_view key = KeyOf(line);
        const std::string_view value = Trim(line.substr(equals + 1));
        bool good = equals != std::string_view::npos && !key.empty();
        if (good && key == kFullScreenKey) {
            good = ReadBool(value, reading.choices.fullScreen);
        } else if (good && key == "mute") {
            good = ReadBool(value, reading.choices.mute);
        } else if (good && key == "scale") {
            good = ReadScale(value, reading.choices.scale);
        } else if (good) {
            reading.problems.push_back(mPath + " line " + std::to_string(number) +
                                       ": unknown key \"" + Printable(key) + "\", ignored");
        }
        if (!good) {
            damaged = true;
            reading = Reading();
            reading.problems.push_back(mPath + " is damaged at line " + std::to_string(number) +
                                       " (\"" + Printable(line) + "\"); using the defaults");
        }
    });
    return reading;
}

std::string PortSettingsFile::saveFullScreen(bool fullScreen) const {
    if (mPath.empty()) return "neither XDG_CONFIG_HOME nor HOME names a folder";
    // One save at a time within the program; each has its own temporary
    // file, so two programs at once leave one whole file.
    static std::mutex saving;
    std::lock_guard<std::mutex> guard(saving);

    // A linked file (a player's dotfiles) is replaced where it really lies.
    std::error_code ec;
    std::string path = mPath;
    if (fs::is_symlink(path, ec)) {
        const fs::path target = fs::weakly_canonical(path, ec);
        if (!ec) path = target.string();
    }
    fs::create_directories(fs::path(path).parent_path(), ec);
    if (ec) return ec.message();

    std::string text, why;
    const Got got = ReadWhole(path, text, why);
    // Its other lines are the player's: never overwrite what cannot be kept.
    if (got == Got::kFailed) return "cannot read it to keep its other lines (" + why + ")";
    if (got == Got::kMissing) text = kNewFileHead;
    return WriteWhole(path, WithLine(text, kFullScreenKey,
                                     std::string(kFullScreenKey) + " = " +
                                         (fullScreen ? "true" : "false")));
}
