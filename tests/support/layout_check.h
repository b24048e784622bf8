#pragma once
// What every screen must hold to on every window shape, checked on the interface as laid out
// now (the same rects --dump-ui writes): every visible control and text inside the window, no
// two interactable controls on top of each other, every interactable control reached by a tap
// at its centre (unless an open modal screen covers it, as it should), no empty text shown.
// With `minSide`, every interactable control is at least that many pixels on each side.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/kit.h"
#include "platform/ui/ui_query.h"

namespace testsupport {

inline bool Overlap(const platform::ui::Rect& a, const platform::ui::Rect& b) {
  const platform::Vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max(), b.max());
  return hi.x - lo.x > 0.5f && hi.y - lo.y > 0.5f;
}

inline void ExpectLayoutHolds(const platform::ui::UiSnapshot& s, const std::string& where, float minSide = 0) {
  using platform::ui::UiElement;
  const platform::ui::ModalLayer* modal = platform::ui::ModalLayer::Topmost();
  const std::string modalName = modal ? modal->object().name : "";
  std::vector<const UiElement*> controls;
  for (const UiElement& e : s.elements) {
    const std::string what = where + ": " + e.path;
    EXPECT_GE(e.rect.min.x, -0.5f) << what;
    EXPECT_GE(e.rect.min.y, -0.5f) << what;
    EXPECT_LE(e.rect.max().x, s.screen.x + 0.5f) << what;
    EXPECT_LE(e.rect.max().y, s.screen.y + 0.5f) << what;
    if (e.kind == UiElement::Kind::Text) {
      EXPECT_FALSE(e.text.empty()) << what << " is shown with no text";
    }
    // What lies under the open modal screen (another screen under it too) must not take touches.
    const bool underModal = modal && e.path.find("/" + modalName + "/") == std::string::npos;
    if (e.isControl() && e.interactable && underModal) {
      EXPECT_FALSE(e.reachable) << what << " is reached through the modal screen " << modalName;
    } else if (e.isControl() && e.interactable) {
      EXPECT_TRUE(e.reachable) << what << " is covered at its centre by " << e.topmost;
      // The developer menu's hidden line is no player's control.
      if (e.name != "CheatButton") {
        EXPECT_GE(std::min(e.rect.size.x, e.rect.size.y), minSide) << what << " is too small to hit";
      }
      controls.push_back(&e);
    }
  }
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j)
      EXPECT_FALSE(Overlap(controls[i]->rect, controls[j]->rect)) << where << ": " << controls[i]->path << " and " << controls[j]->path;
}

// The window shapes every screen is checked at, each at the pixel density a screen of that shape
// usually has, and how far away it is read: support/window_shapes.txt, which the picture
// scripts read too.
struct Shape {
  int width, height;
  float dpi;
  float viewedFrom = 1;  // the eye's distance, in that of a phone held in the hand
  float pixelsPerMm() const { return dpi / 25.4f; }
  std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// A test folder beside support/ finds the list from its own folder.
#define QUINTARO_WINDOW_SHAPES QUINTARO_TEST_DIR "/../support/window_shapes.txt"

inline const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = [] {
    std::vector<Shape> read;
    std::ifstream file(QUINTARO_WINDOW_SHAPES);
    for (std::string line; std::getline(file, line);) {
      if (line.empty() || line[0] == '#') continue;
      Shape s{};
      char x = 0;
      std::istringstream in(line);
      const bool whole = (in >> s.width >> x >> s.height >> s.dpi) && x == 'x';
      std::string far;  // optional: how many times farther away than a phone in the hand
      if (in >> far) s.viewedFrom = std::strtof(far.c_str(), nullptr);
      if (!whole || s.viewedFrom <= 0) {
        std::fprintf(stderr, "%s: not a shape: %s\n", QUINTARO_WINDOW_SHAPES, line.c_str());
        std::abort();
      }
      read.push_back(s);
    }
    // Without the list every shape test would pass by checking nothing.
    if (read.empty()) {
      std::fprintf(stderr, "%s: no window shapes\n", QUINTARO_WINDOW_SHAPES);
      std::abort();
    }
    return read;
  }();
  return shapes;
}

// About 9 mm for a fingertip, 2.5 mm for a text to be read in the hand, more from farther away
// (a text's size is its drawn pixel size after best fit).
inline constexpr float kControlMm = 8.5f, kTextMm = 2.5f;

// Every control that takes a tap now is at least kControlMm on each side, and every text shown
// above the topmost modal screen (what lies under it is dimmed and out of play) is at least
// kTextMm tall at the shape's viewing distance.
inline void ExpectSizesAFingerAndAnEyeUse(const platform::ui::UiSnapshot& s, const std::string& where, const Shape& shape) {
  using platform::ui::UiElement;
  const float perMm = shape.pixelsPerMm();
  const platform::ui::ModalLayer* modal = platform::ui::ModalLayer::Topmost();
  const std::string modalName = modal ? modal->object().name : "";
  for (const UiElement& e : s.elements) {
    const bool underModal = modal && e.path.find("/" + modalName + "/") == std::string::npos;
    if (underModal) continue;
    const std::string what = where + ": " + e.path;
    if (e.kind == UiElement::Kind::Text && e.textPixels > 0) {
      // One pixel of rounding: the drawn size is a whole number of pixels.
      EXPECT_GE(static_cast<float>(e.textPixels) + 1.0f, kTextMm * shape.viewedFrom * perMm)
          << what << " \"" << e.text << "\" is " << static_cast<float>(e.textPixels) / perMm << " mm tall";
    }
    if (e.isControl() && e.interactable && e.name != "CheatButton") {
      EXPECT_GE(std::min(e.rect.size.x, e.rect.size.y), kControlMm * perMm)
          << what << " is " << std::min(e.rect.size.x, e.rect.size.y) / perMm << " mm";
    }
  }
}

}  // namespace testsupport
