// The end-of-game report, driven in-process on the application object with
// alerts answered through the display's test seam. The same source is built
// against both cores: the legacy build offers the report to an add-on first.
#include <dlfcn.h>
#include <stdlib.h>

#include <filesystem>
#include <ostream>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/bCApplication.h"
#include "platform/app/AppDefs.h"
#include "platform/app/Message.h"
#include "platform/testing/DisplayTestSeam.h"

namespace fs = std::filesystem;
namespace seam = zorbalt::platform::testing;

namespace {

// The two numbers differ so that a swap of nerds and shots anywhere on the way shows up in the
// alert text or in the add-on's log.
constexpr long kNerds = 200;
constexpr long kShoots = 357;
constexpr uint32 kEndCode = FourCC("cEnd");

// Takes the shots first, the reverse of report() and callEndAddOn, because the sentence names them
// in that order: reportText(357, 200) reads "only 357 shoots" and then "200 nerds".
std::string reportText(long shoots, long nerds) {
    return "All nerds have been exterminated !\n\nGreat !\nBeside that, it tooks you only " +
           std::to_string(shoots) + " shoots\nto kick these damned " + std::to_string(nerds) +
           " nerds.\n\nHey, Joe, you're a true geek !";
}

std::string addOnPath(const char* variant) {
    return std::string(ZORBALT_TEST_ADDON_DIR) + "/zorbalt_test_addon_" + variant + ".so";
}

class EndReport : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X's in place, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/zorbalt-report-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mRoot = pattern;
        mAddonDir = mRoot / "zorbalt_addon";
        fs::create_directory(mAddonDir);
        mLog = mRoot / "addon.log";
        // The add-on is loaded into this same process and reads the variable with getenv when it
        // is called, so setting it here reaches it.
        setenv("ZORBALT_TEST_ADDON_LOG", mLog.c_str(), 1);
        // Set before the application is built, so an alert raised as early as its constructor
        // would be recorded too and upset the counts below.
        seam::SetAlertAnswerer([this](const seam::AlertRecord& alert) {
            mAlerts.push_back(alert);
            return 0;
        });
        mApp = std::make_unique<CApplication>();
        // Points the application at the temporary folder, so that a real add-on installed on the
        // machine cannot affect the result.
        ASSERT_EQ(mApp->mAddonDir.SetTo(mAddonDir.c_str()), B_OK);
    }

    // The application goes first, while its alerts still have an answerer. The answerer holds this
    // fixture's pointer, so it is cleared before the fixture ends.
    void TearDown() override {
        mApp.reset();
        seam::SetAlertAnswerer(nullptr);
        unsetenv("ZORBALT_TEST_ADDON_LOG");
        fs::remove_all(mRoot);
    }

    // Only names the place. Each test decides whether a file, a folder, a link or nothing stands
    // there.
    fs::path entry() const { return mAddonDir / "zorbalt_end"; }

    // Runs the report and returns what it printed.
    std::string report(long nerds, long shoots) {
        ::testing::internal::CaptureStdout();
        mApp->callEndAddOn(nerds, shoots);
        return ::testing::internal::GetCapturedStdout();
    }

    // If the add-on never ran there is no log file; the failed stream then yields no characters,
    // and the result is "".
    std::string addOnLog() const {
        std::ifstream in(mLog);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void expectOneReportAlert(long shoots, long nerds) const {
        // ASSERT rather than EXPECT: it leaves this helper on a wrong count, before mAlerts[0]
        // could be read from an empty vector.
        ASSERT_EQ(mAlerts.size(), 1u);
        EXPECT_EQ(mAlerts[0].title, "Zorbalt End");
        EXPECT_EQ(mAlerts[0].text, reportText(shoots, nerds));
        EXPECT_EQ(mAlerts[0].buttons, std::vector<std::string>{"   OK   "});
    }

    // True while the image at path is still mapped into the process.
    static bool stillLoaded(const fs::path& path) {
        // RTLD_NOLOAD gives a handle only for an image that is already loaded. That handle counts
        // as one more reference, so it must be closed or the check itself would keep the image in
        // memory.
        void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
        if (handle == nullptr) return false;
        dlclose(handle);
        return true;
    }

    fs::path mRoot, mAddonDir, mLog;
    std::vector<seam::AlertRecord> mAlerts;
    std::unique_ptr<CApplication> mApp;
};

TEST_F(EndReport, EndMessageFillsShotsFirstAndNerdsSecond) {
    BMessage end(kEndCode);
    end.AddInt32("nerd", 200);
    end.AddInt32("shoot", 357);
    mApp->MessageReceived(&end);
    expectOneReportAlert(357, 200);
}

TEST_F(EndReport, EndMessageWithoutFieldsReportsZeros) {
    BMessage end(kEndCode);
    mApp->MessageReceived(&end);
    expectOneReportAlert(0, 0);
}

TEST_F(EndReport, WithNoAddOnTheAlertIsShownAndNoPathPrinted) {
    EXPECT_EQ(report(kNerds, kShoots), "");
    expectOneReportAlert(kShoots, kNerds);
}

#if ZORBALT_LEGACY

TEST_F(EndReport, WorkingAddOnGetsNerdsThenShootsAndReplacesTheAlert) {
    fs::copy_file(addOnPath("working"), entry());
    std::string out = report(kNerds, kShoots);
    // rfind with position 0 tests for a prefix. The add-on prints its own line after the path, so
    // the whole output would not match.
    EXPECT_EQ(out.rfind("path for add on : " + entry().string() + "\n", 0), 0u) << out;
    EXPECT_EQ(addOnLog(), "200 357\n");
    EXPECT_TRUE(mAlerts.empty());
    EXPECT_FALSE(stillLoaded(entry()));
}

// Each way the add-on can be unusable ends in the plain report, after the
// path line, with nothing of the add-on left loaded.
struct UnusableAddOn {
    const char* name;
    void (*make)(const fs::path& entry);
    const char* expectedLog;  // what the add-on recorded before failing
};

// Lets GoogleTest print a failing case by its name instead of dumping the bytes of the struct.
void PrintTo(const UnusableAddOn& a, std::ostream* os) { *os << a.name; }

// Throws is the one row with a log, since that variant records its numbers before it throws. The
// link row leads to a working add-on, yet its empty log requires that it is not called.
const UnusableAddOn kUnusable[] = {
    {"NotAnImage", [](const fs::path& e) { std::ofstream(e) << "not an add-on\n"; }, ""},
    {"EmptyFile", [](const fs::path& e) { std::ofstream{e}; }, ""},
    {"Folder", [](const fs::path& e) { fs::create_directory(e); }, ""},
    {"DanglingLink", [](const fs::path& e) { fs::create_symlink("nowhere.so", e); }, ""},
    {"LinkToAWorkingAddOnElsewhere",
     [](const fs::path& e) { fs::create_symlink(addOnPath("working"), e); }, ""},
    {"UndecoratedNameMissing",
     [](const fs::path& e) { fs::copy_file(addOnPath("undecorated"), e); }, ""},
    {"NullSymbol", [](const fs::path& e) { fs::copy_file(addOnPath("null_symbol"), e); }, ""},
    {"Throws", [](const fs::path& e) { fs::copy_file(addOnPath("throws"), e); }, "200 357\n"},
};

class EndReportUnusable : public EndReport,
                          public ::testing::WithParamInterface<UnusableAddOn> {};

TEST_P(EndReportUnusable, FallsBackToTheAlert) {
    GetParam().make(entry());
    std::string out = report(kNerds, kShoots);
    EXPECT_EQ(out.rfind("path for add on : " + entry().string() + "\n", 0), 0u) << out;
    expectOneReportAlert(kShoots, kNerds);
    EXPECT_EQ(addOnLog(), GetParam().expectedLog);
    // is_regular_file follows links, so the link to the working add-on is checked as well, while
    // the folder and the dangling link are passed over.
    if (fs::is_regular_file(entry())) {
        EXPECT_FALSE(stillLoaded(entry()));
    }
}

// The row names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Legacy, EndReportUnusable, ::testing::ValuesIn(kUnusable),
                         [](const auto& info) { return std::string(info.param.name); });

#else

TEST_F(EndReport, CurrentBuildNeverLooksForAnAddOn) {
    // The working variant is put in place on purpose: an empty log then means it was ignored, not
    // that it was absent.
    fs::copy_file(addOnPath("working"), entry());
    EXPECT_EQ(report(kNerds, kShoots), "");
    EXPECT_EQ(addOnLog(), "");
    expectOneReportAlert(kShoots, kNerds);
}

#endif

}  // namespace
