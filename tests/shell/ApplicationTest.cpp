// The application shell driven through the real game on the headless
// display: the menu, the messages it answers, the quit protocol's traces on
// each path, and start-up failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/bCApplication.h"
#include "app/bZorbaltMain.h"
#include "display/bCWinEcran.h"
#include "engine/gCMoteur.h"
#include "platform/app/AppDefs.h"
#include "platform/app/Message.h"
#include "platform/interface/Menu.h"
#include "platform/interface/MenuItem.h"
#include "tests/shell/GameSession.h"
#include "tests/shell/GifFixture.h"
#include "tests/shell/ProgramFolder.h"
#include "video/bCVideo.h"

using namespace shelltest;
namespace seam = zorbalt::platform::testing;
namespace fs = std::filesystem;

namespace {

// Picks the quitting traces out of all that the program prints, so that other output does not
// disturb the comparison.
const std::vector<std::string> kQuitPrefixes = {
    "CApplication::QuitRequested", "CWinEcran::QuitRequested", "CWinEcran::~CWinEcran",
    "CApplication::~CApplication", "CVideo::~CVideo"};

// One full round of the application's quit handler. Quitting through the application leaves this
// round twice, so it is kept as a block of its own.
const std::vector<std::string> kAppQuit = {
    "CApplication::QuitRequested",
    "CApplication::QuitRequested -- arret moteur",
    "CApplication::QuitRequested -- attend fin thread",
    "CApplication::QuitRequested -- apres fin thread",
};

// Joins the lists in the order given and keeps repeated lines, which matters because the order and
// number of traces are what is tested.
std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The end common to every path: the window is asked once more and prints 0, then the window, the
// application and the video object go, in that order.
const std::vector<std::string> kTeardown = {"CWinEcran::QuitRequested -- 0",
                                            "CWinEcran::~CWinEcran -- destructor",
                                            "CApplication::~CApplication -- destructor",
                                            "CVideo::~CVideo -- destructor"};

void PressKey(CWinEcran* window, const char* text, uint32 modifiers = 0) {
    seam::InjectKeyDown(window, text, 0, modifiers);
    seam::Sync(window);
}

TEST(ApplicationTest, MenuHoldsItsItemsMarksAndShortcuts) {
    ProgramFolder folder;
    folder.copyAllData();
    struct Item {
        const char* label;
        uint32 what;
        char shortcut;
        bool enabled, marked;
    };
    // A null label stands for a separator, and the loop compares nothing else in such a row. The
    // full-screen item is expected to be disabled while the windowed one is marked.
    const Item expected[] = {
        {"About Zorbalt\u2026", B_ABOUT_REQUESTED, 0, true, false},
        {nullptr, 0, 0, false, false},
        {"Grafx by Vog", FourCC("gVog"), 'S', true, true},
        {nullptr, 0, 0, false, false},
        {"Full Screen", FourCC("GamK"), 0, false, false},
        {"Windowed Screen", FourCC("WinK"), 0, false, true},
        {nullptr, 0, 0, false, false},
        {"Quit Zorbalt", B_QUIT_REQUESTED, 'Q', true, false},
    };
    const SessionResult run = RunGame([&](CApplication& app, CWinEcran* window) {
        // The loop is running; the menu is read before anything changes it.
        BMenu* menu = app.mMenu;
        EXPECT_STREQ(menu->Name(), "Zorbalt");
        // Has to be an ASSERT: the loop uses the menu's count to index expected, and a longer menu
        // would run past its end.
        ASSERT_EQ(menu->CountItems(), int32(std::size(expected)));
        for (int32 i = 0; i < menu->CountItems(); ++i) {
            SCOPED_TRACE(i);
            const BMenuItem* item = menu->ItemAt(i);
            const Item& e = expected[i];
            EXPECT_EQ(item->IsSeparator(), e.label == nullptr);
            if (e.label == nullptr) continue;
            EXPECT_STREQ(item->Label(), e.label);
            ASSERT_NE(item->Message(), nullptr);
            EXPECT_EQ(item->Message()->what, e.what);
            // Starts at a value that no item should give, so a Shortcut() that failed to fill it
            // in would not pass for "no modifiers".
            uint32 modifiers = 99;
            EXPECT_EQ(item->Shortcut(&modifiers), e.shortcut);
            if (e.shortcut != 0) {
                EXPECT_EQ(modifiers, 0u);
            }
            EXPECT_EQ(item->IsEnabled(), e.enabled);
            EXPECT_EQ(item->IsMarked(), e.marked);
        }
        // Index 2 is the entry after "About" and the first separator. The menu has a single
        // graphics entry, so the second pointer stays null.
        EXPECT_EQ(app.mGrafxItem0, menu->ItemAt(2));
        EXPECT_EQ(app.mGrafxItem1, nullptr);
        // Closing the window ends the session once the checks are done.
        seam::InjectCloseBox(window);
    });
    EXPECT_TRUE(run.started);
}

// Each path to quitting, with the traces it leaves.
TEST(ApplicationTest, QuitTracesOnEachPath) {
    struct Path {
        const char* name;
        std::function<void(CWinEcran*)> quit;
        std::vector<std::string> traces;
    };
    // The application's first round makes the window agree to close (1), which brings a second
    // round before the teardown. That is 4 + 1 + 4 + 4 = 13 lines. The close box starts at the
    // window, so it lacks the first round and leaves 9.
    const std::vector<std::string> viaApp =
        Concat({kAppQuit, {"CWinEcran::QuitRequested -- 1"}, kAppQuit, kTeardown});
    const Path paths[] = {
        {"menu shortcut Alt+Q", [](CWinEcran* w) { PressKey(w, "q", B_COMMAND_KEY); }, viaApp},
        {"weapon slot 7",
         [](CWinEcran* w) {
             // Keys go to the focus view, which the pointer's arrival picks.
             seam::InjectMouseMove(w, BPoint(320, 200));
             PressKey(w, "8");
         },
         viaApp},
        {"close box", [](CWinEcran* w) { seam::InjectCloseBox(w); },
         Concat({{"CWinEcran::QuitRequested -- 1"}, kAppQuit, kTeardown})},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        // Each path quits a whole game, so each gets its own folder and session.
        ProgramFolder folder;
        folder.copyAllData();
        const SessionResult run = RunGame([&](CApplication&, CWinEcran* window) { path.quit(window); });
        ASSERT_TRUE(run.started) << run.output;
        // Compares the complete list, so a missing, extra or misplaced trace fails, and the full
        // output is then shown.
        EXPECT_EQ(LinesStartingWith(run.output, kQuitPrefixes), path.traces) << run.output;
    }
}

TEST(ApplicationTest, GraphicsSetAboutBoxAndEndReportAnswerTheirMessages) {
    ProgramFolder folder;
    folder.copyAllData();
    struct Seen {
        AlertRecord alert;
        bool vogMarked;
        int grafxSet;
    };
    std::vector<Seen> seen;  // written on the application thread only
    // The callback notes the menu mark and the graphics set as each alert comes up. Read after the
    // run, they would show only the final state.
    AlertLog alerts([&](const AlertRecord& r) {
        seen.push_back({r, gApplication->mGrafxItem0->IsMarked(), gVideo->mGrafxSet.load()});
    });
    const SessionResult run = RunGame([&](CApplication& app, CWinEcran* window) {
        // Each alert opens after the messages posted before it were handled.
        app.PostMessage(FourCC("gTav"));
        app.PostMessage(B_ABOUT_REQUESTED);
        // Without this wait the shortcut below could switch the set back before the first alert
        // had noted it. The number counts alerts from the start of the run, hence 1, 2 and then 4.
        ASSERT_TRUE(alerts.waitFor(1));
        PressKey(window, "s", B_COMMAND_KEY);  // "Grafx by Vog"
        app.PostMessage(B_ABOUT_REQUESTED);
        ASSERT_TRUE(alerts.waitFor(2));
        // Sent without its two numbers first: the report must then show 0 for both. The second
        // message carries 200 and 357, which must appear in the text as nerds and shoots.
        app.PostMessage(FourCC("cEnd"));
        BMessage end(FourCC("cEnd"));
        end.AddInt32("nerd", 200);
        end.AddInt32("shoot", 357);
        app.PostMessage(&end);
        ASSERT_TRUE(alerts.waitFor(4));
        seam::InjectCloseBox(window);
    });
    ASSERT_TRUE(run.started);
    // An ASSERT, because the checks below index all four entries.
    ASSERT_EQ(seen.size(), 4u);

    const AlertRecord& about = seen[0].alert;
    EXPECT_EQ(about.title, "Zorbalt - About box");
    EXPECT_EQ(std::count(about.text.begin(), about.text.end(), '\n'), 11) << "twelve lines";
    EXPECT_EQ(about.buttons, std::vector<std::string>{"    OK    "});
    EXPECT_FALSE(seen[0].vogMarked) << "gTav unmarks Grafx by Vog";
    EXPECT_EQ(seen[0].grafxSet, 1);
    EXPECT_TRUE(seen[1].vogMarked);
    EXPECT_EQ(seen[1].grafxSet, 0);

    EXPECT_EQ(seen[2].alert.title, "Zorbalt End");
    EXPECT_NE(seen[2].alert.text.find("only 0 shoots\nto kick these damned 0 nerds."),
              std::string::npos)
        << seen[2].alert.text;
    EXPECT_NE(seen[3].alert.text.find("only 357 shoots\nto kick these damned 200 nerds."),
              std::string::npos)
        << seen[3].alert.text;
}

// Start-up failures: the program ends with the initialization message and
// status 0, having freed what it made.
TEST(ApplicationTest, StartUpFailuresEndWithTheInitializationMessage) {
    // A real picture, given the system colours, so that its size is what gets it refused. A case's
    // lambda holds it by reference, so it has to live as long as the table.
    GifPicture wrongFond(640, 481, 3);
    UseSystemColors(wrongFond);
    struct Case {
        const char* name;
        // Damages one thing in a complete copy of the program's data, so a failure can be traced
        // to that one thing.
        std::function<void(const ProgramFolder&)> spoil;
        const char* reason;  // a line printed on the way, or null
    };
    const Case cases[] = {
        {"no zorbalt_addon", [](const ProgramFolder& f) { fs::remove_all(f.file("zorbalt_addon")); },
         nullptr},
        {"no zorbalt_img", [](const ProgramFolder& f) { fs::remove_all(f.file("zorbalt_img")); },
         "CVideo::init\n"},
        {"sheet not a GIF",
         [](const ProgramFolder& f) {
             WriteFile(f.file("zorbalt_img/vog4_zorbalt.gif"), {'G', 'I', 'F', '?'});
         },
         "Can't load sprites\n"},
        {"empty background",
         [](const ProgramFolder& f) { WriteFile(f.file("zorbalt_img/tavro_nerdfond.gif"), {}); },
         "Can't load sprites\n"},
        {"background of the wrong size",
         [&](const ProgramFolder& f) { WriteGif(f.file("zorbalt_img/tavro_nerdfond.gif"), wrongFond); },
         "Can't load sprites\n"},
        {"a sound file missing",
         [](const ProgramFolder& f) { fs::remove(f.file("zorbalt_sound/n_gun.22m_8")); },
         "CViewEcran::init\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case keeps one case's damage out of the next.
        ProgramFolder folder;
        folder.copyAllData();
        // Must come before zorbaltMain(), which meets the damage while it starts up.
        c.spoil(folder);
        testing::internal::CaptureStdout();
        // The status is 0 even though start-up failed, so only the printed text tells the cases
        // apart.
        EXPECT_EQ(zorbaltMain(), 0);
        const std::string out = testing::internal::GetCapturedStdout();
        // Clears the pointers left by this run, so that the next case and later tests do not start
        // with objects from a program that has ended.
        gApplication = nullptr;
        gMoteur = nullptr;
        gVideo = nullptr;
        gThreadMoteur = nullptr;
        EXPECT_NE(out.find("Error during initialization...\n"), std::string::npos) << out;
        // The main loop must not have been entered; the destructor's trace below shows that the
        // application was still freed.
        EXPECT_EQ(out.find("CApplication::run"), std::string::npos) << out;
        EXPECT_NE(out.find("CApplication::~CApplication -- destructor\n"), std::string::npos) << out;
        if (c.reason != nullptr) {
            EXPECT_NE(out.find(c.reason), std::string::npos) << out;
        } else {
            // Without the add-on folder the program gives up sooner than in the other cases,
            // before any CApplication::init trace, so the absence of that trace is checked instead
            // of a reason.
            EXPECT_EQ(out.find("CApplication::init"), std::string::npos) << out;
        }
    }
}

}  // namespace
