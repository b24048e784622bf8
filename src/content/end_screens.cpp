#include "content/end_screens.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <map>
#include <memory>
#include <string>

#include "content/model_pictures.h"
#include "content/player_template.h"
#include "economy/rewarded_video_button.h"
#include "economy/rewarded_video_script.h"
#include "economy/shop.h"
#include "game/game_manager.h"
#include "level/level_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"
#include "services/localized_text.h"
#include "services/localized_text_compliment.h"
#include "ui/coin_panel.h"
#include "ui/coin_reward.h"
#include "ui/confetti_burst.h"
#include "ui/gift.h"
#include "ui/iphone_x_fix.h"
#include "ui/chest_screen.h"
#include "ui/ui_manager.h"

namespace game {

namespace {
using platform::Object;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

// ---- looks

const Vec4 kDim{0.05f, 0.06f, 0.16f, 0.72f};
const Vec4 kCard{1.0f, 1.0f, 1.0f, 1.0f};
const Vec4 kInk{0.16f, 0.18f, 0.32f, 1.0f};
const Vec4 kGreen{0.27f, 0.78f, 0.36f, 1.0f};
const Vec4 kOrange{1.0f, 0.6f, 0.12f, 1.0f};
const Vec4 kPurple{0.55f, 0.36f, 0.95f, 1.0f};
const Vec4 kBlue{0.2f, 0.55f, 1.0f, 1.0f};
const Vec4 kGrey{0.86f, 0.88f, 0.93f, 1.0f};
const Vec4 kGold{1.0f, 0.8f, 0.2f, 1.0f};

SpritePtr Icon(const std::string& emoji) {
  static std::map<std::string, SpritePtr> icons;
  auto& icon = icons[emoji];
  if (!icon) icon = platform::SpriteFromEmoji(emoji, 128);
  return icon;
}

// ---- building blocks (canvas units; children are placed from their parent's centre)

Object& Node(const std::string& name, Object* parent, Vec2 pos, Vec2 size, bool active = true) {
  Object& o = platform::CreateObject(name, parent);
  auto& rect = o.AddComponent<platform::RectTransform>();
  rect.anchoredPosition = pos;
  rect.sizeDelta = size;
  o.SetActive(active);
  return o;
}

Object& Stretch(const std::string& name, Object* parent, bool active = true) {
  Object& o = Node(name, parent, {0, 0}, {0, 0}, active);
  o.GetComponent<platform::RectTransform>()->StretchToParent();
  return o;
}

Image& Panel(const std::string& name, Object* parent, Vec2 pos, Vec2 size, Vec4 color, bool active = true) {
  Image& image = Node(name, parent, pos, size, active).AddComponent<Image>();
  image.color = color;
  return image;
}

Image& Picture(const std::string& name, Object* parent, Vec2 pos, float size, const std::string& emoji, bool active = true) {
  Image& image = Node(name, parent, pos, {size, size}, active).AddComponent<Image>();
  image.sprite = Icon(emoji);
  image.preserveAspect = true;
  image.raycastTarget = false;
  return image;
}

// A text filled from `key` when it first shows.
Text& Words(const std::string& name, Object* parent, Vec2 pos, const std::string& key, float size, Vec4 color = kInk,
            float width = 880) {
  Text& t = Node(name, parent, pos, {width, size * 1.6f}).AddComponent<Text>();
  t.style.size = size;
  t.style.bestFit = true;
  t.style.minSize = size * 0.5f;
  t.color = color;
  if (!key.empty()) t.object().AddComponent<LocalizedText>().key = key;
  return t;
}

Text& Outlined(Text& t) {
  t.style.effect = platform::ui::TextStyle::Effect::Outline;
  t.style.effectColor = {0.1f, 0.1f, 0.25f, 0.9f};
  t.style.effectDistance = {3, -3};
  return t;
}

// A button: its label is the text of its first child, as the delayed buttons expect.
Button& Press(const std::string& name, Object* parent, Vec2 pos, Vec2 size, Vec4 color, const std::string& key,
              std::function<void()> onClick, const std::string& emoji = "") {
  Object& o = Node(name, parent, pos, size);
  o.AddComponent<Image>().color = color;
  Text& label = Outlined(Words(name + "Label", &o, {emoji.empty() ? 0.0f : 40.0f, 0}, key, size.y * 0.42f, Vec4(1.0f),
                               size.x - (emoji.empty() ? 40 : 150)));
  label.raycastTarget = false;
  if (!emoji.empty()) Picture(name + "Icon", &o, {-size.x * 0.5f + 70, 0}, size.y * 0.7f, emoji);
  Button& b = o.AddComponent<Button>();
  if (onClick) b.onClick.AddListener(std::move(onClick));
  return b;
}

// A continue-style button: grey and silent until the end sequence arms it and its label fades in.
Button& Delayed(Button& b) {
  b.interactable = false;
  if (Text* label = b.label()) label->color.a = 0;
  return b;
}

// A whole-screen layer that dims the level and takes every touch behind it, with a card on it.
Object& Screen(const std::string& name, Object& canvas, Vec2 cardSize, bool card = true) {
  Object& screen = Stretch(name, &canvas, false);
  screen.AddComponent<Image>().color = kDim;
  if (card) Panel(name + "Card", &screen, {0, 0}, cardSize, kCard);
  return screen;
}

Object& CardOf(Object& screen) { return *screen.child(0); }

std::function<void()> OnGame(void (GameManager::*op)()) {
  return [op] {
    if (GameManager::gameManager) (GameManager::gameManager->*op)();
  };
}

// From a gift, its result or the chest back to the win screen and its medals.
void BackToWinScreen() {
  auto* ui = UI_Manager::uiManager;
  if (!ui) return;
  GameManager::PlayClick();
  for (auto* screen : {&ui->giftScreen, &ui->rewardGiftScreenBall, &ui->rewardGiftScreenCoins, &ui->keyChestScreen})
    SetActive(*screen, false);
  ui->SetWinScreenAfterGiftCancel();
}

// The level's number on the win screen, read when the screen first shows.
class LevelNumberText : public platform::Component {
 public:
  void OnFirstActive() override {
    if (auto* text = GetComponent<LocalizedText>(); text && LevelManager::levelManager)
      text->number = LevelManager::levelManager->currentLevel;
  }
};

// The gift box rocks while it waits and bursts open when told to.
class GiftBoxLook : public platform::Component {
 public:
  void OnFrame() override {
    auto* animator = GetComponent<platform::Animator>();
    if (!animator) return;
    if (animator->GetBool("Open")) {
      if (!opened_) {
        opened_ = true;
        transform().SetLocalEulerAngles(Vec3(0.0f));
        platform::Tweens::PunchScale(transform(), Vec3(0.5f), 0.8f, 12, 1);
      }
      return;
    }
    clock_ += platform::Time::deltaTime;
    // A shake every second and a half, as a box with something inside.
    const float phase = std::fmod(clock_, 1.5f);
    const float angle = phase < 0.5f ? 7.0f * std::sin(phase * 6.0f * std::numbers::pi_v<float>) * (1 - phase * 2) : 0.0f;
    transform().SetLocalEulerAngles(Vec3(0, 0, angle));
  }

 private:
  bool opened_ = false;
  float clock_ = 0;
};

// ---- templates shared by every scene load

struct Templates {
  platform::Template rewardBurst{"RewardBurst", [](Object& o) {
                                   o.AddComponent<platform::RectTransform>().sizeDelta = {10, 10};
                                   o.AddComponent<ConfettiBurst>().playOnAwake = true;
                                   platform::Destroy(o, 1.5f);
                                 }};
  platform::Template coinIcon{"CoinIcon", [](Object& o) {
                                o.AddComponent<platform::RectTransform>().sizeDelta = {90, 90};
                                auto& image = o.AddComponent<Image>();
                                image.sprite = Icon("\U0001FA99");
                                image.preserveAspect = true;
                                image.raycastTarget = false;
                              }};
};

Templates& Shared() {
  static Templates t;
  return t;
}

// ---- the screens

void BuildWinScreen(Object& canvas, UI_Manager& ui) {
  Object& win = Screen("EndScreenWin", canvas, {940, 1560});
  ui.endScreenWin = &win;
  Object& card = CardOf(win);
  ui.areaCompleteText = &Outlined(Words("AreaCompleteText", &card, {0, 690}, "end_level_complete", 96, kGold));
  Text& banner = Words("LevelCompleted", &card, {0, 590}, "end_level_number", 60, kInk);
  banner.object().AddComponent<LevelNumberText>();
  banner.SetEnabled(false);
  ui.levelCompleted = &banner;

  Image& medalBG = Panel("MedalBG", &card, {0, 360}, {820, 300}, kGrey);
  ui.medalBG = &medalBG.object();
  static const char* kMedals[] = {"\U0001F949", "\U0001F948", "\U0001F947"};
  static const char* kMedalKeys[] = {"medal_bronze", "medal_silver", "medal_gold"};
  for (int i = 0; i < 3; ++i) {
    const float x = -270.0f + 270.0f * static_cast<float>(i);
    Picture("MedalSlot" + std::to_string(i), &medalBG.object(), {x, 20}, 170, "\u26AA").color = Vec4(1, 1, 1, 0.5f);
    ui.endScreenMedals.push_back(&Picture("EndScreenMedal" + std::to_string(i), &card, {x, 380}, 200, kMedals[i], false).object());
    ui.endScreenMedalsAmount.push_back(&Words("EndScreenMedalAmount" + std::to_string(i), &card, {x, 240}, kMedalKeys[i], 40, kInk, 240));
  }
  ui.objectiveText = &Words("ObjectiveText", &card, {0, 150}, "end_objective", 44, kInk);
  Text& perfect = Outlined(Words("EndScreenPerfectText", &card, {0, 150}, "", 88, kOrange));
  perfect.object().AddComponent<LocalizedTextCompliment>();
  perfect.SetEnabled(false);
  ui.endScreenPerfectText = &perfect;

  Object& payout = Node("CoinPayout", &card, {0, 30}, {400, 110});
  Text& coins = Outlined(Words("CoinRewardText", &payout, {40, 0}, "", 80, kGold, 300));
  coins.text = "+0";
  coins.object().SetActive(false);
  ui.coinRewardText = &coins;
  Picture("CoinRewardIcon", &coins.object(), {-150, 0}, 90, "\U0001FA99");

  // The character bar: the next pair's picture filling up, and the bar under it (child 4).
  Object& skin = Node("SkinUI_EndScreen", &card, {0, -260}, {820, 340});
  ui.skinUI_EndScreen = &skin;
  Object& panel = Node("CharacterUnlockWinPanel", &skin, {0, 40}, {200, 200});
  ui.characterUnlockWinPanel = &panel;
  Panel("CharacterDisc", &panel, {0, 0}, {200, 200}, kGrey).raycastTarget = false;
  Image& empty = Panel("NewCharacterEmpty", &panel, {0, 0}, {170, 170}, Vec4(0.35f, 0.35f, 0.45f, 1));
  empty.preserveAspect = true;
  Image& fill = Panel("NewCharacterFill", &panel, {0, 0}, {170, 170}, Vec4(1.0f));
  fill.type = Image::Type::Filled;
  fill.fillMethod = platform::ui::FillMethod::Vertical;
  fill.preserveAspect = true;
  fill.fillAmount = 0;
  Picture("CharacterSparkle", &panel, {80, 80}, 60, "\u2728");
  Object& bar = Node("CharacterBar", &panel, {0, -150}, {600, 56});
  Panel("CharacterBarBack", &bar, {0, 0}, {600, 56}, kGrey);
  Image& barFill = Panel("CharacterBarFill", &bar, {0, 0}, {600, 56}, kPurple);
  barFill.type = Image::Type::Filled;
  barFill.fillAmount = 0;
  Text& percent = Outlined(Words("PercentageText", &bar, {0, 0}, "", 40, Vec4(1.0f), 300));
  percent.text = "0%";
  ui.percentageText = &percent;
  ui.newCharacterFills = {&barFill, &fill};
  ui.newCharacterEmpties = {&empty};
  ui.skinUnlockFill = &barFill;

  auto& offers = win.AddComponent<RewardedVideoButton>();
  platform::Ref<RewardedVideoButton> offer = &offers;
  Button& doubleCoins = Press("DoubleCoinsRewardButton", &card, {0, -520}, {620, 150}, kGreen, "", [offer] {
    if (offer) offer->OnRewardDoubleCoinsButtonPressed();
  }, "\U0001F3AC");
  doubleCoins.object().SetActive(false);
  ui.doubleCoinsRewardButton = &doubleCoins.object();
  ui.doubleCoinRewardText = doubleCoins.label();
  Button& claim = Press("ClaimSkinRewardButton", &card, {0, -520}, {620, 150}, kPurple, "end_claim_character", [offer] {
    if (offer) offer->OnRewardSkinClaimedButtonPressed();
  }, "\U0001F3AC");
  claim.object().SetActive(false);
  ui.claimSkinRewardButton = &claim.object();
  ui.rewardButton = ui.doubleCoinsRewardButton;
  ui.nextLevelButton = &Delayed(Press("NextLevelButton", &card, {0, -690}, {460, 130}, kBlue, "end_next",
                                      OnGame(&GameManager::NextLevelButton), "\u25B6\uFE0F"));
}

void BuildLoseScreen(Object& canvas, UI_Manager& ui) {
  Object& lose = Screen("EndScreenLose", canvas, {900, 1100});
  ui.endScreenLose = &lose;
  Object& card = CardOf(lose);
  Outlined(Words("LoseTitle", &card, {0, 430}, "end_level_failed", 88, kOrange));
  Picture("LoseIcon", &card, {0, 200}, 260, "\U0001F625");
  Words("LoseHint", &card, {0, 20}, "end_level_failed_hint", 44, kInk, 760);
  Text& percent = Words("PercentageTextLose", &card, {0, -120}, "", 44, kPurple, 400);
  percent.text = "0%";
  ui.percentageTextLose = &percent;
  ui.endMenuResetButton = &Delayed(Press("EndMenuResetButton", &card, {0, -380}, {520, 150}, kGreen, "end_retry",
                                         OnGame(&GameManager::RetryButton), "\U0001F504"));
}

void BuildGiftScreens(Object& canvas, UI_Manager& ui) {
  Object& gift = Screen("GiftScreen", canvas, {900, 1300});
  ui.giftScreen = &gift;
  Object& card = CardOf(gift);
  Outlined(Words("GiftTitle", &card, {0, 540}, "gift_title", 96, kGold));
  Words("GiftSubtitle", &card, {0, 430}, "gift_subtitle", 52, kInk);
  Image& box = Picture("GiftBox", &card, {0, 110}, 420, "\U0001F381");
  ui.giftBoxAnimator = &box.object().AddComponent<platform::Animator>();
  box.object().AddComponent<GiftBoxLook>();
  ui.giftBurst = &Node("GiftBurst", &card, {0, 110}, {10, 10});
  ui.giftBurst->AddComponent<ConfettiBurst>().count = 60;
  Object& offer = Node("GiftOffer", &card, {0, -260}, {600, 160});
  auto& offers = offer.AddComponent<RewardedVideoButton>();
  platform::Ref<RewardedVideoButton> buttons = &offers;
  ui.giftButton = &Press("GiftButton", &offer, {0, 0}, {600, 160}, kGreen, "gift_open", [buttons] {
    if (buttons) buttons->OnRewardGiftButtonPressed();
  }, "\U0001F3AC");
  ui.nextLevelButtonGift = &Delayed(Press("NextLevelButtonGift", &card, {0, -480}, {420, 110}, kGrey, "gift_no_thanks", BackToWinScreen));
  ui.nextLevelButtonGift->object().GetComponent<Image>()->color = Vec4(0.6f, 0.63f, 0.72f, 1);

  Object& ballScreen = Screen("RewardGiftScreenBall", canvas, {900, 1200});
  ballScreen.AddComponent<ModelPictureScreen>();  // the won ball's picture drawn up to date
  ui.rewardGiftScreenBall = &ballScreen;
  Object& ballCard = CardOf(ballScreen);
  auto& ballGift = ballScreen.AddComponent<Gift>();
  ballGift.isBallGift = true;
  Outlined(Words("BallGiftTitle", &ballCard, {0, 480}, "gift_ball_title", 96, kGold));
  Panel("BallHalo", &ballCard, {0, 100}, {460, 460}, kGrey).raycastTarget = false;
  Image& ball = Panel("BallImage", &ballCard, {0, 100}, {380, 380}, Vec4(1.0f));
  ball.preserveAspect = true;
  ballGift.ballImage = &ball;
  Button& ballContinue = Press("BallGiftContinue", &ballCard, {0, -420}, {520, 150}, kBlue, "", BackToWinScreen);
  ballGift.cancelText = ballContinue.label();

  Object& coinScreen = Screen("RewardGiftScreenCoins", canvas, {900, 1200});
  ui.rewardGiftScreenCoins = &coinScreen;
  Object& coinCard = CardOf(coinScreen);
  auto& coinGift = coinScreen.AddComponent<Gift>();
  Outlined(Words("CoinGiftTitle", &coinCard, {0, 480}, "gift_coins_title", 96, kGold));
  Picture("CoinPile", &coinCard, {0, 140}, 380, "\U0001F4B0");
  Text& amount = Outlined(Words("CoinGiftAmount", &coinCard, {40, -130}, "gift_coins", 96, kGold, 400));
  Picture("CoinGiftAmountIcon", &amount.object(), {-200, 0}, 100, "\U0001FA99");
  coinGift.coinAmountText = &amount;
  platform::Ref<Gift> paying = &coinGift;
  Press("CoinGiftCollect", &coinCard, {0, -420}, {520, 150}, kGreen, "gift_collect", [paying] {
    if (paying) paying->RewardedVideoGiftCoinsContinue();
    BackToWinScreen();
  }, "\U0001FA99");
}

void BuildRewardScreens(Object& canvas, UI_Manager& ui) {
  Object& doubleCoins = Screen("RewardScreenDoubleCoins", canvas, {860, 1000});
  ui.rewardScreenDoubleCoins = &doubleCoins;
  Object& card = CardOf(doubleCoins);
  Outlined(Words("DoubleCoinsTitle", &card, {0, 380}, "reward_double_coins_title", 88, kGold));
  Picture("DoubleCoinsIcon", &card, {0, 130}, 300, "\U0001F4B0");
  Outlined(Words("RewardScreenText", &card, {0, -110}, "reward_double_coins", 80, kGold));
  Press("DoubleCoinsClaim", &card, {0, -330}, {520, 150}, kGreen, "reward_claim", OnGame(&GameManager::RewardedVideoDoubleCoinsContinue));

  Object& character = Screen("RewardScreenCharacterUnlock", canvas, {860, 1000});
  ui.rewardScreenCharacterUnlock = &character;
  Object& characterCard = CardOf(character);
  Outlined(Words("CharacterRewardTitle", &characterCard, {0, 380}, "reward_character_title", 88, kPurple));
  Picture("CharacterRewardIcon", &characterCard, {0, 120}, 320, "\U0001F389");
  Words("CharacterRewardText", &characterCard, {0, -110}, "reward_character", 48, kInk);
  Press("CharacterClaim", &characterCard, {0, -330}, {520, 150}, kPurple, "reward_claim", [] {
    if (auto* gm = GameManager::gameManager) gm->RewardedVideoSkinContinue();
    if (auto* manager = UI_Manager::uiManager) SetActive(manager->rewardScreenCharacterUnlock, false);
  });

  Object& chest = Screen("KeyChestScreen", canvas, {860, 1000});
  ui.keyChestScreen = &chest;
  Object& chestCard = CardOf(chest);
  Outlined(Words("ChestTitle", &chestCard, {0, 380}, "chest_title", 88, kGold));
  Picture("ChestIcon", &chestCard, {0, 110}, 320, "\U0001F5DD\uFE0F");
  Press("NoThanksButton", &chestCard, {0, -330}, {520, 150}, kBlue, "chest_continue", BackToWinScreen);
}

}  // namespace

void BuildEndScreens(Object& canvas, UI_Manager& ui) {
  BuildWinScreen(canvas, ui);
  BuildLoseScreen(canvas, ui);
  BuildGiftScreens(canvas, ui);
  BuildRewardScreens(canvas, ui);
  ui.rewardBurst = &Shared().rewardBurst;

  // Tablets and other large, squarish screens show the end screens a little smaller.
  auto& fix = Node("IPhoneXFix", &canvas, {0, 0}, {0, 0}).AddComponent<iPhoneXFix>();
  for (auto* screen : {&ui.endScreenWin, &ui.endScreenLose, &ui.giftScreen, &ui.rewardGiftScreenBall,
                       &ui.rewardGiftScreenCoins, &ui.keyChestScreen, &ui.rewardScreenDoubleCoins,
                       &ui.rewardScreenCharacterUnlock})
    if (auto* o = screen->get()) fix.endScreens.push_back(o->childCount() > 0 ? o->child(0) : o);
}

void ConnectEndScreensToShop(UI_Manager& ui, Shop& shop) {
  if (auto* screen = ui.rewardScreenDoubleCoins.get())
    if (auto* text = screen->Find("RewardScreenText")) shop.rewardScreenText = text->GetComponent<Text>();
  if (auto* chest = ChestScreen::chestScreen) chest->noThanksButton = ui.keyChestScreen ? ui.keyChestScreen->Find("NoThanksButton") : nullptr;
}

void BuildRewardManagers(Object& managers, UI_Manager& ui) {
  Object& coins = platform::CreateObject("CoinReward", &managers);
  auto& reward = coins.AddComponent<CoinReward>();
  reward.coinGet = &CoinGetTemplate();
  reward.coinIcon = &Shared().coinIcon;
  if (auto* panel = ui.coinPanel.get()) panel->AddComponent<CoinPanel>();
  platform::CreateObject("RewardedVideoScript", &managers).AddComponent<RewardedVideoScript>();
}

}  // namespace game
