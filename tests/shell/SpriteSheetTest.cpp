// The sprite table as cut from small sheets and backgrounds made here.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/interface/SystemColorMap.h"
#include "tests/shell/GifFixture.h"
#include "tests/shell/ProgramFolder.h"
#include "video/bCVideo.h"

using namespace shelltest;
using zorbalt::platform::NearestSystemIndex;
using zorbalt::platform::SystemColorMap;

namespace {

constexpr uint8 kFill = 10;     // a colour that exists in the system map
constexpr uint8 kKey = 7;       // the index at (638, 0)
constexpr uint8 kKeyTwin = 8;   // another index of the key's colour
constexpr uint8 kBlack = 9;     // converts to system index 0
constexpr int kSystemFill = 100;

GifPicture MakeSheet(int width = 640, int height = 480) {
    GifPicture sheet(width, height, kFill);
    const rgb_color fill = SystemColorMap()[kSystemFill];
    sheet.setColor(kFill, fill.red, fill.green, fill.blue);
    sheet.setColor(kKey, 255, 0, 255);
    sheet.setColor(kKeyTwin, 255, 0, 255);
    sheet.setColor(kBlack, 0, 0, 0);
    if (width > 638) sheet.at(638, 0) = kKey;
    return sheet;
}

GifPicture MakeBackground(int width = 640, int height = 480) {
    GifPicture fond(width, height, 20);
    UseSystemColors(fond);
    for (int y = 0; y < height && width > 10; ++y) fond.at(10, y) = static_cast<uint8_t>(2 + y % 50);
    return fond;
}

class SpriteSheetTest : public ::testing::Test {
protected:
    void SetUp() override { folder.makeDir("zorbalt_img"); }

    void write(const char* name, const GifPicture& picture) {
        ASSERT_TRUE(WriteGif(folder.file(std::string("zorbalt_img/") + name), picture));
    }
    bool load() {
        video = std::make_unique<CVideo>();
        EXPECT_EQ(video->mImgDir.SetTo(folder.file("zorbalt_img").c_str()), B_OK);
        return video->loadSprite("vog4_zorbalt.gif", "tavro_zorbalt.gif", "tavro_nerdfond.gif");
    }
    const SbSprite& sprite(int n) const { return video->mSprites[n]; }

    ProgramFolder folder;
    std::unique_ptr<CVideo> video;
};

TEST_F(SpriteSheetTest, SheetSpritesTakeScreenColoursWithKeyAndFirstPixelsTransparent) {
    GifPicture sheet = MakeSheet();
    // Sprite 2 is cell (2, 0): pixels 64..95 of rows 0..31.
    sheet.at(64 + 5, 3) = kKey;
    sheet.at(64 + 6, 3) = kKeyTwin;
    sheet.at(64 + 7, 3) = kBlack;
    write("vog4_zorbalt.gif", sheet);
    write("tavro_nerdfond.gif", MakeBackground());
    ASSERT_TRUE(load());

    ASSERT_EQ(video->mSpriteCount, 39u);
    EXPECT_EQ(video->mKeyColor, kKey);
    const SbSprite& s = sprite(2);
    ASSERT_EQ(s.mWidth, 32);
    ASSERT_EQ(s.mHeight, 32);
    ASSERT_NE(s.mImage[0], nullptr);
    EXPECT_EQ(s.mImage[1], nullptr);
    EXPECT_EQ(s.mImage[0][0], 0) << "first pixel of row 0";
    EXPECT_EQ(s.mImage[0][32], 0) << "first pixel of row 1";
    EXPECT_EQ(s.mImage[0][1], kSystemFill);
    EXPECT_EQ(s.mImage[0][3 * 32 + 5], 0) << "key colour index";
    EXPECT_EQ(s.mImage[0][3 * 32 + 6], NearestSystemIndex(255, 0, 255)) << "same colour, other index";
    EXPECT_EQ(s.mImage[0][3 * 32 + 7], 1) << "a colour that converts to 0";
}

TEST_F(SpriteSheetTest, TableSizesAndSharedCellsAreSeparateCopies) {
    GifPicture sheet = MakeSheet(640, 600);  // taller sheets are accepted
    sheet.at(2 * 32 + 9, 9 * 32 + 9) = kKeyTwin;  // inside the cells of sprites 16 and 27
    write("vog4_zorbalt.gif", sheet);
    write("tavro_nerdfond.gif", MakeBackground());
    ASSERT_TRUE(load());

    const struct { int number, width, height; } sizes[] = {
        {0, 32, 32}, {13, 32, 32}, {14, 64, 64}, {17, 64, 64}, {20, 32, 32},
        {21, 640, 128}, {29, 64, 64}, {36, 64, 64}, {37, 640, 480}, {38, 1280, 720},
    };
    for (const auto& e : sizes) {
        EXPECT_EQ(sprite(e.number).mWidth, e.width) << "sprite " << e.number;
        EXPECT_EQ(sprite(e.number).mHeight, e.height) << "sprite " << e.number;
    }
    EXPECT_EQ(video->mFondIndex, 37);
    EXPECT_EQ(video->mFullFondIndex, 38);
    for (auto [a, b] : {std::pair{16, 27}, std::pair{17, 35}}) {
        ASSERT_NE(sprite(a).mImage[0], sprite(b).mImage[0]);
        EXPECT_EQ(std::memcmp(sprite(a).mImage[0], sprite(b).mImage[0], 64 * 64), 0);
    }
    EXPECT_EQ(sprite(16).mImage[0][9 * 64 + 9], NearestSystemIndex(255, 0, 255));
}

TEST_F(SpriteSheetTest, BackgroundKeepsScreenIndicesAndTilesIntoTheFullBackground) {
    GifPicture fond = MakeBackground();
    fond.at(0, 0) = 63;          // first pixel of white becomes 0
    fond.transparentIndex = 77;  // decoded as 255, stored as 63
    fond.at(5, 5) = 77;
    fond.at(6, 5) = 63;
    write("vog4_zorbalt.gif", MakeSheet());
    write("tavro_nerdfond.gif", fond);
    ASSERT_TRUE(load());

    const SbSprite& back = sprite(37);
    const uint8* b = back.mImage[0];
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[5 * 640 + 5], 63);
    EXPECT_EQ(b[5 * 640 + 6], 63);
    EXPECT_EQ(b[7 * 640 + 10], 2 + 7);
    EXPECT_EQ(b[1], 20);
#if ZORBALT_LEGACY
    EXPECT_EQ(back.mImage[1], nullptr);
#else
    EXPECT_EQ(back.mImage[1], b);
#endif

    const SbSprite& full = sprite(38);
    ASSERT_NE(full.mImage[0], nullptr);
    EXPECT_EQ(full.mImage[1], full.mImage[0]);
    for (int y = 0; y < 720; ++y) {
        const uint8* row = full.mImage[0] + y * 1280;
        const uint8* source = b + (y % 480) * 640;
        ASSERT_EQ(std::memcmp(row, source, 640), 0) << "left half of row " << y;
        ASSERT_EQ(std::memcmp(row + 640, source, 640), 0) << "right half of row " << y;
    }
}

struct BadFiles {
    const char* what;
    std::vector<uint8_t> sheet;  // empty vector with missing=true: no file
    bool sheetMissing;
    std::vector<uint8_t> fond;
    bool fondMissing;
};

TEST_F(SpriteSheetTest, BrokenOrMisSizedPicturesFailTheLoad) {
    const std::vector<uint8_t> sheet = EncodeGif(MakeSheet());
    const std::vector<uint8_t> fond = EncodeGif(MakeBackground());
    const std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'g', 'i', 'f', '\n'};
    const std::vector<uint8_t> cut(sheet.begin(), sheet.begin() + 20);
    const BadFiles cases[] = {
        {"sheet missing", {}, true, fond, false},
        {"sheet empty", {}, false, fond, false},
        {"sheet not a GIF", text, false, fond, false},
        {"sheet cut inside its header", cut, false, fond, false},
        {"sheet too short", EncodeGif(MakeSheet(640, 479)), false, fond, false},
        {"sheet narrower but big enough", EncodeGif(MakeSheet(639, 490)), false, fond, false},
        {"background missing", sheet, false, {}, true},
        {"background not a GIF", sheet, false, text, false},
        {"background one row more", sheet, false, EncodeGif(MakeBackground(640, 481)), false},
        {"background one column more", sheet, false, EncodeGif(MakeBackground(641, 480)), false},
        {"background turned sideways", sheet, false, EncodeGif(MakeBackground(480, 640)), false},
    };
    for (const BadFiles& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string sheetPath = folder.file("zorbalt_img/vog4_zorbalt.gif");
        const std::string fondPath = folder.file("zorbalt_img/tavro_nerdfond.gif");
        std::remove(sheetPath.c_str());
        std::remove(fondPath.c_str());
        if (!c.sheetMissing) {
            ASSERT_TRUE(WriteFile(sheetPath, c.sheet));
        }
        if (!c.fondMissing) {
            ASSERT_TRUE(WriteFile(fondPath, c.fond));
        }
        EXPECT_FALSE(load());
        video.reset();  // frees whatever was made
    }
}

}  // namespace
