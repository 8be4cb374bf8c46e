#include <gtest/gtest.h>

#include "display/bCEngineGate.h"
#include "display/bCWinEcran.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/testing/DisplayTestSeam.h"
#include "tests/engine/EnginePort.h"
#include "tests/engine/FakeComposer.h"
#include "tests/engine/RecordingApp.h"
#include "tests/engine/TestMoteur.h"

namespace seam = zorbalt::platform::testing;

namespace {

// Function keys are told by the scan code of the message the game window is
// handling, so they are pressed on a real game window.
TEST(WindowKeys, FunctionKeysF1ToF8SelectSlotsAndOthersNothing) {
    RecordingApp app;
    FakeComposer composer;
    EnginePort port;
    TestMoteur engine(0);
    auto* window = new CWinEcran(BRect(100, 30, 739, 509), "Zorbalt");
    ASSERT_TRUE(window->init());
    composer.video().mWindow = window;
    CEngineGate::open(&engine);

    seam::InjectMouseMove(window, BPoint(100, 100));  // the playfield view takes the focus
    const char function[2] = {char(B_FUNCTION_KEY), 0};
    for (int32 scanCode : {2, 9, 10, 1}) seam::InjectKeyDown(window, function, scanCode);  // F1, F8, F9, Escape's
    seam::InjectKeyDown(window, "f", 0x3d);
    ASSERT_TRUE(seam::Sync(window));

    const uint32 arm = FourCC("mArm");
    EXPECT_EQ(port.drain(), (std::vector<PortMessage>{{arm, 0, 0}, {arm, 7, 0}, {arm, 0, 0}}));

    CEngineGate::close();
    composer.video().mWindow = nullptr;
    if (window->Lock()) window->Quit();
}

}  // namespace
