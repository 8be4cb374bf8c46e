#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Tests never need a desktop or a sound card; a test that wants X11 or
    // the disk audio driver sets its own before it starts SDL.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
