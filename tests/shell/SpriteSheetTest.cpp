// The sprite table as cut from small sheets and backgrounds made here.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/interface/SystemColorMap.h"
#include "tests/shell/GifFixture.h"
#include "tests/shell/ProgramFolder.h"
#include "video/bCVideo.h"

using namespace shelltest;
using zorbalt::platform::NearestSystemIndex;
using zorbalt::platform::SystemColorMap;

namespace {

// MakeSheet sets only the palette entries 7 to 10; the others stay zero, which is black.
constexpr uint8 kFill = 10;     // a colour that exists in the system map
constexpr uint8 kKey = 7;       // the index at (638, 0)
constexpr uint8 kKeyTwin = 8;   // another index of the key's colour
constexpr uint8 kBlack = 9;     // converts to system index 0
// The system index whose colour goes into entry kFill. Sheet index 10 must come out as 100, so a
// load that skipped the colour conversion would show.
constexpr int kSystemFill = 100;

GifPicture MakeSheet(int width = 640, int height = 480) {
    GifPicture sheet(width, height, kFill);
    const rgb_color fill = SystemColorMap()[kSystemFill];
    sheet.setColor(kFill, fill.red, fill.green, fill.blue);
    sheet.setColor(kKey, 255, 0, 255);
    sheet.setColor(kKeyTwin, 255, 0, 255);
    sheet.setColor(kBlack, 0, 0, 0);
    // at() does no range check: in a narrower sheet, x = 638 would land in a later row.
    if (width > 638) sheet.at(638, 0) = kKey;
    return sheet;
}

// Filled with 20, except column 10, which holds 2 + y % 50 so that a row can be told by its value:
// row 7 holds 9, row 57 holds 9 again.
GifPicture MakeBackground(int width = 640, int height = 480) {
    GifPicture fond(width, height, 20);
    UseSystemColors(fond);
    for (int y = 0; y < height && width > 10; ++y) fond.at(10, y) = static_cast<uint8_t>(2 + y % 50);
    return fond;
}

// EncodeGif writes the 13-byte header, the 768-byte table and, without a
// transparent index, the image descriptor at 781 (its size at 786 and 788);
// the pixel data starts at 792.
constexpr size_t kDescriptor = 781;
// The descriptor takes ten bytes, 781 to 790; the LZW code size is at 791 and the first data block
// follows.
constexpr size_t kPixelData = 792;

// Changes the size in the image descriptor alone, low byte first: 640 is 0x0280, so 0x80 goes to
// 786 and 0x02 to 787. The screen size in the header and the pixel data stay as encoded. The
// picture must have no transparent index, whose extension would move the descriptor; the 0x2C
// check catches that.
std::vector<uint8_t> Resized(std::vector<uint8_t> gif, int width, int height) {
    EXPECT_EQ(gif.at(kDescriptor), 0x2C);
    gif.at(kDescriptor + 5) = static_cast<uint8_t>(width);
    gif.at(kDescriptor + 6) = static_cast<uint8_t>(width >> 8);
    gif.at(kDescriptor + 7) = static_cast<uint8_t>(height);
    gif.at(kDescriptor + 8) = static_cast<uint8_t>(height >> 8);
    return gif;
}

// The line is expected even when the sheet cannot be opened, so it marks the start of a load and
// not its success.
const std::string kSheetTrace = "loadSprite \"vog4_zorbalt.gif\"\n";
const std::string kBothTraces = kSheetTrace + "loadSprite \"tavro_nerdfond.gif\"\n";

// Gives each test its own folder and keeps the last loaded video and its printed trace. A test
// writes its pictures, calls load() and then reads sprites. The folder is declared first, so it is
// destroyed after the video.
class SpriteSheetTest : public ::testing::Test {
protected:
    // WriteFile creates no directories, so this one must be there before the first write.
    void SetUp() override { folder.makeDir("zorbalt_img"); }

    // A failed ASSERT leaves only this helper; the calling test goes on.
    void write(const char* name, const GifPicture& picture) {
        ASSERT_TRUE(WriteGif(folder.file(std::string("zorbalt_img/") + name), picture));
    }
    // Loads the folder's pictures; `trace` receives what was printed.
    bool load() {
        // A new object each time, so a test may load again after changing the files. References
        // from sprite() end with the old one.
        video = std::make_unique<CVideo>();
        EXPECT_EQ(video->mImgDir.SetTo(folder.file("zorbalt_img").c_str()), B_OK);
        // Begun after SetTo, so the trace holds only what loadSprite prints. gtest allows one
        // stdout capture at a time, hence it is closed before returning.
        testing::internal::CaptureStdout();
        const bool ok = video->loadSprite("vog4_zorbalt.gif", "tavro_zorbalt.gif", "tavro_nerdfond.gif");
        trace = testing::internal::GetCapturedStdout();
        return ok;
    }
    const SbSprite& sprite(int n) const { return video->mSprites[n]; }

    ProgramFolder folder;
    std::unique_ptr<CVideo> video;
    std::string trace;
};

// Stored 0 means transparent here, so a visible colour that converts to 0 is stored as 1. Sheet
// pixel (69, 3) is pixel (5, 3) of sprite 2, found at offset 3 * 32 + 5 = 101.
TEST_F(SpriteSheetTest, SheetSpritesTakeScreenColoursWithKeyAndFirstPixelsTransparent) {
    GifPicture sheet = MakeSheet();
    // Sprite 2 is cell (2, 0): pixels 64..95 of rows 0..31.
    sheet.at(64 + 5, 3) = kKey;
    // Same colour as the key under another index: it must stay visible, which shows that the key
    // is compared by index and not by colour.
    sheet.at(64 + 6, 3) = kKeyTwin;
    sheet.at(64 + 7, 3) = kBlack;
    write("vog4_zorbalt.gif", sheet);
    write("tavro_nerdfond.gif", MakeBackground());
    ASSERT_TRUE(load());

    EXPECT_EQ(trace, kBothTraces);
    // Sprites 0 to 36 come from the sheet, 37 and 38 from the background.
    ASSERT_EQ(video->mSpriteCount, 39u);
    EXPECT_EQ(video->mKeyColor, kKey);
    const SbSprite& s = sprite(2);
    ASSERT_EQ(s.mWidth, 32);
    ASSERT_EQ(s.mHeight, 32);
    ASSERT_NE(s.mImage[0], nullptr);
    EXPECT_EQ(s.mImage[1], nullptr);
    // The sheet holds kFill at both of these places, so the zeros come from the load and not from
    // the picture.
    EXPECT_EQ(s.mImage[0][0], 0) << "first pixel of row 0";
    EXPECT_EQ(s.mImage[0][32], 0) << "first pixel of row 1";
    EXPECT_EQ(s.mImage[0][1], kSystemFill);
    EXPECT_EQ(s.mImage[0][3 * 32 + 5], 0) << "key colour index";
    EXPECT_EQ(s.mImage[0][3 * 32 + 6], NearestSystemIndex(255, 0, 255)) << "same colour, other index";
    EXPECT_EQ(s.mImage[0][3 * 32 + 7], 1) << "a colour that converts to 0";
}

TEST_F(SpriteSheetTest, TableSizesAndSharedCellsAreSeparateCopies) {
    GifPicture sheet = MakeSheet(640, 600);  // taller sheets are accepted
    // Sheet pixel (73, 297) lies in cell (2, 9), where both sprites begin, so it is pixel (9, 9)
    // of each. The twin is used because it stays visible.
    sheet.at(2 * 32 + 9, 9 * 32 + 9) = kKeyTwin;  // inside the cells of sprites 16 and 27
    write("vog4_zorbalt.gif", sheet);
    write("tavro_nerdfond.gif", MakeBackground());
    ASSERT_TRUE(load());

    // Sheet sizes are multiples of 32: the panel, sprite 21, is 20 by 4 cells, hence 640 by 128.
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
    // Each pair is cut from the same cells: the bytes must agree but the buffers must differ.
    for (auto [a, b] : {std::pair{16, 27}, std::pair{17, 35}}) {
        ASSERT_NE(sprite(a).mImage[0], sprite(b).mImage[0]);
        EXPECT_EQ(std::memcmp(sprite(a).mImage[0], sprite(b).mImage[0], 64 * 64), 0);
    }
    EXPECT_EQ(sprite(16).mImage[0][9 * 64 + 9], NearestSystemIndex(255, 0, 255));
}

TEST_F(SpriteSheetTest, BackgroundKeepsScreenIndicesAndTilesIntoTheFullBackground) {
    GifPicture fond = MakeBackground();
    fond.at(0, 0) = 63;          // first pixel of white becomes 0
    // Two steps meet here: the reader turns 77 into 255, and the load stores 255 as 63. Pixels (5,
    // 5) and (6, 5) therefore end up equal although the file holds 77 and 63.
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
    // Both slots point at one buffer, not at two equal ones.
    EXPECT_EQ(back.mImage[1], b);
#endif

    const SbSprite& full = sprite(38);
    ASSERT_NE(full.mImage[0], nullptr);
    EXPECT_EQ(full.mImage[1], full.mImage[0]);
    // 720 rows are one full background and 240 rows more: row 500 repeats source row 20. The
    // comparison uses the stored background, so the cleared first pixel is repeated as well.
    for (int y = 0; y < 720; ++y) {
        const uint8* row = full.mImage[0] + y * 1280;
        const uint8* source = b + (y % 480) * 640;
        ASSERT_EQ(std::memcmp(row, source, 640), 0) << "left half of row " << y;
        ASSERT_EQ(std::memcmp(row + 640, source, 640), 0) << "right half of row " << y;
    }
}

// The cell each sheet sprite is cut from, its size in cells, by number.
struct Cells {
    // Counted in cells of 32 pixels, not in pixels.
    int column, row, width, height;
};
// Several sprites may share cells, as 16 and 27 do. The panel covers rows 11 to 14, pixel rows 352
// to 479, and so reaches the bottom of a 480-row sheet.
constexpr Cells kSpriteCells[37] = {
    {0, 0, 1, 1},  {1, 0, 1, 1},  {2, 0, 1, 1},  {3, 0, 1, 1},    // 0-3: still, walking right
    {0, 2, 1, 1},  {1, 2, 1, 1},                                  // 4, 5: walking up
    {2, 1, 1, 1},  {3, 1, 1, 1},                                  // 6, 7: walking left
    {0, 1, 1, 1},  {1, 1, 1, 1},                                  // 8, 9: walking down
    {6, 0, 1, 1},  {7, 0, 1, 1},  {8, 0, 1, 1},  {9, 0, 1, 1},    // 10-13: electrocuted, aim mark
    {0, 5, 2, 2},  {2, 5, 2, 2},  {2, 9, 2, 2},  {10, 9, 2, 2},   // 14-17: roller, can, unused
    {6, 1, 1, 1},  {7, 1, 1, 1},  {8, 1, 1, 1},                   // 18-20: dead nerds
    {0, 11, 20, 4},                                               // 21: panel
    {0, 7, 2, 2},  {2, 7, 2, 2},  {4, 7, 2, 2},  {6, 7, 2, 2},    // 22-25: icons 0-3
    {0, 9, 2, 2},  {2, 9, 2, 2},  {4, 9, 2, 2},  {6, 9, 2, 2},    // 26-29: icons 4-7
    {8, 7, 2, 2},  {10, 7, 2, 2}, {12, 7, 2, 2}, {14, 7, 2, 2},   // 30-33: selected 0-3
    {8, 9, 2, 2},  {10, 9, 2, 2}, {12, 9, 2, 2},                  // 34-36: selected 4-6
};

// A colour index of its own for every cell a sprite uses (the panel's 80
// cells repeat 30 indices), in the system colours, so each stays itself.
uint8_t CellIndex(int column, int row) {
    // Rows 0 to 10 give 2 to 221 and the panel 222 to 251, so the values keep clear of 0 and 1,
    // which mark transparent and converted black, and of 255. Cell (0, 5) gives 102, cell (10, 12)
    // gives 222 + 30 % 30 = 222.
    return static_cast<uint8_t>(row < 11 ? 2 + column + 20 * row : 222 + (column + 20 * (row - 11)) % 30);
}

TEST_F(SpriteSheetTest, EverySheetSpriteIsCutFromItsOwnCells) {
    GifPicture sheet(640, 480, 0);
    UseSystemColors(sheet);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) sheet.at(x, y) = CellIndex(x / 32, y / 32);
    }
    write("vog4_zorbalt.gif", sheet);
    write("tavro_nerdfond.gif", MakeBackground());
    ASSERT_TRUE(load());
    // The key is cell (19, 0)'s index, which no sprite uses.
    ASSERT_EQ(video->mKeyColor, CellIndex(19, 0));

    for (int n = 0; n < 37; ++n) {
        SCOPED_TRACE(testing::Message() << "sprite " << n);
        const Cells& cells = kSpriteCells[n];
        const SbSprite& s = sprite(n);
        ASSERT_EQ(s.mWidth, 32 * cells.width);
        ASSERT_EQ(s.mHeight, 32 * cells.height);
        ASSERT_NE(s.mImage[0], nullptr);
        EXPECT_EQ(s.mImage[1], nullptr);
        for (int y = 0; y < s.mHeight; ++y) {
            for (int x = 0; x < s.mWidth; ++x) {
                // Only the first pixels of rows 0 and 1 are cleared; row 2 onwards keeps its
                // colour. Pixel (40, 10) of sprite 14 lies in cell (1, 5) and must be 103.
                const uint8_t expected = x == 0 && y < 2 ? 0 : CellIndex(cells.column + x / 32, cells.row + y / 32);
                ASSERT_EQ(s.mImage[0][y * s.mWidth + x], expected) << x << "," << y;
            }
        }
    }
}

// The reader gives the sheet's transparent index as 255: transparent when
// the key pixel holds that index too, else the colour of palette entry 255.
TEST_F(SpriteSheetTest, TheSheetsTransparentIndexIsTransparentOnlyAsTheKey) {
    // Entry 252 gets system colour 100 and entry 255 gets 150, so the result tells which entry was
    // used: 150 shows that the reader's 255 was looked up, not the index in the file.
    constexpr uint8_t kDeclared = 252;
    const rgb_color declared = SystemColorMap()[100];
    const rgb_color last = SystemColorMap()[150];
    for (bool keyIsDeclared : {false, true}) {
        SCOPED_TRACE(keyIsDeclared ? "key pixel of the declared index" : "another key");
        GifPicture sheet = MakeSheet();
        sheet.transparentIndex = kDeclared;
        sheet.setColor(kDeclared, declared.red, declared.green, declared.blue);
        sheet.setColor(255, last.red, last.green, last.blue);
        // Replaces the kKey that MakeSheet put there, so index 7 becomes an ordinary colour in
        // this round.
        if (keyIsDeclared) sheet.at(638, 0) = kDeclared;
        sheet.at(64 + 5, 3) = kDeclared;  // sprite 2, pixel (5, 3)
        sheet.at(64 + 6, 3) = 255;
        sheet.at(64 + 7, 3) = kKey;
        write("vog4_zorbalt.gif", sheet);
        write("tavro_nerdfond.gif", MakeBackground());
        ASSERT_TRUE(load());
        // Start of row 3, so p[5] to p[7] are the three pixels set above.
        const uint8* p = sprite(2).mImage[0] + 3 * 32;
        if (keyIsDeclared) {
            EXPECT_EQ(video->mKeyColor, 255);
            EXPECT_EQ(p[5], 0);
            EXPECT_EQ(p[6], 0) << "index 255 itself reads as the key too";
            EXPECT_EQ(p[7], NearestSystemIndex(255, 0, 255));
        } else {
            EXPECT_EQ(video->mKeyColor, kKey);
            EXPECT_EQ(p[5], 150);
            EXPECT_EQ(p[6], 150);
            EXPECT_EQ(p[7], 0);
        }
    }
}

// Screen indices pass unchanged, except 255, which shows as 63; the first
// pixel becomes 0 when it is 63 or 255.
TEST_F(SpriteSheetTest, BackgroundFirstPixelAndIndex255) {
    constexpr uint8_t kDeclared = 77;  // decoded as 255
    // The index written at (0, 0) and the value expected after the load. The declared 77 goes
    // through 255 to 0, while 20 is left alone.
    const struct {
        const char* what;
        uint8_t first;
        uint8_t stored;
    } cases[] = {{"white", 63, 0}, {"transparent index", kDeclared, 0}, {"black", 0, 0}, {"a colour", 20, 20}};
    // Written once: the rounds change only the background, and each load() reads both files again.
    write("vog4_zorbalt.gif", MakeSheet());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GifPicture fond = MakeBackground();
        fond.transparentIndex = kDeclared;
        fond.at(0, 0) = c.first;
        // The same two values away from the first pixel: 77 ends as 63 and 63 stays, so neither is
        // cleared.
        fond.at(1, 0) = kDeclared;
        fond.at(2, 0) = 63;
        write("tavro_nerdfond.gif", fond);
        ASSERT_TRUE(load());
        const uint8* b = sprite(37).mImage[0];
        EXPECT_EQ(b[0], c.stored);
        EXPECT_EQ(b[1], 63);
        EXPECT_EQ(b[2], 63);
        // The full background is tiled from the pixels already adjusted, so both copies of the
        // corner agree with sprite 37.
        EXPECT_EQ(sprite(38).mImage[0][0], c.stored);
        EXPECT_EQ(sprite(38).mImage[0][640], c.stored) << "the right half's first pixel is a copy";
    }
}

// A sheet cut inside its pixel data loads: the sprites come from the rows it
// holds, and what it never reached is index 0 (black here, drawn as 1).
TEST_F(SpriteSheetTest, ACutSheetGivesSpritesFromTheRowsItHolds) {
    const std::vector<uint8_t> whole = EncodeGif(MakeSheet());
    // Makes sure that the cut really removes something and that its end lies inside the vector.
    ASSERT_GT(whole.size(), kPixelData + 600);
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + kPixelData + 600);
    ASSERT_TRUE(WriteFile(folder.file("zorbalt_img/vog4_zorbalt.gif"), cut));
    write("tavro_nerdfond.gif", MakeBackground());
    ASSERT_TRUE(load());
    EXPECT_EQ(trace, kBothTraces) << "a short read is silent";
    EXPECT_EQ(video->mKeyColor, kKey);
    // Offset 33 is pixel (1, 1); offset 32 would be the cleared first pixel of row 1 and would
    // prove nothing.
    EXPECT_EQ(sprite(0).mImage[0][33], kSystemFill) << "row 1 is held";
    const SbSprite& panel = sprite(21);
    // The panel starts at sheet row 352, beyond the held data. Its first pixel is 0 by the
    // clearing rule, its other pixels are 1 by the rule for black.
    EXPECT_EQ(panel.mImage[0][0], 0);
    EXPECT_EQ(panel.mImage[0][1], 1);
    EXPECT_EQ(panel.mImage[0][127 * 640 + 639], 1);
}

// One failing load: the bytes of both files and the whole output expected. The missing flags tell
// an absent file from an empty one.
struct BadFiles {
    const char* what;
    std::vector<uint8_t> sheet;  // empty vector with missing=true: no file
    bool sheetMissing;
    std::vector<uint8_t> fond;
    bool fondMissing;
    std::string trace;
};

// The sheet needs a width of 640 and at least 480 rows, the background exactly 640 by 480.
// Counting pixels would not do: 639 by 490 has 313110, more than the 307200 required, and a
// background of 480 by 640 has just as many as a proper one. Both must fail.
TEST_F(SpriteSheetTest, BrokenOrMisSizedPicturesFailTheLoad) {
    const std::vector<uint8_t> sheet = EncodeGif(MakeSheet());
    const std::vector<uint8_t> fond = EncodeGif(MakeBackground());
    const std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'g', 'i', 'f', '\n'};
    // 20 bytes hold the 13-byte header and only 7 bytes of the colour table.
    const std::vector<uint8_t> cut(sheet.begin(), sheet.begin() + 20);
    const std::string notGif = "CGifReader / error \"Not a GIF\" at offset 6\n";
    // Failures print no line of their own: the trace ends where the load did.
    const BadFiles cases[] = {
        {"sheet missing", {}, true, fond, false, kSheetTrace},
        {"sheet empty", {}, false, fond, false, kSheetTrace},
        {"sheet not a GIF", text, false, fond, false, kSheetTrace + notGif},
        {"sheet cut inside its header", cut, false, fond, false, kSheetTrace},
        {"sheet too short", EncodeGif(MakeSheet(640, 479)), false, fond, false, kSheetTrace},
        {"sheet narrower but big enough", EncodeGif(MakeSheet(639, 490)), false, fond, false, kSheetTrace},
        {"sheet of width 0", Resized(sheet, 0, 480), false, fond, false, kSheetTrace},
        {"background missing", sheet, false, {}, true, kBothTraces},
        {"background not a GIF", sheet, false, text, false, kBothTraces + notGif},
        {"background one row more", sheet, false, EncodeGif(MakeBackground(640, 481)), false, kBothTraces},
        {"background one column more", sheet, false, EncodeGif(MakeBackground(641, 480)), false, kBothTraces},
        {"background turned sideways", sheet, false, EncodeGif(MakeBackground(480, 640)), false, kBothTraces},
        {"background of height 0", sheet, false, Resized(fond, 640, 0), false, kBothTraces},
    };
    for (const BadFiles& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string sheetPath = folder.file("zorbalt_img/vog4_zorbalt.gif");
        const std::string fondPath = folder.file("zorbalt_img/tavro_nerdfond.gif");
        // The cases share one folder, so the files of the round before must go, or a missing file
        // would still be found. In the first round there is nothing to remove, and the result is
        // ignored.
        std::remove(sheetPath.c_str());
        std::remove(fondPath.c_str());
        if (!c.sheetMissing) {
            ASSERT_TRUE(WriteFile(sheetPath, c.sheet));
        }
        if (!c.fondMissing) {
            ASSERT_TRUE(WriteFile(fondPath, c.fond));
        }
        EXPECT_FALSE(load());
        // Tells which picture failed: with a bad sheet the background's line must not appear.
        EXPECT_EQ(trace, c.trace);
        video.reset();  // frees whatever was made
    }
}

}  // namespace
