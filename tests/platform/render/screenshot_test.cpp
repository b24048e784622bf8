#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <unistd.h>

#include "demo_runner.h"

namespace {

struct Pixels {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4]; }
};

Pixels Load(const std::string& path) {
  Pixels p;
  int n = 0;
  uint8_t* data = stbi_load(path.c_str(), &p.w, &p.h, &n, 4);
  if (data == nullptr) return p;
  p.rgba.assign(data, data + static_cast<size_t>(p.w) * static_cast<size_t>(p.h) * 4);
  stbi_image_free(data);
  return p;
}

TEST(DemoScreenshot, RendersTheDemoSceneOffscreenToAPng) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Its own picture and data folder: another checkout's run of this test may be drawing at once.
  const auto own = std::filesystem::temp_directory_path() / ("quintaro-demo-test-" + std::to_string(::getpid()));
  std::filesystem::remove_all(own);
  std::filesystem::create_directories(own);
  const std::string path = (own / "demo.png").string();
  platform::AppOptions options;
  options.screenshotFile = path;
  options.dataDir = (own / "data").string();
  options.frames = 45;
  ASSERT_EQ(demo::Run(options), 0);
  const Pixels png = Load(path);
  ASSERT_EQ(png.w, 540);
  ASSERT_EQ(png.h, 960);

  // Not blank: a scene of lit shapes, effects and text has thousands of distinct colours.
  std::set<uint32_t> colours;
  for (int y = 0; y < png.h; y += 2) {
    for (int x = 0; x < png.w; x += 2) {
      const uint8_t* p = png.at(x, y);
      colours.insert((uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]);
    }
  }
  EXPECT_GT(colours.size(), 2000u);
  // The top corner is sky: blue above, paler towards the horizon.
  const uint8_t* top = png.at(5, 5);
  const uint8_t* lower = png.at(5, 300);
  EXPECT_GT(top[2], top[0] + 60);
  EXPECT_GT(lower[0], top[0]);
  // Every pixel is opaque: nothing left uncleared.
  for (size_t i = 3; i < png.rgba.size(); i += 4 * 97) ASSERT_EQ(png.rgba[i], 255);
  // The whole frame (shadow pass, second camera, main camera, interface) stays within budget.
  EXPECT_LE(demo::lastDrawCalls, 200);
  EXPECT_GT(demo::lastDrawCalls, 10);
  std::filesystem::remove_all(own);
}

}  // namespace
