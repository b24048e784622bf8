/*
 * Turns component state into the matrices and lens values the renderer needs, and converts between
 * world and window coordinates. Both conversions use the same product of projection and
 * viewMatrix, so a change to view() or viewMatrix() moves drawing and picking together. Cameras
 * and lights sit in a DrawList while enabled, and each main() searches its list in registration
 * order.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/render/drawable.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// Camera
// ---------------------------------------------------------------------------------------------
Camera* Camera::main() {
  Camera* fallback = nullptr;
  for (Camera* c : DrawList<Camera>::items()) {
    if (!c->isActiveAndEnabled() || c->targetTexture) continue;
    if (c->object().CompareTag("MainCamera")) return c;
    // Only the earliest registered untagged camera is remembered, and the search goes on because a
    // tagged one further down still wins.
    if (fallback == nullptr) fallback = c;
  }
  return fallback;
}

float Camera::aspect() const {
  if (targetTexture) return static_cast<float>(targetTexture->width()) / static_cast<float>(targetTexture->height());
  return Screen::height > 0 ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height) : 1.0f;
}

Mat4 Camera::viewMatrix() const {
  // Looking along +Z with +X to the right is a left-handed frame: flip Z into GL's camera space.
  // The mirror keeps a level laid out along +X running left to right on screen.
  const Mat4 world = glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  // The object's scale is left out of world, so a scaled object does not distort the view. A point
  // 5 units ahead has z = 5 in the object's frame, and the mirror makes it -5, which is in front
  // of a GL camera.
  return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

render::CameraView Camera::view() const {
  render::CameraView v;
  v.view = viewMatrix();
  v.fieldOfView = fieldOfView;
  const float a = aspect();
  if (minAspect > 0.0f && a > 0.0f && a < minAspect) {
    // Narrower than the shape the scene was framed for: open the vertical view until the
    // framed width fits again.
    const float half = glm::radians(fieldOfView) * 0.5f;
    // Visible width goes with tan(half) * aspect, so the tangent is scaled and not the angle. With
    // 60 degrees, minAspect 1 and an aspect of 0.5, the tangent goes from 0.577 to 1.155 and the
    // view opens to about 98 degrees.
    v.fieldOfView = glm::degrees(2.0f * std::atan(std::tan(half) * minAspect / a));
  }
  v.nearPlane = nearClipPlane;
  v.farPlane = farClipPlane;
  v.orthographic = orthographic;
  v.orthographicSize = orthographicSize;
  v.clearColor = backgroundColor;
  return v;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Mat4 vp = view().Projection(aspect()) * viewMatrix();
  const Vec4 clip = vp * Vec4(world, 1.0f);
  // Avoids dividing by zero for points in the plane of a perspective camera. Negative w is kept,
  // so a point behind the camera still yields x and y; callers must check that z is positive.
  const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  const Vec2 ndc(clip.x / w, clip.y / w);
  const float distance = glm::dot(world - transform().position(), transform().forward());
  return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(Screen::width), (ndc.y * 0.5f + 0.5f) * static_cast<float>(Screen::height),
          distance};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Mat4 inv = glm::inverse(view().Projection(aspect()) * viewMatrix());
  const Vec2 ndc(screen.x / static_cast<float>(std::max(Screen::width, 1)) * 2.0f - 1.0f,
                 screen.y / static_cast<float>(std::max(Screen::height, 1)) * 2.0f - 1.0f);
  Vec4 nearP = inv * Vec4(ndc, -1.0f, 1.0f), farP = inv * Vec4(ndc, 1.0f, 1.0f);
  const Vec3 a = Vec3(nearP) / nearP.w, b = Vec3(farP) / farP.w;
  const Vec3 dir = glm::normalize(b - a);
  // Walk along the ray until the depth along forward equals screen.z.
  const Vec3 eye = transform().position(), fwd = transform().forward();
  const float along = glm::dot(dir, fwd);
  const float startDepth = glm::dot(a - eye, fwd);
  // Each unit walked gains only along units of depth, which is less than 1 away from the view's
  // centre line. With startDepth 0.3, along 0.8 and screen.z 10, t is 9.7 / 0.8 = 12.125. A ray
  // that gains no depth stays at its near-plane point.
  const float t = std::abs(along) > 1e-6f ? (screen.z - startDepth) / along : 0.0f;
  return a + dir * t;
}

void Camera::OnEnable() { DrawList<Camera>::Add(this); }
void Camera::OnDisable() { DrawList<Camera>::Remove(this); }
void Camera::OnDestroy() { DrawList<Camera>::Remove(this); }

// ---------------------------------------------------------------------------------------------
// Light
// ---------------------------------------------------------------------------------------------
Light* Light::main() {
  for (Light* l : DrawList<Light>::items()) {
    // Re-enabling a light adds it at the back of the list, so another enabled light may then take
    // its place as main.
    if (l->isActiveAndEnabled()) return l;
  }
  return nullptr;
}

void Light::OnEnable() { DrawList<Light>::Add(this); }
void Light::OnDisable() { DrawList<Light>::Remove(this); }
void Light::OnDestroy() { DrawList<Light>::Remove(this); }

// These values repeat the initialisers in the header; change both together, or a reset scene will
// look different from a fresh start.
void RenderSettings::Reset() {
  ambientLight = {0.42f, 0.45f, 0.52f};
  fog = true;
  fogColor = {0.75f, 0.85f, 0.95f, 1.0f};
  fogStartDistance = 25.0f;
  fogEndDistance = 90.0f;
  sky = true;
  skyTopColor = {0.35f, 0.6f, 0.95f, 1.0f};
  skyHorizonColor = {0.75f, 0.85f, 0.95f, 1.0f};
  skyBottomColor = {0.85f, 0.9f, 0.95f, 1.0f};
  shadowDistance = 25.0f;
}

}  // namespace platform
