// The files the build writes into the program folder, read back with giflib
// and checked against what the game's loaders rely on.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/interface/SystemColorMap.h"

namespace {

namespace fs = std::filesystem;
const fs::path kProgramDir = ZORBALT_PROGRAM_DIR;

struct Picture {
    int width = 0, height = 0;
    bool globalTable = false, localTable = false;
    std::vector<GifColorType> table;
    std::vector<uint8_t> pixels;
    int images = 0;

    uint8_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

Picture load(const fs::path& path) {
    Picture p;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) return p;
    if (DGifSlurp(gif) == GIF_OK) {
        p.images = gif->ImageCount;
        p.width = gif->SWidth;
        p.height = gif->SHeight;
        p.globalTable = gif->SColorMap != nullptr;
        if (gif->SColorMap) p.table.assign(gif->SColorMap->Colors, gif->SColorMap->Colors + gif->SColorMap->ColorCount);
        if (gif->ImageCount > 0) {
            const SavedImage& image = gif->SavedImages[0];
            p.localTable = image.ImageDesc.ColorMap != nullptr;
            if (image.ImageDesc.Width == p.width && image.ImageDesc.Height == p.height)
                p.pixels.assign(image.RasterBits, image.RasterBits + std::size_t(p.width) * std::size_t(p.height));
        }
    }
    DGifCloseFile(gif, &error);
    return p;
}

std::vector<uint8_t> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Both pictures must carry the system colour map, so the game's conversion at
// load time changes no colour.
void expectSystemTable(const Picture& p) {
    EXPECT_TRUE(p.globalTable);
    EXPECT_FALSE(p.localTable);
    ASSERT_EQ(p.table.size(), 256u);
    const auto& map = zorbalt::platform::SystemColorMap();
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(p.table[i].Red, map[i].red) << i;
        EXPECT_EQ(p.table[i].Green, map[i].green) << i;
        EXPECT_EQ(p.table[i].Blue, map[i].blue) << i;
    }
}

// One 640 x 480 image with the system colour map as its only table.
bool isFullScreenPicture(const Picture& p) {
    EXPECT_EQ(p.images, 1);
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, 480);
    expectSystemTable(p);
    return p.images == 1 && p.pixels.size() == 640u * 480u && p.table.size() == 256u;
}

struct Cells {
    int sprite, column, row, columns, rows;
};
// The game's sprite table, in 32-pixel cells.
const Cells kSprites[] = {
    {0, 0, 0, 1, 1},   {1, 1, 0, 1, 1},   {2, 2, 0, 1, 1},   {3, 3, 0, 1, 1},   {4, 0, 2, 1, 1},
    {5, 1, 2, 1, 1},   {6, 2, 1, 1, 1},   {7, 3, 1, 1, 1},   {8, 0, 1, 1, 1},   {9, 1, 1, 1, 1},
    {10, 6, 0, 1, 1},  {11, 7, 0, 1, 1},  {12, 8, 0, 1, 1},  {13, 9, 0, 1, 1},  {14, 0, 5, 2, 2},
    {15, 2, 5, 2, 2},  {16, 2, 9, 2, 2},  {17, 10, 9, 2, 2}, {18, 6, 1, 1, 1},  {19, 7, 1, 1, 1},
    {20, 8, 1, 1, 1},  {21, 0, 11, 20, 4}, {22, 0, 7, 2, 2}, {23, 2, 7, 2, 2},  {24, 4, 7, 2, 2},
    {25, 6, 7, 2, 2},  {26, 0, 9, 2, 2},  {27, 2, 9, 2, 2},  {28, 4, 9, 2, 2},  {29, 6, 9, 2, 2},
    {30, 8, 7, 2, 2},  {31, 10, 7, 2, 2}, {32, 12, 7, 2, 2}, {33, 14, 7, 2, 2}, {34, 8, 9, 2, 2},
    {35, 10, 9, 2, 2}, {36, 12, 9, 2, 2},
};

TEST(GameData, SpriteSheetKeepsTheLayoutRules) {
    const Picture sheet = load(kProgramDir / "zorbalt_img" / "vog4_zorbalt.gif");
    ASSERT_TRUE(isFullScreenPicture(sheet));

    const uint8_t key = sheet.at(638, 0);
    // No drawn pixel may share the key's colour under another index: the game
    // would show it, and a player replacing the art would be misled.
    const auto& map = zorbalt::platform::SystemColorMap();
    for (const Cells& c : kSprites) {
        SCOPED_TRACE("sprite " + std::to_string(c.sprite));
        const int x0 = c.column * 32, y0 = c.row * 32, w = c.columns * 32, h = c.rows * 32;
        EXPECT_EQ(sheet.at(x0, y0), key);
        EXPECT_EQ(sheet.at(x0, y0 + 1), key);
        int opaque = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const uint8_t p = sheet.at(x, y);
                if (p == key) continue;
                ++opaque;
                EXPECT_FALSE(map[p].red == map[key].red && map[p].green == map[key].green && map[p].blue == map[key].blue);
                // Index 0 would turn into 1 at load: the sheet should say 1 itself.
                EXPECT_NE(p, 0) << x << "," << y;
            }
        EXPECT_GT(opaque, w * h / 20) << "nearly empty";
    }
}

TEST(GameData, PanelIsOpaqueAndTheCanHasRoomAroundIt) {
    const Picture sheet = load(kProgramDir / "zorbalt_img" / "vog4_zorbalt.gif");
    ASSERT_EQ(sheet.pixels.size(), 640u * 480u);
    const uint8_t key = sheet.at(638, 0);
    // The panel is drawn with a mask over whatever the panel view held.
    int holes = 0;
    for (int y = 352; y < 480; ++y)
        for (int x = 0; x < 640; ++x) holes += sheet.at(x, y) == key;
    EXPECT_EQ(holes, 2);  // only the two pixels the game clears anyway
    // The can icon is also the falling can on the playfield: its edge must be
    // clear so it shows no square of panel colour over the lawn.
    const int x0 = 64, y0 = 288;
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(sheet.at(x0 + i, y0), key);
        EXPECT_EQ(sheet.at(x0 + i, y0 + 63), key);
        EXPECT_EQ(sheet.at(x0, y0 + i), key);
        EXPECT_EQ(sheet.at(x0 + 63, y0 + i), key);
    }
}

double luma(const Picture& p, int x, int y) {
    const GifColorType& c = p.table[p.at(x, y)];
    return 0.3 * c.Red + 0.59 * c.Green + 0.11 * c.Blue;
}

TEST(GameData, BackgroundTilesWithoutASeam) {
    const Picture floor = load(kProgramDir / "zorbalt_img" / "tavro_nerdfond.gif");
    ASSERT_TRUE(isFullScreenPicture(floor));
    // The loader turns a first pixel of 63 or 255 into 0.
    EXPECT_NE(floor.at(0, 0), 63);
    EXPECT_NE(floor.at(0, 0), 255);
    // The playfield repeats rows 0-239 below row 479: the lower half must be
    // the upper half again, or a seam shows at row 480.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(floor.at(x, y), floor.at(x, y + 240)) << x << "," << y;
    // Across the wrap, neighbouring columns (rows) differ no more than the
    // most different neighbours inside the picture: a seam would stand out.
    auto columnStep = [&](int a, int b) {
        double sum = 0;
        for (int y = 0; y < 480; ++y) sum += std::abs(luma(floor, a, y) - luma(floor, b, y));
        return sum / 480;
    };
    auto rowStep = [&](int a, int b) {
        double sum = 0;
        for (int x = 0; x < 640; ++x) sum += std::abs(luma(floor, x, a) - luma(floor, x, b));
        return sum / 640;
    };
    double columnMax = 0, rowMax = 0;
    for (int x = 1; x < 640; ++x) columnMax = std::max(columnMax, columnStep(x - 1, x));
    for (int y = 1; y < 480; ++y) rowMax = std::max(rowMax, rowStep(y - 1, y));
    EXPECT_LE(columnStep(639, 0), columnMax);
    EXPECT_LE(rowStep(479, 0), rowMax);
}

TEST(GameData, SoundFolderHoldsTheTwentyFiveFilesInTheirEncodings) {
    struct Sound {
        const char* name;
        double minSeconds, maxSeconds;
    };
    const Sound singles[] = {
        {"nerd_in.22m_8", 1, 6},    {"nerd_out.22m_8", 4, 6},  {"n_gun.22m_8", 0.1, 1.5},
        {"n_elec1.22m_8", 0.2, 2},  {"n_select.22m_8", 0.02, 0.5}, {"n_explos.22m_8", 0.5, 4},
        {"n_mine.22m_8", 0.3, 4},   {"nerdfun1.22m_8", 0.5, 5}, {"nerdfun2.22m_8", 0.5, 5},
        {"nerdfun3.22m_8", 0.5, 5}, {"nerdfun4.22m_8", 0.5, 5}, {"nerdfun5.22m_8", 0.5, 5},
        {"n_ah1.22m_8", 0.2, 2},    {"n_ah2.22m_8", 0.2, 2},   {"n_ah3.22m_8", 0.2, 2},
        {"n_ah4.22m_8", 0.2, 2},    {"n_ah5.22m_8", 0.2, 2},   {"n_ah6.22m_8", 0.2, 2},
        {"n_ah7.22m_8", 0.2, 2},    {"n_ah8.22m_8", 0.2, 2},   {"n_ah9.22m_8", 0.2, 2},
        {"n_ah10.22m_8", 0.2, 2},   {"n_roul2.22m_8", 0.5, 4},
    };
    const fs::path folder = kProgramDir / "zorbalt_sound";
    std::vector<std::size_t> crySizes;
    for (const Sound& s : singles) {
        SCOPED_TRACE(s.name);
        const std::vector<uint8_t> bytes = bytesOf(folder / s.name);
        const double seconds = double(bytes.size()) / 22050.0;
        EXPECT_GE(seconds, s.minSeconds);
        EXPECT_LE(seconds, s.maxSeconds);
        // Signed 8-bit: moderate peaks (the mixer adds at full scale), not silence.
        int peak = 0;
        for (uint8_t b : bytes) peak = std::max(peak, std::abs(int(int8_t(b))));
        EXPECT_GE(peak, 32);
        EXPECT_LE(peak, 80);
        if (std::string(s.name).rfind("n_ah", 0) == 0) crySizes.push_back(bytes.size());
    }
    // The ten cries differ at least in length.
    std::sort(crySizes.begin(), crySizes.end());
    EXPECT_EQ(std::adjacent_find(crySizes.begin(), crySizes.end()), crySizes.end());

    for (const char* name : {"n_gun.22m", "n_roul1.22m"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = bytesOf(folder / name);
        ASSERT_GE(bytes.size(), 2u * 2205u);
        EXPECT_EQ(bytes.size() % 2, 0u);
        int peak = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            peak = std::max(peak, std::abs(int(int16_t(uint16_t(bytes[i] | (bytes[i + 1] << 8))))));
        EXPECT_GE(peak, 8000);
        EXPECT_LE(peak, 20000);
    }
    // Nothing else lies there for a player to wonder about.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 25);
}

TEST(GameData, GeneratorWritesTheSameBytesEveryRun) {
    const fs::path scratch = fs::temp_directory_path() / ("zorbalt-data-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    for (const char* run : {"a", "b"}) {
        const std::string command = std::string(ZORBALT_DATAGEN) + " " + (scratch / run).string();
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(scratch / "a")) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), scratch / "a");
        SCOPED_TRACE(relative.string());
        const std::vector<uint8_t> first = bytesOf(entry.path());
        EXPECT_TRUE(first == bytesOf(scratch / "b" / relative));
        EXPECT_TRUE(first == bytesOf(kProgramDir / relative));  // and what the build installed
        ++files;
    }
    EXPECT_EQ(files, 27);
    fs::remove_all(scratch);
}

}  // namespace
