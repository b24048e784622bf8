/*
 * Feeds pointer events between frames and checks the touch phases that the next frame reports.
 * Events queue up until Step, which turns them into at most one phase per finger. A finished touch
 * stays listed for the frame that reports its end and is gone after the following Step.
 */
#include <gtest/gtest.h>

#include "platform/app/test_app.h"
#include "platform/input/input.h"

using namespace platform;

namespace {
std::vector<TouchPhase> Phases() {
  std::vector<TouchPhase> out;
  for (const Touch& t : Input::touches()) out.push_back(t.phase);
  return out;
}
using P = std::vector<TouchPhase>;
}  // namespace

TEST(Input, PhasesAcrossFrames) {
  TestApp app([] {});
  app.TouchDown({10, 20});
  app.Step();
  EXPECT_EQ(Phases(), (P{TouchPhase::Began}));
  app.Step();
  EXPECT_EQ(Phases(), (P{TouchPhase::Stationary}));
  app.TouchMove({15, 20});
  app.TouchMove({18, 25});
  app.Step();
  ASSERT_EQ(Phases(), (P{TouchPhase::Moved}));
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(18, 25));
  // The delta spans both moves since the last frame: (18, 25) minus (10, 20).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(8, 5));
  app.TouchUp({18, 25});
  app.Step();
  EXPECT_EQ(Phases(), (P{TouchPhase::Ended})) << "an ended touch still counts in its frame";
  app.Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Input, ATouchThatBeginsAndEndsBetweenFramesShowsBothPhases) {
  TestApp app([] {});
  app.TouchDown({5, 5});
  app.TouchUp({5, 5});
  app.Step();
  // The release is held back one frame, so code that polls phases sees the press first.
  EXPECT_EQ(Phases(), (P{TouchPhase::Began}));
  app.Step();
  EXPECT_EQ(Phases(), (P{TouchPhase::Ended}));
  app.Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Input, FingersAreTrackedSeparatelyAndCancelIsItsOwnPhase) {
  TestApp app([] {});
  app.TouchDown({1, 1}, 0);
  app.Step();
  app.TouchDown({2, 2}, 3);
  Input::Feed(0, PointerEvent::Cancel, {1, 1});
  app.Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  app.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  // Finger 3 has moved down to index 0, so an index does not identify a finger across frames.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
}
