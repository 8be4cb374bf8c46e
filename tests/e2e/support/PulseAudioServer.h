// PulseAudio 16 with module-null-sink and the native protocol only, run
// without --system as root too: its folders are the test's own.
#pragma once

#include "tests/e2e/support/SoundServer.h"

namespace zorbalt::e2e {

class PulseAudioServer : public SoundServer {
public:
    using SoundServer::SoundServer;
    const char* name() const override { return "PulseAudio"; }

protected:
    bool launch(std::string& error) override;
};

}  // namespace zorbalt::e2e
