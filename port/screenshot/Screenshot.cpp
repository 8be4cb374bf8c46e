/*
 * Turns a window's palette indexes into a PNG file and picks the folder it goes in.
 * ScreenshotFolder tries the environment first, then the desktop's user-dirs file, then a fixed
 * place under the home folder, and its result is meant to be passed to WriteScreenshot.
 * WriteScreenshot makes the folder, claims an unused name by creating the file, and has WritePng
 * fill it. A failure after the file is created removes it again, so no partial picture stays
 * behind under a valid name.
 */
#include "port/screenshot/Screenshot.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <png.h>

#include "platform/app/PortMessage.h"
#include "platform/interface/SystemColorMap.h"
#include "platform/storage/PlainFile.h"
#include "platform/storage/PlayerFiles.h"

namespace zorbalt::platform {

namespace {

constexpr int kMostNames = 100;  // files of one second before giving up
constexpr std::size_t kMostUserDirsBytes = 64 * 1024;  // far above any real user-dirs.dirs

// Only plain data lives here: libpng leaves through longjmp on an error.
bool WritePng(std::FILE* file, const uint8* pixels, int32 width, int32 height, const char** why) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // One test covers both failures, since info stays null when png could not be made; the destroy
    // call accepts a null png.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        *why = "out of memory";
        return false;
    }
    // A libpng error in any call below jumps back here with a non-zero value. png and info are not
    // changed after this point, so they still hold good values for the cleanup. An object with a
    // destructor created below would be skipped by the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        *why = "the file could not be written";
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    // The pixels are written as indexes, unconverted, so the palette must list all 256 colours in
    // system map order.
    const auto& map = SystemColorMap();
    for (int i = 0; i < 256; ++i) palette[i] = png_color{map[i].red, map[i].green, map[i].blue};
    png_set_PLTE(png, info, palette, 256);
    // Quick to write: it is saved on the display's thread, between frames.
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    for (int32 y = 0; y < height; ++y) {
        // Rows are packed, width bytes each with no padding: at width 640, row 2 starts at byte
        // 1280. The factors are widened before multiplying so that a large picture cannot overflow
        // 32 bits.
        png_write_row(png, const_cast<png_bytep>(pixels + size_t(y) * size_t(width)));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Attempt 1 gives the plain name and attempt 2 adds "-2" before the extension. Local time can
// repeat an hour when clocks go back, so a name may be taken even if it is not from this very
// second.
std::string NameFor(std::time_t when, int attempt) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = std::string("zorbalt-") + stamp;
    if (attempt > 1) name += "-" + std::to_string(attempt);
    return name + ".png";
}

// The pictures folder user-dirs.dirs names, as the XDG user-dirs rules
// read it: XDG_PICTURES_DIR="$HOME/Path" or "/Path" (shell quoting, so \"
// \\ \$ \` stand for themselves), "#" lines ignored, the last line winning.
// Empty when the file is missing or names no usable folder.
std::string UserDirsPictures(const std::string& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string file = (config != nullptr && config[0] == '/' ? std::string(config) : home + "/.config") +
                             "/user-dirs.dirs";
    std::string text, why;
    // Missing, too large and unreadable files all end the same way: the reason is dropped, and the
    // caller falls back to its default folder.
    if (ReadPlainFile(file, kMostUserDirsBytes, text, why) != PlainFileRead::kRead) return {};
    const std::string_view key = "XDG_PICTURES_DIR=";
    std::string found;
    std::string_view rest = text;
    while (!rest.empty()) {
        std::string_view line = rest.substr(0, rest.find('\n'));
        // Steps over the newline too, clamped because the last line may have none.
        rest.remove_prefix(std::min(line.size() + 1, rest.size()));
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.rfind(key, 0) != 0) continue;
        line.remove_prefix(key.size());
        const bool quoted = !line.empty() && line.front() == '"';
        if (quoted) line.remove_prefix(1);
        std::string value;
        // An unquoted value needs no closing mark, so it counts as closed from the start.
        bool closed = !quoted;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (quoted && c == '"') {
                closed = true;
                break;
            }
            // Outside quotes a blank, "#" or ";" ends the value, as in a shell; inside quotes they
            // belong to the path.
            if (!quoted && (c == ' ' || c == '\t' || c == '#' || c == ';')) break;
            // The character after a backslash is taken as it is, so an escaped quote does not end
            // the value. A backslash that ends the line is kept.
            if (c == '\\' && i + 1 < line.size()) {
                value += line[++i];
            } else {
                value += c;
            }
        }
        const std::string_view homeMark = "$HOME";
        // A value whose quote never closes is skipped, leaving an earlier good line in force.
        if (!closed) continue;
        // The mark must be followed by "/" or nothing, so "$HOMEWORK/x" does not match. With home
        // "/home/me", "$HOME/Pics" becomes "/home/me/Pics".
        if (value.rfind(homeMark, 0) == 0 && (value.size() == homeMark.size() || value[homeMark.size()] == '/')) {
            found = home + value.substr(homeMark.size());
        } else if (!value.empty() && value.front() == '/') {
            found = value;
        }
    }
    while (found.size() > 1 && found.back() == '/') found.pop_back();
    return found;
}

}  // namespace

std::string ScreenshotFolder() {
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    if (pictures != nullptr && pictures[0] == '/') return std::string(pictures) + "/Zorbalt";
    const char* home = std::getenv("HOME");
    // A missing or relative HOME is replaced by the home folder in the user database, which must
    // itself be absolute to be used.
    if (home == nullptr || home[0] != '/') {
        const passwd* user = getpwuid(getuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] != '/') return {};
    const std::string fromUserDirs = UserDirsPictures(home);
    if (!fromUserDirs.empty()) return fromUserDirs + "/Zorbalt";
    return std::string(home) + "/Pictures/Zorbalt";
}

bool WriteScreenshot(const uint8* pixels, int32 width, int32 height, const std::string& folder, std::string* said,
                     std::time_t when) {
    // Always returns false, so each failing path can report and leave in one statement. said is
    // written without a check and must not be null.
    auto fail = [&](const std::string& where, const std::string& why) {
        *said = "cannot save a screenshot in " + PrintablePath(where) + ": " + why;
        return false;
    };
    if (folder.empty()) return fail("the pictures folder", "there is no home folder");
    if (pixels == nullptr || width <= 0 || height <= 0) return fail(folder, "the window has no picture");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return fail(folder, error.message());
    for (int attempt = 1; attempt <= kMostNames; ++attempt) {
        const std::string path = folder + "/" + NameFor(when, attempt);
        // O_EXCL makes the test for a free name and the creation one step, so two programs saving
        // in the same second cannot take the same file.
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        // Only a taken name is worth another try; other errors would most likely repeat for each
        // suffix.
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return fail(folder, std::strerror(errno));
        std::FILE* file = fdopen(fd, "wb");
        // Until fdopen succeeds the descriptor is still ours to close; afterwards fclose closes
        // it.
        if (file == nullptr) {
            close(fd);
            unlink(path.c_str());
            return fail(folder, "out of memory");
        }
        const char* why = nullptr;
        const bool written = WritePng(file, pixels, width, height, &why);
        // Closed whether or not the writing worked. Buffered bytes may reach the disk only here,
        // so a full disk can show up as a failed close after WritePng returned true.
        const bool closed = std::fclose(file) == 0;
        if (!written || !closed) {
            unlink(path.c_str());
            return fail(folder, why != nullptr ? why : std::strerror(errno));
        }
        *said = "screenshot saved to " + PrintablePath(path);
        PictureSaved(path);
        return true;
    }
    return fail(folder, "too many screenshots this second");
}

}  // namespace zorbalt::platform
