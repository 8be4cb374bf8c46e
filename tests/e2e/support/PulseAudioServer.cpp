#include "tests/e2e/support/PulseAudioServer.h"

namespace zorbalt::e2e {

bool PulseAudioServer::launch(std::string& error) {
    // -n: no default script, so nothing of the system's configuration is
    // loaded; anonymous clients, so no cookie is needed.
    const std::string sink = std::string("module-null-sink sink_name=") + kSink +
                             " rate=44100 channels=2 format=float32le";
    if (spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
               "--log-target=stderr", "-L", sink, "-L",
               "module-native-protocol-unix auth-anonymous=1"},
              "pulseaudio") < 0) {
        error = "cannot start pulseaudio";
        return false;
    }
    return true;
}

}  // namespace zorbalt::e2e
