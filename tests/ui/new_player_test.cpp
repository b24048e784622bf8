// What a new player meets: the camera keeps the level in view after a miss, a drag that cannot
// throw brings the hint back, the aim line reads on every theme, one score is shown, the title
// stays off the passers, and wide windows are framed like a phone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "content/hud.h"
#include "content/level_library.h"
#include "content/pause_screen.h"
#include "content/player_values.h"
#include "content/scene_values.h"
#include "economy/daily_video_manager.h"
#include "economy/shop.h"
#include "game/game_manager.h"
#include "game/scoring_system.h"
#include "level/cam.h"
#include "level/level_manager.h"
#include "level/smooth_follow.h"
#include "level/tutorial.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/storage/paths.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_query.h"
#include "player/bob.h"
#include "player/player.h"
#include "support/course.h"
#include "support/game_scene.h"
#include "support/layout_check.h"
#include "ui/back_button.h"
#include "ui/ui_manager.h"

namespace {

using platform::Vec3;
using platform::Vec4;
using platform::ui::UiElement;
using platform::ui::UiSnapshot;
using testsupport::Course;
using testsupport::GameScene;
using testsupport::SceneOptions;

const UiElement* Shown(const UiSnapshot& s, const std::string& name) {
  for (const UiElement& e : s.elements)
    if (e.name == name) return &e;
  return nullptr;
}

// ---- the camera after a miss

TEST(MissCamera, StopsAtTheLevelsBoxWhileTheBallFliesOnAndComesBackWithIt) {
  Course c;
  auto* follow = game::SmoothFollow::smoothFollow;
  auto& rig = follow->transform();
  const Vec3 offset = follow->offset;
  float lowest = 1e9f, goalX = game::LevelManager::levelManager->goal->transform().position().x;
  for (const game::Bob* b : game::LevelManager::levelManager->level->GetComponentsInChildren<game::Bob>())
    lowest = std::min(lowest, b->transform().position().y);

  // Past the goal and below the world, still flying away: the view stops at the far corner.
  testsupport::InFlight(c, Vec3(4, -3, 0));
  c.player().transform().SetPosition({goalX + 30, lowest - 20, 0});
  float farthest = -1e9f;
  for (int i = 0; i < 120; ++i) {
    c.Step();
    SCOPED_TRACE("frame " + std::to_string(i));
    ASSERT_LE(rig.position().x, goalX + offset.x + 1e-3f) << "the view went past the goal";
    ASSERT_GE(rig.position().y, lowest - 2.5f + offset.y - 1e-3f) << "the view sank below the level";
    farthest = std::max(farthest, rig.position().x);
  }
  EXPECT_GT(c.player().transform().position().x, goalX + 30) << "the ball flew on out of view";
  EXPECT_GT(farthest, goalX + offset.x - 0.5f) << "the view went as far as the goal";

  // Back inside the box the follow is the plain one again.
  c.player().hasShot = false;
  c.player().ball->SetKinematic(true);
  c.player().transform().SetPosition(c.bob(1).transform().position());
  c.StepSeconds(3);
  EXPECT_LT(glm::distance(rig.position(), c.bob(1).transform().position() + offset), 0.05f);
}

TEST(MissCamera, AThrowOverTheGoalKeepsTheGoalOnScreen) {
  game::LevelLibrary::SetSingleLevelFile(platform::Paths::AssetPath() + "/levels/stage_01.json");
  GameScene scene;
  auto& app = scene.app();
  app.StepSeconds(2);
  auto* player = game::Player::player;
  auto* camera = platform::Camera::main();
  const Vec3 goal = game::LevelManager::levelManager->goal->transform().position();
  // As hard and as high as a drag goes from the first passer: far over the goal.
  app.Drag({300, 1000}, {900, 1600}, 15);
  // The goal comes into view as the camera follows, and stays in it to the end.
  int framesInView = 0, framesLost = 0;
  bool passedGoal = false;
  app.StepUntil([&] {
    const Vec3 p = camera->WorldToScreenPoint(goal);
    const bool inView = p.x >= 0 && p.x <= static_cast<float>(platform::Screen::width) && p.y >= 0 &&
                        p.y <= static_cast<float>(platform::Screen::height);
    if (inView) ++framesInView;
    if (!inView && framesInView > 0) ++framesLost;
    passedGoal = passedGoal || player->transform().position().x > goal.x + 2;
    return player->dead || player->levelCompleted;
  }, 900);
  EXPECT_TRUE(passedGoal && player->dead) << "the throw went over the goal and missed";
  EXPECT_GT(framesInView, 10);
  EXPECT_EQ(framesLost, 0) << "the goal left the view once it was in it";
  app.StepSeconds(1);
  const Vec3 p = camera->WorldToScreenPoint(goal);
  EXPECT_TRUE(p.x >= 0 && p.x <= static_cast<float>(platform::Screen::width)) << "and it is there behind the continue offer";
}

// ---- aiming that teaches itself

TEST(AimCoach, AWrongDragShowsTheStrokeThatWorksAndARightOneHidesIt) {
  Course c;
  auto& app = c.app();
  auto coachShown = [] { return Shown(platform::ui::QueryUi(), "AimCoachText") != nullptr; };
  struct Case {
    const char* what;
    platform::Vec2 drag;
  };
  for (const Case k : {Case{"straight up", {0, 300}}, Case{"pulled back", {-250, 150}}, Case{"straight down", {0, -200}}}) {
    SCOPED_TRACE(k.what);
    const platform::Vec2 from{500, 900};
    app.TouchDown(from);
    app.Step(2);
    EXPECT_FALSE(coachShown()) << "a finger just down is no wrong gesture yet";
    for (int i = 1; i <= 10; ++i) {
      app.TouchMove(from + k.drag * (static_cast<float>(i) / 10.0f));
      app.Step();
    }
    EXPECT_TRUE(coachShown()) << "while the drag aims nothing";
    app.TouchUp(from + k.drag);
    app.Step(2);
    EXPECT_FALSE(c.player().hasShot);
    EXPECT_TRUE(coachShown()) << "it stays a moment after the release";
    app.StepSeconds(game::AimCoach::kShowAfter + 0.2);
    EXPECT_FALSE(coachShown()) << "and then goes";
  }
  // A refused flick brings it back; the drag that aims takes it away at once.
  app.Tap({500, 900});
  app.Step(2);
  EXPECT_TRUE(coachShown()) << "a tap throws nothing either";
  app.TouchDown({500, 900});
  app.Step();
  app.TouchMove({560, 940});
  app.Step(2);
  EXPECT_FALSE(coachShown());
  app.TouchUp({560, 940});
}

// Relative luminance and contrast ratio of the web's accessibility guidelines.
float Luminance(Vec4 c) {
  auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float Contrast(Vec4 a, Vec4 b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
Vec4 Over(Vec4 top, Vec4 under) { return Vec4(Vec3(top) * top.a + Vec3(under) * (1 - top.a), 1); }

TEST(AimLine, ReadsAgainstEverySkyAndGroundOfEveryTheme) {
  namespace pv = game::player_values;
  const auto themes = game::scene_values::Themes();
  ASSERT_FALSE(themes.empty());
  for (std::size_t i = 0; i < themes.size(); ++i) {
    const auto& t = themes[i];
    for (const auto& [where, bg] : {std::pair{"sky top", t.background.Evaluate(0)}, std::pair{"horizon", t.background.Evaluate(1)},
                                    std::pair{"ground", t.ground}, std::pair{"platform", t.platform}}) {
      const Vec4 under = Vec4(Vec3(bg), 1);
      // The dots' face or their rim stands out from what is behind: 3:1, the mark for graphics.
      const float face = Contrast(Over(pv::kAimLineColor, under), under);
      const float rim = Contrast(Over(pv::kAimLineRimColor, under), under);
      EXPECT_GE(std::max(face, rim), 3.0f) << "theme " << i << ", " << where << ": face " << face << ", rim " << rim;
      // And face and rim tell apart from each other, so the dot reads as a dot on either.
      EXPECT_GE(Contrast(Over(pv::kAimLineColor, under), Over(pv::kAimLineRimColor, under)), 3.0f) << "theme " << i;
    }
  }
  EXPECT_GT(pv::kAimLineRimWidth, 0.0f);
}

TEST(AimLine, TheDrawnLineCarriesItsRim) {
  Course c;
  auto* line = c.player().trajectory.get();
  ASSERT_NE(line, nullptr);
  ASSERT_NE(line->line(), nullptr);
  EXPECT_EQ(line->line()->line.outlineWidth, game::player_values::kAimLineRimWidth);
  EXPECT_EQ(line->line()->line.outlineColor, game::player_values::kAimLineRimColor);
}

// ---- one score

// Every score-like number on screen: the texts that name a score and show a digit.
std::vector<std::string> ScoresShown() {
  std::vector<std::string> out;
  for (const UiElement& e : platform::ui::QueryUi().elements) {
    // The best is its own figure, with its own word and trophy.
    if (e.kind != UiElement::Kind::Text || e.name.find("Score") == std::string::npos || e.name == "HighScoreText") continue;
    if (std::any_of(e.text.begin(), e.text.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) out.push_back(e.name + " " + e.text);
  }
  return out;
}

TEST(OneScore, TheMenuAndPlayShowOneScoreAndTheBestIsNeverBelowIt) {
  GameScene scene;
  scene.app().StepSeconds(2);
  EXPECT_EQ(ScoresShown(), std::vector<std::string>{"ScoreText 0"}) << "the first menu";

  // A level won with 6 points: the next level's menu carries them, and the best agrees.
  game::ScoringSystem::scoringSystem->AddScore(6);
  game::GameManager::gameManager->NextLevel(true);
  scene.Step(3);
  scene.app().StepSeconds(1);
  EXPECT_EQ(ScoresShown(), std::vector<std::string>{"ScoreText 6"}) << "the next level's menu";
  EXPECT_EQ(game::UI_Manager::uiManager->highScoreText->text, "Best: 6");

  // In play the same one number.
  game::GameManager::gameManager->StartGame();
  game::ScoringSystem::scoringSystem->AddScore(4);
  scene.Step(2);
  EXPECT_EQ(ScoresShown(), std::vector<std::string>{"ScoreText 10"}) << "in play";
}

// ---- the title

TEST(Title, NeverStandsOverAPasserOrTheHudOnTheFirstLevelsAtAnyShape) {
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{1080, 1920}, Size{1440, 3120}, Size{1536, 2048}, Size{1920, 1080}}) {
    for (int level = 1; level <= 4; ++level) {
      SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + " level " + std::to_string(level));
      SceneOptions options{.screenWidth = size.w, .screenHeight = size.h};
      options.before = testsupport::WithSave(testsupport::SavedAt(level));
      GameScene scene(options);
      scene.app().StepSeconds(2.5);
      const UiSnapshot shown = platform::ui::QueryUi();
      // The menu's title, not another screen's heading of the same name.
      const auto named = std::find_if(shown.elements.begin(), shown.elements.end(),
                                      [](const UiElement& e) { return e.name == "Title" && e.text == game::GameTitle().get(); });
      if (named == shown.elements.end()) continue;  // faded: nowhere was clear
      const UiElement* title = &*named;
      auto* camera = platform::Camera::main();
      for (const game::Bob* b : game::LevelManager::levelManager->level->GetComponentsInChildren<game::Bob>()) {
        // The character's head and middle.
        for (const float up : {0.3f, 1.3f}) {
          const Vec3 p = camera->WorldToScreenPoint(b->transform().position() + Vec3(0, up, 0));
          EXPECT_FALSE(title->rect.Contains(platform::Vec2(p))) << "the title covers " << b->object().name;
        }
      }
      for (const char* hud : {"MedalPanel", "ScoreText", "CoinPanel", "CurrentLevelText", "NextLevelText"}) {
        const UiElement* o = Shown(shown, hud);
        EXPECT_TRUE(!o || !testsupport::Overlap(title->rect, o->rect)) << "the title covers " << hud;
      }
    }
  }
}

TEST(Title, FadesOnceTheFirstAimBegins) {
  Course c;
  ASSERT_NE(Shown(platform::ui::QueryUi(), "Title"), nullptr);
  c.app().TouchDown({500, 900});
  c.StepSeconds(0.5);
  EXPECT_EQ(Shown(platform::ui::QueryUi(), "Title"), nullptr);
  c.app().TouchUp({500, 900});
}

// ---- framing for every window shape

TEST(Framing, AWideWindowSeesThePhonesAreaAndANarrowOneItsWidth) {
  constexpr float kPhone = 9.0f / 16.0f;
  auto visible = [](float fov, float aspect) {
    const float h = 2 * std::tan(glm::radians(fov) / 2);
    return platform::Vec2(h * aspect, h);
  };
  const platform::Vec2 phone = visible(60, kPhone);
  EXPECT_FLOAT_EQ(game::Cam::FieldOfViewFor(60, kPhone), 60.0f);
  for (const float aspect : {4.0f / 3.0f, 16.0f / 9.0f, 21.0f / 9.0f, 3.0f / 4.0f}) {
    const platform::Vec2 v = visible(game::Cam::FieldOfViewFor(60, aspect), aspect);
    EXPECT_NEAR(v.x * v.y, phone.x * phone.y, 1e-3f) << aspect;
    EXPECT_GT(v.x, phone.x) << aspect << ": at least the phone's width";
  }
  for (const float aspect : {9.0f / 19.5f, 9.0f / 21.0f}) {
    const platform::Vec2 v = visible(game::Cam::FieldOfViewFor(60, aspect), aspect);
    EXPECT_NEAR(v.x, phone.x, 1e-4f) << aspect << ": a taller phone keeps the width";
  }
}

TEST(Framing, TheGameCameraFollowsTheWindowShape) {
  GameScene wide(SceneOptions{.screenWidth = 1920, .screenHeight = 1080});
  EXPECT_NEAR(platform::Camera::main()->view().fieldOfView, game::Cam::FieldOfViewFor(60, 16.0f / 9.0f), 1e-3f);
  EXPECT_LT(platform::Camera::main()->view().fieldOfView, 40.0f) << "closer in than the phone's 60";
}

// A wide window is filled with the level up to its top edge, so the HUD's centre column (score,
// medals) moves up into the top row there, out of the flight; a phone keeps it centred.
TEST(Framing, OnAWideWindowTheHudKeepsToTheTopRowAndGoesBackOnAPhone) {
  GameScene scene;
  game::GameManager::gameManager->StartGame();
  scene.Step(2);
  const int w0 = platform::Screen::width, h0 = platform::Screen::height;
  auto at = [&](int w, int h) {
    platform::Screen::width = w;
    platform::Screen::height = h;
    scene.Step(2);
    return platform::ui::QueryUi();
  };
  for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{1080, 1920}}) {
    const std::string where = std::to_string(w) + "x" + std::to_string(h);
    const UiSnapshot s = at(w, h);
    const UiElement* medals = Shown(s, "MedalPanel");
    const UiElement* score = Shown(s, "ScoreText");
    ASSERT_TRUE(medals && score) << where;
    if (w > h) {
      for (const UiElement* e : {medals, score}) {
        EXPECT_GE(e->rect.min.y, 0.75f * static_cast<float>(h)) << where << ": " << e->name << " in the top row";
        for (const char* other : {"CurrentLevelText", "NextLevelText", "CoinPanel", "PauseButton", "Key2"}) {
          const UiElement* o = Shown(s, other);
          EXPECT_TRUE(!o || !testsupport::Overlap(e->rect, o->rect)) << where << ": " << e->name << " on " << other;
        }
      }
      EXPECT_FALSE(testsupport::Overlap(medals->rect, score->rect)) << where;
    } else {
      EXPECT_NEAR(medals->rect.center().x, static_cast<float>(w) / 2, 1.0f) << where << ": centred under the score";
      EXPECT_LT(medals->rect.max().y, score->rect.min.y + 1.0f) << where;
    }
  }
  platform::Screen::width = w0;
  platform::Screen::height = h0;
}

TEST(Framing, ALandscapeWindowsInterfaceGrowsSmoothlyFromTheSquare) {
  GameScene scene;
  auto& canvas = *game::UI_Manager::uiManager->object().parent()->GetComponent<platform::Canvas>();
  const int w0 = platform::Screen::width, h0 = platform::Screen::height;
  auto scaleAt = [&](int w, int h) {
    platform::Screen::width = w;
    platform::Screen::height = h;
    return canvas.scaleFactor();
  };
  EXPECT_FLOAT_EQ(scaleAt(1080, 1920), 1.0f) << "the phone is the reference";
  EXPECT_FLOAT_EQ(scaleAt(1920, 1080), 1080.0f / 1440.0f) << "a desktop window reads 1440 units tall";
  EXPECT_NEAR(scaleAt(1001, 1000), scaleAt(1000, 1000), 1e-3f) << "no jump at the square";
  EXPECT_FLOAT_EQ(scaleAt(1536, 2048), 2048.0f / 1920.0f) << "portrait shapes as before";
  platform::Screen::width = w0;
  platform::Screen::height = h0;
}

}  // namespace

// ---- Back on every screen

namespace back {

using game::UI_Manager;
using ObjectRef = platform::Ref<platform::Object>;

platform::Object* Show(ObjectRef UI_Manager::*screen) {
  platform::Object* o = (UI_Manager::uiManager->*screen).get();
  o->SetActive(true);
  return o;
}

// As after the screen's delay: its button can be tapped.
platform::Object* Armed(ObjectRef UI_Manager::*screen, platform::Ref<platform::Button> UI_Manager::*button) {
  platform::Object* o = Show(screen);
  (UI_Manager::uiManager->*button)->interactable = true;
  return o;
}

}  // namespace back

// Every screen a player can meet, each brought up as the game would.
struct ScreenCase {
  const char* screen;
  std::function<platform::Object*(GameScene&)> open;
};

std::vector<ScreenCase> EveryScreen() {
  using game::UI_Manager;
  return {
      {"win", [](GameScene&) { return back::Armed(&UI_Manager::endScreenWin, &UI_Manager::nextLevelButton); }},
      {"lose", [](GameScene&) {
         game::GameManager::gameManager->StartGame();
         game::Player::player->levelCompleted = true;
         return back::Armed(&UI_Manager::endScreenLose, &UI_Manager::endMenuResetButton);
       }},
      {"gift", [](GameScene&) { return back::Armed(&UI_Manager::giftScreen, &UI_Manager::nextLevelButtonGift); }},
      {"gift ball", [](GameScene&) { return back::Show(&UI_Manager::rewardGiftScreenBall); }},
      {"gift coins", [](GameScene&) { return back::Show(&UI_Manager::rewardGiftScreenCoins); }},
      {"double coins", [](GameScene&) { return back::Show(&UI_Manager::rewardScreenDoubleCoins); }},
      {"new character", [](GameScene&) { return back::Show(&UI_Manager::rewardScreenCharacterUnlock); }},
      {"chest", [](GameScene& s) {
         // Back leaves the chests once the keys are used and the way on is there, not before.
         platform::Object* screen = back::Show(&UI_Manager::keyChestScreen);
         s.app().Step(2);
         for (int i = 0; i < 9; ++i)
           if (s.app().TapControl("Chest" + std::to_string(i))) s.app().Step(2);
         s.app().StepSeconds(3);
         return screen;
       }},
      {"continue", [](GameScene&) {
         game::GameManager::gameManager->StartGame();
         game::Player::player->dead = true;
         return back::Show(&UI_Manager::continueScreen);
       }},
      {"settings", [](GameScene& s) {
         EXPECT_TRUE(s.app().TapControl("SettingsButton"));
         s.app().StepSeconds(0.5);
         return game::GameManager::gameManager->settingsScreen.get();
       }},
      {"shop", [](GameScene& s) {
         EXPECT_TRUE(s.app().TapControl("ShopButton"));
         s.app().StepSeconds(0.5);
         return game::Shop::shop->shopScreen.get();
       }},
      {"daily power-up", [](GameScene& s) {
         auto* screen = game::DailyVideoManager::dailyVideoManager->dailyPowerUpScreen.get();
         screen->SetActive(true);
         s.app().StepSeconds(0.5);
         return screen;
       }},
      {"pause", [](GameScene& s) {
         s.app().Drag({300, 1000}, {560, 1220}, 15);
         s.app().Step(5);
         EXPECT_TRUE(s.app().TapControl("PauseButton"));
         s.app().Step(2);
         return game::PauseScreen::pauseScreen->screen.get();
       }},
  };
}

TEST(Back, EveryScreenAnswersBackAsItsCloseOrDeclineDoes) {
  for (const ScreenCase& k : EveryScreen()) {
    SCOPED_TRACE(k.screen);
    testsupport::UseTestCourse();
    GameScene scene;
    scene.app().StepSeconds(2);
    const int level = game::LevelManager::levelManager->currentLevel;
    platform::Object* screen = k.open(scene);
    ASSERT_NE(screen, nullptr);
    scene.Step(2);
    ASSERT_TRUE(screen->activeInHierarchy()) << "the screen is up";
    platform::Ref<platform::Object> shown = screen;
    const double since = platform::Time::timeSinceSceneLoad;
    scene.app().PressBack();
    scene.app().StepSeconds(0.6);
    // A new scene started its own clock (the next level); else the screen itself went.
    const bool reloaded = platform::Time::timeSinceSceneLoad < since;
    EXPECT_TRUE(reloaded || !shown || !shown->activeInHierarchy()) << "Back took the screen away";
    EXPECT_FALSE(platform::ui::TapPoint("QuitConfirm")) << "and did not ask to quit instead";
    if (std::string(k.screen) == "win") {
      EXPECT_EQ(game::LevelManager::levelManager->currentLevel, level + 1) << "on to the next level";
    }
  }
}

// ---- every screen at every shape, in each comfort layout: inside the window, nothing on top of
// another, controls a fingertip hits and texts an eye reads

struct ShapeAndLayout {
  testsupport::Shape shape;
  const char* layout;    // a name for the test
  const char* settings;  // the settings store the game starts with
};

std::vector<ShapeAndLayout> ShapesAndLayouts() {
  std::vector<ShapeAndLayout> all;
  for (const testsupport::Shape& shape : testsupport::Shapes()) {
    all.push_back({shape, "", "{}"});
    all.push_back({shape, "LeftHanded", R"({"comfortLeftHanded":1})"});
    all.push_back({shape, "LargerText", R"({"comfortLargerText":1})"});
    all.push_back({shape, "LeftHandedLargerText", R"({"comfortLeftHanded":1,"comfortLargerText":1})"});
  }
  return all;
}

void PrintTo(const ShapeAndLayout& p, std::ostream* os) { *os << p.shape.name() << " " << p.settings; }

class EveryScreenAtShape : public ::testing::TestWithParam<ShapeAndLayout> {};

TEST_P(EveryScreenAtShape, HasControlsAFingerHitsAndTextsThatRead) {
  const testsupport::Shape shape = GetParam().shape;
  const std::string settings = GetParam().settings;
  using game::UI_Manager;
  std::vector<ScreenCase> screens{
      {"menu", [](GameScene&) { return UI_Manager::uiManager->mainMenu.get(); }},
      {"play", [](GameScene& s) {
         game::GameManager::gameManager->StartGame();
         s.app().Step(2);
         return UI_Manager::uiManager->gameScreen.get();
       }},
      {"comfort", [](GameScene& s) {
         EXPECT_TRUE(s.app().TapControl("SettingsButton"));
         s.app().StepSeconds(0.5);
         EXPECT_TRUE(s.app().TapControl("ComfortButton"));
         s.app().StepSeconds(0.5);
         return platform::Engine::Current().FindObject("ComfortScreen");
       }},
      {"language", [](GameScene& s) {
         EXPECT_TRUE(s.app().TapControl("SettingsButton"));
         s.app().StepSeconds(0.5);
         EXPECT_TRUE(s.app().TapControl("LanguageButton"));
         s.app().StepSeconds(0.5);
         return platform::Engine::Current().FindObject("LanguageScreen");
       }},
      {"quit", [](GameScene& s) {
         s.app().PressBack();
         s.app().StepSeconds(0.5);
         return platform::Engine::Current().FindObject("QuitScreen");
       }},
      {"rate", [](GameScene&) { return back::Show(&UI_Manager::rateScreen); }},
  };
  for (ScreenCase& k : EveryScreen()) screens.push_back(std::move(k));
  for (const ScreenCase& k : screens) {
    const std::string where = shape.name() + " " + GetParam().layout + " " + k.screen;
    SCOPED_TRACE(where);
    testsupport::UseTestCourse();
    GameScene scene(SceneOptions{.screenWidth = shape.width, .screenHeight = shape.height,
                                 .before = [settings](const std::string& dir) { std::ofstream(dir + "/settings.json") << settings; }});
    scene.app().StepSeconds(2);
    platform::Object* screen = k.open(scene);
    ASSERT_NE(screen, nullptr);
    scene.app().StepSeconds(1);  // pop-ins and slides come to rest
    ASSERT_TRUE(screen->activeInHierarchy()) << "the screen is up";
    const UiSnapshot s = platform::ui::QueryUi();
    testsupport::ExpectLayoutHolds(s, where);
    testsupport::ExpectSizesAFingerAndAnEyeUse(s, where, shape);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, EveryScreenAtShape, ::testing::ValuesIn(ShapesAndLayouts()),
                         [](const ::testing::TestParamInfo<ShapeAndLayout>& p) { return "w" + p.param.shape.name() + p.param.layout; });

// ---- a tall phone that gives no insets

TEST(TallPhone, WithoutInsetsTheHudAndMenuKeepClearOfItsTopAndBottomBars) {
  using platform::ui::SafeArea;
  EXPECT_EQ(SafeArea::Edges({1080, 1920}), Vec4(0.0f)) << "a 9:16 window keeps no margin";
  EXPECT_EQ(SafeArea::Edges({1920, 1080}), Vec4(0.0f));
  const Vec4 tall = SafeArea::Edges({1440, 3120});
  EXPECT_FLOAT_EQ(tall.w, 0.25f * (3120 - 2560)) << "a quarter of the height beyond 9:16 at the top";
  EXPECT_FLOAT_EQ(tall.y, 0.1f * (3120 - 2560)) << "a tenth at the bottom";
  SafeArea::insets = Vec4(0, 30, 0, 90);
  EXPECT_EQ(SafeArea::Edges({1440, 3120}), Vec4(0, 30, 0, 90)) << "the window's own insets win";
  SafeArea::insets = Vec4(0.0f);

  GameScene scene(SceneOptions{.screenWidth = 1440, .screenHeight = 3120});
  scene.app().StepSeconds(2);
  auto below = [&](const char* where) {
    int checked = 0;
    for (const UiElement& e : platform::ui::QueryUi().elements) {
      if (e.path.find("TopBar/") == std::string::npos && e.path.find("SafeArea/") == std::string::npos) continue;
      ++checked;
      EXPECT_LE(e.rect.max().y, 3120 - tall.w + 0.5f) << where << ": " << e.path << " reaches into the top bar";
      EXPECT_GE(e.rect.min.y, tall.y - 0.5f) << where << ": " << e.path << " reaches into the bottom bar";
    }
    EXPECT_GT(checked, 5) << where;
  };
  below("menu");
  game::GameManager::gameManager->StartGame();
  scene.app().Step(2);
  below("play");
}
