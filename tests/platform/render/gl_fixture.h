/*
 * Gives GL tests one window and one renderer, made before a suite's first test and shared by the
 * rest, so renderer state carries over between tests.
 */
#pragma once
// One hidden offscreen window per test binary: Mesa's software GL needs no display.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/app/window.h"
#include "platform/render/renderer.h"

namespace platform::testing {

class GlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Must be set before Window::Create, where SDL picks its video driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    window_ = Window::Create({.title = "test", .width = 128, .height = 128, .hidden = true}, &error);
    ASSERT_NE(window_, nullptr) << error;
    renderer_ = std::make_unique<render::Renderer>();
    ASSERT_TRUE(renderer_->Init(false, &error)) << error;
  }
  static void TearDownTestSuite() {
    // The renderer goes first, while the window's GL context still exists.
    renderer_.reset();
    window_.reset();
  }
  static inline std::unique_ptr<Window> window_;
  static inline std::unique_ptr<render::Renderer> renderer_;
};

}  // namespace platform::testing
