// Passers: the characters they wear, their poses and the coins they scatter.

#include "content/player_template.h"
#include "support/course.h"
#include "economy/shop.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"

#include <set>

namespace {
using platform::Vec3;
using testsupport::Course;

// A passer as level files make one, with its parts.
platform::Template PasserTemplate(bool first) {
  // `build` runs later, at each Instantiate, when this function has long returned; that is why
  // `first` is captured by value.
  platform::Template t;
  t.name = "Passer";
  t.build = [first](platform::Object& o) {
    auto& b = o.AddComponent<game::Bob>();
    b.firstBob = first;
    game::AddPasserAnchors(o);
    game::AddPasserBody(o);
  };
  return t;
}

TEST(Bob, TheFirstPasserWearsOneOfTheTwoNewestCharacters) {
  Course c;
  // With 24 unlocked, the first passer may wear 22 or 23 and a later one 0 to 23. With 2 unlocked,
  // both ranges shrink to 0 and 1.
  struct Case {
    int unlocked;
    bool first;
    int lo, hi;  // inclusive
  } cases[] = {{2, false, 0, 1}, {2, true, 0, 1}, {24, true, 22, 23}, {24, false, 0, 23}};
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.unlocked) + (k.first ? " first" : ""));
    // Set after the course is made and before any passer is, since the choice depends on this
    // count.
    game::Shop::shop->charactersUnlockedAmount = k.unlocked;
    const auto t = PasserTemplate(k.first);
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
      auto& o = platform::Instantiate(t, {50, 0, 0});
      auto* b = o.GetComponent<game::Bob>();
      ASSERT_NE(b->animator.get(), nullptr) << "the character's animator is on its child 0";
      EXPECT_EQ(b->character->transform().parent(), &o.transform());
      seen.insert(b->characterIndex);
      platform::Destroy(o);
    }
    // The set is sorted, so its two ends are the lowest and highest index seen. Both limits must
    // actually be reached, not merely respected.
    EXPECT_EQ(*seen.begin(), k.lo);
    EXPECT_EQ(*seen.rbegin(), k.hi);
  }
}

TEST(Bob, PosesFollowTheBall) {
  Course c;
  auto& p = c.player();
  auto& holder = c.bob(0);
  EXPECT_TRUE(holder.animator->GetBool("Hold"));
  EXPECT_FALSE(c.bob(1).animator->GetBool("Hold"));
  c.Drag(150, 160);
  // The throwing pose is brief: it is set two steps after the drag and gone 0.15 s later, so it is
  // checked in between.
  c.Step(2);
  EXPECT_TRUE(holder.animator->GetBool("Throw"));
  EXPECT_FALSE(holder.animator->GetBool("Hold"));
  c.StepSeconds(0.15);
  EXPECT_FALSE(holder.animator->GetBool("Throw"));
  EXPECT_TRUE(holder.animator->GetBool("Idle1"));
  EXPECT_FALSE(holder.hasBall);
  EXPECT_TRUE(holder.hasThrown);
  (void)p;
}

// The first coin's spot is the passer + (x, y) from the draws after the spawn roll.
Vec3 FirstCoinSpot(uint64_t seed, Vec3 passer, bool* spawns) {
  // Repeats the random draws in the order SpawnCoin makes them. Adding, dropping or reordering a
  // draw there moves the coin away from the spot worked out here.
  platform::Random::InitState(seed);
  *spawns = platform::Random::value() > 0.5f;
  // The result is not needed; the draw only moves the generator on to the x and y values.
  platform::Random::Range(1, 5);
  const float x = platform::Random::Range(2.0f, 8.0f);
  const float y = platform::Random::Range(2.0f, 11.0f);
  return passer + Vec3(x, y, 0);
}

platform::Object& Slab(const std::string& tag, Vec3 at) {
  auto& o = platform::CreateObject(tag);
  o.tag = tag;
  o.transform().SetPosition(at);
  o.AddComponent<platform::BoxCollider>().SetSize({0.5f, 0.2f, 0.5f});
  return o;
}

TEST(Bob, ScatteredCoinsKeepOffPlatforms) {
  struct Case {
    const char* name;
    const char* above;  // tag of a slab 0.5 above the first coin, or none
    bool below;         // a platform 0.5 below it
    bool shown;
  } cases[] = {
      {"clear", nullptr, false, true},
      {"platform above", "Platform", false, false},
      {"platform below", nullptr, true, false},
      {"something else above, platform below", "Untagged", true, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Course c;
    auto& bob = c.bob(1);
    uint64_t seed = 1;
    bool spawns = false;
    Vec3 spot;
    // The seed is raised once more after the roll that succeeds, so the one that spawns is `seed -
    // 1`.
    for (; !spawns; ++seed) spot = FirstCoinSpot(seed, bob.transform().position(), &spawns);
    if (k.above) Slab(k.above, spot + Vec3(0, 0.5f, 0));
    if (k.below) Slab("Platform", spot - Vec3(0, 0.5f, 0));
    c.Step(1);  // the slabs reach the physics world
    // Seeded after the step, so nothing drawn during it can shift the coin.
    platform::Random::InitState(seed - 1);
    // New objects go to the end of the list, so its old size is the index of the first coin.
    const std::size_t before = c.app().engine().objects().size();
    bob.SpawnCoin();
    platform::Object* first = c.app().engine().objects()[before].get();
    ASSERT_EQ(first->name, "Coin");
    EXPECT_NEAR(glm::distance(first->transform().position(), spot), 0.0f, 1e-4f);
    // A coin too close to a platform is still created, only inactive.
    EXPECT_EQ(first->activeSelf(), k.shown);
  }
}

}  // namespace
