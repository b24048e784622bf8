// The interface kit: its shapes cover what they should, and its parts behave under touches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/app/test_app.h"
#include "platform/core/comfort.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/kit.h"
#include "platform/ui/ui_query.h"
#include "platform/ui/ui_shapes.h"

namespace platform::ui {
namespace {

// Area covered by the list's triangles, weighted by vertex alpha (the fringe counts half), and
// the box around every vertex.
struct Coverage {
  float area = 0;
  // Inverted limits make the first vertex set both corners. With no vertices they stay inverted.
  Vec2 lo{1e9f}, hi{-1e9f};
};

// Takes half the cross product of two edges as a triangle's area and scales it by the mean alpha
// of its corners. A fringe quad fading from 1 to 0 splits into triangles averaging 2/3 and 1/3, so
// it adds half its area. Overlapping triangles are both counted.
Coverage Measure(const render::RenderList& list) {
  Coverage c;
  const auto& v = list.effectVertices();
  const auto& idx = list.effectIndices();
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    const auto& a = v[idx[t]];
    const auto& b = v[idx[t + 1]];
    const auto& d = v[idx[t + 2]];
    const Vec2 e1 = Vec2(b.position) - Vec2(a.position), e2 = Vec2(d.position) - Vec2(a.position);
    c.area += std::abs(e1.x * e2.y - e1.y * e2.x) * 0.5f * (a.color.a + b.color.a + d.color.a) / 3.0f;
  }
  for (const auto& p : v) {
    c.lo = glm::min(c.lo, Vec2(p.position));
    c.hi = glm::max(c.hi, Vec2(p.position));
  }
  return c;
}

TEST(KitShapes, CoverTheirExactAreaWithinTheFringe) {
  constexpr float kPi = 3.14159265f;
  struct Case {
    const char* what;
    std::function<void(render::RenderList&)> draw;
    float area;
    Vec2 lo, hi;  // every vertex lies within this box, fringe included
  };
  const Rect r{{100, 200}, {300, 120}};
  // The expected areas come from plain geometry. Rounding four corners removes (4 - pi) * r * r.
  // Radius 500 on a 120 high rect clamps to 60, leaving a middle of 300 - 120 = 180 plus one whole
  // disc. The border band is the outer shape less a 280 x 100 one of radius 30 - 10 = 20. The
  // boxes reach 0.5 past the shape for the fringe.
  const Case cases[] = {
      {"rounded rect", [&](auto& l) { AddRoundedRect(l, r, 30, Vec4(1)); }, 300 * 120 - (4 - kPi) * 30 * 30, {99.5f, 199.5f}, {400.5f, 320.5f}},
      {"radius clamps to a pill", [&](auto& l) { AddRoundedRect(l, r, 500, Vec4(1)); }, 180 * 120 + kPi * 60 * 60, {99.5f, 199.5f}, {400.5f, 320.5f}},
      {"square corners", [&](auto& l) { AddRoundedRect(l, r, 0, Vec4(1)); }, 300 * 120, {99.5f, 199.5f}, {400.5f, 320.5f}},
      {"border band", [&](auto& l) { AddRoundedBorder(l, r, 30, 10, Vec4(1)); },
       (300 * 120 - (4 - kPi) * 900) - (280 * 100 - (4 - kPi) * 400), {99.5f, 199.5f}, {400.5f, 320.5f}},
      {"disc", [&](auto& l) { AddDisc(l, {0, 0}, 50, Vec4(1)); }, kPi * 2500, {-50.5f, -50.5f}, {50.5f, 50.5f}},
      {"quarter ring", [&](auto& l) { AddRingArc(l, {0, 0}, 40, 60, 0, kPi / 2, Vec4(1)); }, kPi * (3600 - 1600) / 4, {-0.5f, -0.5f}, {60.5f, 60.5f}},
      {"full ring", [&](auto& l) { AddRingArc(l, {0, 0}, 40, 60, 1, 7, Vec4(1)); }, kPi * (3600 - 1600), {-60.5f, -60.5f}, {60.5f, 60.5f}},
      {"stroke (its round caps count twice where they overlap it)", [&](auto& l) { AddSegment(l, {0, 0}, {100, 0}, 10, Vec4(1)); }, 100 * 10 + 2 * kPi * 25, {-5.5f, -5.5f}, {105.5f, 5.5f}},
  };
  for (const Case& c : cases) {
    render::RenderList list;
    list.BeginEffect(nullptr, render::BlendMode::Transparent, false);
    c.draw(list);
    list.EndEffect(Vec3(0));
    const Coverage got = Measure(list);
    // Curves are polygons and round caps overlap their stroke: a couple of percent either way.
    EXPECT_NEAR(got.area, c.area, c.area * 0.03f + 4.0f) << c.what;
    // The box is an outer bound, with a little slack for float rounding; the area check is what
    // catches a shape that comes out too small.
    EXPECT_GE(got.lo.x, c.lo.x - 1e-3f) << c.what;
    EXPECT_GE(got.lo.y, c.lo.y - 1e-3f) << c.what;
    EXPECT_LE(got.hi.x, c.hi.x + 1e-3f) << c.what;
    EXPECT_LE(got.hi.y, c.hi.y + 1e-3f) << c.what;
  }
  render::RenderList empty;
  empty.BeginEffect(nullptr, render::BlendMode::Transparent, false);
  AddRoundedRect(empty, {{0, 0}, {0, 50}}, 10, Vec4(1));
  // The inner radius, 60, is larger than the outer one, 40.
  AddRingArc(empty, {0, 0}, 60, 40, 0, 1, Vec4(1));
  empty.EndEffect(Vec3(0));
  EXPECT_TRUE(empty.effectIndices().empty()) << "empty or inside-out shapes draw nothing";
}

// A screen built from the kit on a 1080 x 1920 canvas, so canvas units are pixels.
struct Screen {
  // Filled in by BuildScreen, whose callbacks keep a reference to this struct. Tests therefore
  // declare it before the TestApp, so that it is destroyed after the app.
  Button* play = nullptr;
  Toggle* toggle = nullptr;
  ModalLayer* modal = nullptr;
  ModalLayer* confirm = nullptr;
  CountUpText* counter = nullptr;
  int plays = 0, closes = 0;
};

void BuildScreen(Screen& s) {
  Object& root = CreateObject("Canvas");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>();
  CreateObject("EventSystem").AddComponent<EventSystem>();
  Object& hud = MakeGroup(root, {.name = "Hud"});
  s.play = &MakeButton(hud, {.name = "Play", .at = Bottom(0, 300, 500, 200), .label = "Play", .symbol = VectorIcon::Shape::Play, .useSymbol = true,
                             .onClick = [&s] { ++s.plays; }});
  s.toggle = &MakeToggle(hud, {.name = "Sound", .at = TopLeft(40, -40, 180, 96)});
  Text& coins = MakeText(hud, {.name = "Coins", .at = TopRight(-40, -40, 300, 100), .text = "0"});
  s.counter = &MakeCounter(coins, 0);
  // A modal with an onClose listener leaves the closing to that listener, so the handler has to
  // deactivate the object itself; counting alone would leave the modal open.
  s.modal = &MakeModal(root, {.name = "Settings", .title = "Settings", .onClose = [&s] {
                                ++s.closes;
                                s.modal->object().SetActive(false);
                              }});
  // Has no onClose listener, which lets the back test cover the case where Close deactivates the
  // layer by itself.
  s.confirm = &MakeModal(root, {.name = "Quit", .panel = Center(0, 0, 700, 500), .closeButton = false});
}

TestAppOptions WithUi() {
  return {.setup = [](Engine& e) { e.AddModule(std::make_unique<UiModule>()); }};
}

TEST(Kit, ButtonsBuiltFromADescriptorSquashWhilePressedAndSpringBack) {
  Screen s;
  TestApp app([&] { BuildScreen(s); }, WithUi());
  app.Step();
  ASSERT_NE(s.play->label(), nullptr);
  EXPECT_EQ(s.play->label()->text, "Play");
  // The button is 500 wide around 1080 / 2 = 540 and 200 tall from y = 300, which puts its centre
  // at (540, 400).
  const Rect r = s.play->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_EQ(r.center(), Vec2(540, 400)) << "Bottom(0, 300) puts the button's bottom 300 above the parent's";

  app.TouchDown(r.center());
  // The squash is animated, so it gets ten frames to pass the threshold before the scale is read.
  app.Step(10);
  const float squashed = s.play->transform().localScale().x;
  EXPECT_LT(squashed, 0.96f);
  EXPECT_NE(s.play->targetGraphic->tint, Vec4(1.0f)) << "pressed tint";
  app.TouchUp(r.center());
  float peak = 0;
  // The overshoot lasts a few frames at most, so the scale is sampled after each one. Sixty frames
  // also leave time to settle, which the exact comparison with 1 below needs.
  for (int i = 0; i < 60; ++i) {
    app.Step();
    peak = std::max(peak, s.play->transform().localScale().x);
  }
  EXPECT_EQ(s.plays, 1);
  EXPECT_GT(peak, 1.01f) << "the release overshoots: a punch";
  EXPECT_FLOAT_EQ(s.play->transform().localScale().x, 1.0f) << "and settles at rest";
}

TEST(Kit, ModalsTakeEveryTouchAndBackClosesTheTopmost) {
  Screen s;
  TestApp app([&] { BuildScreen(s); }, WithUi());
  app.Step();
  // Modals are built closed: with neither activated there is no topmost layer, and a back press is
  // reported as not taken.
  EXPECT_EQ(ModalLayer::Topmost(), nullptr);
  EXPECT_FALSE(ModalLayer::CloseTopmost());

  s.modal->object().SetActive(true);
  // Enough frames for the opening animation to end, since the panel's scale is compared with
  // exactly 1.
  app.Step(30);
  EXPECT_EQ(ModalLayer::Topmost(), s.modal);
  EXPECT_EQ(s.modal->panel().transform().localScale().x, 1.0f) << "popped in";
  EXPECT_FALSE(app.TapControl("Play")) << "covered by the dimmed layer";
  // TapControl declined to tap a covered control, so this sends a raw touch to Play's centre to
  // prove that the layer swallows it.
  app.Tap({540, 400});
  EXPECT_EQ(s.plays, 0);

  s.confirm->closeOnBack = false;
  s.confirm->object().SetActive(true);
  app.Step();
  EXPECT_EQ(ModalLayer::Topmost(), s.confirm);
  // The result says whether a layer consumed the press, not whether it closed. With closeOnBack
  // off the layer stays open, yet the press must not fall through to the modal beneath.
  EXPECT_TRUE(ModalLayer::CloseTopmost()) << "the topmost takes the press";
  EXPECT_TRUE(s.confirm->isOpen()) << "but it asks to stay";
  s.confirm->Close();  // no listener: it closes itself
  EXPECT_FALSE(s.confirm->isOpen());
  EXPECT_EQ(ModalLayer::Topmost(), s.modal);

  app.Step(30);
  // The close button goes by the modal's name followed by "Close".
  EXPECT_TRUE(app.TapControl("SettingsClose"));
  EXPECT_EQ(s.closes, 1);
  EXPECT_FALSE(s.modal->isOpen());
  EXPECT_TRUE(app.TapControl("Play"));
  EXPECT_EQ(s.plays, 1);
}

TEST(Kit, SwitchesShowTheirStateAndCountersClimbToTheirTarget) {
  Screen s;
  TestApp app([&] { BuildScreen(s); }, WithUi());
  app.Step();
  auto* look = s.toggle->GetComponent<SwitchLook>();
  // The look is recorded while the switch is still on, its initial state, to compare with after
  // the tap.
  const Vec4 on = look->track->color;
  const float knobOn = look->knob->ScreenRect().center().x;
  EXPECT_TRUE(app.TapControl("Sound"));
  // The knob slides over several frames, so its position is read once it has had time to arrive.
  app.Step(30);
  EXPECT_FALSE(s.toggle->isOn());
  EXPECT_LT(look->knob->ScreenRect().center().x, knobOn - 50) << "the knob slides to the off side";
  EXPECT_NE(look->track->color, on);

  s.counter->SetValue(250);
  std::vector<int> shown;
  for (int i = 0; i < 80; ++i) {
    app.Step();
    // Recording the displayed number on each frame lets the checks below see the climb itself:
    // sorted means it does not step back, and more than ten values strictly between 0 and 250 rule
    // out a jump.
    shown.push_back(s.counter->shown());
  }
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_GT(std::count_if(shown.begin(), shown.end(), [](int v) { return v > 0 && v < 250; }), 10) << "it climbs";
  EXPECT_EQ(s.counter->GetComponent<Text>()->text, "250");
  // No frame is stepped before the check, so the text has to change within the call, with no climb
  // from 250 down to 7.
  s.counter->SetValueImmediate(7);
  EXPECT_EQ(s.counter->GetComponent<Text>()->text, "7");
}

}  // namespace
}  // namespace platform::ui

namespace platform::ui {
namespace {

// The left-handed layout: a group marked Flip is placed mirrored, with everything in it and its
// left and right alignments swapped, while a Hold group inside keeps its own order.
TEST(Kit, AMirroredGroupReflectsItsLayoutAndAHeldOneKeepsItsOrder) {
  Object* hud = nullptr;
  TestApp app([&] {
    Object& canvas = CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    hud = &MakeGroup(canvas, {.name = "Hud", .mirror = RectTransform::Mirror::Flip});
    MakeButton(*hud, {.name = "Gear", .at = TopLeft(20, -20, 120, 120)});
    Object& track = MakeGroup(*hud, {.name = "Track", .at = Top(300, -200, 400, 100), .mirror = RectTransform::Mirror::Hold});
    MakeButton(track, {.name = "First", .at = Left(0, 0, 100, 100)});
    MakeText(*hud, {.name = "Label", .at = Center(0, 0, 600, 100), .text = "x", .align = HAlign::Left});
  });
  auto centre = [](const char* name) { return TapPoint(name).value_or(Vec2(-1)); };
  const Vec2 gear = centre("Gear"), first = centre("First");
  const float w = static_cast<float>(platform::Screen::width);
  Comfort::mirrored = true;
  app.Step();
  EXPECT_NEAR(centre("Gear").x, w - gear.x, 0.5f);
  EXPECT_NEAR(centre("Gear").y, gear.y, 0.5f);
  // The track's place mirrors; inside it the first item is still on its left end.
  const Vec2 firstMirrored = centre("First");
  EXPECT_NEAR(firstMirrored.y, first.y, 0.5f);
  auto* trackRect = hud->Find("Track")->GetComponent<RectTransform>();
  EXPECT_NEAR(firstMirrored.x - trackRect->ScreenRect().min.x, first.x - (w - trackRect->ScreenRect().max().x), 0.5f);
  EXPECT_TRUE(hud->Find("Label")->GetComponent<RectTransform>()->MirrorsContent());
  EXPECT_FALSE(hud->Find("Track")->GetComponent<RectTransform>()->MirrorsContent());
  Comfort::mirrored = false;
  app.Step();
  EXPECT_NEAR(centre("Gear").x, gear.x, 0.5f) << "and back again";
}

}  // namespace
}  // namespace platform::ui
