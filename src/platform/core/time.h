#pragma once
// Frame and step timing, set by the engine at the start of each frame. During fixed steps
// deltaTime reads fixedDeltaTime, so per-step code may use either.

#include <cstdint>

namespace platform {

struct Time {
  static inline float deltaTime = 0;          // scaled, clamped to maximumDeltaTime
  static inline float unscaledDeltaTime = 0;  // real seconds since the last frame
  static inline float fixedDeltaTime = 0.02f;
  static inline float maximumDeltaTime = 1.0f / 3.0f;  // a stall never runs more physics than this
  static inline float timeScale = 1;
  // The app is in the background (focus lost, minimised): scaled time stands still whatever the
  // time scale, which the game keeps for when it comes back.
  static inline bool appPaused = false;
  static inline int targetFrameRate = 60;  // windowed frame pacing; <= 0 means unpaced
  static inline double time = 0;                // scaled seconds since the app started
  static inline double unscaledTime = 0;        // real seconds since the app started
  static inline double timeSinceSceneLoad = 0;  // scaled seconds since the scene was built
  static inline uint64_t frameCount = 0;
  static inline bool inFixedStep = false;

  static void Reset();
};

// The window's drawable size in pixels and its density; set by the app.
struct Screen {
  static inline int width = 540;
  static inline int height = 960;
  static inline float dpi = 160;
};

}  // namespace platform
