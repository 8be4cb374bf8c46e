/*
 * Checks how settings are found, read, merged with the command line and saved, using real files in
 * a temporary folder. The tests write a file's bytes, let a new PortSettingsFile read or save it,
 * then compare the choices, the problem lines and the bytes left behind. The last test goes
 * through the process-wide settings instead, with XDG_CONFIG_HOME pointed at the temporary folder
 * so that the player's own file is not touched. Permissions, links and stray files are checked as
 * well, since a save must change nothing but the settings text.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "port/settings/PortChoices.h"
#include "port/settings/PortSettings.h"
#include "port/settings/PortSettingsFile.h"

namespace fs = std::filesystem;

namespace {

class SettingsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char name[] = "/tmp/zorbalt-settings-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        mDir = name;
        // Only the path is set here. Neither the file nor its "zorbalt" folder exists until
        // write() or a save makes them, and some tests depend on that.
        mFile = mDir / "zorbalt" / "zorbalt.conf";
    }
    void TearDown() override { fs::remove_all(mDir); }

    void write(const std::string& text) const {
        fs::create_directories(mFile.parent_path());
        // The unnamed stream closes at the end of the statement, so the bytes are in the file
        // before the next read. Binary mode keeps "\r" and zero bytes as given, and older text is
        // cut off.
        std::ofstream(mFile, std::ios::binary) << text;
    }
    std::string text() const {
        // A missing file gives "", the same as an empty one.
        std::ifstream in(mFile, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A new object for each call means that the result comes from the file as it is now, not from
    // anything an earlier object may have kept.
    PortSettingsFile::Reading read() const { return PortSettingsFile(mFile).read(); }
    // Everything in the file's folder: a save leaves no temporary file.
    int entries() const {
        int n = 0;
        // An entry's path is not empty, so each one adds 1. The folder has to exist, as the
        // iterator throws otherwise.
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
// Lets a failed comparison print the three numbers, such as {1, 3, 0}, in place of raw bytes.
std::ostream& operator<<(std::ostream& os, const Chosen& c) {
    return os << "{" << c.fullScreen << ", " << c.scale << ", " << c.mute << "}";
}
// Turns each optional into -1, 0 or 1, or the scale itself, so that a single comparison covers
// both whether a choice was made and what it was.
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
    // The row with a zero byte gives its length, 13, because a string built from the literal alone
    // would end at that byte. The last row shows how a long line is quoted: "scale = " is 8
    // characters and 32 sevens follow, so the quote is cut at 40 and "..." is added. Where a key
    // is repeated, the later good line wins.
    const Case cases[] = {
        {"", {-1, -1, -1}, ""},
        {"fullscreen = true\nscale = 3\nmute = false\n", {1, 3, 0}, ""},
        {"# mine\n\n   fullscreen=false  \r\n\tmute\t=\ttrue", {0, -1, 1}, ""},
        {"scale = 2   # or 0\n#fullscreen = maybe\n", {-1, 2, -1}, ""},
        {"scale = 0\nscale = 8\n", {-1, 8, -1}, ""},
        {"scale = 0\n", {-1, 0, -1}, ""},
        {"colour = red\nmute = true\n", {-1, -1, 1}, " line 1: unknown key \"colour\", ignored"},
        {"\x1b[2J = x\n", {-1, -1, -1}, " line 1: not a \"key = value\" line (\"\\x1b[2J = x\"), ignored"},
        // A bad line is left out alone: the others count.
        {"scale = 9\nmute = true\n", {-1, -1, 1}, " line 1: bad value for scale (\"scale = 9\"), ignored"},
        {"mute = true\nfullscreen = yes\n", {-1, -1, 1},
         " line 2: bad value for fullscreen (\"fullscreen = yes\"), ignored"},
        {"mute = true\nnonsense\n", {-1, -1, 1}, " line 2: not a \"key = value\" line (\"nonsense\"), ignored"},
        {"scale = 12\n", {-1, -1, -1}, " line 1: bad value for scale (\"scale = 12\"), ignored"},
        {"scale = -1\nscale = 4\n", {-1, 4, -1}, " line 1: bad value for scale (\"scale = -1\"), ignored"},
        {"= true\n", {-1, -1, -1}, " line 1: not a \"key = value\" line (\"= true\"), ignored"},
        {"mute =\n", {-1, -1, -1}, " line 1: bad value for mute (\"mute =\"), ignored"},
        {"mute = TRUE\n", {-1, -1, -1}, " line 1: bad value for mute (\"mute = TRUE\"), ignored"},
        {std::string("mute = true\0\n", 13), {-1, -1, -1},
         " line 1: not a \"key = value\" line (\"mute = true\\x00\"), ignored"},
        {"scale = " + std::string(100, '7') + "\n", {-1, -1, -1},
         " line 1: bad value for scale (\"scale = " + std::string(32, '7') + "...\"), ignored"},
    };
    for (const Case& c : cases) {
        write(c.text);
        const PortSettingsFile::Reading r = read();
        EXPECT_EQ(Of(r.choices), c.chosen) << c.text;
        if (c.problem.empty()) {
            // The streamed message is evaluated only when the check fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(r.problems.empty()) << c.text << ": " << r.problems.front();
        } else {
            // Has to be an ASSERT: the next line reads front(), which needs at least one entry.
            ASSERT_EQ(r.problems.size(), 1u) << c.text;
            EXPECT_EQ(r.problems.front(), mFile.string() + c.problem);
        }
    }
}

TEST_F(SettingsFolder, AFileItCannotReadIsTheDefaultsWithOneLine) {
    EXPECT_TRUE(read().problems.empty()) << "a missing file is the first start, not a problem";

    // create_directories makes a folder of the last part too, so "zorbalt.conf" is itself a folder
    // here.
    fs::create_directories(mFile);  // a folder where the file should be
    PortSettingsFile::Reading r = read();
    EXPECT_EQ(r.problems, std::vector<std::string>{"cannot read " + mFile.string() +
                                                   " (not a plain file); using the defaults"});
    // Removes the empty folder so that the fifo can take the same name.
    fs::remove(mFile);

    // A fifo would block a plain read for ever.
    ASSERT_EQ(mkfifo(mFile.c_str(), 0600), 0);
    r = read();
    EXPECT_EQ(r.problems.size(), 1u);
    fs::remove(mFile);

    // 12 bytes and then 65,536 make 65,548, just over the limit. The good first line must not
    // count either: the file is refused as a whole.
    write("mute = true\n" + std::string(64 * 1024, '#'));
    r = read();
    EXPECT_EQ(Of(r.choices), (Chosen{-1, -1, -1}));
    EXPECT_EQ(r.problems, std::vector<std::string>{"cannot read " + mFile.string() +
                                                   " (larger than 64 KiB); using the defaults"});
}

TEST_F(SettingsFolder, ManyBadLinesAreToldFiveAndACount) {
    std::string notes;
    // None of the nine lines has a "=", so each is a problem of its own. Five are told in full and
    // the sixth entry counts the rest: 9 - 5 = 4.
    for (int i = 0; i < 9; ++i) notes += "note " + std::to_string(i) + "\n";
    write(notes);
    const PortSettingsFile::Reading r = read();
    ASSERT_EQ(r.problems.size(), 6u);
    EXPECT_EQ(r.problems.back(), mFile.string() + ": 4 more lines ignored");
}

mode_t ModeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    // st_mode holds the file type as well, and the mask leaves only the permission and special
    // bits. stat() follows links, so a link would give the mode of its target.
    return st.st_mode & 07777;
}

TEST_F(SettingsFolder, SavingFullScreenChangesOnlyItsValue) {
    // The same object makes every save in this test while write() replaces the file in between, so
    // a save has to work from the file's present text.
    const PortSettingsFile file(mFile);
    // A first save makes the folders and a file that says what it may hold.
    ASSERT_TRUE(file.saveFullScreen(true).saved);
    EXPECT_EQ(text().rfind("# Zorbalt's settings.", 0), 0u) << text();
    EXPECT_EQ(Of(read().choices), (Chosen{1, -1, -1}));
    // The settings file alone: whatever the save used on the way is gone.
    EXPECT_EQ(entries(), 1);

    // The line keeps its spacing and comment; a second one would contradict
    // it; lines read() left out become comments, so they are told once.
    write("# mine\nscale = 2\n  fullscreen=true   # was\ncolour = red\nfullscreen = true\nmute = true\n"
          "scale = 9");
    // An unusual mode, so that a file made anew with the default permissions would show up below.
    ASSERT_EQ(chmod(mFile.c_str(), 0640), 0);
    // The two are the unknown "colour" and the 9 given for scale. That last line also has no
    // newline, and the save adds one.
    EXPECT_EQ(read().problems.size(), 2u);
    ASSERT_TRUE(file.saveFullScreen(false).saved);
    EXPECT_EQ(text(),
              "# mine\nscale = 2\n  fullscreen=false   # was\n# ignored: colour = red\nmute = true\n"
              "# ignored: scale = 9\n");
    EXPECT_EQ(ModeOf(mFile), 0640u);
    EXPECT_EQ(entries(), 1);
    EXPECT_TRUE(read().problems.empty());
    EXPECT_EQ(Of(read().choices), (Chosen{0, 2, 1}));

    // A bad full-screen value is the line that takes the new one.
    write("fullscreen = yes # mine\n");
    ASSERT_TRUE(file.saveFullScreen(true).saved);
    EXPECT_EQ(text(), "fullscreen = true # mine\n");
}

// A linked file is changed where it lies, with its permissions; the link stays.
TEST_F(SettingsFolder, ALinkIsFollowedToTheFileItNames) {
    const fs::path real = mDir / "dotfiles" / "zorbalt.conf";
    fs::create_directories(real.parent_path());
    std::ofstream(real) << "scale = 2\nmute = true\n";
    ASSERT_EQ(chmod(real.c_str(), 0604), 0);
    fs::create_directories(mFile.parent_path());
    // A relative target is resolved from the link's own folder, so this leads from mDir/zorbalt to
    // mDir/dotfiles whatever the working directory is.
    fs::create_symlink("../dotfiles/zorbalt.conf", mFile);
    // The linked file has no full-screen line to change, so the save adds one at the end.
    ASSERT_TRUE(PortSettingsFile(mFile).saveFullScreen(true).saved);
    // Moving a new file onto the link's path would replace the link with a plain file, and this
    // would catch it.
    EXPECT_TRUE(fs::is_symlink(mFile));
    std::ifstream in(real);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), "scale = 2\nmute = true\nfullscreen = true\n");
    EXPECT_EQ(ModeOf(real), 0604u);
    // entries() looks in the link's folder only, so the target's folder is counted here.
    int inDotfiles = 0;
    for (const auto& e : fs::directory_iterator(real.parent_path())) inDotfiles += !e.path().empty();
    EXPECT_EQ(inDotfiles, 1) << "a temporary file was left";
}

TEST_F(SettingsFolder, AFileItCouldNotReadIsNeverWritten) {
    const fs::path notes = mDir / "notes.txt";
    struct Case {
        const char* name;
        std::string bytes;  // what the linked file holds
        std::string why;
    };
    // The first text does hold a valid full-screen line, yet "Buy milk." beside it is enough to
    // refuse the save. An unknown key is milder: the save test above sees such a line turned into
    // a comment.
    const Case cases[] = {
        {"notes", "Buy milk.\nfullscreen = false\n", " holds lines that are not settings"},
        {"too large", "mute = true\n" + std::string(64 * 1024, '#'), " could not be read (larger than 64 KiB)"},
    };
    fs::create_directories(mFile.parent_path());
    // The link may point at nothing for now; the loop creates the target and then overwrites it
    // for the second case.
    fs::create_symlink(notes, mFile);
    for (const Case& c : cases) {
        std::ofstream(notes, std::ios::binary) << c.bytes;
        ASSERT_EQ(chmod(notes.c_str(), 0644), 0);
        const PortSettingsFile::Saving saving = PortSettingsFile(mFile).saveFullScreen(true);
        EXPECT_FALSE(saving.saved) << c.name;
        EXPECT_TRUE(saving.unreadable) << c.name;
        // The reason names the file the link leads to, not the link.
        EXPECT_EQ(saving.why, notes.string() + c.why) << c.name;
        std::ifstream in(notes, std::ios::binary);
        std::stringstream after;
        after << in.rdbuf();
        EXPECT_EQ(after.str(), c.bytes) << c.name;
        EXPECT_EQ(ModeOf(notes), 0644u) << c.name;
        // The one entry is the link itself.
        EXPECT_EQ(entries(), 1) << c.name;
    }
}

TEST_F(SettingsFolder, ASaveThatCannotBeMadeSaysWhyAndChangesNothing) {
    // The folder cannot be made: a file stands where it should be.
    std::ofstream(mDir / "zorbalt") << "in the way";
    PortSettingsFile::Saving saving = PortSettingsFile(mFile).saveFullScreen(true);
    EXPECT_FALSE(saving.saved);
    // Nothing was there to misread, so this is an ordinary failed save. The unreadable flag is
    // kept for a file that exists and has to be left alone.
    EXPECT_FALSE(saving.unreadable);
    EXPECT_NE(saving.why, "");
    fs::remove(mDir / "zorbalt");

    // A folder where the file should be is not a file it can read.
    fs::create_directories(mFile);
    saving = PortSettingsFile(mFile).saveFullScreen(true);
    EXPECT_TRUE(saving.unreadable);
    EXPECT_EQ(saving.why, mFile.string() + " could not be read (not a plain file)");
    fs::remove(mFile);

    // A folder it may not write in.
    if (geteuid() != 0) {
        // Root may write whatever the mode bits say, so this part runs for other users only.
        write("mute = true\n");
        ASSERT_EQ(chmod(mFile.parent_path().c_str(), 0555), 0);
        saving = PortSettingsFile(mFile).saveFullScreen(true);
        EXPECT_FALSE(saving.saved);
        EXPECT_EQ(saving.why, "Permission denied");
        // Write permission has to come back before TearDown, which could not empty the folder
        // without it.
        ASSERT_EQ(chmod(mFile.parent_path().c_str(), 0755), 0);
        EXPECT_EQ(text(), "mute = true\n");
    }

    // An empty path is what playerPath() gives when neither variable is usable, so saving to it
    // must fail.
    EXPECT_FALSE(PortSettingsFile("").saveFullScreen(true).saved);
}

// The environment is the test process's own; each test puts back what it found.
class Environment {
public:
    // Only the pointer to the name is kept, so the name must outlive the object, as a literal
    // does. The old value is copied before setenv, which may invalidate what getenv returned. A
    // null value means that the variable is to be unset.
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
        // mOld is "" both for an empty variable and for a missing one; mHad tells them apart, so a
        // missing one is unset again.
        if (mHad) {
            setenv(mName, mOld.c_str(), 1);
        } else {
            unsetenv(mName);
        }
    }

private:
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
    // Only an absolute XDG_CONFIG_HOME is used. Unset, empty and relative ones fall back to
    // .config under HOME, and without an absolute HOME there is no path.
    const Case cases[] = {
        {"/cfg", "/home/p", "/cfg/zorbalt/zorbalt.conf"},
        {nullptr, "/home/p", "/home/p/.config/zorbalt/zorbalt.conf"},
        {"", "/home/p", "/home/p/.config/zorbalt/zorbalt.conf"},
        {"relative", "/home/p", "/home/p/.config/zorbalt/zorbalt.conf"},
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
    };
    for (const Case& c : cases) {
        // Both objects end with each round, so every row starts from the environment the test
        // found.
        Environment config("XDG_CONFIG_HOME", c.config);
        Environment home("HOME", c.home);
        EXPECT_EQ(PortSettingsFile::playerPath(), c.path)
            << (c.config ? c.config : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
}

TEST_F(SettingsFolder, TheCommandLineWinsOverTheFile) {
    // With this value playerPath() is mDir/zorbalt/zorbalt.conf, the same as mFile, so write() and
    // read() work on the file that the functions below use.
    Environment config("XDG_CONFIG_HOME", mDir.c_str());
    write("fullscreen = true\nscale = 3\nmute = true\nwide = yes\n");
    // Mute stays unset on the command line, so its value has to come from the file.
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
    // Scale is still 3 in the file although the game runs with 2: saving the full-screen choice
    // does not store what the command line chose.
    EXPECT_EQ(Of(read().choices), (Chosen{1, 3, 1}));
    fs::remove_all(mFile.parent_path());
    std::ofstream(mFile.parent_path()) << "in the way";
    ::testing::internal::CaptureStderr();
    savePortFullScreen(false);
    std::string errors = ::testing::internal::GetCapturedStderr();
    // Only the start is compared, since the reason after the colon comes from the failed save and
    // its wording may vary.
    EXPECT_EQ(errors.rfind("zorbalt: settings: cannot save " + mFile.string() + ": ", 0), 0u)
        << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1);
    // The running game takes the new choice even though it could not be stored.
    EXPECT_FALSE(s.fullScreen.load());

    // A file it could not read is left alone, and that is said once only.
    fs::remove(mFile.parent_path());
    write("Buy milk.\n");
    ::testing::internal::CaptureStderr();
    // Two saves are refused but one line is expected, so the second must stay quiet.
    savePortFullScreen(true);
    savePortFullScreen(false);
    errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors, "zorbalt: settings: the full-screen choice is not saved: " + mFile.string() +
                          " holds lines that are not settings\n");
    EXPECT_EQ(text(), "Buy milk.\n");

    // These settings belong to the whole process and outlive the test, so they are put back for
    // the tests that follow.
    s.fullScreen = false;
    s.scale = 0;
    s.mute = false;
}

}  // namespace
