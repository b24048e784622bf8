#pragma once
// The desktop host behind RunApp: a window (or a hidden one for --screenshot), SDL events
// turned into touches and key input, frame pacing to Time::targetFrameRate, and quit when the
// window closes.

#include "platform/app/app.h"

namespace platform {

// Without a display (and no --screenshot) it prints why and returns 1 instead of crashing.
AppResult RunWindowLoop(const AppDesc& desc, const AppOptions& options, const ReplaySetup& replays = {});

}  // namespace platform
