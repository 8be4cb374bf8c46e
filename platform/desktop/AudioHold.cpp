/*
 * Answers both of the audio output's questions with a fixed false.
 */
#include "platform/sdl/AudioHold.h"

namespace zorbalt::platform::sdl {

bool AudioOutputHeldBack() { return false; }

bool AudioPullMustNotWait() { return false; }

}  // namespace zorbalt::platform::sdl
