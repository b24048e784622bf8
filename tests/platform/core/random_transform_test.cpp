/*
 * Covers the random generator's bounds and seeding, then how transforms combine down the object
 * tree. The transform test builds on one parent throughout, so each step depends on the moves made
 * before it.
 */
#include <gtest/gtest.h>

#include "platform/app/test_app.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"

using namespace platform;

TEST(Random, BoundsAndRepeatability) {
  // A fixed seed makes the run repeatable, so the checks that 3 and 6 both turn up cannot fail by
  // chance.
  Random::InitState(42);
  bool sawLow = false, sawHighMinusOne = false;
  float minF = 1, maxF = 0;
  for (int i = 0; i < 20000; ++i) {
    const int n = Random::Range(3, 7);
    ASSERT_GE(n, 3);
    ASSERT_LT(n, 7);  // the upper bound of an integer draw is excluded
    sawLow |= n == 3;
    sawHighMinusOne |= n == 6;
    const float f = Random::Range(-2.0f, 2.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 2.0f);
    const float v = Random::value();
    minF = std::min(minF, v);
    maxF = std::max(maxF, v);
  }
  EXPECT_TRUE(sawLow && sawHighMinusOne);
  EXPECT_GE(minF, 0.0f);
  EXPECT_LE(maxF, 1.0f);
  // An empty or reversed range returns its first argument.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);

  Random::InitState(7);
  const int a = Random::Range(0, 1000000);
  Random::InitState(7);
  EXPECT_EQ(Random::Range(0, 1000000), a);
}

TEST(Transform, WorldAndLocalConversionAndReparenting) {
  TestApp app([] {});
  Object& parent = CreateObject("parent");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetLocalRotation(EulerDegrees({0, 0, 90}));
  parent.transform().SetLocalScale(Vec3(2));
  Object& kid = CreateObject("kid", &parent);
  kid.transform().SetLocalPosition({1, 0, 0});
  // Local (1, 0, 0) is scaled to (2, 0, 0), turned 90 degrees to (0, 2, 0), then moved by the
  // parent's (10, 0, 0).
  EXPECT_NEAR(glm::distance(kid.transform().position(), Vec3(10, 2, 0)), 0, 1e-5);
  EXPECT_NEAR(glm::distance(kid.transform().InverseTransformPoint(Vec3(10, 2, 0)), Vec3(0)), 0, 1e-5);

  const uint64_t before = kid.transform().changeCount();
  parent.transform().Translate({0, 1, 0});
  EXPECT_GT(kid.transform().changeCount(), before) << "a parent's move counts as the child's";

  // Keeping the world pose folds the parent's scale of 2 into the kid's own local scale.
  kid.transform().SetParent(nullptr, /*keepWorld=*/true);
  EXPECT_NEAR(glm::distance(kid.transform().position(), Vec3(10, 3, 0)), 0, 1e-5);
  EXPECT_NEAR(glm::distance(kid.transform().localScale(), Vec3(2)), 0, 1e-5);
  // The parent must be empty here for the new children to take indices 0 and 1.
  EXPECT_EQ(parent.childCount(), 0);

  // Children keep creation order and are reached by index.
  Object& a = CreateObject("a", &parent);
  Object& b = CreateObject("b", &parent);
  EXPECT_EQ(parent.child(0), &a);
  EXPECT_EQ(parent.child(1), &b);
  EXPECT_EQ(b.transform().siblingIndex(), 1);
}
