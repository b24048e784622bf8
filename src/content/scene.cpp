#include "content/scene.h"

#include <map>
#include <string>

#include "content/actions.h"
#include "content/background_music.h"
#include "content/cheat_menu_screen.h"
#include "content/daily_power_up_screen.h"
#include "content/end_screens.h"
#include "content/hud.h"
#include "content/level_library.h"
#include "content/model_pictures.h"
#include "content/pause_screen.h"
#include "content/player_template.h"
#include "content/player_values.h"
#include "content/scene_values.h"
#include "content/screen_table.h"
#include "content/service_texts.h"
#include "content/shared_looks.h"
#include "content/shop_screen.h"
#include "content/splash_fade.h"
#include "economy/daily_video_manager.h"
#include "economy/shop.h"
#include "game/cheats.h"
#include "game/game_manager.h"
#include "game/game_timer.h"
#include "game/notification_manager.h"
#include "game/scoring_system.h"
#include "game/settings_manager.h"
#include "game/splash_screen.h"
#include "level/background_gradient.h"
#include "level/ball_item.h"
#include "level/cam.h"
#include "level/color_manager.h"
#include "level/level_manager.h"
#include "level/smooth_follow.h"
#include "level/tutorial.h"
#include "level/tween_animation.h"
#include "platform/anim/animator.h"
#include "platform/core/time.h"
#include "platform/effects/camera_shake_component.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/kit.h"
#include "platform/ui/screen_stack.h"
#include "player/player.h"
#include "services/ga_manager.h"
#include "services/ios_haptic_controller.h"
#include "services/localization_manager.h"
#include "services/localized_text.h"
#include "services/localized_text_compliment.h"
#include "services/screen_names.h"
#include "ui/back_button.h"
#include "ui/chest_screen.h"
#include "ui/coin_reward.h"
#include "ui/continue_screen.h"
#include "ui/ui_manager.h"

namespace game {

namespace {
using platform::Object;
using platform::Ref;
using platform::Vec3;
namespace sv = scene_values;

// A plain object of the scene (a manager, the camera rig) at `pos` under `parent`.
Object& Node(const std::string& name, Object* parent, Vec3 pos = Vec3(0.0f), bool active = true) {
  Object& o = platform::CreateObject(name, parent);
  o.transform().SetLocalPosition(pos);
  o.SetActive(active);
  return o;
}

std::vector<SpritePtr> Sprites(const std::string& prefix, int n) {
  std::vector<SpritePtr> out;
  for (int i = 0; i < n; ++i) out.push_back(MakeSprite(prefix + std::to_string(i)));
  return out;
}

// Shared across every scene load, as shared materials and pictures are.
struct SharedLooks {
  platform::render::MaterialPtr player = SharedMaterial("player");
  platform::render::MaterialPtr ground = SharedMaterial("ground");
  platform::render::MaterialPtr platform = SharedMaterial("platform");
  std::vector<SpritePtr> charactersLocked = Sprites("character_locked_", 12);
};

SharedLooks& Looks() {
  static SharedLooks looks;
  return looks;
}

// ---- the interface

UI_Manager& BuildInterface(Object& canvas, Object*& topBar, LevelManager& levels) {
  auto& ui = BuildDeclared(canvas, "UI_Manager").AddComponent<UI_Manager>();

  topBar = &BuildHud(canvas, ui, levels);
  // Beside the HUD, so the end screens and their dimming cover it.
  BuildPlayOffers(canvas, ui);

  BuildEndScreens(canvas, ui);

  ui.charactersUnlocked = ModelPictures::Get().characters();
  ui.charactersLocked = Looks().charactersLocked;
  ui.balls = ModelPictures::Get().balls();
  ui.tapToRestartTimerMax = 1;
  return ui;
}

// The whole-window screens the game asks for by name. The end screens lead on by their own
// buttons, so Back does nothing there; the shop is drawn over what shows beneath it.
void RegisterScreens(UI_Manager& ui, Shop& shop, platform::Ref<Object> settings, platform::Ref<Object> daily,
                     platform::Ref<Object> pause) {
  auto& stack = platform::ui::ScreenStack::Get();
  stack.Register({.name = std::string(screens::kGame), .root = ui.gameScreen});
  stack.Register({.name = std::string(screens::kShop), .root = shop.shopScreen, .covers = false});
  stack.Register({.name = std::string(screens::kEndWin), .root = ui.endScreenWin, .backCloses = false});
  stack.Register({.name = std::string(screens::kEndLose), .root = ui.endScreenLose, .backCloses = false});
  stack.Register({.name = std::string(screens::kGift), .root = ui.giftScreen, .backCloses = false});
  // Back on the chests does what its no-thanks does, once that is there to tap (its layer's close).
  platform::Ref<platform::Object> chests = ui.keyChestScreen;
  stack.Register({.name = std::string(screens::kKeyChest), .root = ui.keyChestScreen, .onBack = [chests] {
                    if (auto* layer = chests ? chests->GetComponent<platform::ui::ModalLayer>() : nullptr) layer->Close();
                  }});
  // Over what shows beneath them; each closes by its own buttons or its layer's Back.
  for (const auto& [name, root] : {std::pair{screens::kContinue, ui.continueScreen}, std::pair{screens::kRate, ui.rateScreen},
                                   std::pair{screens::kRewardDoubleCoins, ui.rewardScreenDoubleCoins},
                                   std::pair{screens::kRewardExtraCoins, ui.rewardScreenExtraCoinShop},
                                   std::pair{screens::kRewardCharacter, ui.rewardScreenCharacterUnlock},
                                   std::pair{screens::kGiftCoins, ui.rewardGiftScreenCoins},
                                   std::pair{screens::kGiftBall, ui.rewardGiftScreenBall}, std::pair{screens::kSettings, settings},
                                   std::pair{screens::kDailyPowerUp, daily}, std::pair{screens::kPause, pause}})
    stack.Register({.name = std::string(name), .root = root, .covers = false});
  // Over the level until a run starts; Back there asks whether to quit, as at the bottom.
  stack.Register({.name = std::string(screens::kMainMenu), .root = ui.mainMenu, .covers = false, .backPasses = true});
  stack.Reset(screens::kGame);
  stack.Show(screens::kMainMenu);
}

}  // namespace


// The splash is an interface of its own, drawn over everything until it goes. It comes first:
// a launch shows it a frame before the rest is built.
void BuildGameSceneCover() {
  Object& splash = Node("SplashScreen", nullptr);
  splash.AddComponent<platform::RectTransform>();
  splash.AddComponent<platform::Canvas>().sortingOrder = 100;
  splash.AddComponent<SplashScreen>();
  splash.AddComponent<SplashFade>();
  BuildDeclared(splash, "SplashBackground");
}

// Creation order is start-up order: the persistent timer, the level manager (whose coin balance
// the interface shows), the interface and the shop (which must exist before the player reads
// its selection), the other managers, the flow controller, the camera and the player.
// First-active calls follow the same order, so the flow controller restores and builds before
// the player looks.
void BuildGameScene() {
  const LevelLibrary& levels = LevelLibrary::Shipped();
  platform::Physics::IgnoreLayerCollision(player_values::kDebrisLayer, player_values::kBallLayer);

  auto& timer = Node("GameTimer", nullptr).AddComponent<GameTimer>();
  timer.interstitialTimerMax = sv::kInterstitialTimerMax;
  timer.keys = {.attributionApiKey = QUINTARO_ATTRIBUTION_API_KEY, .adsAppKey = QUINTARO_ADS_APP_KEY};

  Object& managers = Node("Managers", nullptr);
  auto& levelManager = Node("LevelManager", &managers).AddComponent<LevelManager>();

  Object& canvas = Node("Canvas", nullptr);
  canvas.AddComponent<platform::RectTransform>();
  canvas.AddComponent<platform::Canvas>();
  Object* topBar = nullptr;
  UI_Manager& ui = BuildInterface(canvas, topBar, levelManager);
  Shop& shop = BuildShop(levelManager);
  AddShopButton(*ui.mainMenu, shop);
  BuildDeclared(*ui.mainMenu, "CrossPromoSafeArea");

  Node("LocalizationManager", &managers).AddComponent<LocalizationManager>().localizedTexts = sv::kLanguageFiles;
  Node("ScoringSystem", &managers).AddComponent<ScoringSystem>();

  BuildLevelProgress(*topBar, ui, levelManager);
  for (auto& t : levels.stageLevels) levelManager.stageLevels.push_back(t.get());
  for (auto& t : levels.dailyRewardLevels) levelManager.dailyRewardLevels.push_back(t.get());
  for (auto& t : levels.proceduralChunks) levelManager.proceduralChunks.push_back(t.get());
  levelManager.proceduralLevelStart = levels.proceduralLevelStart.get();
  levelManager.characters = CharacterTemplates();
  levelManager.coin = &CoinTemplate();
  levelManager.chunkCounts.assign(sv::kChunkCounts.begin(), sv::kChunkCounts.end());
  levelManager.chunkDistanceMin = sv::kChunkDistanceMin;
  levelManager.chunkDistanceMax = sv::kChunkDistanceMax;

  auto& colors = Node("ColorManager", &managers).AddComponent<ColorManager>();
  for (const auto& theme : sv::Themes()) {
    colors.bgColors.push_back(theme.background);
    colors.playerColors.push_back(theme.player);
    colors.playerEmissionColors.push_back(theme.playerGlow);
    colors.platformColors.push_back(theme.platform);
    colors.groundColors.push_back(theme.ground);
  }
  colors.playerMat = Looks().player;
  colors.groundMat = Looks().ground;
  colors.platformMat = Looks().platform;
  colors.deadlyGroundMat = SharedMaterial("groundDeadly");
  colors.bgGradient = &Node("BackgroundGradient", &managers).AddComponent<BackgroundGradient>();

  // Screens that sit over everything else, and take the touches while they are up.
  Object& overlay = Node("OverlayCanvas", nullptr);
  overlay.AddComponent<platform::RectTransform>();
  overlay.AddComponent<platform::Canvas>().sortingOrder = 50;
  auto& settings = Node("SettingsManager", &managers).AddComponent<SettingsManager>();
  PauseScreen& pause = BuildPauseScreen(overlay);
  Object& settingsScreen = BuildSettingsScreen(overlay, settings);
  pause.settingsScreen = &settingsScreen;
  Node("BackgroundMusic", &managers).AddComponent<BackgroundMusic>();
  auto& back = overlay.AddComponent<BackButton>();
  platform::ui::ScreenStack::Get().Register({.name = std::string(screens::kQuit), .root = &BuildQuitScreen(overlay), .covers = false});
  // Back during a run pauses it; on the menu it asks whether to quit.
  back.backInPlay = [] { return PauseScreen::pauseScreen && PauseScreen::pauseScreen->Pause(); };

  Node("iOSHapticController", &managers).AddComponent<iOSHapticController>();

  auto& cheats = Node("Cheats", &managers).AddComponent<Cheats>();
  cheats.password = QUINTARO_DEVELOPER_ACCESS_CODE;

  Node("GA_Manager", &managers).AddComponent<GA_Manager>();
  Node("ServiceTexts", &managers).AddComponent<ServiceTexts>();
  auto& daily = Node("DailyVideoManager", &managers).AddComponent<DailyVideoManager>();
  BuildDailyPowerUpScreen(daily);
  BuildRewardManagers(managers, ui);
  Node("NotificationManager", &managers).AddComponent<NotificationManager>().appNotificationTime = {24, 48, 72, 168};

  Object& tutorialRoot = BuildDeclared(canvas, "Tutorial");
  BuildDeclared(canvas, "AimCoach");
  // The persistent timer shows the overlay at start-up; it points at this scene's overlay,
  // since the last scene's went with it.
  timer.tutorial = &tutorialRoot;
  if (GameTimer::gameTimer) GameTimer::gameTimer->tutorial = &tutorialRoot;

  Object& powerUpButton = *canvas.Find("PowerUpButton");
  BuildRateScreen(overlay, ui);

  // Last on the canvas, so it stays in view over every screen while a save is failing.
  Object& saveFailedNotice = BuildDeclared(canvas, "SaveFailedNotice");

  auto& gm = Node("GameManager", &managers).AddComponent<GameManager>();
  gm.saveFailedNotice = &saveFailedNotice;
  gm.storePageId = QUINTARO_STORE_ID;
  gm.settingsScreen = &settingsScreen;
  gm.splashScreen = platform::Engine::Current().FindObject("SplashScreen");  // the cover, built first
  gm.powerUpButton = &powerUpButton;
  gm.playerDeathsMax = sv::kPlayerDeathsMax;

  Object& rig = Node("CameraRig", nullptr, sv::kCameraStartPosition);
  auto& follow = rig.AddComponent<SmoothFollow>();
  follow.smoothTime = sv::kSmoothTime;
  auto& cam = rig.AddComponent<Cam>();
  Object& lensObject = Node("Main Camera", &rig);
  lensObject.tag = "MainCamera";
  lensObject.transform().SetLocalEulerAngles(sv::kCameraStartEuler);
  auto& lens = lensObject.AddComponent<platform::Camera>();
  lens.fieldOfView = sv::kCameraFieldOfView;
  cam.framedFieldOfView = sv::kCameraFieldOfView;  // on the 9:16 phone; Cam frames other shapes
  lensObject.AddComponent<platform::CameraShake>();
  cam.camera = &lens;

  Object& sun = Node("Sun", nullptr);
  sun.transform().SetEulerAngles({50, -30, 0});
  sun.AddComponent<platform::Light>();

  // Last on the canvas, so it is drawn over every other screen.
  BuildCheatMenu(cheats, overlay);  // opened from the settings screen, so drawn over it

  // The player joins the level it is built with at its first activation (its first passer and
  // the hands it starts in); until then it waits at the start.
  platform::Instantiate(PlayerTemplate(), sv::kPlayerStart);

  FillEndScreenPictures(ui);
  RegisterScreens(ui, shop, &settingsScreen, daily.dailyPowerUpScreen, pause.screen);
  // Flying coins and reward bursts hang under the interface manager: drawn over every screen.
  ui.transform().SetParent(nullptr, false);
  ui.transform().SetParent(&canvas.transform(), false);
}

}  // namespace game
