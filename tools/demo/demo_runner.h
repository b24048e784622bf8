#pragma once
// Runs the demo scene: in a window until it is closed, or offscreen for a screenshot.

#include "platform/app/options.h"

namespace demo {

// Returns the process exit code: 0 on success, 1 when no window or GL could be had.
int Run(const platform::AppOptions& options);
// Draw calls (3D, shadow and overlay) of the last frame of a screenshot run.
inline int lastDrawCalls = 0;

}  // namespace demo
