#include "platform/sdl/AudioHold.h"

namespace zorbalt::platform::sdl {

bool AudioOutputHeldBack() { return false; }

}  // namespace zorbalt::platform::sdl
