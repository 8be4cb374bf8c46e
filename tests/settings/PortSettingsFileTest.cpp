/*
 * Checks how the settings file is found, read and saved, and how its values combine with the
 * command line. The tests work on real files in a fresh temporary folder, which the fixture makes
 * before a test and deletes after it. Unset choices are flattened to -1, so that one comparison
 * covers all three settings. Environment variables are replaced for a scope and then restored,
 * which lets the path rules and the full start-up path run without touching the player's own file.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/settings/PortChoices.h"
#include "platform/settings/PortSettings.h"
#include "platform/settings/PortSettingsFile.h"

namespace fs = std::filesystem;

namespace {

class SettingsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char name[] = "/tmp/zorbalt-settings-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        mDir = name;
        // Only the path is set: neither the file nor its "zorbalt" folder exists yet, so a test
        // can begin as a first start does.
        mFile = mDir / "zorbalt" / "zorbalt.conf";
    }
    void TearDown() override { fs::remove_all(mDir); }

    // Replaces the whole file. The stream is a temporary, closed at the end of the statement, so a
    // read that follows sees all the text.
    void write(const std::string& text) const {
        fs::create_directories(mFile.parent_path());
        std::ofstream(mFile, std::ios::binary) << text;
    }
    std::string text() const {
        std::ifstream in(mFile, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    PortSettingsFile::Reading read() const { return PortSettingsFile(mFile).read(); }
    // Everything in the file's folder: a save leaves no temporary file.
    int entries() const {
        int n = 0;
        // An entry's path is not empty, so this adds one per entry; a result of 1 means the
        // settings file is alone in its folder.
        for (const auto& e : fs::directory_iterator(mFile.parent_path())) n += !e.path().empty();
        return n;
    }

    fs::path mDir, mFile;
};

// Unset choices as -1, so a table can say what each source chose.
struct Chosen {
    int fullScreen, scale, mute;
    bool operator==(const Chosen&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Chosen& c) {
    return os << "{" << c.fullScreen << ", " << c.scale << ", " << c.mute << "}";
}
// Keeps "not chosen" apart from a chosen false or 0: an unset mute gives -1, a mute of false gives
// 0.
Chosen Of(const PortChoices& c) {
    return {c.fullScreen ? int(*c.fullScreen) : -1, c.scale ? int(*c.scale) : -1,
            c.mute ? int(*c.mute) : -1};
}

TEST_F(SettingsFolder, ReadsKeyValueLines) {
    struct Case {
        std::string text;
        Chosen chosen;
        std::string problem;  // the one line, "" for none
    };
    const Case cases[] = {
        {"", {-1, -1, -1}, ""},
        {"fullscreen = true\nscale = 3\nmute = false\n", {1, 3, 0}, ""},
        {"# mine\n\n   fullscreen=false  \r\n\tmute\t=\ttrue", {0, -1, 1}, ""},
        {"scale = 2   # or 0\n#fullscreen = maybe\n", {-1, 2, -1}, ""},
        {"scale = 0\nscale = 8\n", {-1, 8, -1}, ""},
        {"scale = 0\n", {-1, 0, -1}, ""},
        {"colour = red\nmute = true\n", {-1, -1, 1}, " line 1: unknown key \"colour\", ignored"},
        {"\x1b[2J = x\n", {-1, -1, -1}, " line 1: unknown key \"?[2J\", ignored"},
        // Damaged: nothing of the file is taken.
        {"mute = true\nfullscreen = yes\n", {-1, -1, -1},
         " is damaged at line 2 (\"fullscreen = yes\"); using the defaults"},
        {"mute = true\nnonsense\n", {-1, -1, -1},
         " is damaged at line 2 (\"nonsense\"); using the defaults"},
        {"scale = 9\n", {-1, -1, -1}, " is damaged at line 1 (\"scale = 9\"); using the defaults"},
        {"scale = 12\n", {-1, -1, -1}, " is damaged at line 1 (\"scale = 12\"); using the defaults"},
        {"scale = -1\n", {-1, -1, -1}, " is damaged at line 1 (\"scale = -1\"); using the defaults"},
        {"= true\n", {-1, -1, -1}, " is damaged at line 1 (\"= true\"); using the defaults"},
        {"mute =\n", {-1, -1, -1}, " is damaged at line 1 (\"mute =\"); using the defaults"},
        {"mute = TRUE\n", {-1, -1, -1}, " is damaged at line 1 (\"mute = TRUE\"); using the defaults"},
        {std::string("mute = true\0\n", 13), {-1, -1, -1},
         " is damaged at line 1 (\"mute = true?\"); using the defaults"},
    };
    for (const Case& c : cases) {
        write(c.text);
        const PortSettingsFile::Reading r = read();
        EXPECT_EQ(Of(r.choices), c.chosen) << c.text;
        if (c.problem.empty()) {
            // The message is evaluated only when the check fails, so front() is not called on an
            // empty list.
            EXPECT_TRUE(r.problems.empty()) << c.text << ": " << r.problems.front();
        } else {
            // A fatal check, since front() below needs an element.
            ASSERT_EQ(r.problems.size(), 1u) << c.text;
            EXPECT_EQ(r.problems.front(), mFile.string() + c.problem);
        }
    }
}

TEST_F(SettingsFolder, AFileItCannotReadIsTheDefaultsWithOneLine) {
    EXPECT_TRUE(read().problems.empty()) << "a missing file is the first start, not a problem";

    fs::create_directories(mFile);  // a folder where the file should be
    PortSettingsFile::Reading r = read();
    EXPECT_EQ(r.problems, std::vector<std::string>{"cannot read " + mFile.string() +
                                                   " (not a plain file); using the defaults"});
    // The path must be free again, because mkfifo fails on a name that exists.
    fs::remove(mFile);

    // A fifo would block a plain read for ever.
    ASSERT_EQ(mkfifo(mFile.c_str(), 0600), 0);
    r = read();
    EXPECT_EQ(r.problems.size(), 1u);
    fs::remove(mFile);

    // 12 bytes of a valid line plus 65536 of comment, so 12 over the limit. The valid line must
    // not be taken either.
    write("mute = true\n" + std::string(64 * 1024, '#'));
    r = read();
    EXPECT_EQ(Of(r.choices), (Chosen{-1, -1, -1}));
    EXPECT_EQ(r.problems, std::vector<std::string>{"cannot read " + mFile.string() +
                                                   " (larger than 64 KiB); using the defaults"});
}

TEST_F(SettingsFolder, SavingFullScreenChangesOnlyItsLine) {
    const PortSettingsFile file(mFile);
    // A first save makes the folders and a file that says what it may hold.
    ASSERT_EQ(file.saveFullScreen(true), "");
    EXPECT_EQ(text().rfind("# Zorbalt's settings.", 0), 0u) << text();
    EXPECT_EQ(Of(read().choices), (Chosen{1, -1, -1}));
    EXPECT_EQ(entries(), 1);

    // The save has four things to get right here: the first fullscreen line is rewritten and loses
    // its trailing comment, the second one is dropped, the unknown colour line stays, and the last
    // line gains its missing newline.
    write("# mine\nscale = 2\nfullscreen = true # was\ncolour = red\nfullscreen = true\nmute = true");
    ASSERT_EQ(file.saveFullScreen(false), "");
    EXPECT_EQ(text(), "# mine\nscale = 2\nfullscreen = false\ncolour = red\nmute = true\n");
    EXPECT_EQ(entries(), 1);

    // A linked file is changed where it lies; the link stays.
    const fs::path real = mDir / "dotfiles.conf";
    // The file moves with the contents of the save above, so scale 2 and mute true must still be
    // there when it is read through the link.
    fs::rename(mFile, real);
    fs::create_symlink(real, mFile);
    ASSERT_EQ(file.saveFullScreen(true), "");
    EXPECT_TRUE(fs::is_symlink(mFile));
    EXPECT_EQ(Of(read().choices), (Chosen{1, 2, 1}));
}

TEST_F(SettingsFolder, ASaveThatCannotBeMadeSaysWhyAndChangesNothing) {
    // The folder cannot be made: a file stands where it should be.
    std::ofstream(mDir / "zorbalt") << "in the way";
    // Only the presence of a reason is checked, not its wording.
    EXPECT_NE(PortSettingsFile(mFile).saveFullScreen(true), "");
    fs::remove(mDir / "zorbalt");

    // A file it cannot read whole is never replaced.
    write("mute = true\n" + std::string(64 * 1024, '#'));
    // Kept to prove that the refused save left the oversized file byte for byte as it was.
    const std::string before = text();
    EXPECT_EQ(PortSettingsFile(mFile).saveFullScreen(true),
              "cannot read it to keep its other lines (larger than 64 KiB)");
    EXPECT_EQ(text(), before);
    EXPECT_EQ(entries(), 1);

    // playerPath() gives an empty path when it finds no usable folder; saving there has to report
    // a failure too.
    EXPECT_NE(PortSettingsFile("").saveFullScreen(true), "");
}

// The environment is the test process's own; each test puts back what it found.
class Environment {
public:
    // Sets the variable for the life of the object, or removes it when value is null. The old
    // value is copied at once, since setenv may invalidate the pointer from getenv.
    Environment(const char* name, const char* value) : mName(name) {
        const char* old = std::getenv(name);
        if (old != nullptr) mOld = old;
        mHad = old != nullptr;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~Environment() {
        // mHad tells a variable that was unset from one that was set but empty; the text alone
        // could not.
        if (mHad) {
            setenv(mName, mOld.c_str(), 1);
        } else {
            unsetenv(mName);
        }
    }

private:
    // Not copied, so the name must outlive the object; the tests pass literals.
    const char* mName;
    std::string mOld;
    bool mHad = false;
};

TEST(PortSettingsFile, PlayerPathFollowsTheXdgRules) {
    struct Case {
        const char* config;
        const char* home;
        std::string path;
    };
    // An empty or relative XDG_CONFIG_HOME counts as unset and HOME is used instead. If HOME is
    // missing or relative as well, the path is empty.
    const Case cases[] = {
        {"/cfg", "/home/p", "/cfg/zorbalt/zorbalt.conf"},
        {nullptr, "/home/p", "/home/p/.config/zorbalt/zorbalt.conf"},
        {"", "/home/p", "/home/p/.config/zorbalt/zorbalt.conf"},
        {"relative", "/home/p", "/home/p/.config/zorbalt/zorbalt.conf"},
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
    };
    for (const Case& c : cases) {
        // Both objects end with the loop pass, so the next case starts from the real environment.
        Environment config("XDG_CONFIG_HOME", c.config);
        Environment home("HOME", c.home);
        EXPECT_EQ(PortSettingsFile::playerPath(), c.path)
            << (c.config ? c.config : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
}

TEST_F(SettingsFolder, TheCommandLineWinsOverTheFile) {
    // Makes playerPath() lead to mFile, so fillPortSettings reads the file written below.
    Environment config("XDG_CONFIG_HOME", mDir.c_str());
    write("fullscreen = true\nscale = 3\nmute = true\nwide = yes\n");
    // Mute is left unset on purpose: full screen and scale must come from here (false and 2,
    // against true and 3 in the file), while mute comes from the file.
    PortChoices line;
    line.fullScreen = false;
    line.scale = 2;
    ::testing::internal::CaptureStderr();
    fillPortSettings(line);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "zorbalt: settings: " + mFile.string() + " line 4: unknown key \"wide\", ignored\n");
    PortSettings& s = portSettings();
    EXPECT_FALSE(s.fullScreen.load());
    EXPECT_EQ(s.scale.load(), 2);
    EXPECT_TRUE(s.mute.load());

    // The player's switch is stored in the file and in the settings; a save
    // that fails says so on one line and the game goes on.
    savePortFullScreen(true);
    EXPECT_TRUE(s.fullScreen.load());
    // Scale reads back as 3, not 2: saving the switch does not write the command line's choices
    // into the file.
    EXPECT_EQ(Of(read().choices), (Chosen{1, 3, 1}));
    // A plain file in place of the folder makes the next save fail.
    fs::remove_all(mFile.parent_path());
    std::ofstream(mFile.parent_path()) << "in the way";
    ::testing::internal::CaptureStderr();
    savePortFullScreen(false);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.rfind("zorbalt: settings: cannot save " + mFile.string() + ": ", 0), 0u)
        << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1);
    // The switch holds for the running game even though it could not be stored.
    EXPECT_FALSE(s.fullScreen.load());

    // These settings belong to the whole process, so they are put back for the tests that run
    // later.
    s.fullScreen = false;
    s.scale = 0;
    s.mute = false;
}

}  // namespace
