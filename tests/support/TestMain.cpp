#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Tests never need a desktop or a sound card; a test that wants X11 or
    // the disk audio driver sets its own before it starts SDL.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // With no session bus named, SDL's D-Bus library forks to look for a
    // launcher of one; in the sanitizer builds that child can hang on a lock
    // another thread held at the fork, and the program's start with it.
    // No test needs a bus, and the games the tests start inherit this.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zorbalt-test-bus", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
