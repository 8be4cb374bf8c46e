/*
 * Drives a menu bar with injected clicks, moves and keys, and checks both the pixels shown and the
 * codes of the messages that chosen items post. The messages go to a Receiver, which runs on a
 * thread of its own, so a test first lets the window finish through Sync and then lets the
 * receiver catch up through Received. Item positions come from the platform's layout functions, so
 * clicks and pixel samples follow the layout. The last test leaves the target out and expects the
 * message at the application.
 */
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/app/Looper.h"
#include "platform/interface/CanvasPainter.h"
#include "platform/interface/Menu.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/MenuLayout.h"
#include "platform/kernel/Kernel.h"
#include "tests/display/DisplayTestWindows.h"

namespace {

using namespace zorbalt::platform::testing;
using zorbalt::platform::IndexOf;
using zorbalt::platform::WidgetColors;
using zorbalt_test::HookCall;
using zorbalt_test::QuitWindow;
using zorbalt_test::RecordingView;
using zorbalt_test::RecordingWindow;

constexpr uint32 kAbout = FourCC("abou");
constexpr uint32 kGrafx = FourCC("gVog");
constexpr uint32 kFull = FourCC("GamK");
constexpr uint32 kUntargeted = FourCC("none");

// Codes arrive on the looper's thread and are taken on the test's, so both sides hold the mutex.
class Receiver : public BLooper {
public:
    void MessageReceived(BMessage* message) override {
        std::lock_guard<std::mutex> guard(mutex);
        codes.push_back(message->what);
    }
    std::vector<uint32> Take() {
        std::lock_guard<std::mutex> guard(mutex);
        std::vector<uint32> taken;
        taken.swap(codes);
        return taken;
    }
    std::mutex mutex;
    std::vector<uint32> codes;
};

// Waits until the receiver has handled everything posted to it so far.
std::vector<uint32> Received(Receiver* receiver) {
    std::atomic<bool> done{false};
    // The looper handles messages in order, so once the ping is handled, those posted before it
    // are too. The ping is addressed to the marker, which keeps its code out of the receiver's
    // list.
    struct Marker : BHandler {
        std::atomic<bool>* done;
        void MessageReceived(BMessage*) override { done->store(true); }
    } marker;
    marker.done = &done;
    // Adding and removing a handler needs the looper's lock, and the marker must belong to the
    // looper before a message can be posted to it.
    receiver->Lock();
    receiver->AddHandler(&marker);
    receiver->Unlock();
    BMessage ping(FourCC("ping"));
    receiver->PostMessage(&ping, &marker);
    // Waits at most 400 x 5 ms = 2 s, then goes on with what has been collected.
    for (int i = 0; i < 400 && !done.load(); ++i) snooze(5000);
    // The marker lives on this stack frame, so the looper must let go of it before the function
    // returns.
    receiver->Lock();
    receiver->RemoveHandler(&marker);
    receiver->Unlock();
    return receiver->Take();
}

// The tests address items by index, separators included: 0 About, 1 separator, 2 Grafx (marked), 3
// separator, 4 Full Screen (disabled).
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        receiver = new Receiver;
        receiver->Run();
        window = new RecordingWindow(BRect(0, 0, 199, 149));
        ASSERT_EQ(window->InitCheck(), B_OK);
        menu = new BMenu("Game");
        auto add = [&](const char* label, uint32 code, char shortcut) {
            auto* item = new BMenuItem(label, new BMessage(code), shortcut);
            item->SetTarget(receiver);
            menu->AddItem(item);
            return item;
        };
        add("About", kAbout, 0);
        menu->AddSeparatorItem();
        grafx = add("Grafx", kGrafx, 'S');
        grafx->SetMarked(true);
        menu->AddSeparatorItem();
        full = add("Full Screen", kFull, 'F');
        full->SetEnabled(false);
        auto* bar = new BMenuBar(BRect(0, 0, 200, 18), "bar");
        bar->AddItem(menu);
        // Starts in row 19, directly below the bar's rows 0 to 18; Layout uses the same 19 as the
        // top of the open menu.
        view = new RecordingView(BRect(0, 19, 199, 149), "view");
        window->Lock();
        window->AddChild(bar);
        window->AddChild(view);
        // Plain keys go to the focus view, so without this the shortcut test could not see the key
        // pressed without Alt.
        view->MakeFocus(true);
        window->Show();
        window->Unlock();
    }
    void TearDown() override {
        // The window goes first: its menu items target the receiver, which must outlive them.
        QuitWindow(window);
        QuitWindow(receiver);
    }

    void Click(BPoint where) {
        InjectMouseDown(window, where);
        InjectMouseUp(window, where);
    }
    std::vector<uint8> Pixels() {
        std::vector<uint8> pixels;
        int32 width = 0, height = 0;
        // EXPECT rather than ASSERT, since gtest's ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(Sync(window));
        EXPECT_TRUE(ReadWindowPixels(window, pixels, width, height));
        return pixels;
    }
    // The open menu's geometry, as the window lays it out.
    zorbalt::platform::DropDown Layout() {
        window->Lock();
        auto titles = zorbalt::platform::LayoutTitles(window->KeyMenuBar());
        auto drop = zorbalt::platform::LayoutDropDown(menu, titles[0].left, 19, 200);
        window->Unlock();
        return drop;
    }
    // Centred vertically only; across, it is a fixed 30 pixels from the menu's left edge.
    BPoint ItemCentre(int32 index) {
        const auto drop = Layout();
        return BPoint(float(drop.left + 30), float((drop.items[size_t(index)].top + drop.items[size_t(index)].bottom) / 2));
    }
    // The pixels of a column range of one item's row.
    std::vector<uint8> RowPart(const std::vector<uint8>& pixels, int32 index, int32 from, int32 to) {
        const auto drop = Layout();
        std::vector<uint8> part;
        for (int32 y = drop.items[size_t(index)].top; y <= drop.items[size_t(index)].bottom; ++y) {
            // Both column limits are inclusive and count from the menu's left edge. The window is
            // 200 pixels wide, so x 5, y 30 is at 30 * 200 + 5 = 6005.
            for (int32 x = drop.left + from; x <= drop.left + to; ++x) part.push_back(pixels[size_t(y) * 200 + size_t(x)]);
        }
        return part;
    }

    Receiver* receiver = nullptr;
    RecordingWindow* window = nullptr;
    BMenu* menu = nullptr;
    BMenuItem* grafx = nullptr;
    BMenuItem* full = nullptr;
    RecordingView* view = nullptr;
};

TEST_F(MenuTest, AltLetterInvokesTheEnabledItemWithThatShortcut) {
    InjectKeyDown(window, "s", 0x96, B_COMMAND_KEY);
    InjectKeyDown(window, "S", 0x96, B_COMMAND_KEY | B_SHIFT_KEY);
    InjectKeyDown(window, "f", 0x89, B_COMMAND_KEY);  // disabled
    InjectKeyDown(window, "s", 0x96);                 // no Alt: a plain key
    ASSERT_TRUE(Sync(window));
    // Two codes, because neither Shift nor the letter's case keeps the shortcut from matching.
    EXPECT_EQ(Received(receiver), (std::vector<uint32>{kGrafx, kGrafx}));
    // Alt+F is missing here as well: a disabled item's shortcut does not fall through to the view
    // as a key.
    EXPECT_EQ(view->Take(), (std::vector<HookCall>{{"key", {}, 0, "s", 0x96}}));
}

TEST_F(MenuTest, AMenuOpensOnAClickAndClosesOnAChoiceEscapeOrAClickElsewhere) {
    // The reference for each closing below: equal pixels mean that what the menu covered has been
    // restored.
    const std::vector<uint8> closed = Pixels();
    Click(BPoint(10, 9));
    const std::vector<uint8> open = Pixels();
    EXPECT_NE(open, closed);

    Click(ItemCentre(4));  // disabled: nothing, the menu stays
    Click(ItemCentre(1));  // a separator: the same
    EXPECT_EQ(Pixels(), open);
    EXPECT_TRUE(Received(receiver).empty());

    // The item under the pointer lights up.
    InjectMouseMove(window, ItemCentre(2));
    EXPECT_NE(Pixels(), open);
    Click(ItemCentre(2));
    EXPECT_EQ(Pixels(), closed);
    EXPECT_EQ(Received(receiver), (std::vector<uint32>{kGrafx}));

    Click(BPoint(10, 9));
    InjectKeyDown(window, "\x1b", B_ESCAPE_KEY);
    EXPECT_EQ(Pixels(), closed);

    Click(BPoint(10, 9));
    // Drops what was recorded so far, so that a "down" found below can only come from the closing
    // click.
    view->Take();
    Click(BPoint(150, 120));
    EXPECT_EQ(Pixels(), closed);
    for (const HookCall& call : view->Take()) EXPECT_NE(call.hook, "down") << "the closing press is the menu's";
    EXPECT_TRUE(Received(receiver).empty());

    // Pressing the title and releasing over an item chooses it.
    InjectMouseDown(window, BPoint(10, 9));
    // The button is held throughout, so the release alone makes the choice.
    InjectMouseMove(window, ItemCentre(0), B_PRIMARY_MOUSE_BUTTON);
    InjectMouseUp(window, ItemCentre(0));
    EXPECT_EQ(Pixels(), closed);
    EXPECT_EQ(Received(receiver), (std::vector<uint32>{kAbout}));
}

TEST_F(MenuTest, MarksAndDisabledItemsShowAndFollowChangesFromAnyThread) {
    const uint8 ink = IndexOf(WidgetColors::Get().text);
    const uint8 panel = IndexOf(WidgetColors::Get().panel);
    Click(BPoint(10, 9));
    std::vector<uint8> pixels = Pixels();
    auto has = [](const std::vector<uint8>& part, uint8 index) { return std::count(part.begin(), part.end(), index) > 0; };
    // Columns 2 to 18 cover the mark and 20 to 60 the start of the label, so the two are checked
    // separately.
    EXPECT_TRUE(has(RowPart(pixels, 2, 2, 18), ink)) << "marked";
    EXPECT_FALSE(has(RowPart(pixels, 0, 2, 18), ink)) << "not marked";
    const std::vector<uint8> disabledLabel = RowPart(pixels, 4, 20, 60);
    EXPECT_FALSE(has(disabledLabel, ink)) << "greyed, not black";
    // Lack of the text colour would also fit a label that was not drawn, so some pixel must differ
    // from the panel.
    EXPECT_TRUE(std::any_of(disabledLabel.begin(), disabledLabel.end(), [&](uint8 p) { return p != panel; }));

    // Another thread changes the items while the window draws them.
    std::thread changer([&] {
        // The last pass has i = 49, which is odd: Grafx ends unmarked and Full Screen enabled, the
        // reverse of SetUp, however the threads interleave.
        for (int i = 0; i < 50; ++i) {
            grafx->SetMarked(i % 2 == 0);
            full->SetEnabled(i % 2 == 1);
        }
    });
    changer.join();
    pixels = Pixels();
    EXPECT_FALSE(has(RowPart(pixels, 2, 2, 18), ink)) << "unmarked";
    EXPECT_TRUE(has(RowPart(pixels, 4, 20, 60), ink)) << "enabled";
    Click(ItemCentre(4));
    ASSERT_TRUE(Sync(window));
    EXPECT_EQ(Received(receiver), (std::vector<uint32>{kFull}));
}

// Counts on the application's thread while the test polls, hence the atomic; the message still
// goes on to the base class.
class RecordingApp : public BApplication {
public:
    RecordingApp() : BApplication("application/x-vnd.zorbalt-test") {}
    void MessageReceived(BMessage* message) override {
        if (message->what == kUntargeted) untargeted.fetch_add(1);
        BApplication::MessageReceived(message);
    }
    std::atomic<int> untargeted{0};
};

TEST(MenuTargetTest, AnItemWithoutTargetPostsToTheApplication) {
    auto* app = new RecordingApp;
    // Run does not return until the application quits, so it gets its own thread.
    std::thread appThread([app] { app->Run(); });
    auto* window = new RecordingWindow(BRect(0, 0, 99, 49));
    auto* menu = new BMenu("Game");
    menu->AddItem(new BMenuItem("Anything", new BMessage(kUntargeted), 'A'));
    auto* bar = new BMenuBar(BRect(0, 0, 100, 18), "bar");
    bar->AddItem(menu);
    window->Lock();
    window->AddChild(bar);
    window->Show();
    window->Unlock();
    InjectKeyDown(window, "a", 0x9e, B_COMMAND_KEY);
    ASSERT_TRUE(Sync(window));
    // Sync covers the window's thread only; the application handles the message on another.
    for (int i = 0; i < 400 && app->untargeted.load() == 0; ++i) snooze(5000);
    EXPECT_EQ(app->untargeted.load(), 1);
    app->PostMessage(B_QUIT_REQUESTED);  // asks the window, which agrees
    // Run must have returned before the object is deleted.
    appThread.join();
    delete app;
}

}  // namespace
