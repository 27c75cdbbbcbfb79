#pragma once
// The system's recognizer and sound devices for the player's detection waits: what
// start-up passes to `Engine::create` so that real runs look and listen through
// Windows (the native tests pass fakes instead).

#include "engine/engine.h"

namespace pentilay {

// Both live until the process ends.
DetectionDevices windows_detection_devices();

} // namespace pentilay
