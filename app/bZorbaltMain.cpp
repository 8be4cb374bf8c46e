#include "app/bZorbaltMain.h"

#include <cstdio>
#include <new>

#include "app/bCApplication.h"
#include "platform/interface/Alert.h"

int zorbaltMain() {
    // The traces are the program's log: keep each line even if it is killed.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    CApplication application;
    gApplication = &application;
    try {
        if (application.init()) {
            application.run();
        } else {
            std::printf("Error during initialization...\n");
        }
    } catch (...) {
        BAlert* alert = new (std::nothrow)
            BAlert("Zorbalt Error", "Unhandled Exception thrown,\ncatched in main()", "   OK   ",
                   nullptr, nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
        if (alert != nullptr) alert->Go();
    }
    std::fflush(stdout);
    return 0;
}
