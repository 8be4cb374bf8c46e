// Writes the game's pictures and sounds into the program folder.
//   zorbalt_datagen PROGRAM_DIR [--icons DIR] [--preview DIR]
// --icons writes the desktop icon in each size as DIR/<N>x<N>/apps/zorbalt.png.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/datagen/FloorPainter.h"
#include "tools/datagen/GifWriter.h"
#include "tools/datagen/Inks.h"
#include "tools/datagen/NerdPainter.h"
#include "tools/datagen/PngWriter.h"
#include "tools/datagen/SoundFiles.h"
#include "tools/datagen/SpriteSheet.h"

using namespace zorbalt::datagen;

namespace {

// Judges by the error code, since create_directories returns false for a folder that already
// exists, which is fine here.
bool makeFolder(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return !error;
}

// The sizes desktops look for in the icon theme.
constexpr int kIconSizes[] = {48, 64, 128, 256};

IndexedImage icon(int size) {
    // A nerd facing us, blown up with whole pixels (48 is the one size
    // whose pixels come out one or two wide).
    const IndexedImage nerd = NerdPainter::walking(Facing::Down, 0);
    IndexedImage big(size, size, kClear);
    // Integer division picks the source pixel: from a source 32 wide to size 48, x = 0, 1, 2, 3
    // read columns 0, 0, 1, 2. The last x stays below the source width.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            big.set(x, y, nerd.at(x * nerd.width() / size, y * nerd.height() / size));
    return big;
}

bool writeIcons(const std::filesystem::path& dir) {
    // Stops at the first failure; icons already written stay on disk.
    for (int size : kIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = dir / name / "apps";
        if (!makeFolder(folder) || !PngWriter::write(icon(size), 1, (folder / "zorbalt.png").string(), true))
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit codes: 2 for a wrong command line, 1 for a failure to create or write, 0 for success.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM_DIR [--icons DIR] [--preview DIR]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path programDir = argv[1];
    std::string iconDir, previewDir;
    // Options come in pairs of name and value; if one is repeated, the last value wins. An unknown
    // name ends the run before any folder is made.
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--icons") iconDir = argv[i + 1];
        else if (option == "--preview") previewDir = argv[i + 1];
        else {
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }

    // CVideo::init looks for zorbalt_img beside the program and loads the two GIFs by the names
    // used below, so a rename must be made in both places.
    const std::filesystem::path imgDir = programDir / "zorbalt_img";
    const std::filesystem::path soundDir = programDir / "zorbalt_sound";
    if (!makeFolder(imgDir) || !makeFolder(soundDir)) {
        std::fprintf(stderr, "cannot create the data folders in %s\n", programDir.c_str());
        return 1;
    }
    const IndexedImage sheet = SpriteSheet::paint();
    const IndexedImage floor = FloorPainter::paint();
    // Each && stops at the first failure, so the icons and previews are written only once the
    // game's own files are done.
    bool ok = GifWriter::write(sheet, (imgDir / "vog4_zorbalt.gif").string()) &&
              GifWriter::write(floor, (imgDir / "tavro_nerdfond.gif").string()) &&
              SoundFiles::writeAll(soundDir.string());
    if (ok && !iconDir.empty()) ok = writeIcons(iconDir);
    if (ok && !previewDir.empty()) {
        const std::filesystem::path dir = previewDir;
        ok = makeFolder(dir) && PngWriter::write(sheet, 2, (dir / "sprite-sheet.png").string()) &&
             PngWriter::write(floor, 2, (dir / "background.png").string());
    }
    if (!ok) {
        std::fprintf(stderr, "zorbalt_datagen: could not write the game data\n");
        return 1;
    }
    return 0;
}
