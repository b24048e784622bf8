// Character and ball models: what the game reads from them (the animator on child 0, the ball
// children in shop order, the theme's material on the default ball), that they fit the passer
// and the ball, and that the rig's poses read and blend.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/character_models.h"
#include "content/character_rig.h"
#include "content/player_values.h"
#include "content/shared_looks.h"
#include "support/game_scene.h"
#include "platform/anim/animator.h"
#include "platform/app/test_app.h"
#include "platform/core/object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace {

using platform::Object;
using platform::Vec3;
namespace pv = game::player_values;

void ForEachRenderer(Object& o, const std::function<void(Object&, platform::MeshRenderer&)>& f) {
  if (auto* r = o.GetComponent<platform::MeshRenderer>()) f(o, *r);
  for (int i = 0; i < o.childCount(); ++i) ForEachRenderer(*o.child(i), f);
}

struct Box {
  Vec3 min{1e9f}, max{-1e9f};
  void Add(Vec3 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
};

// World bounds of everything drawn under `o`, from each mesh's corners.
Box Bounds(Object& o) {
  Box box;
  ForEachRenderer(o, [&](Object& part, platform::MeshRenderer& r) {
    const auto& b = r.mesh->bounds();
    for (int c = 0; c < 8; ++c)
      box.Add(part.transform().TransformPoint({c & 1 ? b.max.x : b.min.x, c & 2 ? b.max.y : b.min.y, c & 4 ? b.max.z : b.min.z}));
  });
  return box;
}

// What a model is drawn with: each (mesh, colour) pair and how often it is used.
std::map<std::pair<const void*, std::vector<float>>, int> Signature(Object& o) {
  std::map<std::pair<const void*, std::vector<float>>, int> sig;
  ForEachRenderer(o, [&](Object&, platform::MeshRenderer& r) {
    const auto c = r.sharedMaterial->color();
    ++sig[{r.mesh.get(), {c.r, c.g, c.b}}];
  });
  return sig;
}

// The colour of the biggest part: what the eye takes the model's colour to be.
std::vector<float> MainColour(Object& o) {
  float best = -1;
  std::vector<float> colour;
  ForEachRenderer(o, [&](Object& part, platform::MeshRenderer& r) {
    const Vec3 e = r.mesh->bounds().extents() * part.transform().lossyScale();
    const float volume = e.x * e.y * e.z;
    if (volume > best) {
      best = volume;
      const auto c = r.sharedMaterial->color();
      colour = {c.r, c.g, c.b};
    }
  });
  return colour;
}

struct ModelScene {
  platform::TestApp app{[] {}};
  std::vector<std::shared_ptr<platform::Template>> models = game::MakeCharacterModels();
  Object& Make(int i, Vec3 at = Vec3(0.0f)) { return platform::Instantiate(*models[static_cast<std::size_t>(i)], at); }
};

Object& Hand(game::CharacterRig& rig) {
  Object* arm = rig.armR.get();
  return *arm->child(arm->childCount() - 1);
}

TEST(CharacterModels, StandOnTheirFeetFitThePasserAndAreEachTheirOwn) {
  ModelScene scene;
  ASSERT_EQ(scene.models.size(), static_cast<std::size_t>(game::kCharacterModelCount));
  std::set<std::map<std::pair<const void*, std::vector<float>>, int>> seen;
  std::vector<std::vector<float>> mains;
  for (int i = 0; i < game::kCharacterModelCount; ++i) {
    SCOPED_TRACE("character " + std::to_string(i));
    Object& model = scene.Make(i, {4.0f * static_cast<float>(i), 0, 0});
    ASSERT_GT(model.childCount(), 0);
    EXPECT_NE(model.child(0)->GetComponent<platform::Animator>(), nullptr);
    auto* rig = model.GetComponent<game::CharacterRig>();
    ASSERT_NE(rig, nullptr);
    EXPECT_TRUE(rig->animator && rig->body && rig->head && rig->armL && rig->armR);
    const Box box = Bounds(model);
    EXPECT_NEAR(box.min.y, 0.0f, 0.06f) << "feet on the stand, neither floating nor sunk";
    // As tall as the catch body, hats allowed; no wider than the catch zone.
    EXPECT_GT(box.max.y, pv::kPasserBodyHeight * 0.85f);
    EXPECT_LT(box.max.y, pv::kPasserBodyHeight * 1.7f);
    EXPECT_LT(box.max.x - box.min.x, pv::kPasserZoneRadius * 2);
    EXPECT_TRUE(seen.insert(Signature(model)).second) << "drawn exactly like an earlier model";
    mains.push_back(MainColour(model));
  }
  for (int k = 0; k + 1 < game::kCharacterModelCount; k += 2)
    EXPECT_NE(mains[static_cast<std::size_t>(k)], mains[static_cast<std::size_t>(k + 1)]) << "pair " << k / 2 << " share a body colour";
}

TEST(CharacterRig, HoldRaisesTheHandsToTheBallAndTheThrowSwingsTowardsTheTarget) {
  ModelScene scene;
  // The ball's place while held, seen from the feet of the character standing on the passer.
  const Vec3 ball = pv::kHoldPoint - pv::kCharacterAnchor;
  for (int i = 0; i < game::kCharacterModelCount; ++i) {
    SCOPED_TRACE("character " + std::to_string(i));
    Object& model = scene.Make(i);
    auto& rig = *model.GetComponent<game::CharacterRig>();
    auto& animator = *rig.animator.get();
    animator.SetBool("Idle1", true);
    scene.app.Step(30);
    const Vec3 idleHand = Hand(rig).transform().position();
    animator.SetBool("Idle1", false);
    animator.SetBool("Hold", true);
    scene.app.Step(60);
    const Vec3 holdHand = Hand(rig).transform().position();
    EXPECT_GT(holdHand.y, idleHand.y + 0.8f) << "arms up while holding";
    EXPECT_LT(glm::distance(holdHand, ball), pv::kBallRadius + 0.45f) << "the hand reaches the held ball";

    // The game raises Throw for a moment only; the swing plays out all the same.
    animator.SetBool("Hold", false);
    animator.SetBool("Throw", true);
    scene.app.Step(6);
    animator.SetBool("Throw", false);
    animator.SetBool("Idle1", true);
    float furthest = holdHand.x;
    for (int f = 0; f < 24; ++f) {
      scene.app.Step();
      furthest = std::max(furthest, Hand(rig).transform().position().x);
    }
    EXPECT_GT(furthest, holdHand.x + 0.25f) << "the swing carries the hand forward";
    scene.app.Step(90);
    EXPECT_LT(Hand(rig).transform().position().y, idleHand.y + 0.2f) << "back to idle after the swing";
    platform::Destroy(model);
    scene.app.Step();
  }
}

TEST(CharacterRig, EverySwitchBlendsWithoutAJumpAndSettles) {
  struct Switch {
    const char* from;
    const char* to;
  };
  const Switch switches[] = {{"Idle1", "Hold"}, {"Hold", "Idle2"}, {"Idle2", "Idle3"}, {"Idle3", "Hold"}, {"Hold", "Throw"}};
  ModelScene scene;
  for (const auto& s : switches) {
    SCOPED_TRACE(std::string(s.from) + " -> " + s.to);
    Object& model = scene.Make(0);
    auto& rig = *model.GetComponent<game::CharacterRig>();
    auto& animator = *rig.animator.get();
    animator.SetBool(s.from, true);
    scene.app.Step(60);
    animator.SetBool(s.from, false);
    animator.SetBool(s.to, true);
    auto last = rig.current();
    float steepest = 0;
    for (int f = 0; f < 40; ++f) {
      scene.app.Step();
      const auto now = rig.current();
      steepest = std::max({steepest, std::abs(now.armR - last.armR), std::abs(now.armL - last.armL), std::abs(now.lean - last.lean)});
      last = now;
    }
    // Fast enough for a quick swing, never a snap from one frame to the next.
    EXPECT_LT(steepest, 30.0f);
    EXPECT_GT(steepest, 0.5f) << "the pose changed";
    platform::Destroy(model);
    scene.app.Step();
  }
}

// Left alone, a character stops swaying and stands still (the same pose frame after frame, the
// waving idle lowered to the plain one); a touch brings the motion back.
TEST(CharacterRig, IdleMotionComesToRestWithoutATouchAndATouchWakesIt) {
  ModelScene scene;
  auto& rig = *scene.Make(0).GetComponent<game::CharacterRig>();
  rig.animator->SetBool("Idle2", true);
  auto changes = [&](int frames) {
    int n = 0;
    for (int f = 0; f < frames; ++f) {
      const auto before = rig.current();
      scene.app.Step();
      const auto after = rig.current();
      n += before.armR != after.armR || before.squash != after.squash || before.lean != after.lean ? 1 : 0;
    }
    return n;
  };
  EXPECT_GT(changes(30), 25) << "waving while someone is there";
  scene.app.StepSeconds(game::CharacterRig::kRestAfter + game::CharacterRig::kRestTime + 1);
  EXPECT_TRUE(rig.resting());
  EXPECT_EQ(changes(30), 0) << "at rest the picture does not change";
  EXPECT_NEAR(rig.current().armR, 12, 0.01f) << "the waving arm is down";

  scene.app.Tap({10, 10});
  EXPECT_GT(changes(30), 25) << "a touch wakes the motion";
  EXPECT_FALSE(rig.resting());
}

TEST(BallModels, FitTheBallAndDifferFromEachOther) {
  platform::TestApp app{[] {}};
  const float radius = pv::kBallRadius;
  std::set<std::map<std::pair<const void*, std::vector<float>>, int>> seen;
  for (int i = 0; i < game::kBallModelCount; ++i) {
    SCOPED_TRACE("ball " + std::to_string(i));
    Object& model = platform::CreateObject("Ball");
    game::BuildBallModel(model, i, radius);
    // The body of the ball (its parts centred on the ball) is the collider's sphere; spots,
    // rings, points and leaves may stand out, but no further than a ball's width.
    float body = 1e9f, reach = 0;
    ForEachRenderer(model, [&](Object& part, platform::MeshRenderer& r) {
      float furthest = 0;
      for (const auto& v : r.mesh->vertices())
        furthest = std::max(furthest, glm::length(part.transform().TransformPoint(v.position)));
      reach = std::max(reach, furthest);
      if (glm::length(part.transform().position()) < 1e-4f) body = std::min(body, furthest);
    });
    EXPECT_NEAR(body, radius, radius * 0.03f);
    EXPECT_LT(reach, radius * 2);
    bool wearsTheme = false;
    ForEachRenderer(model, [&](Object&, platform::MeshRenderer& r) { wearsTheme |= r.sharedMaterial == game::SharedMaterial("player"); });
    EXPECT_EQ(wearsTheme, i == 0) << "only the default ball takes the theme's colour";
    EXPECT_TRUE(seen.insert(Signature(model)).second) << "drawn exactly like an earlier ball";
  }
  EXPECT_EQ(game::BallColours()[0], game::SharedMaterial("player")->color());
}

TEST(BallModels, ThePlayerCarriesThemInShopOrderAndShowsOne) {
  testsupport::GameScene scene;
  Object* player = scene.app().engine().FindObject("Player");
  ASSERT_NE(player, nullptr);
  Object* meshy = nullptr;
  for (int i = 0; i < player->childCount(); ++i)
    if (player->child(i)->name == "Meshy") meshy = player->child(i);
  ASSERT_NE(meshy, nullptr);
  ASSERT_EQ(meshy->childCount(), game::kBallModelCount);
  int shown = 0;
  for (int i = 0; i < game::kBallModelCount; ++i) {
    EXPECT_EQ(meshy->child(i)->name, "Ball" + std::to_string(i));
    shown += meshy->child(i)->activeSelf() ? 1 : 0;
  }
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(meshy->child(0)->activeSelf()) << "a fresh save shows the default ball";
}

}  // namespace
