#include "content/scene.h"

#include <string>

#include "content/level_library.h"
#include "content/scene_values.h"
#include "content/splash_fade.h"
#include "economy/daily_video_manager.h"
#include "economy/shop.h"
#include "game/cheats.h"
#include "game/game_manager.h"
#include "game/game_timer.h"
#include "game/ios_haptic_controller.h"
#include "game/scoring_system.h"
#include "game/settings_manager.h"
#include "game/start_up.h"
#include "level/cam.h"
#include "level/color_manager.h"
#include "level/level_manager.h"
#include "level/props.h"
#include "level/smooth_follow.h"
#include "level/tutorial.h"
#include "platform/anim/animator.h"
#include "platform/audio/synth.h"
#include "platform/core/time.h"
#include "player/player.h"
#include "services/ga_manager.h"
#include "services/localized_text_compliment.h"
#include "ui/other_screens.h"
#include "ui/ui_manager.h"

namespace game {

namespace {
using platform::Object;
using platform::Ref;
using platform::Vec3;
namespace sv = scene_values;

// ---- interface helpers (positions are canvas pixels of the 1080 × 1920 reference, from the
// bottom-left corner)

Object& Node(const std::string& name, Object* parent, Vec3 pos = Vec3(0.0f), bool active = true) {
  Object& o = platform::CreateObject(name, parent);
  o.transform().SetLocalPosition(pos);
  o.SetActive(active);
  return o;
}

Text& Label(const std::string& name, Object* parent, Vec3 pos, std::string value, float size = 64, bool enabled = true) {
  Text& t = Node(name, parent, pos).AddComponent<Text>();
  t.text = std::move(value);
  t.fontSize = size;
  t.SetEnabled(enabled);
  return t;
}

Button& AddButton(const std::string& name, Object* parent, Vec3 pos, std::function<void()> onClick, bool active = true) {
  Button& b = Node(name, parent, pos, active).AddComponent<Button>();
  b.onClick = std::move(onClick);
  return b;
}

// Buttons call the flow controller of the scene they belong to, whenever they are pressed.
std::function<void()> OnGame(void (GameManager::*op)()) {
  return [op] {
    if (GameManager::gameManager) (GameManager::gameManager->*op)();
  };
}

std::vector<SpritePtr> Sprites(const std::string& prefix, int n) {
  std::vector<SpritePtr> out;
  for (int i = 0; i < n; ++i) out.push_back(MakeSprite(prefix + std::to_string(i)));
  return out;
}

// Shared across every scene load, as shared materials and pictures are.
struct SharedLooks {
  platform::render::MaterialPtr player = std::make_shared<platform::render::Material>("Player");
  platform::render::MaterialPtr ground = std::make_shared<platform::render::Material>("Ground");
  platform::render::MaterialPtr platform = std::make_shared<platform::render::Material>("Platform");
  SpritePtr soundOn = MakeSprite("sound_on"), soundOff = MakeSprite("sound_off");
  SpritePtr hapticOn = MakeSprite("haptic_on"), hapticOff = MakeSprite("haptic_off");
  SpritePtr tabOn = MakeSprite("tab_on"), tabOff = MakeSprite("tab_off");
  std::vector<SpritePtr> charactersUnlocked = Sprites("character_", 12);
  std::vector<SpritePtr> charactersLocked = Sprites("character_locked_", 12);
  std::vector<SpritePtr> balls = Sprites("ball_", 12);
};

SharedLooks& Looks() {
  static SharedLooks looks;
  return looks;
}

// Effects are synthesised once per launch, not at every scene load.
platform::AudioClipPtr Clip(platform::Sfx effect) {
  static std::vector<platform::AudioClipPtr> clips(static_cast<std::size_t>(platform::Sfx::Count));
  auto& clip = clips[static_cast<std::size_t>(effect)];
  if (!clip) clip = platform::Synthesize(effect);
  return clip;
}

platform::SoundSource& Sound(Object& owner, const std::string& name, platform::Sfx effect) {
  Object& o = Node(name, &owner);
  auto& s = o.AddComponent<platform::SoundSource>();
  s.clip = Clip(effect);
  return s;
}

std::vector<Ref<Object>> Row(const std::string& name, Object* parent, int n, Vec3 first, Vec3 step, bool active) {
  std::vector<Ref<Object>> out;
  for (int i = 0; i < n; ++i) out.push_back(&Node(name + std::to_string(i), parent, first + step * float(i), active));
  return out;
}

std::vector<Ref<Text>> TextRow(const std::string& name, Object* parent, int n, Vec3 first, Vec3 step) {
  std::vector<Ref<Text>> out;
  for (int i = 0; i < n; ++i) out.push_back(&Label(name + std::to_string(i), parent, first + step * float(i), "0", 48));
  return out;
}

// ---- the interface

UI_Manager& BuildInterface(Object& canvas) {
  auto& ui = Node("UI_Manager", &canvas).AddComponent<UI_Manager>();

  // HUD during play.
  Object& gameScreen = Node("GameScreen", &canvas);
  ui.gameScreen = &gameScreen;
  ui.scoreText = &Label("ScoreText", &gameScreen, {540, 1700, 0}, "0", 96);
  ui.shotsText = &Label("ShotsText", &gameScreen, {900, 1700, 0}, "0", 56, false);
  ui.levelMedalsAmount = TextRow("LevelMedalAmount", &gameScreen, 3, {380, 1580, 0}, {160, 0, 0});
  ui.levelCheckMarks = Row("LevelCheckMark", &gameScreen, 3, {380, 1520, 0}, {160, 0, 0}, true);
  ui.levelXs = Row("LevelX", &gameScreen, 3, {380, 1520, 0}, {160, 0, 0}, false);
  ui.progressionMedals = Row("ProgressionMedal", &gameScreen, 3, {540, 1440, 0}, {0, 0, 0}, false);
  Object& keysHUD = Node("KeysHUD", &gameScreen, {120, 1560, 0});
  ui.keysHUD = &keysHUD;
  ui.keys = Row("Key", &keysHUD, 3, {0, 0, 0}, {70, 0, 0}, false);
  ui.inGameResetButton = &AddButton("InGameResetButton", &gameScreen, {980, 1820, 0}, OnGame(&GameManager::RetryButtonInGame), false).object();
  ui.checkmarks = Row("AreaCheckmark", &gameScreen, 4, {390, 1820, 0}, {100, 0, 0}, false);
  ui.currentDot = &Node("CurrentDot", &gameScreen, {390, 1820, 0});
  ui.plusScoreText = &Label("PlusScoreText", &gameScreen, {540, 1600, 0}, "+0", 72, false);
  ui.perfectSwish = &Label("PerfectSwish", &gameScreen, {540, 1200, 0}, "PERFECT!", 120, false);
  Text& awesome = Label("AwesomeText", &gameScreen, {0, 0, 0}, "Awesome!", 2, false);
  awesome.object().AddComponent<LocalizedTextCompliment>().keys = {"compliment_1", "compliment_2", "compliment_3"};
  ui.awesomeText = &awesome;

  Object& coinPanel = Node("CoinPanel", &canvas, {900, 1820, 0});
  ui.coinPanel = &coinPanel;
  ui.coinAmountText = &Label("CoinAmountText", &coinPanel, {0, 0, 0}, "0", 56);

  // Main menu, shown until the first touch of a run.
  Object& mainMenu = Node("MainMenu", &canvas);
  ui.mainMenu = &mainMenu;
  ui.highScoreText = &Label("HighScoreText", &mainMenu, {540, 1300, 0}, "Best: 0", 64);
  ui.previousScoreText = &Label("PreviousScoreText", &mainMenu, {540, 1220, 0}, "Score: 0", 56);
  ui.startGame = &AddButton("StartGame", &mainMenu, {540, 700, 0}, {});
  AddButton("SettingsButton", &mainMenu, {100, 1820, 0}, OnGame(&GameManager::ActivateSettings));

  // End screens and reward screens: dressed by the screens that own them.
  Object& win = Node("EndScreenWin", &canvas, {540, 960, 0}, false);
  ui.endScreenWin = &win;
  ui.levelCompleted = &Label("LevelCompleted", &win, {0, 700, 0}, "Level complete", 96);
  ui.areaCompleteText = &Label("AreaCompleteText", &win, {0, 600, 0}, "", 72);
  ui.medalBG = &Node("MedalBG", &win, {0, 300, 0});
  ui.endScreenMedals = Row("EndScreenMedal", &win, 3, {-250, 300, 0}, {250, 0, 0}, false);
  ui.endScreenMedalsAmount = TextRow("EndScreenMedalAmount", &win, 3, {-250, 180, 0}, {250, 0, 0});
  ui.objectiveText = &Label("ObjectiveText", &win, {0, 60, 0}, "", 48);
  ui.endScreenPerfectText = &Label("EndScreenPerfectText", &win, {0, -20, 0}, "", 56);
  ui.coinRewardText = &Label("CoinRewardText", &win, {0, -120, 0}, "+0", 64);
  ui.doubleCoinRewardText = &Label("DoubleCoinRewardText", &win, {0, -200, 0}, "+0", 56);
  Object& skinBar = Node("SkinUI_EndScreen", &win, {0, -320, 0});
  ui.skinUI_EndScreen = &skinBar;
  ui.characterUnlockWinPanel = &Node("CharacterUnlockWinPanel", &win, {0, -320, 0});
  ui.percentageText = &Label("PercentageText", &skinBar, {300, 0, 0}, "0%", 56);
  ui.skinUnlockFill = &Node("SkinUnlockFill", &skinBar).AddComponent<Image>();
  ui.newCharacterFills.push_back(&Node("NewCharacterFill", &skinBar).AddComponent<Image>());
  ui.newCharacterEmpties.push_back(&Node("NewCharacterEmpty", &skinBar).AddComponent<Image>());
  ui.rewardButton = &Node("RewardButton", &win, {0, -480, 0}, false);
  ui.doubleCoinsRewardButton = &Node("DoubleCoinsRewardButton", &win, {0, -480, 0}, false);
  ui.claimSkinRewardButton = &Node("ClaimSkinRewardButton", &win, {0, -480, 0}, false);
  ui.nextLevelButton = &AddButton("NextLevelButton", &win, {0, -700, 0}, OnGame(&GameManager::NextLevelButton));

  Object& lose = Node("EndScreenLose", &canvas, {540, 960, 0}, false);
  ui.endScreenLose = &lose;
  ui.endMenuResetButton = &AddButton("EndMenuResetButton", &lose, {0, -700, 0}, OnGame(&GameManager::RetryButton));
  ui.percentageTextLose = &Label("PercentageTextLose", &lose, {300, -320, 0}, "0%", 56);

  Object& gift = Node("GiftScreen", &canvas, {540, 960, 0}, false);
  ui.giftScreen = &gift;
  Object& giftOffer = Node("GiftOffer", &gift, {0, -480, 0});
  ui.giftButton = &AddButton("GiftButton", &giftOffer, {0, 0, 0}, {});
  ui.giftBoxAnimator = &Node("GiftBox", &gift).AddComponent<platform::Animator>();
  ui.giftBurst = &Node("GiftBurst", &gift);
  ui.nextLevelButtonGift = &AddButton("NextLevelButtonGift", &gift, {0, -700, 0}, OnGame(&GameManager::NextLevelButton));

  ui.rewardGiftScreenBall = &Node("RewardGiftScreenBall", &canvas, {540, 960, 0}, false);
  ui.rewardGiftScreenCoins = &Node("RewardGiftScreenCoins", &canvas, {540, 960, 0}, false);
  ui.rateScreen = &Node("RateScreen", &canvas, {540, 960, 0}, false);
  ui.keyChestScreen = &Node("KeyChestScreen", &canvas, {540, 960, 0}, false);
  ui.levelSkip = &Node("LevelSkip", &canvas, {540, 400, 0}, false);
  ui.continueScreen = &Node("ContinueScreen", &canvas, {540, 960, 0}, false);
  ui.rewardScreenExtraCoinShop = &Node("RewardScreenExtraCoinShop", &canvas, {540, 960, 0}, false);
  ui.rewardScreenDoubleCoins = &Node("RewardScreenDoubleCoins", &canvas, {540, 960, 0}, false);
  ui.rewardScreenCharacterUnlock = &Node("RewardScreenCharacterUnlock", &canvas, {540, 960, 0}, false);

  ui.charactersUnlocked = Looks().charactersUnlocked;
  ui.charactersLocked = Looks().charactersLocked;
  ui.balls = Looks().balls;
  ui.tapToRestartTimerMax = 1;
  return ui;
}

Shop& BuildShop(Object& canvas) {
  Object& screen = Node("ShopScreen", &canvas, {540, 960, 0}, false);
  Object& balls = Node("ShopScreenBalls", &screen);
  Object& characters = Node("ShopScreenCharacters", &screen, {0, 0, 0}, false);
  auto& shop = Node("Shop", &canvas).AddComponent<Shop>();
  shop.shopScreen = &screen;
  shop.shopScreenBalls = &balls;
  shop.shopScreenCharacters = &characters;
  shop.tabOn = Looks().tabOn;
  shop.tabOff = Looks().tabOff;
  shop.ballsTab = &Node("BallsTab", &screen, {-250, 700, 0}).AddComponent<Image>();
  shop.charactersTab = &Node("CharactersTab", &screen, {250, 700, 0}).AddComponent<Image>();
  for (int i = 0; i < 12; ++i) {
    const Vec3 cell{-300.0f + 200.0f * float(i % 4), 400.0f - 220.0f * float(i / 4), 0};
    Object& item = Node("BallItem" + std::to_string(i), &balls, cell);
    item.AddComponent<Ball_Item>();
    auto& button = item.AddComponent<Button>();
    button.interactable = false;
    button.onClick = [i] {
      if (Shop::shop) Shop::shop->SelectBall(i);
    };
    Node("Unlocked", &item, {}, false);
    Node("Locked", &item);
    shop.ballItems.push_back(&item);

    Object& character = Node("CharacterItem" + std::to_string(i), &characters, cell);
    Node("Unlocked", &character, {}, false);
    Node("Locked", &character);
    shop.characterItems.push_back(&character);
  }
  shop.ballSelectedOutline = &Node("BallSelectedOutline", &balls);
  shop.unlockBallButton = &AddButton("UnlockBallButton", &screen, {0, -500, 0}, {});
  shop.buyCoinsButton = &AddButton("BuyCoinsButton", &screen, {300, 800, 0}, {});
  shop.ballUnlockCostText = &Label("BallUnlockCostText", &screen, {0, -500, 0}, "0", 56);
  shop.ballsUnlockedAmountText = &Label("BallsUnlockedAmountText", &screen, {0, 600, 0}, "1 / 12", 48);
  shop.charactersUnlockedAmountText = &Label("CharactersUnlockedAmountText", &screen, {0, 600, 0}, "1 / 12", 48);
  shop.rewardScreenText = &Label("RewardScreenText", &canvas, {540, 960, 0}, "", 56);
  shop.shopNotifications = {&Node("ShopNotification", &canvas, {980, 300, 0}, false)};
  shop.ballUnlockCostCurve = sv::BallCost;
  shop.characterPercentageIncreaseCurve = sv::CharacterPercentageIncrease;
  shop.ballsUnlockedAmount = 0;
  return shop;
}
}  // namespace

platform::render::Environment& SceneEnvironment() {
  static platform::render::Environment env;
  return env;
}

// Creation order is start-up order: the persistent timer, then the interface and the shop
// (which must exist before the player reads its selection), the managers, the flow controller,
// the camera and the player. First-active calls follow the same order, so the flow controller
// restores and builds before the player looks.
void BuildGameScene() {
  const LevelLibrary& levels = LevelLibrary::Shipped();

  auto& timer = Node("GameTimer", nullptr).AddComponent<GameTimer>();
  timer.interstitialTimerMax = sv::kInterstitialTimerMax;

  Object& splash = Node("SplashScreen", nullptr);
  splash.AddComponent<SplashScreen>();
  splash.AddComponent<SplashFade>();

  Object& canvas = Node("Canvas", nullptr);
  UI_Manager& ui = BuildInterface(canvas);
  Shop& shop = BuildShop(canvas);

  Object& managers = Node("Managers", nullptr);
  auto& scoring = Node("ScoringSystem", &managers).AddComponent<ScoringSystem>();

  auto& levelManager = Node("LevelManager", &managers).AddComponent<LevelManager>();
  levelManager.currentLevelText = &Label("CurrentLevelText", &canvas, {300, 1820, 0}, "1", 48);
  levelManager.nextLevelText = &Label("NextLevelText", &canvas, {780, 1820, 0}, "2", 48);
  levelManager.levelSlider = &Node("LevelSlider", &canvas, {540, 1760, 0}).AddComponent<Slider>();
  for (auto& t : levels.stageLevels) levelManager.stageLevels.push_back(t.get());
  for (auto& t : levels.dailyRewardLevels) levelManager.dailyRewardLevels.push_back(t.get());
  for (auto& t : levels.proceduralChunks) levelManager.proceduralChunks.push_back(t.get());
  levelManager.proceduralLevelStart = levels.proceduralLevelStart.get();
  levelManager.chunkAmountMin = sv::kChunkAmountMin;
  levelManager.chunkAmountMax = sv::kChunkAmountMax;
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
  colors.bgGradient = &SceneEnvironment();
  colors.playerMat = Looks().player;
  colors.groundMat = Looks().ground;
  colors.platformMat = Looks().platform;

  Object& settingsScreen = Node("SettingsScreen", &canvas, {540, 960, 0}, false);
  auto& settings = Node("SettingsManager", &managers).AddComponent<SettingsManager>();
  settings.soundToggleOn = Looks().soundOn;
  settings.soundToggleOff = Looks().soundOff;
  settings.hapticToggleOn = Looks().hapticOn;
  settings.hapticToggleOff = Looks().hapticOff;
  Button& soundToggle = AddButton("SoundToggle", &settingsScreen, {-200, 0, 0}, [] {
    if (SettingsManager::settingsManager) SettingsManager::settingsManager->ToggleSoundButton();
  });
  Button& hapticToggle = AddButton("HapticToggle", &settingsScreen, {200, 0, 0}, [] {
    if (SettingsManager::settingsManager) SettingsManager::settingsManager->ToggleHapticButton();
  });
  settings.soundIcon = &soundToggle.object().AddComponent<Image>();
  settings.hapticIcon = &hapticToggle.object().AddComponent<Image>();
  AddButton("CloseSettings", &settingsScreen, {400, 700, 0}, [] {
    if (auto* o = platform::Engine::Current().FindObject("SettingsScreen")) o->SetActive(false);
  });

  auto& haptics = Node("iOSHapticController", &managers).AddComponent<iOSHapticController>();

  auto& cheats = Node("Cheats", &managers).AddComponent<Cheats>();
  Object& cheatMenu = Node("CheatMenu", &canvas, {540, 960, 0}, false);
  cheats.cheatMenu = &cheatMenu;
  cheats.uiVisibleToggle = &Node("UiVisibleToggle", &cheatMenu).AddComponent<Toggle>();
  cheats.keysToggle = &Node("KeysToggle", &cheatMenu).AddComponent<Toggle>();
  cheats.levelNumberField = &Node("LevelNumberField", &cheatMenu).AddComponent<InputField>();
  cheats.areaNumberField = &Node("AreaNumberField", &cheatMenu).AddComponent<InputField>();
  cheats.colorValue = &Node("ColorValue", &cheatMenu).AddComponent<Slider>();
  cheats.powerupValue = &Node("PowerupValue", &cheatMenu).AddComponent<Slider>();

  auto& analytics = Node("GA_Manager", &managers).AddComponent<GA_Manager>();
  auto& daily = Node("DailyVideoManager", &managers).AddComponent<DailyVideoManager>();
  daily.powerUpBurst = &Node("PowerUpBurst", &managers);
  Node("CoinReward", &managers).AddComponent<CoinReward>();
  Node("ContinueScreenController", &managers).AddComponent<ContinueScreen>();
  auto& chest = Node("ChestScreenController", &managers).AddComponent<ChestScreen>();
  chest.noThanksButton = &Node("NoThanksButton", ui.keyChestScreen.get(), {0, -700, 0}, false);
  Node("NotificationManager", &managers).AddComponent<NotificationManager>().appNotificationTime = {24, 48, 72, 168};

  Object& tutorialRoot = Node("Tutorial", &canvas);
  auto& tutorial = tutorialRoot.AddComponent<Tutorial>();
  tutorial.tut1 = &Node("Tut1", &tutorialRoot, {540, 600, 0}, false);
  tutorial.tut2 = &Node("Tut2", &tutorialRoot, {540, 600, 0}, false);
  tutorial.tutNormal = &Node("TutNormal", &tutorialRoot, {540, 600, 0}, false);

  Object& powerUpButton = AddButton("PowerUpButton", &canvas, {900, 400, 0}, {}, false).object();

  auto& gm = Node("GameManager", &managers).AddComponent<GameManager>();
  gm.scoringSystemRef = &scoring;
  gm.uiManagerRef = &ui;
  gm.levelManagerReference = &levelManager;
  gm.colorManagerReference = &colors;
  gm.iOSHapticControllerReference = &haptics;
  gm.settingsManagerReference = &settings;
  gm.dailyVideoManagerReference = &daily;
  gm.gaManagerReference = &analytics;
  gm.shopReference = &shop;
  gm.chestScreenReference = &chest;
  gm.settingsScreen = &settingsScreen;
  gm.splashScreen = &splash;
  gm.powerUpButton = &powerUpButton;
  gm.playerDeathsMax = sv::kPlayerDeathsMax;

  Object& rig = Node("CameraRig", nullptr, sv::kCameraStartPosition);
  auto& follow = rig.AddComponent<SmoothFollow>();
  follow.smoothTime = sv::kSmoothTime;
  auto& cam = rig.AddComponent<Cam>();
  Object& lensObject = Node("Main Camera", &rig);
  lensObject.transform().SetLocalEulerAngles(sv::kCameraStartEuler);
  auto& lens = lensObject.AddComponent<CameraLens>();
  lens.fieldOfView = sv::kCameraFieldOfView;
  cam.camera = &lens;

  Object& playerObject = Node("Player", nullptr, sv::kPlayerStart);
  playerObject.tag = "Player";
  auto& player = playerObject.AddComponent<Player>();
  player.sfx_UI_Button = &Sound(playerObject, "sfx_UI_Button", platform::Sfx::ButtonClick);
  player.sfx_UI_Reward = &Sound(playerObject, "sfx_UI_Reward", platform::Sfx::Reward);
  player.sfx_collectRing = &Sound(playerObject, "sfx_collectRing", platform::Sfx::Ring);
  player.sfx_ballCatch = &Sound(playerObject, "sfx_ballCatch", platform::Sfx::Catch);
}

}  // namespace game
