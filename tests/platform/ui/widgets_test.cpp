#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/app/test_app.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_query.h"

namespace platform {
namespace {

// A 1080 x 1920 screen, so canvas units are pixels.
struct Panel {
  // The listeners set up by BuildPanel write to this struct by reference, so it is declared before
  // the TestApp and outlives it.
  Button* button = nullptr;
  Button* disabled = nullptr;
  Slider* slider = nullptr;
  Toggle* toggle = nullptr;
  Image* check = nullptr;
  InputField* field = nullptr;
  Image* cover = nullptr;
  int clicks = 0, disabledClicks = 0;
};

// Puts both anchors at the parent's bottom-left corner. anchoredPosition is then the centre in
// pixels from that corner, and sizeDelta is the full size because coinciding anchors add none.
RectTransform& Place(Object& o, Vec2 centre, Vec2 size) {
  auto& rt = o.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = Vec2(0.0f);
  rt.anchoredPosition = centre;
  rt.sizeDelta = size;
  return rt;
}

// Builds the controls as children of one canvas. Order matters: later siblings are drawn above
// earlier ones and get touches first, which is why the cover comes last.
void BuildPanel(Panel& p) {
  Object& root = CreateObject("Canvas");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>();
  CreateObject("EventSystem").AddComponent<EventSystem>();

  Object& b = CreateObject("Button", &root);
  Place(b, {300, 1500}, {400, 150});
  b.AddComponent<Image>();
  p.button = &b.AddComponent<Button>();
  p.button->onClick.AddListener([&p] { ++p.clicks; });
  // A child of the button with a Text of its own, used to check that a tap on a label reaches the
  // button and that hiding the button hides the label.
  Object& label = CreateObject("Label", &b);
  label.AddComponent<RectTransform>().StretchToParent();
  label.AddComponent<Text>().text = "Play";

  Object& d = CreateObject("Disabled", &root);
  Place(d, {800, 1500}, {400, 150});
  d.AddComponent<Image>();
  p.disabled = &d.AddComponent<Button>();
  p.disabled->interactable = false;
  p.disabled->onClick.AddListener([&p] { ++p.disabledClicks; });

  Object& s = CreateObject("Slider", &root);
  Place(s, {540, 1000}, {800, 60});  // spans x 140..940
  s.AddComponent<Image>();
  p.slider = &s.AddComponent<Slider>();
  // Ten whole steps over 800 pixels make one step 80 pixels wide.
  p.slider->maxValue = 10;
  p.slider->wholeNumbers = true;
  Object& fill = CreateObject("Fill", &s);
  auto& fillRt = fill.AddComponent<RectTransform>();
  fillRt.StretchToParent();
  // The fill is decoration; with raycastTarget off, touches over it are left to the slider.
  fill.AddComponent<Image>().raycastTarget = false;
  p.slider->fillRect = &fillRt;

  Object& t = CreateObject("Toggle", &root);
  Place(t, {540, 700}, {120, 120});
  t.AddComponent<Image>();
  p.toggle = &t.AddComponent<Toggle>();
  Object& check = CreateObject("Check", &t);
  // Insets of 20 leave a rim of the toggle's own image around the check mark.
  check.AddComponent<RectTransform>().StretchToParent({20, 20}, {20, 20});
  p.check = &check.AddComponent<Image>();
  p.toggle->graphic = p.check;

  Object& f = CreateObject("Field", &root);
  Place(f, {540, 400}, {500, 120});
  f.AddComponent<Image>();
  p.field = &f.AddComponent<InputField>();
  Object& ft = CreateObject("Text", &f);
  ft.AddComponent<RectTransform>().StretchToParent();
  p.field->textComponent = &ft.AddComponent<Text>();

  // Drawn after (above) the button's right half: a plain picture that swallows touches.
  Object& cover = CreateObject("Cover", &root);
  // Spans x 400 to 500, the last quarter of the button's 100 to 500. The button's centre at 300
  // stays uncovered, so it can still be tapped by name.
  Place(cover, {450, 1500}, {100, 150});
  p.cover = &cover.AddComponent<Image>();
}

TEST(Widgets, TouchesClickEnabledButtonsOnlyAndReportControlsUnderFingers) {
  Panel p;
  TestApp app([&] { BuildPanel(p); });
  app.Step();
  app.Tap({200, 1500});
  EXPECT_EQ(p.clicks, 1);
  app.Tap({800, 1500});
  EXPECT_EQ(p.disabledClicks, 0);
  app.Tap({450, 1500});  // on the cover drawn above the button
  EXPECT_EQ(p.clicks, 1);
  // Pressing and releasing off the button is no click.
  app.TouchDown({200, 1500});
  // The step lets the press be processed while the finger is still down, so the pointer query
  // below sees it.
  app.Step();
  EXPECT_TRUE(EventSystem::IsPointerOverControl(0));
  app.TouchMove({540, 1800});
  app.Step();
  EXPECT_FALSE(EventSystem::IsPointerOverControl(0));
  app.TouchUp({540, 1800});
  app.Step();
  EXPECT_EQ(p.clicks, 1);
  // A second finger on empty space while the first is on a control.
  app.TouchDown({200, 1500}, 0);
  // Finger ids need not be consecutive: 0 and 3 are down together, and each is asked about
  // separately.
  app.TouchDown({540, 100}, 3);
  app.Step();
  EXPECT_TRUE(EventSystem::IsPointerOverControl(0));
  EXPECT_FALSE(EventSystem::IsPointerOverControl(3));
  EXPECT_FALSE(EventSystem::IsPointerOverControl(7));  // no such finger
  // Disabled (not drawn) graphics neither draw nor catch touches.
  p.cover->SetEnabled(false);
  // This finger went down on the button and lifts on it, so it is a click too: the count goes from
  // 1 to 2 here, and the tap where the cover used to be makes it 3.
  app.TouchUp({200, 1500}, 0);
  app.TouchUp({540, 100}, 3);
  app.Step();
  app.Tap({450, 1500});
  EXPECT_EQ(p.clicks, 3);
  EXPECT_EQ(p.disabled->targetGraphic->tint, p.disabled->colors.disabled);
}

// A press and release that both land between two frames click in the first of them, and the
// release the next frame shows does not click again; one that slid off the button does not click.
TEST(Widgets, AQuickTapClicksInTheFrameThatReadsIt) {
  Panel p;
  TestApp app([&] { BuildPanel(p); });
  app.Step();
  app.TouchDown({200, 1500});
  app.TouchUp({200, 1500});
  app.Step();
  EXPECT_EQ(p.clicks, 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began) << "game code still sees every phase";
  app.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(p.clicks, 1);
  app.TouchDown({200, 1500});
  app.TouchUp({540, 1800});
  app.Step(2);
  EXPECT_EQ(p.clicks, 1);
}

TEST(Widgets, SliderAndToggleFollowTouches) {
  Panel p;
  TestApp app([&] { BuildPanel(p); });
  std::vector<float> changes;
  p.slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
  app.Step();
  app.Drag({140, 1000}, {740, 1000}, 6);  // 600 of 800 px: 7.5 rounds to 8
  EXPECT_FLOAT_EQ(p.slider->value(), 8.0f);
  // The slider shows its value by moving the fill's right anchor: 8 of 10 gives 0.8.
  EXPECT_FLOAT_EQ(p.slider->fillRect->anchorMax.x, 0.8f);
  EXPECT_FALSE(changes.empty());
  app.Drag({740, 1000}, {2000, 1000}, 2);  // dragging past the end clamps
  EXPECT_FLOAT_EQ(p.slider->value(), 10.0f);

  std::vector<bool> toggles;
  p.toggle->onValueChanged.AddListener([&](bool on) { toggles.push_back(on); });
  // The toggle starts on, so the first tap switches it off and hides the check picture.
  app.Tap({540, 700});
  EXPECT_FALSE(p.toggle->isOn());
  EXPECT_FALSE(p.check->enabled());
  app.Tap({540, 700});
  EXPECT_TRUE(p.toggle->isOn());
  EXPECT_TRUE(p.check->enabled());
  EXPECT_EQ(toggles, (std::vector<bool>{false, true}));
}

TEST(Widgets, InputFieldTakesWholeNumbersWhileFocused) {
  Panel p;
  TestApp app([&] { BuildPanel(p); });
  std::string ended;
  p.field->onEndEdit.AddListener([&](const std::string& s) { ended = s; });
  app.Step();
  EventSystem::FeedText("5");  // not focused yet: ignored
  app.Tap({540, 400});
  ASSERT_TRUE(p.field->isFocused());
  EventSystem::FeedText("-1a2.3");
  // A minus is accepted only at the start. From "-1a2.3" the letter and the dot are dropped,
  // leaving "-123", and this second minus adds nothing.
  EventSystem::FeedText("-");
  EXPECT_EQ(p.field->text(), "-123");
  EventSystem::FeedKey(EventSystem::Key::Backspace);
  // Read from the Text component, to show that the displayed string follows the edit.
  EXPECT_EQ(p.field->textComponent->text, "-12");
  app.Tap({540, 100});  // a touch elsewhere ends the edit
  EXPECT_FALSE(p.field->isFocused());
  EXPECT_EQ(ended, "-12");
  // The limit applies to text set from code as well as typed text: "98765" is cut to its first
  // three characters.
  p.field->characterLimit = 3;
  p.field->SetText("98765");
  EXPECT_EQ(p.field->text(), "987");
}

TEST(UiQuery, ListsWhatIsDrawnAndWhatATapAtItsCentreReaches) {
  Panel p;
  TestApp app([&] { BuildPanel(p); });
  app.Step();
  // Returns a pointer into the snapshot it is given, or null when nothing drawn has that name. The
  // pointer is good only while that snapshot keeps its elements.
  auto find = [](const ui::UiSnapshot& s, std::string_view name) -> const ui::UiElement* {
    for (const auto& e : s.elements)
      if (e.name == name) return &e;
    return nullptr;
  };
  ui::UiSnapshot snap = ui::QueryUi();
  EXPECT_EQ(snap.screen, Vec2(1080, 1920));
  const ui::UiElement* button = find(snap, "Button");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->kind, ui::UiElement::Kind::Button);
  EXPECT_EQ(button->path, "Canvas/Button");
  // Centre (300, 1500) less half of 400 x 150 gives the corner (100, 1425).
  EXPECT_EQ(button->rect.min, Vec2(100, 1425));
  EXPECT_EQ(button->rect.size, Vec2(400, 150));
  EXPECT_EQ(button->text, "Play") << "a control carries its label";
  EXPECT_TRUE(button->interactable);
  EXPECT_TRUE(button->reachable);
  const ui::UiElement* disabled = find(snap, "Disabled");
  ASSERT_NE(disabled, nullptr);
  EXPECT_FALSE(disabled->interactable);
  // topmost names what a tap at the element's centre would reach, which may be the element itself,
  // a control behind it or something covering it.
  EXPECT_EQ(find(snap, "Cover")->topmost, "Cover");
  EXPECT_EQ(find(snap, "Label")->topmost, "Button") << "a label's tap reaches the button under it";
  EXPECT_EQ(find(snap, "Check")->kind, ui::UiElement::Kind::Image);

  EXPECT_EQ(ui::TapPoint("Button"), Vec2(300, 1500));
  EXPECT_EQ(ui::TapPoint("Canvas/Button"), Vec2(300, 1500));
  EXPECT_EQ(ui::TapPoint("Disabled"), std::nullopt) << "disabled";
  // A shortened path has to begin at an object name, so a match starting in the middle of "Canvas"
  // does not count.
  EXPECT_EQ(ui::TapPoint("anvas/Button"), std::nullopt) << "a path suffix names whole objects";
  EXPECT_EQ(ui::FindVisibleControl("Toggle"), p.toggle);
  EXPECT_TRUE(app.TapControl("Button"));
  EXPECT_FALSE(app.TapControl("Disabled"));
  EXPECT_EQ(p.clicks, 1);
  EXPECT_EQ(p.disabledClicks, 0);

  // Covered at its centre: still listed, but a tap there reaches the cover.
  p.cover->rectTransform()->anchoredPosition = {300, 1500};
  // Assigning a new snapshot replaces the elements that button and disabled point into, so those
  // pointers must not be used from here on; the checks below look names up again.
  snap = ui::QueryUi();
  EXPECT_EQ(find(snap, "Button")->topmost, "Cover");
  EXPECT_FALSE(find(snap, "Button")->reachable);
  EXPECT_FALSE(app.TapControl("Button"));
  EXPECT_EQ(p.clicks, 1);

  // Hidden, switched off or faded out: not visible.
  p.toggle->SetIsOn(false);
  // Deactivating the button takes its child label off the screen too, so neither may be listed.
  p.button->object().SetActive(false);
  p.cover->color.a = 0;
  snap = ui::QueryUi();
  EXPECT_EQ(find(snap, "Button"), nullptr);
  EXPECT_EQ(find(snap, "Label"), nullptr);
  EXPECT_EQ(find(snap, "Check"), nullptr);
  EXPECT_EQ(find(snap, "Cover"), nullptr);
  EXPECT_EQ(ui::FindVisibleControl("Button"), nullptr);

  const nlohmann::json j = ui::ToJson(snap);
  ASSERT_EQ(j["elements"].size(), snap.elements.size());
  const auto& toggle = *std::find_if(j["elements"].begin(), j["elements"].end(), [](const auto& e) { return e["name"] == "Toggle"; });
  EXPECT_EQ(toggle["kind"], "toggle");
  // Centre 540 less half of the 120 width. The toggle is off but still drawn and reachable; what
  // disappeared is its check picture.
  EXPECT_EQ(toggle["rect"]["x"], 480);
  EXPECT_EQ(toggle["reachable"], true);
}

TEST(Layout, AnchorsPivotScaleAndCanvasScaling) {
  RectTransform* inner = nullptr;
  RectTransform* parentRt = nullptr;
  // No frame is stepped in this test, so ScreenRect has to be correct straight after setup and
  // again right after the scale changes.
  TestApp app(
      [&] {
        Object& root = CreateObject("Canvas");
        root.AddComponent<RectTransform>();
        root.AddComponent<Canvas>();
        Object& parent = CreateObject("Parent", &root);
        parentRt = &parent.AddComponent<RectTransform>();
        parentRt->anchorMin = {0.0f, 0.5f};
        parentRt->anchorMax = {1.0f, 0.5f};
        parentRt->sizeDelta = {-80.0f, 200.0f};  // full width less 40 each side, 200 tall
        Object& child = CreateObject("Child", &parent);
        inner = &child.AddComponent<RectTransform>();
        inner->anchorMin = inner->anchorMax = {1.0f, 1.0f};
        inner->pivot = {1.0f, 1.0f};
        inner->sizeDelta = {100.0f, 50.0f};
      },
      {.screenWidth = 540, .screenHeight = 960});
  // Half the reference resolution on both axes: every canvas unit is half a pixel.
  ui::Rect p = parentRt->ScreenRect();
  // The parent is 1080 - 80 = 1000 units wide, or 500 pixels at half scale, starting 40 units, or
  // 20 pixels, in. Vertically it is 200 units around 960, so its bottom is at 860 units, or 430
  // pixels.
  EXPECT_NEAR(p.min.x, 20.0f, 1e-3f);
  EXPECT_NEAR(p.size.x, 500.0f, 1e-3f);
  EXPECT_NEAR(p.min.y, 430.0f, 1e-3f);
  ui::Rect c = inner->ScreenRect();
  // The parent's right edge is 20 + 500 = 520 and its top is 430 + 100 = 530.
  EXPECT_NEAR(c.max().x, 520.0f, 1e-3f);  // pinned to the parent's top-right corner
  EXPECT_NEAR(c.max().y, 530.0f, 1e-3f);
  EXPECT_NEAR(c.size.x, 50.0f, 1e-3f);
  // Scaling the parent (a punch tween) scales the child around the parent's pivot.
  parentRt->transform().SetLocalScale({2.0f, 2.0f, 1.0f});
  c = inner->ScreenRect();
  EXPECT_NEAR(c.size.x, 100.0f, 1e-3f);
  // The parent's pivot is its centre, (270, 480) in pixels. Doubling the scale moves its half
  // extents from 250 and 50 to 500 and 100, and the child's corner stays pinned to the parent's.
  EXPECT_NEAR(c.max().x, 270.0f + 500.0f, 1e-3f);
  EXPECT_NEAR(c.max().y, 480.0f + 100.0f, 1e-3f);
}

}  // namespace
}  // namespace platform
