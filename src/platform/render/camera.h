#pragma once
// Scene cameras and lights. The camera looks along its transform's forward (+Z) with +X to the
// right of the screen; the main
// camera draws to the window, others draw into their target texture first.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/render_list.h"
#include "platform/render/renderer.h"

namespace platform {

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;
  Vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  uint32_t cullingMask = 0xFFFFFFFFu;  // one bit per layer
  int depth = 0;                        // lower draws first
  // A window narrower than this width / height shows as much width as this shape would, the
  // view opening upwards and downwards instead of cutting the sides; 0 keeps the vertical view.
  float minAspect = 0.0f;
  std::shared_ptr<render::RenderTexture> targetTexture;
  // Sky: the scene's gradient sky and fog behind what it sees. SolidColor: cleared to
  // backgroundColor, alpha included, with neither, so a target can hold pictures on clear.
  enum class Clear { Sky, SolidColor };
  Clear clearFlags = Clear::Sky;
  // With a target: drawn on the next rendered frame only, then the camera disables itself.
  bool renderOnce = false;

  // The enabled camera tagged "MainCamera", else the first enabled one without a target.
  static Camera* main();

  Mat4 viewMatrix() const;
  render::CameraView view() const;
  // Pixels from the bottom-left of the screen (z = distance along forward).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // A world point at distance screen.z in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  float aspect() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

// Only one directional light is used: the first enabled.
class Light : public Component {
 public:
  Vec3 color{1.0f, 0.97f, 0.92f};
  float intensity = 1.0f;
  bool shadows = true;
  float shadowStrength = 0.65f;

  static Light* main();
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

// Scene-wide look: ambient light, fog and the gradient sky. The game sets the fog colour per theme.
struct RenderSettings {
  static inline Vec3 ambientLight{0.42f, 0.45f, 0.52f};
  static inline bool fog = true;
  static inline Vec4 fogColor{0.75f, 0.85f, 0.95f, 1.0f};
  static inline float fogStartDistance = 25.0f;
  static inline float fogEndDistance = 90.0f;
  static inline bool sky = true;
  static inline Vec4 skyTopColor{0.35f, 0.6f, 0.95f, 1.0f};
  static inline Vec4 skyHorizonColor{0.75f, 0.85f, 0.95f, 1.0f};
  static inline Vec4 skyBottomColor{0.85f, 0.9f, 0.95f, 1.0f};
  static inline float shadowDistance = 25.0f;
  static void Reset();
};

}  // namespace platform
