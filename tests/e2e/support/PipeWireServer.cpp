/*
 * Brings up a private session bus and, after it, the three PipeWire daemons. launch() can run
 * again after a kill: the bus held in mBus is reused, while the daemons are spawned afresh.
 * makeSink() works through pactl, so it needs the pulse daemon that launch() starts last.
 */
#include "tests/e2e/support/PipeWireServer.h"

#include <signal.h>
#include <sys/wait.h>

#include <fstream>

#include "tests/e2e/support/Command.h"

namespace fs = std::filesystem;

namespace zorbalt::e2e {

PipeWireServer::~PipeWireServer() {
    // The daemons go before the bus they use. The waitpid() below reaps the bus, so no zombie is
    // left.
    kill();
    if (mBus > 0) {
        ::kill(mBus, SIGKILL);
        waitpid(mBus, nullptr, 0);
    }
}

bool PipeWireServer::launch(std::string& error) {
    const fs::path bus = runtimeDir() / "bus";
    if (mBus <= 0) {
        // A socket file left by an earlier bus would end the wait below before the new bus
        // listens.
        std::error_code ec;
        fs::remove(bus, ec);
        mBus = SpawnTied({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                          "--address=unix:path=" + bus.string()},
                         MergedEnvironment(daemonEnvironment()), "", "", "");
        if (mBus < 0 || !waitForPath(bus, error)) {
            error = "no session bus: " + error;
            return false;
        }
    }
    // Written before pipewire starts, because it reads its configuration at startup.
    const fs::path drop = configDir() / "pipewire" / "pipewire.conf.d";
    fs::create_directories(drop);
    std::ofstream(drop / "zorbalt-rate.conf")
        << "context.properties = {\n  default.clock.rate = 44100\n"
           "  default.clock.allowed-rates = [ 44100 ]\n}\n";

    if (spawn({"pipewire"}, "pipewire") < 0) {
        error = "cannot start pipewire";
        return false;
    }
    // The next two daemons are clients of this socket, so it must exist before they start.
    if (!waitForPath(runtimeDir() / "pipewire-0", error)) return false;
    if (spawn({"wireplumber"}, "wireplumber") < 0 ||
        spawn({"pipewire-pulse"}, "pipewire-pulse") < 0) {
        error = "cannot start wireplumber or pipewire-pulse";
        return false;
    }
    return true;
}

bool PipeWireServer::makeSink(std::string& error) {
    std::string said;
    if (!pactl({"load-module", "module-null-sink", std::string("sink_name=") + kSink, "rate=44100",
                "channels=2", "format=float32le"},
               &said) ||
        !pactl({"set-default-sink", kSink}, &said)) {
        error = "no null sink on PipeWire: " + said;
        return false;
    }
    return true;
}

}  // namespace zorbalt::e2e
