// The Debian package: built from this build with cpack, checked by the
// validators a distribution runs, unpacked, and played from its launcher
// as a player would.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "tests/e2e/support/Command.h"
#include "tests/e2e/support/GameTest.h"

namespace fs = std::filesystem;

namespace zorbalt::e2e {
namespace {

// The trace without the one line the engine thread prints as it starts,
// whose place among the application thread's lines is a race; that line
// must still be there once.
std::string AppThreadLines(std::string trace) {
    const std::string engineLine = "CSound::start\n";
    const size_t at = trace.find(engineLine);
    EXPECT_NE(at, std::string::npos) << trace;
    if (at == std::string::npos) return trace;
    trace.erase(at, engineLine.size());
    EXPECT_EQ(trace.find(engineLine), std::string::npos) << trace;
    return trace;
}

class PackageE2E : public GameTest {
protected:
    // Plays from start to Alt+Q; what it printed on standard output.
    std::string playToQuit(const fs::path& folder, const std::string& command) {
        launchCommand(folder, command, {{"SDL_AUDIODRIVER", "dummy"}});
        waitForGameWindow();
        if (HasFatalFailure()) return {};
        pointAtPlayfield();
        EXPECT_TRUE(mDesktop->key("alt+q")) << mDesktop->lastError();
        EXPECT_EQ(waitForExit(), 0);
        return programOutput();
    }
};

TEST_F(PackageE2E, BuildsValidatesUnpacksAndPlays) {
    const fs::path out = mWorkDir / "packages";
    CommandResult r = RunCommand({"cpack", "-G", "DEB", "--config",
                                  std::string(ZORBALT_BINARY_DIR) + "/CPackConfig.cmake", "-B",
                                  out.string()},
                                 {}, 300);
    ASSERT_TRUE(r.ok()) << r.output;
    const fs::path deb = out / "zorbalt_1.0.2_amd64.deb";
    ASSERT_TRUE(fs::is_regular_file(deb)) << r.output;

    // Its dependencies come from what the programs link.
    r = RunCommand({"dpkg-deb", "--field", deb.string(), "Depends"});
    ASSERT_TRUE(r.ok()) << r.output;
    for (const char* library : {"libc6", "libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libfontconfig1"})
        EXPECT_NE(r.output.find(library), std::string::npos) << library << " in " << r.output;

    const fs::path root = mWorkDir / "root";
    r = RunCommand({"dpkg-deb", "-x", deb.string(), root.string()});
    ASSERT_TRUE(r.ok()) << r.output;
    const fs::path usr = root / "usr";
    for (const char* file :
         {"games/zorbalt", "lib/zorbalt/zorbalt", "lib/zorbalt/zorbalt.x86",
          "lib/zorbalt/zorbalt_img/vog4_zorbalt.gif", "lib/zorbalt/zorbalt_sound/n_gun.22m",
          "share/applications/zorbalt.desktop", "share/metainfo/org.zorbalt.zorbalt.metainfo.xml",
          "share/man/man6/zorbalt.6.gz", "share/doc/zorbalt/copyright",
          "share/doc/zorbalt/changelog.gz", "share/lintian/overrides/zorbalt"})
        EXPECT_TRUE(fs::is_regular_file(usr / file)) << file;
    EXPECT_TRUE(fs::is_directory(usr / "lib/zorbalt/zorbalt_addon"));
    for (int size : {48, 64, 128, 256}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const fs::path icon = usr / "share/icons/hicolor" / name / "apps/zorbalt.png";
        int w = 0, h = 0, n = 0;
        ASSERT_TRUE(stbi_info(icon.c_str(), &w, &h, &n)) << icon;
        EXPECT_EQ(w, size) << icon;
        EXPECT_EQ(h, size) << icon;
        EXPECT_EQ(n, 4) << icon;
    }

    // The manual page reads without a complaint from the formatter.
    r = RunCommand({"man", "--warnings", "-l", (usr / "share/man/man6/zorbalt.6.gz").string()},
                   {{"MANWIDTH", "80"}, {"MAN_KEEP_STDERR", "1"}});
    EXPECT_TRUE(r.ok()) << r.output;
    for (const char* synopsis : {"--scale N", "--record FILE", "--timedemo FILE [--no-present]"})
        EXPECT_NE(r.output.find(synopsis), std::string::npos) << synopsis << " in\n" << r.output;
    EXPECT_EQ(r.output.find("warning"), std::string::npos) << r.output;

    struct Check {
        std::vector<std::string> argv;
    };
    const Check checks[] = {
        {{"desktop-file-validate", (usr / "share/applications/zorbalt.desktop").string()}},
        {{"appstreamcli", "validate", "--no-net",
          (usr / "share/metainfo/org.zorbalt.zorbalt.metainfo.xml").string()}},
        // The pedantic tags too; the layout's one is overridden, with why.
        {{"lintian", "--pedantic", "--fail-on", "error,warning,pedantic", deb.string()}},
    };
    for (const Check& c : checks) {
        r = RunCommand(c.argv, {}, 300);
        EXPECT_TRUE(r.ok()) << c.argv.front() << " (status " << r.status << "):\n" << r.output;
    }

    // The programs are built with the distribution's hardening flags: no
    // hardening tag even among the informational ones.
    r = RunCommand({"lintian", "--pedantic", "-I", deb.string()}, {}, 300);
    EXPECT_EQ(r.output.find("hardening-"), std::string::npos) << r.output;
    for (const char* program : {"lib/zorbalt/zorbalt", "lib/zorbalt/zorbalt.x86"}) {
        r = RunCommand({"readelf", "--dynamic", (usr / program).string()});
        EXPECT_NE(r.output.find("BIND_NOW"), std::string::npos) << program << ":\n" << r.output;
    }

    // Started from the unpacked launcher, it plays and quits exactly as the
    // program in the build folder does.
    const std::string packaged = playToQuit(mWorkDir, (usr / "games/zorbalt").string());
    ASSERT_NE(packaged.find("CApplication::run\n"), std::string::npos) << packaged;
    EXPECT_EQ(packaged.find("Error during initialization"), std::string::npos) << packaged;
    EXPECT_EQ(AppThreadLines(playToQuit(ZORBALT_PROGRAM_DIR, "./zorbalt")), AppThreadLines(packaged));
}

}  // namespace
}  // namespace zorbalt::e2e
