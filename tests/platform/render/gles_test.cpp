#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/app/window.h"
#include "platform/render/gl.h"
#include "platform/render/renderer.h"

namespace platform {
namespace {

// The same shader sources must build as GLSL ES 3.00, so a phone or browser build needs no
// rewrite. Mesa offers an ES 3 context offscreen.
TEST(Shaders, CompileAndLinkAsOpenGlEs3) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string error;
  auto window = Window::Create({.title = "es", .width = 64, .height = 64, .hidden = true, .gles = true}, &error);
  ASSERT_NE(window, nullptr) << error;
  const std::string version = reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
  ASSERT_NE(version.find("OpenGL ES 3"), std::string::npos) << version;
  render::Renderer renderer;
  EXPECT_TRUE(renderer.Init(true, &error)) << error;
  EXPECT_TRUE(renderer.CompileWorldPrograms(&error)) << error;
}

}  // namespace
}  // namespace platform
