#include "platform/effects/camera_shake.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

using namespace platform;

TEST(CameraShake, ReturnsTheCameraExactlyToItsUnshakenPose) {
  CameraShaker shaker;
  shaker.ShakeOnce(8, 15, 0.2f, 0.2f);  // death
  shaker.ShakeOnce(1, 20, 0.1f, 0.2f);  // landing, overlapping
  // A follow moves the camera every frame; the shake is applied on top after it and taken off
  // (by restoring the saved pose) before the next follow step, so the two never fight.
  glm::vec3 unshaken(0.1f, 3.0f, -10.0f);
  glm::vec3 camera = unshaken;
  float maxOffset = 0;
  const float dt = 1.0f / 60.0f;
  for (int frame = 0; frame < 60; ++frame) {
    camera = unshaken;                              // restore
    unshaken = camera + glm::vec3(0.013f, 0, 0);    // follow step
    camera = unshaken + shaker.Update(dt).position; // shake on top
    maxOffset = std::max(maxOffset, glm::length(camera - unshaken));
  }
  EXPECT_GT(maxOffset, 0.05f) << "the shake should be visible";
  EXPECT_EQ(shaker.activeCount(), 0u);
  EXPECT_EQ(shaker.current().position, glm::vec3(0.0f));
  EXPECT_EQ(shaker.current().rotationDegrees, glm::vec3(0.0f));
  EXPECT_EQ(camera, unshaken);
}

TEST(CameraShake, OverlappingShakesAddUpAndStayWithinTheirMagnitude) {
  // The same two shakes together, and each alone (the other with magnitude 0, to keep seeds).
  CameraShaker both(7), onlyFirst(7), onlySecond(7);
  both.ShakeOnce(5, 15, 0.15f, 0.15f);
  both.ShakeOnce(3, 10, 0.2f, 0.2f);
  onlyFirst.ShakeOnce(5, 15, 0.15f, 0.15f);
  onlyFirst.ShakeOnce(0, 10, 0.2f, 0.2f);
  onlySecond.ShakeOnce(0, 15, 0.15f, 0.15f);
  onlySecond.ShakeOnce(3, 10, 0.2f, 0.2f);
  glm::vec3 previous(0.0f);
  for (int frame = 0; frame < 32; ++frame) {
    const auto sum = both.Update(0.01f);
    const auto a = onlyFirst.Update(0.01f), b = onlySecond.Update(0.01f);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(sum.position[axis], a.position[axis] + b.position[axis], 1e-5f);
      EXPECT_LE(std::abs(sum.position[axis]), 8.0f * both.positionInfluence[axis] + 1e-5f);
    }
    // Smooth motion: no jumps between 10 ms frames.
    EXPECT_LT(glm::length(sum.position - previous), 0.25f) << "frame " << frame;
    previous = sum.position;
  }
  EXPECT_EQ(both.activeCount(), 1u) << "the shorter shake has ended";
}

TEST(CameraShake, NoiseIsBoundedAndContinuous) {
  for (float x = -20.0f; x < 20.0f; x += 0.003f) {
    const float n = CameraShaker::Noise(x, 99);
    ASSERT_LE(std::abs(n), 1.0f);
    ASSERT_LT(std::abs(CameraShaker::Noise(x + 0.001f, 99) - n), 0.02f) << x;
  }
}
