#pragma once
// How the player wants the screen to move and sit. The application sets these from its own
// settings; the engine's parts read them, so a game asks for effects as usual and never checks:
//   reducedMotion  camera shakes and scale punches are dropped, overshooting eases settle
//                  instead, tweens run shorter, celebration bursts do not play, the kit's
//                  controls press and pop in without a bounce
//   mirrored       layouts marked as mirrorable are placed reflected left to right (a
//                  left-handed layout)
//   textScale      every interface text is drawn this much larger, as far as its box allows

namespace platform {

// What motion was actually shown, counted by the parts that show it: shakes that reached a
// camera and punches that swung a scale. For tests and the developer log.
struct MotionShown {
  int shakes = 0;
  int punches = 0;
};

struct Comfort {
  static inline bool reducedMotion = false;
  static inline bool mirrored = false;
  static inline float textScale = 1.0f;

  // Tweens run this fraction of their length while motion is reduced.
  static constexpr float kReducedTweenLength = 0.5f;
  // The larger-text option's scale.
  static constexpr float kLargerText = 1.25f;

  static inline MotionShown shown;
};

}  // namespace platform
