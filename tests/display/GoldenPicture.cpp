/*
 * Compares a window's picture with a golden kept as text in the source tree, or rewrites that
 * golden when ZORBALT_UPDATE_GOLDENS asks for it. A picture is read back as palette indices once
 * the window is synced, and its rows become text in runs; writing and comparing share that step,
 * so rows are compared as strings. When they differ, the drawn picture is saved under the build
 * folder and the failure names it. Text looks different with another font or FreeType, so a caller
 * asks WhyGoldensDoNotApply first; MatchesGolden does not check this itself.
 */
#include "tests/display/GoldenPicture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "platform/sdl/TextRenderer.h"
#include "port/screenshot/Screenshot.h"
#include "platform/testing/DisplayTestSeam.h"

namespace zorbalt_test {

namespace fs = std::filesystem;

namespace {

// What the goldens were drawn with: the sans-serif font fonts-dejavu-core
// gives, through Debian 12's FreeType.
constexpr const char* kGoldenFont = "DejaVuSans.ttf";
// Compared as a whole string, so even another patch release counts as different.
constexpr const char* kGoldenFreeType = "2.12.1";

// The file fontconfig gives for the kits' query; "" when none.
std::string SansSerifFontFile() {
    std::string file;
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:weight=regular"));
    if (config != nullptr && pattern != nullptr) {
        // fontconfig needs both substitutions made before the match: the configuration's rules
        // first, then the defaults for what is still unset.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* path = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
                // The path belongs to the match, so it is copied before the match is destroyed.
                // Only the file name is kept, as the folder may differ between systems.
                file = fs::path(reinterpret_cast<const char*>(path)).filename().string();
            }
            FcPatternDestroy(match);
        }
    }
    if (pattern != nullptr) FcPatternDestroy(pattern);
    if (config != nullptr) FcConfigDestroy(config);
    return file;
}

std::string FreeTypeVersion() {
    zorbalt::platform::sdl::TextRenderer::Instance().LineHeight();  // starts SDL_ttf
    int major = 0, minor = 0, patch = 0;
    TTF_GetFreeTypeVersion(&major, &minor, &patch);
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

fs::path GoldenPath(const std::string& name) {
    return fs::path(ZORBALT_SOURCE_DIR) / "tests" / "display" / "goldens" / (name + ".txt");
}

// One row as runs of "index*count".
std::string RowText(const IndexedPicture& picture, int32 y) {
    std::ostringstream out;
    const uint8* row = picture.pixels.data() + size_t(y) * size_t(picture.width);
    for (int32 x = 0; x < picture.width;) {
        int32 run = 1;
        while (x + run < picture.width && row[x + run] == row[x]) ++run;
        out << (x > 0 ? " " : "") << int(row[x]) << "*" << run;
        x += run;
    }
    return out.str();
}

std::string GoldenText(const IndexedPicture& picture) {
    std::ostringstream out;
    out << "# A picture the kits draw, as system colour indices: one line a row, in runs of\n"
        << "# index*count. Rewrite with ZORBALT_UPDATE_GOLDENS=1 build/tests-bin/display_goldens.\n"
        << "size " << picture.width << " " << picture.height << "\n";
    for (int32 y = 0; y < picture.height; ++y) out << RowText(picture, y) << "\n";
    return out.str();
}

// The rows stay in their text form and are never turned back into pixels.
struct Golden {
    int32 width = 0, height = 0;
    std::vector<std::string> rows;
};

// False when the file is missing, has no valid size line, or holds another number of rows than it
// says. A missing file needs no check of its own: no line is read, so the size does not parse.
bool ReadGolden(const fs::path& path, Golden& golden) {
    std::ifstream in(path);
    std::string line;
    // Skips the leading comment lines; the first other line stays in line and is parsed as the
    // size.
    while (std::getline(in, line) && line.rfind('#', 0) == 0) {
    }
    std::istringstream size(line);
    std::string word;
    if (!(size >> word >> golden.width >> golden.height) || word != "size") return false;
    while (std::getline(in, line)) golden.rows.push_back(line);
    // MatchesGolden relies on this count when it looks up a golden row by number.
    return int32(golden.rows.size()) == golden.height;
}

// The actual picture where a failing test leaves it; "" if it could not.
std::string WriteActual(const std::string& name, const IndexedPicture& picture) {
    const fs::path folder = fs::path(ZORBALT_BINARY_DIR) / "golden-actual" / name;
    std::error_code ignored;
    // Emptied first, so the file found below is the one just written and not one from an earlier
    // run.
    fs::remove_all(folder, ignored);
    std::string said;
    if (!zorbalt::platform::WriteScreenshot(picture.pixels.data(), picture.width, picture.height, folder.string(),
                                            &said)) {
        return "";
    }
    for (const auto& entry : fs::directory_iterator(folder, ignored)) return entry.path().string();
    return "";
}

}  // namespace

// Syncs before reading, so that what was drawn so far is in the pixels. A failure is reported to
// the running test, and the picture is still returned.
IndexedPicture PictureOf(BWindow* window) {
    namespace seam = zorbalt::platform::testing;
    IndexedPicture picture;
    EXPECT_TRUE(seam::Sync(window));
    EXPECT_TRUE(seam::ReadWindowPixels(window, picture.pixels, picture.width, picture.height));
    return picture;
}

// An empty answer means the goldens apply. The font is checked first, so SDL_ttf is started only
// when the font is right.
std::string WhyGoldensDoNotApply() {
    const std::string font = SansSerifFontFile();
    if (font != kGoldenFont) {
        return "the goldens were drawn with " + std::string(kGoldenFont) + " (fonts-dejavu-core) and the " +
               "system's sans-serif font is " + (font.empty() ? "missing" : font) + ": not compared";
    }
    const std::string freeType = FreeTypeVersion();
    if (freeType != kGoldenFreeType) {
        return "the goldens were drawn through FreeType " + std::string(kGoldenFreeType) + " and this system has " +
               freeType + ": not compared";
    }
    return "";
}

::testing::AssertionResult MatchesGolden(const std::string& name, const IndexedPicture& picture) {
    const fs::path path = GoldenPath(name);
    const char* update = std::getenv("ZORBALT_UPDATE_GOLDENS");
    // Unset, empty and "0" all mean compare; another value rewrites the golden and passes without
    // comparing.
    if (update != nullptr && *update != '\0' && std::string(update) != "0") {
        std::ofstream(path) << GoldenText(picture);
        std::cout << "[golden] rewrote " << path << "\n";
        return ::testing::AssertionSuccess();
    }
    Golden golden;
    if (!ReadGolden(path, golden)) {
        return ::testing::AssertionFailure() << "no readable golden " << path << " (ZORBALT_UPDATE_GOLDENS=1 writes it)";
    }
    std::ostringstream differences;
    // With different sizes the rows are not compared, as the golden may have fewer of them than
    // the picture.
    if (golden.width != picture.width || golden.height != picture.height) {
        differences << "the picture is " << picture.width << " x " << picture.height << ", the golden " << golden.width
                    << " x " << golden.height;
    } else {
        std::ostringstream rows;  // as ranges: " 3-17 40"
        int32 differing = 0, runStart = -1;
        // Closes the open range of differing rows, y being the first row after it: rows 3 to 17
        // are written as "3-17" by endRun(18), row 40 alone as "40" by endRun(41). Without an open
        // range it adds nothing.
        auto endRun = [&](int32 y) {
            if (runStart >= 0) rows << " " << runStart << (y - 1 > runStart ? "-" + std::to_string(y - 1) : "");
            runStart = -1;
        };
        for (int32 y = 0; y < picture.height; ++y) {
            const std::string row = RowText(picture, y);
            if (row == golden.rows[size_t(y)]) {
                endRun(y);
                continue;
            }
            if (runStart < 0) runStart = y;
            // All differing rows are counted, but only the first four are shown in full.
            if (++differing <= 4) {
                differences << "\n  row " << y << " drawn:  " << row << "\n  row " << y << " golden: " << golden.rows[size_t(y)];
            }
        }
        // Closes a range that runs to the last row, which no matching row has ended.
        endRun(picture.height);
        if (differing == 0) return ::testing::AssertionSuccess();
        differences << "\n" << differing << " of " << picture.height << " rows differ:" << rows.str();
    }
    const std::string actual = WriteActual(name, picture);
    return ::testing::AssertionFailure() << name << " differs from " << path << ": " << differences.str()
                                         << "\nthe picture drawn: " << (actual.empty() ? "(not written)" : actual);
}

}  // namespace zorbalt_test
