// PipeWire 0.3 headless: a session bus of its own, then pipewire,
// wireplumber and pipewire-pulse. Its graph runs at 44,100 frames a second
// so that nothing is resampled. The bus stays up across a kill, as a
// desktop's session bus does.
#pragma once

#include <sys/types.h>

#include "tests/e2e/support/SoundServer.h"

namespace zorbalt::e2e {

class PipeWireServer : public SoundServer {
public:
    using SoundServer::SoundServer;
    ~PipeWireServer() override;
    const char* name() const override { return "PipeWire"; }

protected:
    bool launch(std::string& error) override;
    bool makeSink(std::string& error) override;

private:
    pid_t mBus = -1;
};

}  // namespace zorbalt::e2e
