/*
 * Checks the storage classes against real files and links on disk. The fixture builds a new tree
 * for each of its tests, which look entries up by name and then open them as folders or files,
 * with the status code checked at each step. An entry that was not found, or a link that was not
 * followed, must be refused by the next object too. The tests of the program's own path use either
 * an override, the running test program, or a separate probe process.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/Directory.h"
#include "platform/storage/Entry.h"
#include "platform/storage/File.h"
#include "platform/storage/Path.h"
#include "platform/testing/ProgramPathOverride.h"

namespace {

// A program folder like the game's:
//   game/prog                 a file of 10 bytes
//   game/zorbalt_addon/       a folder
//   game/link_to_folder  ->   zorbalt_addon
//   game/link_to_file    ->   prog
//   game/dangling        ->   nowhere
class ProgramFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = ::testing::TempDir() + "zorbalt_storage_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        // The temporary folder may itself lie behind a link. Tests compare whole path strings with
        // game, so the root is resolved once here.
        char real[PATH_MAX];
        ASSERT_NE(realpath(tmpl.c_str(), real), nullptr);
        root = real;
        game = root + "/game";
        ASSERT_EQ(mkdir(game.c_str(), 0755), 0);
        FILE* f = std::fopen((game + "/prog").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("0123456789", f);
        std::fclose(f);
        ASSERT_EQ(mkdir((game + "/zorbalt_addon").c_str(), 0755), 0);
        // A relative target is resolved from the link's own folder, not from the working folder.
        // symlink does not check that the target exists, which is what lets "dangling" be made.
        ASSERT_EQ(symlink("zorbalt_addon", (game + "/link_to_folder").c_str()), 0);
        ASSERT_EQ(symlink("prog", (game + "/link_to_file").c_str()), 0);
        ASSERT_EQ(symlink("nowhere", (game + "/dangling").c_str()), 0);
    }
    void TearDown() override {
        // The first test points the program path into this folder, so the override is dropped
        // before the folder goes; the AppInfo test further down needs the real path.
        zorbalt::platform::testing::SetProgramFilePath(nullptr);
        std::system(("rm -rf '" + root + "'").c_str());
    }
    BDirectory Game() { return BDirectory(game.c_str()); }

    std::string root, game;
};

// Walks the way from the program to its data: application info, the entry of the program file, the
// folder holding it, then the data folder inside. Each step takes the result of the one before,
// hence the ASSERTs.
TEST_F(ProgramFolder, TheProgramsOwnEntryLeadsToItsFolderAndDataFolder) {
    zorbalt::platform::testing::SetProgramFilePath((game + "/prog").c_str());
    BApplication app("application/x-qwex-zorbalt");
    app_info info;
    ASSERT_EQ(app.GetAppInfo(&info), B_OK);
    BEntry self;
    ASSERT_EQ(self.SetTo(&info.ref, false), B_OK);
    EXPECT_TRUE(self.IsFile());
    BDirectory folder;
    ASSERT_EQ(self.GetParent(&folder), B_OK);
    EXPECT_STREQ(folder.PathString(), game.c_str());
    BEntry addon;
    ASSERT_EQ(folder.FindEntry("zorbalt_addon", &addon, false), B_OK);
    BDirectory addonDir;
    EXPECT_EQ(addonDir.SetTo(&addon), B_OK);
    EXPECT_EQ(addonDir.InitCheck(), B_OK);
}

TEST_F(ProgramFolder, AMissingEntryIsNotFound) {
    BDirectory dir = Game();
    ASSERT_EQ(dir.InitCheck(), B_OK);
    BEntry entry;
    // The failure has to stay visible in the entry itself: InitCheck reports it, and a BDirectory
    // set from the entry fails as well, so a caller that missed this status still gets no folder.
    EXPECT_EQ(dir.FindEntry("zorbalt_img", &entry, false), B_ENTRY_NOT_FOUND);
    EXPECT_NE(entry.InitCheck(), B_OK);
    BDirectory sub;
    EXPECT_NE(sub.SetTo(&entry), B_OK);
}

TEST_F(ProgramFolder, OnlyPlainNamesAreLookedUp) {
    BDirectory dir = Game();
    BEntry entry;
    // "zorbalt_addon/", "../game" and the dot names all lead to folders that exist, so it is the
    // form of the name that is refused, not a failed search.
    for (const char* bad : {"zorbalt_addon/", "../game", ".", "..", "", "a/b"})
        EXPECT_EQ(dir.FindEntry(bad, &entry, false), B_BAD_VALUE) << '"' << bad << '"';
    EXPECT_EQ(dir.FindEntry(nullptr, &entry, false), B_BAD_VALUE);
    EXPECT_EQ(dir.FindEntry("prog", nullptr, false), B_BAD_VALUE);
    BDirectory unset;
    // The name is good here, so the status tells of the unset folder and differs from that of a
    // bad name.
    EXPECT_EQ(unset.FindEntry("prog", &entry, false), B_NO_INIT);
}

TEST_F(ProgramFolder, ALinkToAFolderIsFoundButNotFollowed) {
    BDirectory dir = Game();
    BEntry link;
    ASSERT_EQ(dir.FindEntry("link_to_folder", &link, false), B_OK);
    EXPECT_TRUE(link.IsSymLink());
    EXPECT_FALSE(link.IsDirectory());
    BDirectory through;
    // Error codes are negative; the test asks for a failure without fixing which one.
    EXPECT_LT(through.SetTo(&link), 0);
    // Asked to, it follows.
    BEntry followed;
    ASSERT_EQ(dir.FindEntry("link_to_folder", &followed, true), B_OK);
    EXPECT_TRUE(followed.IsDirectory());
    EXPECT_EQ(through.SetTo(&followed), B_OK);
    // After following, the path is that of the target, not of the link. The same BDirectory is
    // used again, so the failed SetTo above must not spoil it.
    EXPECT_STREQ(through.PathString(), (game + "/zorbalt_addon").c_str());
}

TEST_F(ProgramFolder, ADanglingLinkIsAnEntryThatCannotBeFollowed) {
    BDirectory dir = Game();
    BEntry entry;
    EXPECT_EQ(dir.FindEntry("dangling", &entry, false), B_OK);
    EXPECT_TRUE(entry.IsSymLink());
    // Following needs the target, and "nowhere" does not exist; the same name was found just above
    // because the link itself does.
    EXPECT_EQ(dir.FindEntry("dangling", &entry, true), B_ENTRY_NOT_FOUND);
}

TEST_F(ProgramFolder, AFileIsReadWithItsSize) {
    BDirectory dir = Game();
    BEntry entry;
    ASSERT_EQ(dir.FindEntry("prog", &entry, false), B_OK);
    BFile file;
    ASSERT_EQ(file.SetTo(&entry, B_READ_ONLY), B_OK);
    EXPECT_TRUE(file.IsReadable());
    struct stat st {};
    ASSERT_EQ(file.GetStat(&st), B_OK);
    EXPECT_EQ(st.st_size, 10);
    // Zeroed, so the four bytes read first are followed by a null and compare as a string.
    char buffer[32] = {};
    EXPECT_EQ(file.Read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer), "0123");
    // Reads go on from where the last one stopped: of the 10 bytes 4 are taken, so asking for 32
    // gives the remaining 6, and the next read gives 0 for the end, not an error.
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 6);
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0);
}

TEST_F(ProgramFolder, ALinkToAFileIsNotOpenedAndAFolderIsNoFile) {
    BDirectory dir = Game();
    BEntry link, folder;
    ASSERT_EQ(dir.FindEntry("link_to_file", &link, false), B_OK);
    BFile file;
    EXPECT_LT(file.SetTo(&link, B_READ_ONLY), 0);
    char b[1];
    // After a refused SetTo the file is not open, so reading and asking for its size must fail
    // too.
    EXPECT_LT(file.Read(b, 1), 0);
    struct stat st {};
    EXPECT_LT(file.GetStat(&st), 0);
    ASSERT_EQ(dir.FindEntry("zorbalt_addon", &folder, false), B_OK);
    EXPECT_LT(file.SetTo(&folder, B_READ_ONLY), 0);
    BFile none;
    EXPECT_EQ(none.SetTo(nullptr, B_READ_ONLY), B_BAD_VALUE);
}

TEST_F(ProgramFolder, EntriesKnowTheirNameParentAndPath) {
    BEntry entry((game + "/zorbalt_addon").c_str());
    ASSERT_EQ(entry.InitCheck(), B_OK);
    char name[B_FILE_NAME_LENGTH];
    ASSERT_EQ(entry.GetName(name), B_OK);
    EXPECT_STREQ(name, "zorbalt_addon");
    BEntry parent;
    ASSERT_EQ(entry.GetParent(&parent), B_OK);
    EXPECT_STREQ(parent.PathString(), game.c_str());
    entry_ref ref;
    ASSERT_EQ(entry.GetRef(&ref), B_OK);
    EXPECT_EQ(ref.path, game + "/zorbalt_addon");
    BPath path;
    ASSERT_EQ(entry.GetPath(&path), B_OK);
    EXPECT_STREQ(path.Leaf(), "zorbalt_addon");
    BEntry rootEntry("/");
    BDirectory none;
    // The root folder is the top, so it has no parent to give and reports it as not found.
    EXPECT_EQ(rootEntry.GetParent(&none), B_ENTRY_NOT_FOUND);
    // The parent folder must exist; the entry itself need not.
    BEntry abstract((game + "/not_yet").c_str());
    EXPECT_EQ(abstract.InitCheck(), B_OK);
    EXPECT_FALSE(abstract.Exists());
    BEntry orphan((game + "/no_folder/x").c_str());
    EXPECT_EQ(orphan.InitCheck(), B_ENTRY_NOT_FOUND);
}

TEST_F(ProgramFolder, APathIsBuiltFromAFolderAndALeaf) {
    BDirectory dir = Game();
    BEntry addonEntry;
    ASSERT_EQ(dir.FindEntry("zorbalt_addon", &addonEntry, false), B_OK);
    BDirectory addon;
    ASSERT_EQ(addon.SetTo(&addonEntry), B_OK);
    // SetUp makes no "zorbalt_end": a path is put together from its parts and does not need the
    // file to exist.
    BPath path(&addon, "zorbalt_end");
    ASSERT_EQ(path.InitCheck(), B_OK);
    EXPECT_STREQ(path.Path(), (game + "/zorbalt_addon/zorbalt_end").c_str());
    EXPECT_STREQ(path.Leaf(), "zorbalt_end");
    // With normalizing on, ".." climbs from zorbalt_addon to game, the name leads down again and
    // "." drops out, leaving zorbalt_addon/x.
    BPath normalized(&addon, "../zorbalt_addon/./x", true);
    EXPECT_STREQ(normalized.Path(), (game + "/zorbalt_addon/x").c_str());
    BDirectory unset;
    BPath bad(&unset, "x");
    EXPECT_EQ(bad.InitCheck(), B_BAD_VALUE);
    // A path that failed to build gives null, not an empty string, so InitCheck comes before any
    // use of it.
    EXPECT_EQ(bad.Path(), nullptr);
    // The leaf must be relative to the folder given with it.
    EXPECT_EQ(BPath(&addon, "/abs").InitCheck(), B_BAD_VALUE);
}

TEST(AppInfo, TheRealProgramFileIsNotALink) {
    std::string path = zorbalt::platform::ProgramFilePath();
    ASSERT_FALSE(path.empty());
    struct stat st {};
    // lstat does not follow a link, so a regular file here means the path itself is none; the
    // realpath comparison below extends that to the folders above it.
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    char real[PATH_MAX];
    ASSERT_NE(realpath(path.c_str(), real), nullptr);
    EXPECT_EQ(path, std::string(real));
}

}  // namespace

namespace {

// Runs the command through the shell and returns what it printed, without the newlines at the end.
// Output longer than the buffer arrives in pieces and is joined. If the command cannot be started
// the result is empty, which matches no path.
std::string RunAndRead(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

TEST_F(ProgramFolder, AProgramStartedThroughALinkStillNamesItsRealFile) {
    char real[PATH_MAX];
    // Made absolute, so that the link made from it works wherever it lies.
    ASSERT_NE(realpath(ZORBALT_PATH_PROBE, real), nullptr);
    std::string link = game + "/probe_link";
    ASSERT_EQ(symlink(real, link.c_str()), 0);
    EXPECT_EQ(RunAndRead("'" + link + "'"), std::string(real));
    // Started by a relative name from another folder, the program must still report the absolute
    // path of its real file.
    EXPECT_EQ(RunAndRead("cd '" + game + "' && ./probe_link"), std::string(real));
}

}  // namespace
