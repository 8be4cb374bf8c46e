/*
 * Turns a command line into one run of the game and an exit status. The argc form handles help,
 * version and errors itself, then fills the settings, prepares the replay session and passes it
 * on. The session form owns the application for the length of the run; the form without arguments
 * passes it null.
 */
#include "app/bZorbaltMain.h"

#include <cstdio>
#include <new>

#include "app/bCApplication.h"
#include "port/replay/bCReplaySession.h"
#include "port/commandline/bCommandLine.h"
#include "platform/app/PortMessage.h"
#include "platform/interface/Alert.h"
#include "platform/sdl/EarlyDesktop.h"
#include "port/settings/PortSettings.h"

int zorbaltMain() {
    return zorbaltMain(nullptr);
}

int zorbaltMain(CReplaySession* replay) {
    // The traces are the program's log: keep each line even if it is killed.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    CApplication application;
    gApplication = &application;
    application.mReplay = replay;
    try {
        if (application.init()) {
            application.run();
        } else {
            std::printf("Error during initialization...\n");
        }
    } catch (...) {
        // The application object is still alive here, so the alert can be shown; its destructor
        // then stops the engine if that is still running.
        BAlert* alert = new (std::nothrow)
            BAlert("Zorbalt Error", "Unhandled Exception thrown,\ncatched in main()", "   OK   ",
                   nullptr, nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
        if (alert != nullptr) alert->Go();
    }
    std::fflush(stdout);
    // The status is read before the local application is destroyed. A failed start-up without a
    // replay also gives 0.
    return replay != nullptr ? replay->exitStatus() : 0;
}

int zorbaltMain(int argc, char** argv) {
    const CommandLine line = parseCommandLine(argc, argv);
    const char* program = argc > 0 ? argv[0] : nullptr;
    switch (line.action) {
        case CommandLine::Action::kHelp:
            std::fputs(commandLineUsage(program).c_str(), stdout);
            return 0;
        case CommandLine::Action::kVersion:
            std::fputs(commandLineVersion().c_str(), stdout);
            return 0;
        case CommandLine::Action::kError:
            std::fprintf(stderr, "%s: %s\n", zorbalt::platform::ProgramName(), line.error.c_str());
            std::fputs(commandLineUsage(program).c_str(), stderr);
            return kCommandLineErrorStatus;
        case CommandLine::Action::kPlay:
            break;
    }
    fillPortSettings(line.choices);
    // A local declared before the session, so it lasts until both the game and the session are
    // finished.
    const zorbalt::platform::sdl::EarlyDesktop desktop;
    CReplaySession replay(line.replay);
    if (!replay.prepare()) return CReplaySession::kBadReplay;
    return zorbaltMain(&replay);
}
