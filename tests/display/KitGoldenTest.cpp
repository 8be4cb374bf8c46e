// The kits' own drawing pinned pixel for pixel: the game menu open, the
// about box and the game's alerts, as the game shows them.
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app/bCApplication.h"
#include "platform/interface/Alert.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/interface/Menu.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/MenuLayout.h"
#include "tests/display/DisplayTestWindows.h"
#include "tests/display/GoldenPicture.h"

namespace {

using namespace zorbalt::platform::testing;
using zorbalt_test::MatchesGolden;
using zorbalt_test::PictureOf;
using zorbalt_test::QuitWindow;

class KitGoldenTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string why = zorbalt_test::WhyGoldensDoNotApply();
        if (!why.empty()) GTEST_SKIP() << why;
    }

    // Shows the alert that open() opens on a thread of its own, draws it,
    // then answers it with Enter.
    zorbalt_test::IndexedPicture AlertPicture(const std::function<void()>& open) {
        std::thread shower(open);
        BWindow* alert = WaitForAlertWindow();
        zorbalt_test::IndexedPicture picture;
        if (alert != nullptr) {
            picture = PictureOf(alert);
            const char enter[] = {char(B_RETURN), 0};
            InjectKeyDown(alert, enter, 0x47);
        } else {
            ADD_FAILURE() << "no alert opened";
        }
        shower.join();
        return picture;
    }
};

// The game's menu in a window as narrow as the menu allows, its title open
// and "Grafx by Vog" under the pointer: every widget colour but the alert's
// band shows, with marks, shortcuts, separators and greyed items.
TEST_F(KitGoldenTest, TheGameMenuOpenWithAnItemLit) {
    struct Entry {
        const char* label;  // null for a separator
        char shortcut;
        bool enabled, marked;
    };
    const Entry entries[] = {
        {"About Zorbalt\u2026", 0, true, false}, {nullptr, 0, true, false},
        {"Grafx by Vog", 'S', true, true},       {nullptr, 0, true, false},
        {"Full Screen", 0, false, false},        {"Windowed Screen", 0, false, true},
        {nullptr, 0, true, false},               {"Quit Zorbalt", 'Q', true, false},
    };
    auto* window = new zorbalt_test::RecordingWindow(BRect(0, 0, 239, 159), "menu");
    auto* menu = new BMenu("Zorbalt", B_ITEMS_IN_COLUMN);
    for (const Entry& entry : entries) {
        if (entry.label == nullptr) {
            menu->AddSeparatorItem();
            continue;
        }
        auto* item = new BMenuItem(entry.label, new BMessage(FourCC("none")), entry.shortcut, 0);
        item->SetEnabled(entry.enabled);
        item->SetMarked(entry.marked);
        menu->AddItem(item);
    }
    auto* bar = new BMenuBar(BRect(0, 0, 240, 18), "bar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, true);
    bar->AddItem(menu);
    window->Lock();
    window->AddChild(bar);
    window->AddChild(new zorbalt_test::RecordingView(BRect(0, 19, 239, 159), "view"));
    window->Show();
    const auto titles = zorbalt::platform::LayoutTitles(bar);
    const auto drop = zorbalt::platform::LayoutDropDown(menu, titles.at(0).left, 19, 240);
    window->Unlock();

    const BPoint title(float(titles[0].left + 5), 9);
    InjectMouseDown(window, title);
    InjectMouseUp(window, title);
    const auto& grafx = drop.items.at(2);
    InjectMouseMove(window, BPoint(float(drop.left + 30), float((grafx.top + grafx.bottom) / 2)));
    EXPECT_TRUE(MatchesGolden("menu-open", PictureOf(window)));
    QuitWindow(window);
}

// The about box as the application opens it; the sound alert, and the
// error alert short enough to take the narrowest width, as the game makes
// them.
TEST_F(KitGoldenTest, TheAboutBoxAndTheGamesAlerts) {
    struct Case {
        const char* golden;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"about-box",
         [] {
             CApplication application;
             application.AboutRequested();
         }},
        {"sound-alert",
         [] {
             (new BAlert("Zorbalt Sound Error",
                         "Sound couldn't get initialized correctly.\n(This does not prevent the game from running.)",
                         "Keep Cool !", nullptr, nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT))
                 ->Go();
         }},
        {"error-alert",
         [] {
             (new BAlert("Zorbalt Error", "Unhandled Exception thrown,\ncatched in main()", "   OK   ", nullptr,
                         nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT))
                 ->Go();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        EXPECT_TRUE(MatchesGolden(c.golden, AlertPicture(c.open)));
    }
}

}  // namespace
