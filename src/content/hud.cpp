#include "content/hud.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/actions.h"
#include "content/cheat_menu_screen.h"
#include "content/comfort_screen.h"
#include "content/language_screen.h"
#include "content/pause_screen.h"
#include "content/screen_table.h"
#include "game/game_manager.h"
#include "game/settings_manager.h"
#include "level/level_manager.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "player/bob.h"
#include "player/player.h"
#include "platform/ui/kit.h"
#include "services/localized_text.h"
#include "services/localized_text_compliment.h"
#include "services/screen_names.h"
#include "ui/still_line.h"
#include "ui/ui_manager.h"

namespace game {

namespace {
using platform::Object;
using platform::Ref;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;
namespace ui = platform::ui;
namespace palette = platform::ui::palette;

// Bronze, silver and gold, in the order of the medal goals.
const char* const kMedals[3] = {"\U0001F949", "\U0001F948", "\U0001F947"};
const Vec4 kGlass{0.05f, 0.08f, 0.22f, 0.38f};  // the see-through pills the HUD sits on
// The HUD's groups follow the player's hand: the left-handed layout mirrors them.
constexpr auto kHandSide = platform::RectTransform::Mirror::Flip;

// A see-through pill under HUD content; it lets drags through to the game.
ui::PanelDesc Pill(const std::string& name, const ui::Place& at, float radius = 44) {
  return {.name = name, .at = at, .color = kGlass, .radius = radius, .lip = 0, .shadow = false, .raycastTarget = false};
}

ui::NodeDecl Emoji(const std::string& name, const ui::Place& at, const char* emoji, const char* field = "", bool active = true,
                   float alpha = 1.0f) {
  return {.desc = ui::IconDesc{.name = name, .at = at, .sprite = ui::Icon(emoji), .color = Vec4(1, 1, 1, alpha), .active = active},
          .field = field};
}

// The title never stands over a passer: it takes the first of its places that covers none on
// screen, and fades when none is clear or once the first aim begins.
class TitleKeepsClear : public platform::Component {
 public:
  struct Spot {
    ui::Place place;
    float minAspect = 0;  // only on windows at least this wide (width / height)
  };
  std::vector<Spot> places;

  void OnFrame() override {
    auto* text = GetComponent<Text>();
    auto* rect = GetComponent<platform::RectTransform>();
    if (!text || !rect || places.empty()) return;
    if (effect_ < 0) effect_ = text->style.effectColor.a;
    const auto* player = Player::player;
    bool clear = !(player && (player->touched || player->hasShot));
    if (clear) {
      const float aspect = static_cast<float>(platform::Screen::width) / static_cast<float>(std::max(platform::Screen::height, 1));
      std::size_t i = 0;
      while (i < places.size() && (aspect < places[i].minAspect || CoversPasser(*rect, places[i].place))) ++i;
      clear = i < places.size();
      if (clear && i != chosen_) {
        chosen_ = i;
        places[i].place.ApplyTo(*rect);
      }
    }
    const float target = clear ? 1.0f : 0.0f;
    const float step = platform::Time::unscaledDeltaTime / 0.2f;
    alpha_ = alpha_ < target ? std::min(target, alpha_ + step) : std::max(target, alpha_ - step);
    text->color.a = alpha_;
    text->style.effectColor.a = effect_ * alpha_;
  }

  // Whether the title, placed at `place`, would cover any passer of the level as the main camera sees it.
  static bool CoversPasser(platform::RectTransform& rect, const ui::Place& place) {
    auto* levels = LevelManager::levelManager;
    auto* camera = platform::Camera::main();
    if (!levels || !levels->level || !camera) return false;
    const ui::Place was = ui::PlaceOf(rect);
    place.ApplyTo(rect);
    const ui::Rect title = rect.ScreenRect();
    was.ApplyTo(rect);
    for (const Bob* b : levels->level->GetComponentsInChildren<Bob>()) {
      const Vec3 at = b->transform().position();
      Vec2 lo(1e9f), hi(-1e9f);
      for (const Vec3 corner : {Vec3(-0.8f, -0.55f, 0), Vec3(0.8f, -0.55f, 0), Vec3(-0.8f, 1.9f, 0), Vec3(0.8f, 1.9f, 0)}) {
        const Vec3 p = camera->WorldToScreenPoint(at + corner);
        if (p.z <= 0) continue;
        lo = glm::min(lo, Vec2(p));
        hi = glm::max(hi, Vec2(p));
      }
      if (lo.x < title.max().x && hi.x > title.min.x && lo.y < title.max().y && hi.y > title.min.y) return true;
    }
    return false;
  }

 private:
  std::size_t chosen_ = static_cast<std::size_t>(-1);
  float alpha_ = 1;
  float effect_ = -1;
};

}  // namespace

const ui::Observed<std::string>& GameTitle() {
  static const ui::Observed<std::string> title{std::string("Quintaro")};
  return title;
}

void MenuTitleBuilt(Object& title) {
  // On a wide window under its top row, which holds the whole HUD there, and clear of the throws
  // panel hanging from it; else under the HUD, else over the ground above the hint, else (on a
  // wide window) beside the HUD.
  title.AddComponent<TitleKeepsClear>().places = {{ui::Top(0, -265, 1000, 210), ui::kWideAspect},
                                                  {ui::Top(0, -580, 1000, 210)},
                                                  {ui::Bottom(0, 640, 1000, 210)},
                                                  {ui::TopRight(-40, -290, 640, 170), 1.2f}};
}

void ComplimentBuilt(Object& text, UI_Manager& hud) {
  // The compliment stands over the catcher that made it: a world point seen by the camera.
  text.AddComponent<ui::WorldAnchor>();
  text.AddComponent<LocalizedTextCompliment>().keys = {"compliment_1", "compliment_2", "compliment_3"};
  hud.awesomeText = text.GetComponent<Text>();
}

Slider& LevelSliderBuilt(Object& track) {
  // A display: drags pass through it.
  Slider& slider = track.AddComponent<Slider>();
  slider.interactable = false;
  if (Object* fill = track.Find("Fill")) slider.fillRect = fill->GetComponent<platform::RectTransform>();
  return slider;
}

ui::NodeDecl GameScreenDeclaration() {
  // The score, under the top bar (on a wide window beside its level track, on the right).
  auto score = [](const char* name, const ui::Place& at, const char* text, float size, Vec4 color, bool enabled, const char* field) {
    return ui::NodeDecl{.desc = ui::TextDesc{.name = name, .at = at, .text = text, .size = size, .color = color, .enabled = enabled},
                        .field = field,
                        .wideAt = ui::Top(at.position.x + 620, at.position.y + 140, std::min(at.size.x, 360.0f), at.size.y)};
  };

  // Throws so far over the throw limit of each medal; a medal out of reach is crossed out and
  // the best one still in reach glows. On a wide window it stands left of the level track.
  // A line read left to right: it keeps its order when the HUD is mirrored.
  ui::PanelDesc medalPill = Pill("MedalPanel", ui::Top(0, -330, 560, 230));
  medalPill.mirror = platform::RectTransform::Mirror::Hold;
  ui::NodeDecl medals{.desc = medalPill, .wideAt = ui::Top(-600, -10, 560, 230)};
  medals.children = {{.desc = ui::TextDesc{.name = "ThrowsCaption", .at = ui::Center(-40, 78, 240, 56), .text = "hud_throws", .size = 44,
                                           .color = palette::kCream, .align = ui::HAlign::Right}},
                     {.desc = ui::TextDesc{.name = "ShotsText", .at = ui::Center(145, 78, 100, 60), .text = "0", .size = 56,
                                           .color = palette::kYellow, .align = ui::HAlign::Left, .enabled = false},
                      .field = "hud.shots"}};
  for (int i = 0; i < 3; ++i) {
    const float x = -170.0f + 170.0f * static_cast<float>(i);
    const std::string n = std::to_string(i);
    // An attempt starts with gold in reach.
    medals.children.push_back({.desc = ui::RingDesc{.name = "ProgressionMedal" + n, .at = ui::Center(x, -8, 124, 124), .value = 1,
                                                    .thickness = 9, .color = palette::kYellow, .trackColor = Vec4(1, 0.85f, 0.3f, 0.25f),
                                                    .active = i == 2},
                               .field = "hud.medalGlow"});
    medals.children.push_back(Emoji("LevelCheckMark" + n, ui::Center(x, -8, 96, 96), kMedals[i], "hud.medal"));
    ui::NodeDecl lost = Emoji("LevelX" + n, ui::Center(x, -8, 96, 96), kMedals[i], "hud.medalLost", false, 0.35f);
    lost.children.push_back(Emoji("Cross", ui::Center(0, 0, 64, 64), "\u274C"));
    medals.children.push_back(std::move(lost));
    medals.children.push_back({.desc = ui::TextDesc{.name = "LevelMedalAmount" + n, .at = ui::Center(x, -84, 110, 52), .text = "0", .size = 46},
                               .field = "hud.medalGoal"});
  }

  // Keys collected towards the chest: three slots beside the retry button, clear of the menu's
  // buttons down the left side.
  ui::NodeDecl keys{.desc = ui::GroupDesc{.name = "KeysHUD", .at = ui::TopRight(-140, -160, 200, 70)}, .field = "hud.keys"};
  for (int i = 0; i < 3; ++i) {
    const ui::Place slot = ui::Left(68.0f * static_cast<float>(i), 0, 64, 64);
    keys.children.push_back(Emoji("KeySlot" + std::to_string(i), slot, "\U0001F511", "", true, 0.25f));
    keys.children.push_back(Emoji("Key" + std::to_string(i), slot, "\U0001F511", "hud.key", false));
  }

  ui::NodeDecl safe{.desc = ui::GroupDesc{.name = "GameSafeArea", .safeArea = true, .mirror = kHandSide}};
  safe.children.push_back(score("ScoreCaption", ui::Top(0, -150, 300, 46), "hud_score", 38, palette::kCream, true, ""));
  safe.children.push_back(score("ScoreText", ui::Top(0, -190, 520, 130), "0", 120, palette::kWhite, true, "hud.score"));
  safe.children.push_back(score("PlusScoreText", ui::Top(250, -205, 200, 90), "+0", 72, palette::kYellow, false, "hud.plusScore"));
  safe.children.push_back(std::move(medals));
  safe.children.push_back(std::move(keys));
  safe.children.push_back({.desc = ui::ButtonDesc{.name = "InGameResetButton", .at = ui::TopRight(0, -150, 124, 124),
                                                  .icon = ui::Icon("\U0001F504"), .color = palette::kOrange, .radius = 62,
                                                  .iconScale = 0.62f, .active = false},
                           .field = "hud.retry",
                           .action = "game.retry"});
  safe.children.push_back(PauseButtonDeclaration());
  safe.children.push_back({.desc = ui::TextDesc{.name = "PerfectSwish", .at = ui::Center(0, 260, 1000, 200), .text = "hud_perfect",
                                                .size = 140, .color = palette::kYellow, .effectWidth = 7, .enabled = false},
                           .field = "hud.perfect"});

  return {.desc = ui::GroupDesc{.name = "GameScreen"},
          .field = "hud.gameScreen",
          .children = {std::move(safe),
                       {.desc = ui::TextDesc{.name = "AwesomeText", .at = ui::Center(0, 0, 900, 120), .size = 84, .color = palette::kWhite,
                                             .effectWidth = 6, .enabled = false},
                        .field = "hud.compliment"}}};
}

ui::NodeDecl TopBarDeclaration() {
  return {.desc = ui::GroupDesc{.name = "TopBar", .safeArea = true, .mirror = kHandSide},
          .children = {{.desc = Pill("CoinPanel", ui::TopRight(0, 0, 250, 110), 55),
                        .field = "hud.coinPanel",
                        .children = {Emoji("CoinIcon", ui::Left(10, 0, 90, 90), "\U0001FA99"),
                                     {.desc = ui::TextDesc{.name = "CoinAmountText", .at = ui::Stretch(104, 0, 26, 0), .size = 62,
                                                           .align = ui::HAlign::Right},
                                      .value = "coins.balance"}}}}};
}

ui::NodeDecl MainMenuDeclaration() {
  ui::NodeDecl safe{.desc = ui::GroupDesc{.name = "MenuSafeArea", .safeArea = true}};
  safe.children.push_back({.desc = ui::ButtonDesc{.name = "SettingsButton", .at = ui::TopLeft(0, 0, 124, 124), .icon = ui::Icon("\u2699\uFE0F"),
                                                  .color = palette::kBlue, .radius = 62, .iconScale = 0.66f},
                           .action = "game.settings"});
  safe.children.push_back({.desc = ui::TextDesc{.name = "Title", .at = ui::Top(0, -600, 1000, 210), .size = 180, .color = palette::kYellow,
                                                .effectColor = Vec4(0.55f, 0.2f, 0.05f, 1), .effectWidth = 9},
                           .field = "menu.title",
                           .value = "game.title"});
  // The first drag starts the game: the hint says so beside the hand that shows it.
  safe.children.push_back({.desc = ui::TextDesc{.name = "DragHint", .at = ui::Bottom(0, 250, 1060, 80), .text = "menu_drag_hint", .size = 58}});
  // One score on screen at a time: the running score stands at the top in the menu and in
  // play; the menu adds only the best. The last run's score is kept in the registry, not shown.
  safe.children.push_back({.desc = Pill("BestPanel", ui::Bottom(0, 110, 560, 120), 60),
                           .children = {Emoji("BestIcon", ui::Left(20, 0, 84, 84), "\U0001F3C6"),
                                        {.desc = ui::TextDesc{.name = "HighScoreText", .at = ui::Stretch(120, 0, 30, 0), .text = "hud_best",
                                                              .size = 60, .color = palette::kYellow},
                                         .field = "hud.highScore"},
                                        {.desc = ui::TextDesc{.name = "PreviousScoreText", .at = ui::Right(-24, 0, 300, 90),
                                                              .text = "hud_last_score", .size = 54, .align = ui::HAlign::Right,
                                                              .enabled = false},
                                         .field = "hud.previousScore"}}});
  return {.desc = ui::GroupDesc{.name = "MainMenu", .mirror = kHandSide}, .field = "hud.mainMenu", .children = {std::move(safe)}};
}

// The track runs the way the level does, so it keeps its order in a mirrored layout.
ui::NodeDecl LevelProgressDeclaration() {
  auto badge = [](const std::string& name, const ui::Place& at, Vec4 color, const char* value) {
    return ui::NodeDecl{.desc = ui::PanelDesc{.name = name + "Badge", .at = at, .color = color, .radius = 60, .gradient = 0.25f, .lip = 8,
                                              .shadow = false, .raycastTarget = false},
                        .children = {{.desc = ui::TextDesc{.name = name, .at = ui::Stretch(10, 8, 10, 0), .size = 60,
                                                           .effectColor = Vec4(Vec3(ui::Darker(color, 0.55f)), 0.9f)},
                                      .value = value}}};
  };
  // How far the ball has come towards the goal.
  ui::NodeDecl track{.desc = ui::PanelDesc{.name = "LevelSlider", .at = ui::Center(0, 22, 240, 38), .color = Vec4(1, 1, 1, 0.45f),
                                           .radius = 19, .lip = 0, .shadow = false, .raycastTarget = false},
                     .field = "level.slider",
                     .children = {{.desc = ui::PanelDesc{.name = "Fill", .at = ui::Stretch(4, 4, 4, 4), .color = palette::kGreen, .radius = 15,
                                                         .gradient = 0.3f, .lip = 0, .shadow = false, .raycastTarget = false}}}};

  // The levels of the area: a tick for each one finished, a ring on the one being played. The
  // ring moves to its tick's place, so ticks and ring share a parent.
  ui::NodeDecl area{.desc = ui::GroupDesc{.name = "AreaProgress", .at = ui::Center(0, -30, 240, 40)}};
  for (int i = 0; i < 4; ++i) {
    const float x = -90.0f + 60.0f * static_cast<float>(i);
    area.children.push_back({.desc = ui::PanelDesc{.name = "AreaSlot" + std::to_string(i), .at = ui::Center(x, 0, 30, 30),
                                                   .color = Vec4(1, 1, 1, 0.4f), .radius = 15, .lip = 0, .shadow = false,
                                                   .raycastTarget = false}});
    area.children.push_back({.desc = ui::IconDesc{.name = "AreaCheckmark" + std::to_string(i), .at = ui::Center(x, 0, 40, 40),
                                                  .sprite = ui::Icon("\u2705"), .active = false},
                             .field = "hud.areaMark"});
  }
  area.children.push_back({.desc = ui::RingDesc{.name = "CurrentDot", .at = ui::Center(-90, 0, 46, 46), .value = 1, .thickness = 7,
                                                .color = palette::kYellow},
                           .field = "hud.areaDot"});

  return {.desc = ui::GroupDesc{.name = "LevelProgress", .at = ui::Top(0, 0, 480, 130), .mirror = platform::RectTransform::Mirror::Hold},
          .children = {badge("CurrentLevelText", ui::Left(0, 10, 110, 110), palette::kOrange, "level.current"),
                       badge("NextLevelText", ui::Right(0, 10, 110, 110), palette::kGrey, "level.next"), std::move(track),
                       std::move(area)}};
}

Object& BuildHud(Object& canvas, UI_Manager& ui, LevelManager& levels) {
  const ScreenParts parts{.hud = &ui, .levels = &levels};
  BuildDeclared(canvas, "GameScreen", parts);
  Object& topBar = BuildDeclared(canvas, "TopBar", parts);
  // Tools that measure the menu at rest start from its still line.
  BuildDeclared(canvas, "MainMenu", parts).AddComponent<StillLine>().screen = std::string(screens::kMainMenu);
  return topBar;
}

void BuildLevelProgress(Object& topBar, UI_Manager& ui, LevelManager& levels) {
  BuildDeclared(topBar, "LevelProgress", {.hud = &ui, .levels = &levels});
}

ui::NodeDecl SettingsDeclaration(const SettingsManager* settings) {
  constexpr Vec2 kPanel{880, 1210};
  // One wide button per switch: its icon shows on or off, its colour and word agree. Every
  // row's word is left-aligned just after its icon; a switch row keeps room for its ON/OFF word.
  auto row = [](const std::string& name, const char* key, float y, SpritePtr off, const char* action, const char* field) {
    return ui::NodeDecl{.desc = ui::ButtonDesc{.name = name, .at = ui::Center(0, y, 740, 190), .label = key, .icon = std::move(off),
                                               .labelSize = 72, .iconScale = 0.78f, .labelAlign = ui::HAlign::Left, .labelRoom = 170},
                        .field = field,
                        .action = action,
                        .children = {{.desc = ui::TextDesc{.name = name + "State", .at = ui::Right(-36, 8, 150, 90), .size = 62,
                                                           .effectColor = Vec4(0.05f, 0.1f, 0.1f, 0.7f), .align = ui::HAlign::Right}}}};
  };
  // Four rows of 190, 40 apart, just under the title; the developer line keeps the bottom edge.
  return {.desc = ui::ModalDesc{.name = "SettingsScreen", .panel = ui::Center(0, 0, kPanel.x, kPanel.y), .title = "settings_title",
                                .fitMargin = {40, 80}},
          .children = {row("SoundToggle", "settings_sound", 355, settings ? settings->soundToggleOff : nullptr, "settings.sound",
                           "settings.soundRow"),
                       row("HapticToggle", "settings_vibration", 125, settings ? settings->hapticToggleOff : nullptr, "settings.haptic",
                           "settings.hapticRow"),
                       LanguageRow(ui::Center(0, -105, 740, 190)), ComfortRow(ui::Center(0, -335, 740, 190)),
                       CheatButtonDeclaration(ui::Bottom(0, 24, 420, 80))}};
}

void SettingsSwitchRowBuilt(Object& row, const ui::Observed<bool>& on, SpritePtr onIcon, SpritePtr offIcon,
                            platform::Ref<Image>& iconField) {
  auto* b = row.GetComponent<Button>();
  Image& icon = *row.Find("Icon")->GetComponent<Image>();
  auto& look = row.AddComponent<ui::IconSwitchLook>();
  look.icon = &icon;
  look.onSprite = std::move(onIcon);
  look.offSprite = std::move(offIcon);
  look.face = b->targetGraphic;
  // Kept in the current language when it changes.
  look.words = [](Text& text, const std::string& key) { Localize(text, key); };
  if (Object* state = row.Find(row.name + "State")) look.state = state->GetComponent<Text>();
  look.Follow(on);
  iconField = &icon;
}

Object& BuildSettingsScreen(Object& canvas, SettingsManager& settings) {
  settings.soundToggleOn = ui::Icon("\U0001F50A");
  settings.soundToggleOff = ui::Icon("\U0001F507");
  settings.hapticToggleOn = ui::Icon("\U0001F4F3");
  settings.hapticToggleOff = ui::Icon("\U0001F4F4");
  const ScreenParts parts{.settings = &settings};
  Object& screen = BuildDeclared(canvas, "SettingsScreen", parts);
  // The list and the comfort panel open over this card, so they are made after it.
  BuildDeclared(canvas, "LanguageScreen", parts);
  BuildDeclared(canvas, "ComfortScreen", parts);
  return screen;
}

ui::NodeDecl QuitDeclaration() {
  return {.desc = ui::ModalDesc{.name = "QuitScreen", .panel = ui::Center(0, 0, 860, 620), .title = "quit_title", .accent = palette::kRed,
                                .closeButton = false},
          .children = {{.desc = ui::TextDesc{.name = "QuitQuestion", .at = ui::Center(0, 60, 760, 120), .text = "quit_question", .size = 76,
                                             .color = palette::kInk, .look = ui::TextLook::Plain, .wrap = true}},
                       {.desc = ui::ButtonDesc{.name = "QuitStay", .at = ui::Center(-190, -170, 340, 160), .label = "quit_stay",
                                               .color = palette::kGreen},
                        .action = "layer.close"},
                       {.desc = ui::ButtonDesc{.name = "QuitConfirm", .at = ui::Center(190, -170, 340, 160), .label = "quit_confirm",
                                               .color = palette::kRed},
                        .action = "app.quit"}}};
}

Object& BuildQuitScreen(Object& canvas) { return BuildDeclared(canvas, "QuitScreen"); }

}  // namespace game
