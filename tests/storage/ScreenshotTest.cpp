// Screenshots written as a player finds them: a PNG of the window's own
// pixels and colours, a fresh name for each, and a clear reason when the
// folder cannot take one.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>

#include "platform/interface/SystemColorMap.h"
#include "port/screenshot/Screenshot.h"

namespace {

namespace fs = std::filesystem;
using zorbalt::platform::ScreenshotFolder;
using zorbalt::platform::SystemColorMap;
using zorbalt::platform::WriteScreenshot;

// Three bytes a pixel, row after row without padding: pixel i starts at rgb[i * 3].
struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// Uses libpng's simplified reading in its required order: version, header, wanted format, then the
// pixels. False means that the file could not be opened or decoded.
bool Decode(const std::string& path, Decoded& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Asking for RGB makes libpng turn any palette into colours, so the test compares what a
    // viewer would show. The format must be set before the size is worked out from it: 41 × 7 × 3
    // = 861 bytes.
    image.format = PNG_FORMAT_RGB;
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
}

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array. Each
        // test gets a folder of its own.
        char pattern[] = "/tmp/zorbalt-shots-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        // 31 shares no factor with 256, so the first 256 of the 287 pixels take every colour index
        // once. Rows differ too: the second starts with 41 × 31 % 256 = 247.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 31 % 256);
    }
    void TearDown() override { fs::remove_all(root); }

    static constexpr int kWidth = 41, kHeight = 7;  // odd sizes: no row padding hides a fault
    std::vector<uint8_t> pixels = std::vector<uint8_t>(kWidth * kHeight);
    fs::path root;
    const std::time_t when = 1766400000;  // a fixed second, so names can collide
};

TEST_F(ScreenshotTest, APngOfTheWindowsPixelsInItsOwnColoursInAFolderItMakes) {
    // Neither of the two folder levels exists yet, so the writer has to make both.
    const std::string folder = (root / "Pictures" / "Zorbalt").string();
    std::string said;
    ASSERT_TRUE(WriteScreenshot(pixels.data(), kWidth, kHeight, folder, &said, when)) << said;
    std::vector<fs::path> files{fs::directory_iterator(folder), fs::directory_iterator()};
    // Exactly one entry also means that no temporary file is left behind.
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].filename().string();
    EXPECT_EQ(name.rfind("zorbalt-", 0), 0u) << name;
    // Only the prefix and the length are checked, so the test does not depend on how the second is
    // turned into a local date.
    EXPECT_EQ(name.size(), std::string("zorbalt-YYYYMMDD-HHMMSS.png").size()) << name;
    EXPECT_EQ(said, "screenshot saved to " + files[0].string());

    Decoded png;
    ASSERT_TRUE(Decode(files[0].string(), png));
    ASSERT_EQ(png.width, kWidth);
    ASSERT_EQ(png.height, kHeight);
    int wrong = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const rgb_color c = SystemColorMap()[pixels[i]];
        // Adds at most one per pixel, so a wrong palette gives a single failure with a count
        // instead of hundreds.
        wrong += png.rgb[i * 3] != c.red || png.rgb[i * 3 + 1] != c.green || png.rgb[i * 3 + 2] != c.blue;
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(ScreenshotTest, ATakenNameGetsASuffixAndIsNeverOverwritten) {
    const std::string folder = root.string();
    std::string first, second, third;
    ASSERT_TRUE(WriteScreenshot(pixels.data(), kWidth, kHeight, folder, &first, when));
    // The path is cut out of the success message, the only place where the writer tells the name
    // it chose.
    const fs::path taken = first.substr(std::string("screenshot saved to ").size());
    ASSERT_TRUE(WriteScreenshot(pixels.data(), kWidth, kHeight, folder, &second, when));
    ASSERT_TRUE(WriteScreenshot(pixels.data(), kWidth, kHeight, folder, &third, when));
    const std::string stem = taken.stem().string();
    // All the shots carry the same second, so the names collide: the first has no suffix and the
    // next ones count from 2.
    EXPECT_NE(second.find(stem + "-2.png"), std::string::npos) << second;
    EXPECT_NE(third.find(stem + "-3.png"), std::string::npos) << third;
    // Not even through a link left where the next name would go.
    fs::create_symlink(root / "elsewhere", root / (stem + "-4.png"));
    std::string fourth;
    ASSERT_TRUE(WriteScreenshot(pixels.data(), kWidth, kHeight, folder, &fourth, when));
    // The link points to nothing, so a check that follows links would call -4 free. The name
    // counts as taken all the same, and the shot goes to -5.
    EXPECT_NE(fourth.find(stem + "-5.png"), std::string::npos) << fourth;
    // Writing through the link would have created this file.
    EXPECT_FALSE(fs::exists(root / "elsewhere"));
}

TEST_F(ScreenshotTest, AFolderThatCannotBeMadeGivesOneLineWhy) {
    // A plain file stands where a folder is needed: once as the parent of the wanted folder, once
    // as the folder itself.
    std::ofstream(root / "file") << "not a folder";
    struct Case {
        std::string folder;
        const char* why;
    };
    const Case cases[] = {
        {(root / "file" / "Zorbalt").string(), ": Not a directory"},
        {(root / "file").string(), ": Not a directory"},
        {"", "there is no home folder"},  // neither a pictures folder nor a home
    };
    for (const Case& c : cases) {
        std::string said;
        EXPECT_FALSE(WriteScreenshot(pixels.data(), kWidth, kHeight, c.folder, &said, when));
        EXPECT_EQ(said.rfind("cannot save a screenshot in ", 0), 0u) << said;
        // The message names the folder and then the reason, as in "…/file: Not a directory". An
        // empty folder name is replaced by "the pictures folder".
        EXPECT_EQ(said, "cannot save a screenshot in " + (c.folder.empty() ? "the pictures folder: " : c.folder) + c.why);
        EXPECT_EQ(said.find('\n'), std::string::npos);
    }
}

// The environment first; else user-dirs.dirs as the XDG user-dirs rules
// read it, where desktops keep a moved or translated folder; else home.
TEST_F(ScreenshotTest, PicturesFolderFromTheEnvironmentElseUserDirsElseHome) {
    // The values are copied because setenv may invalidate what getenv returned; the pointers serve
    // later only to tell unset from empty.
    const char* savedHome = std::getenv("HOME");
    const std::string home = savedHome != nullptr ? savedHome : "";
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string config = savedConfig != nullptr ? savedConfig : "";
    // From here on the home folder is the test's own, so the player's real settings are neither
    // read nor touched.
    setenv("HOME", root.c_str(), 1);
    const std::string r = root.string();
    struct Case {
        const char* pictures;  // XDG_PICTURES_DIR, null: unset
        const char* configHome;  // XDG_CONFIG_HOME, null: unset (~/.config)
        std::string userDirs;  // what user-dirs.dirs holds; "-" for no file
        std::string folder;
    };
    // An absolute path in the environment wins over the file; a relative or empty one is ignored.
    // In the file, the last valid line counts, \" and \$ lose their backslash, a trailing slash is
    // dropped and quotes are optional. $HOME must be a whole path component, so $HOMEWORK is
    // refused. The entry that starts with a zero byte gives its length, since it would otherwise
    // end there.
    const Case cases[] = {
        {"/data/Bilder", nullptr, "XDG_PICTURES_DIR=\"/elsewhere\"\n", "/data/Bilder/Zorbalt"},
        {nullptr, nullptr, "-", r + "/Pictures/Zorbalt"},
        {"relative/pictures", nullptr, "-", r + "/Pictures/Zorbalt"},  // not a place to trust
        {"", nullptr, "-", r + "/Pictures/Zorbalt"},
        {nullptr, nullptr, "# written by a tool\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         r + "/Bilder/Zorbalt"},
        {nullptr, nullptr, "XDG_PICTURES_DIR=\"/mnt/photos/\"\n", "/mnt/photos/Zorbalt"},
        {nullptr, nullptr, "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\" \\$x\"\n", r + "/My \"Pics\" $x/Zorbalt"},
        {nullptr, nullptr, "  XDG_PICTURES_DIR=$HOME/Images\n", r + "/Images/Zorbalt"},
        {nullptr, nullptr, "XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", r + "/b/Zorbalt"},
        {nullptr, nullptr, "XDG_PICTURES_DIR=\"$HOME\"\n", r + "/Zorbalt"},
        // What the rules do not allow is passed over.
        {nullptr, nullptr, "#XDG_PICTURES_DIR=\"/commented\"\n", r + "/Pictures/Zorbalt"},
        {nullptr, nullptr, "XDG_PICTURES_DIR=\"Pictures\"\n", r + "/Pictures/Zorbalt"},
        {nullptr, nullptr, "XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", r + "/Pictures/Zorbalt"},
        {nullptr, nullptr, "XDG_PICTURES_DIR=\"/unclosed\n", r + "/Pictures/Zorbalt"},
        {nullptr, nullptr, std::string("\0\xff\n", 3), r + "/Pictures/Zorbalt"},
        // Found in $XDG_CONFIG_HOME when that is set.
        {nullptr, "cfg", "XDG_PICTURES_DIR=\"/from/config/home\"\n", "/from/config/home/Zorbalt"},
    };
    for (const Case& c : cases) {
        // Clears what the case before wrote; removing a folder that is not there is no error.
        fs::remove_all(root / ".config");
        fs::remove_all(root / "cfg");
        const fs::path configDir = c.configHome != nullptr ? root / c.configHome : root / ".config";
        if (c.userDirs != "-") {
            fs::create_directories(configDir);
            std::ofstream(configDir / "user-dirs.dirs", std::ios::binary) << c.userDirs;
        }
        // Each variable is set or unset in every round, so that neither the last case nor the
        // session running the test leaks in.
        if (c.configHome != nullptr) setenv("XDG_CONFIG_HOME", configDir.c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        if (c.pictures != nullptr) setenv("XDG_PICTURES_DIR", c.pictures, 1);
        else unsetenv("XDG_PICTURES_DIR");
        EXPECT_EQ(ScreenshotFolder(), c.folder) << (c.pictures ? c.pictures : "(unset)") << " / " << c.userDirs;
    }
    // A named pipe there is passed over, not waited on.
    unsetenv("XDG_CONFIG_HOME");
    // The last case used cfg and the loop had removed .config, so the pipe's name is free. Opening
    // a pipe for reading normally blocks until a writer comes, and none does here: a plain open
    // would hang the test.
    fs::create_directories(root / ".config");
    ASSERT_EQ(mkfifo((root / ".config/user-dirs.dirs").c_str(), 0600), 0);
    EXPECT_EQ(ScreenshotFolder(), r + "/Pictures/Zorbalt");
    unsetenv("XDG_PICTURES_DIR");
    // Later tests in this process share the environment, so the home and configuration folders are
    // put back.
    if (savedHome != nullptr) setenv("HOME", home.c_str(), 1);
    if (savedConfig != nullptr) setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
