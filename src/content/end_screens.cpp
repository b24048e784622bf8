#include "content/end_screens.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <map>
#include <memory>
#include <string>

#include "content/actions.h"
#include "content/model_pictures.h"
#include "content/player_template.h"
#include "economy/rewarded_video_button.h"
#include "economy/rewarded_video_script.h"
#include "economy/shop.h"
#include "game/game_manager.h"
#include "level/level_manager.h"
#include "level/the_level.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/kit.h"
#include "player/player.h"
#include "services/ios_haptic_controller.h"
#include "services/localized_text.h"
#include "services/localized_text_compliment.h"
#include "services/screen_names.h"
#include "ui/back_button.h"
#include "ui/chest_screen.h"
#include "ui/coin_panel.h"
#include "ui/coin_reward.h"
#include "ui/confetti_burst.h"
#include "ui/continue_screen.h"
#include "ui/gift.h"
#include "ui/iphone_x_fix.h"
#include "ui/ui_manager.h"

namespace game {

namespace {
using platform::Object;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

namespace kit = platform::ui;
namespace palette = platform::ui::palette;
using platform::ui::RoundedBox;

SpritePtr Icon(const std::string& emoji) { return kit::Icon(emoji); }

// A text filled from `key` when it first shows.
Text& Words(Object& parent, const std::string& name, kit::Place at, const std::string& key, float size,
            Vec4 color = palette::kInk, kit::TextLook look = kit::TextLook::Plain) {
  Text& t = kit::MakeText(parent, {.name = name, .at = at, .size = size, .color = color, .look = look});
  if (!key.empty()) t.object().AddComponent<LocalizedText>().key = key;
  return t;
}
Text& Shout(Object& parent, const std::string& name, kit::Place at, const std::string& key, float size, Vec4 color) {
  return Words(parent, name, at, key, size, color, kit::TextLook::Outline);
}

// A raised button whose label comes from `key`; the label is its first child.
Button& Press(Object& parent, const std::string& name, kit::Place at, Vec4 color, const std::string& key,
              std::function<void()> onClick, SpritePtr icon = nullptr) {
  Button& b = kit::MakeButton(parent, {.name = name, .at = at, .label = " ", .icon = std::move(icon), .color = color,
                                       .onClick = std::move(onClick)});
  if (Text* label = b.label(); label && !key.empty()) label->object().AddComponent<LocalizedText>().key = key;
  return b;
}

// A continue-style button: greyed and silent until the end sequence arms it and its label fades in.
Button& Delayed(Button& b) {
  ShowWaiting(b);
  return b;
}

// A whole-screen layer that dims the level, takes every touch and pops its card in; its title
// ribbon reads `titleKey`. The card sits in a frame the large-screen fix may shrink, so the
// pop-in and the shrink do not fight over one scale. Back does not close it: its own buttons lead on.
Object& Screen(Object& canvas, const std::string& name, Vec2 size, Vec4 accent, const std::string& titleKey) {
  kit::ModalLayer& layer = kit::MakeModal(canvas, {.name = name,
                                                   .panel = kit::Center(0, 0, size.x, size.y),
                                                   .panelColor = palette::kCream,
                                                   .title = " ",
                                                   .accent = accent,
                                                   .closeButton = false});
  layer.closeOnBack = false;
  Object& frame = kit::MakeGroup(layer.object(), {.name = name + "Frame"});
  Object& fit = kit::MakeGroup(frame, {.name = name + "Fit"});
  // Whole on any window, clear of the edges and of the ad banner's strip.
  auto& fitting = fit.AddComponent<kit::FitToCanvas>();
  fitting.size = size;
  fitting.margin = {40, 40};
  Object& card = layer.panel();
  card.transform().SetParent(&fit.transform(), false);
  if (Object* title = card.Find(name + "TitleText")) title->AddComponent<LocalizedText>().key = titleKey;
  return card;
}

// A screen shown over another hides that one's card while it is up, so two cards never stack;
// the covered screen keeps its dimming and its state, and its card returns when this one goes.
class CoversCard : public platform::Component {
 public:
  platform::Ref<Object> covered;
  void OnEnable() override { Show(false); }
  void OnDisable() override { Show(true); }

 private:
  void Show(bool on) {
    if (Object* screen = covered.get(); screen && screen->childCount() > 0) screen->child(0)->SetActive(on);
  }
};

// Shows another image's picture whenever this screen opens (a reward showing what was won).
class CopiesPicture : public platform::Component {
 public:
  platform::Ref<Image> from, to;
  std::function<void()> refresh;  // brings `from` up to date first
  void OnEnable() override {
    if (refresh) refresh();
    if (from && to && from->sprite) to->sprite = from->sprite;
  }
};

// The layer a card belongs to (card → fit → frame → layer), and the frame the fix shrinks.
Object& ScreenOf(Object& card) { return *card.parent()->parent()->parent(); }
Object& FrameOf(const platform::Ref<Object>& screen) { return *screen->child(0); }

// From a gift, its result or the chest back to the win screen and its medals.
void BackToWinScreen() {
  auto* ui = UI_Manager::uiManager;
  if (!ui) return;
  Player::PlayClick();
  for (std::string_view screen : {screens::kGift, screens::kGiftBall, screens::kGiftCoins, screens::kKeyChest}) screens::Close(screen);
  ui->SetWinScreenAfterGiftCancel();
}

// A number of the level into a text's placeholder, read when the screen first shows: the level's
// number, or the throw limit of one of its medals.
class LevelNumberText : public platform::Component {
 public:
  int medal = -1;  // -1: the level's number
  std::string singularKey;  // the text for a limit of one
  void OnFirstActive() override {
    auto* text = GetComponent<LocalizedText>();
    auto* levels = LevelManager::levelManager;
    if (!text || !levels) return;
    if (medal < 0) {
      text->number = levels->currentLevel;
    } else if (auto* built = levels->m_CurrentLevel.get()) {
      text->number = built->medalGoalAmounts[static_cast<std::size_t>(medal)];
      if (text->number == 1 && !singularKey.empty()) text->key = singularKey;
    }
  }
};

// The character bar's fill is an image the end sequence fills; the bar drawn is the kit's.
class FillMirror : public platform::Component {
 public:
  platform::Ref<Image> fill;
  void OnFrame() override {
    if (auto* bar = GetComponent<kit::ProgressBar>(); bar && fill) bar->value = std::min(1.0f, fill->fillAmount);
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

// ---- the screens (canvas units; cards are placed from their own top and bottom edges)

constexpr const char* kMedalIcons[] = {"\U0001F949", "\U0001F948", "\U0001F947"};
constexpr const char* kVideo = "\U0001F3AC";
constexpr const char* kCoin = "\U0001FA99";
// What the shop's free video pays.
constexpr int kExtraCoinsReward = 150;

void BuildWinScreen(Object& canvas, UI_Manager& ui) {
  Object& card = Screen(canvas, "EndScreenWin", {960, 1560}, palette::kOrange, "end_level_complete");
  ui.endScreenWin = &ScreenOf(card);
  ui.areaCompleteText = card.Find("EndScreenWinTitleText")->GetComponent<Text>();
  Text& banner = Words(card, "LevelCompleted", kit::Top(0, -125, 700, 80), "end_level_number", 60);
  banner.object().AddComponent<LevelNumberText>();
  banner.SetEnabled(false);
  ui.levelCompleted = &banner;

  // The medals: three slots, each showing its throw limit, filled in as they are earned.
  RoundedBox& medalBG = kit::MakePanel(card, {.name = "MedalBG", .at = kit::Top(0, -265, 860, 330), .color = palette::kWhite,
                                              .radius = 48, .lip = 0, .shadow = false, .raycastTarget = false});
  ui.medalBG = &medalBG.object();
  for (int i = 0; i < 3; ++i) {
    const float x = -280.0f + 280.0f * static_cast<float>(i);
    kit::MakeIcon(card, {.name = "MedalSlot" + std::to_string(i), .at = kit::Top(x, -290, 210, 210), .sprite = Icon(kMedalIcons[i]),
                         .color = Vec4(0.2f, 0.22f, 0.3f, 0.12f)});
    ui.endScreenMedals.push_back(&kit::MakeIcon(card, {.name = "EndScreenMedal" + std::to_string(i),
                                                        .at = kit::Top(x, -280, 230, 230), .sprite = Icon(kMedalIcons[i])})
                                       .object());
    ui.endScreenMedals.back()->SetActive(false);
    Text& limit = Words(card, "EndScreenMedalAmount" + std::to_string(i), kit::Top(x, -515, 260, 60), "end_medal_limit", 38,
                        palette::kGrey);
    auto& number = limit.object().AddComponent<LevelNumberText>();
    number.medal = i;
    number.singularKey = "end_medal_limit_one";
    ui.endScreenMedalsAmount.push_back(&limit);
  }
  ui.objectiveText = &Words(card, "ObjectiveText", kit::Top(0, -200, 820, 56), "end_objective", 38);
  Text& perfect = Shout(card, "EndScreenPerfectText", kit::Top(0, -610, 820, 120), "", 100, palette::kOrange);
  perfect.object().AddComponent<LocalizedTextCompliment>();
  perfect.SetEnabled(false);
  ui.endScreenPerfectText = &perfect;

  Object& payout = kit::MakeGroup(card, {.name = "CoinPayout", .at = kit::Top(0, -730, 460, 110)});
  Text& coins = Shout(payout, "CoinRewardText", kit::Center(60, 0, 280, 110), "", 88, palette::kYellow);
  coins.text = "+0";
  kit::MakeIcon(coins.object(), {.name = "CoinRewardIcon", .at = kit::Left(-95, 0, 100, 100), .sprite = Icon(kCoin)});
  coins.object().SetActive(false);
  ui.coinRewardText = &coins;

  // The character bar: the next pair's picture filling up, and the bar under it (child 4).
  Object& skin = kit::MakeGroup(card, {.name = "SkinUI_EndScreen", .at = kit::Top(0, -830, 860, 330)});
  ui.skinUI_EndScreen = &skin;
  Object& panel = kit::MakeGroup(skin, {.name = "CharacterUnlockWinPanel", .at = kit::Center(0, 50, 210, 210)});
  ui.characterUnlockWinPanel = &panel;
  kit::MakePanel(panel, {.name = "CharacterDisc", .at = kit::Stretch(), .color = Vec4(0.86f, 0.82f, 1.0f, 1), .radius = 105,
                         .lip = 0, .shadow = false, .raycastTarget = false});
  Image& empty = kit::MakeIcon(panel, {.name = "NewCharacterEmpty", .at = kit::Center(0, 0, 180, 180),
                                       .color = Vec4(0.12f, 0.1f, 0.25f, 0.85f)});
  Image& fill = kit::MakeIcon(panel, {.name = "NewCharacterFill", .at = kit::Center(0, 0, 180, 180)});
  fill.type = Image::Type::Filled;
  fill.fillMethod = platform::ui::FillMethod::Vertical;
  fill.fillAmount = 0;
  kit::MakeIcon(panel, {.name = "CharacterSparkle", .at = kit::TopRight(10, 10, 70, 70), .sprite = Icon("\u2728")});
  Object& bar = kit::MakeGroup(panel, {.name = "CharacterBar", .at = kit::Center(0, -150, 620, 64)});
  auto& progress = kit::MakeProgressBar(bar, {.name = "CharacterProgress", .at = kit::Stretch(), .color = palette::kPurple});
  Image& barFill = kit::MakeIcon(bar, {.name = "CharacterBarFill", .at = kit::Stretch(), .color = Vec4(0.0f)});
  barFill.type = Image::Type::Filled;
  barFill.fillAmount = 0;
  progress.object().AddComponent<FillMirror>().fill = &barFill;
  Text& percent = Shout(bar, "PercentageText", kit::Stretch(), "", 40, palette::kWhite);
  percent.text = "0%";
  ui.percentageText = &percent;
  ui.newCharacterFills = {&barFill, &fill};
  ui.newCharacterEmpties = {&empty};
  ui.skinUnlockFill = &barFill;

  auto& offers = card.AddComponent<RewardedVideoButton>();
  platform::Ref<RewardedVideoButton> offer = &offers;
  Button& doubleCoins = Press(card, "DoubleCoinsRewardButton", kit::Bottom(0, 230, 640, 170), palette::kGreen, "",
                              [offer] {
                                if (offer) offer->OnRewardDoubleCoinsButtonPressed();
                              },
                              Icon(kVideo));
  kit::MakeIcon(doubleCoins.object(), {.name = "DoubleCoinsIcon", .at = kit::Right(-30, 8, 100, 100), .sprite = Icon(kCoin)});
  doubleCoins.object().SetActive(false);
  ui.doubleCoinsRewardButton = &doubleCoins.object();
  ui.doubleCoinRewardText = doubleCoins.label();
  Button& claim = Press(card, "ClaimSkinRewardButton", kit::Bottom(0, 230, 640, 170), palette::kPurple, "end_claim_character",
                        [offer] {
                          if (offer) offer->OnRewardSkinClaimedButtonPressed();
                        },
                        Icon(kVideo));
  claim.object().SetActive(false);
  ui.claimSkinRewardButton = &claim.object();
  ui.rewardButton = ui.doubleCoinsRewardButton;
  Button& next = Press(card, "NextLevelButton", kit::Bottom(0, 50, 480, 150), palette::kBlue, "end_next",
                       OnGame(&GameManager::NextLevelButton));
  ui.nextLevelButton = &Delayed(next);
  AddBackTarget(*ui.endScreenWin, next);  // Back: on to the next level, the offer declined
}

void BuildLoseScreen(Object& canvas, UI_Manager& ui) {
  Object& card = Screen(canvas, "EndScreenLose", {900, 1120}, palette::kRed, "end_level_failed");
  ui.endScreenLose = &ScreenOf(card);
  kit::MakeIcon(card, {.name = "LoseIcon", .at = kit::Top(0, -150, 300, 300), .sprite = Icon("\U0001F625")});
  Text& hint = Words(card, "LoseHint", kit::Top(0, -480, 780, 130), "end_level_failed_hint", 48);
  hint.style.wrap = true;
  auto& number = hint.object().AddComponent<LevelNumberText>();
  number.medal = 0;
  number.singularKey = "end_level_failed_hint_one";
  Object& progress = kit::MakeGroup(card, {.name = "CharacterProgressLose", .at = kit::Top(0, -650, 600, 100)});
  // The character the bar is filling towards, as the win card pictures it.
  Image& face = kit::MakeIcon(progress, {.name = "CharacterProgressIcon", .at = kit::Center(-80, 0, 90, 90),
                                         .sprite = Icon("\U0001F381")});
  if (Object* next = ui.endScreenWin ? ui.endScreenWin->Find("NewCharacterFill") : nullptr) {
    auto& copy = card.AddComponent<CopiesPicture>();
    copy.from = next->GetComponent<Image>();
    copy.to = &face;
    // A first level lost before any win or save has not pictured the next character yet.
    copy.refresh = [] {
      if (auto* manager = UI_Manager::uiManager) manager->SetCharacterNumber();
    };
  }
  Text& percent = Words(progress, "PercentageTextLose", kit::Center(50, 0, 160, 90), "", 52, palette::kPurple);
  percent.text = "0%";
  ui.percentageTextLose = &percent;
  ui.endMenuResetButton = &Delayed(Press(card, "EndMenuResetButton", kit::Bottom(0, 60, 560, 170), palette::kGreen, "end_retry",
                                         OnGame(&GameManager::RetryButton), Icon("\U0001F504")));
  AddBackTarget(*ui.endScreenLose, *ui.endMenuResetButton);
}

void BuildGiftScreens(Object& canvas, UI_Manager& ui) {
  Object& card = Screen(canvas, "GiftScreen", {900, 1360}, palette::kPurple, "gift_title");
  ui.giftScreen = &ScreenOf(card);
  Words(card, "GiftSubtitle", kit::Top(0, -150, 760, 80), "gift_subtitle", 56);
  Image& box = kit::MakeIcon(card, {.name = "GiftBox", .at = kit::Top(0, -260, 460, 460), .sprite = Icon("\U0001F381")});
  ui.giftBoxAnimator = &box.object().AddComponent<platform::Animator>();
  box.object().AddComponent<GiftBoxLook>();
  ui.giftBurst = &kit::MakeGroup(card, {.name = "GiftBurst", .at = kit::Top(0, -490, 10, 10)});
  ui.giftBurst->AddComponent<ConfettiBurst>().count = 70;
  // The offer and its decline go together when the box opens.
  Object& offer = kit::MakeGroup(card, {.name = "GiftOffer", .at = kit::Bottom(0, 60, 640, 340)});
  auto& offers = offer.AddComponent<RewardedVideoButton>();
  platform::Ref<RewardedVideoButton> buttons = &offers;
  ui.giftButton = &Press(offer, "GiftButton", kit::Top(0, 0, 640, 170), palette::kGreen, "gift_open",
                         [buttons] {
                           if (buttons) buttons->OnRewardGiftButtonPressed();
                         },
                         Icon(kVideo));
  ui.nextLevelButtonGift = &Delayed(Press(offer, "NextLevelButtonGift", kit::Bottom(0, 0, 440, 130), palette::kGrey,
                                          "gift_no_thanks", BackToWinScreen));
  AddBackTarget(*ui.giftScreen, *ui.nextLevelButtonGift);

  Object& ballCard = Screen(canvas, "RewardGiftScreenBall", {900, 1240}, palette::kBlue, "gift_ball_title");
  ui.rewardGiftScreenBall = &ScreenOf(ballCard);
  ui.rewardGiftScreenBall->AddComponent<CoversCard>().covered = ui.giftScreen;
  ui.rewardGiftScreenBall->AddComponent<ModelPictureScreen>();  // the won ball's picture drawn up to date
  auto& ballGift = ui.rewardGiftScreenBall->AddComponent<Gift>();
  ballGift.isBallGift = true;
  kit::MakeProgressRing(ballCard, {.name = "BallHalo", .at = kit::Top(0, -200, 520, 520), .value = 1, .thickness = 26,
                                   .color = palette::kYellow});
  ballGift.ballImage = &kit::MakeIcon(ballCard, {.name = "BallImage", .at = kit::Top(0, -250, 420, 420)});
  kit::MakeIcon(ballCard, {.name = "BallSparkle", .at = kit::Top(190, -190, 110, 110), .sprite = Icon("\u2728")});
  ballGift.noteText = &Words(ballCard, "BallGiftNote", kit::Top(0, -770, 760, 150), "", 52);
  ballGift.noteText->style.wrap = true;
  Button& ballContinue = Press(ballCard, "BallGiftContinue", kit::Bottom(0, 60, 560, 170), palette::kBlue, "", BackToWinScreen);
  ballGift.cancelText = ballContinue.label();
  AddBackTarget(*ui.rewardGiftScreenBall, ballContinue);

  Object& coinCard = Screen(canvas, "RewardGiftScreenCoins", {900, 1240}, palette::kYellow, "gift_coins_title");
  ui.rewardGiftScreenCoins = &ScreenOf(coinCard);
  ui.rewardGiftScreenCoins->AddComponent<CoversCard>().covered = ui.giftScreen;
  auto& coinGift = ui.rewardGiftScreenCoins->AddComponent<Gift>();
  kit::MakeIcon(coinCard, {.name = "CoinPile", .at = kit::Top(0, -180, 420, 420), .sprite = Icon("\U0001F4B0")});
  // The coin and the amount side by side, centred together (the amount is always three digits).
  Object& row = kit::MakeGroup(coinCard, {.name = "CoinGiftRow", .at = kit::Top(0, -640, 380, 140)});
  kit::MakeIcon(row, {.name = "CoinGiftAmountIcon", .at = kit::Left(0, 0, 120, 120), .sprite = Icon(kCoin)});
  Text& amount = Shout(row, "CoinGiftAmount", kit::Left(140, 0, 240, 140), "gift_coins", 120, palette::kYellow);
  amount.style.hAlign = kit::HAlign::Left;
  coinGift.coinAmountText = &amount;
  platform::Ref<Gift> paying = &coinGift;
  Button& collect = Press(coinCard, "CoinGiftCollect", kit::Bottom(0, 60, 560, 170), palette::kGreen, "gift_collect",
                          [paying] {
                            if (paying) paying->RewardedVideoGiftCoinsContinue();
                            BackToWinScreen();
                          },
                          Icon(kCoin));
  AddBackTarget(*ui.rewardGiftScreenCoins, collect);
}

void BuildRewardScreens(Object& canvas, UI_Manager& ui) {
  Object& coins = Screen(canvas, "RewardScreenDoubleCoins", {860, 1060}, palette::kGreen, "reward_double_coins_title");
  ui.rewardScreenDoubleCoins = &ScreenOf(coins);
  ui.rewardScreenDoubleCoins->AddComponent<CoversCard>().covered = ui.endScreenWin;
  kit::MakeIcon(coins, {.name = "DoubleCoinsPile", .at = kit::Top(0, -170, 340, 340), .sprite = Icon("\U0001F4B0")});
  Shout(coins, "RewardScreenText", kit::Top(0, -540, 760, 130), "reward_double_coins", 96, palette::kYellow);
  AddBackTarget(*ui.rewardScreenDoubleCoins, Press(coins, "DoubleCoinsClaim", kit::Bottom(0, 60, 560, 170), palette::kGreen, "reward_claim",
                                                   OnGame(&GameManager::RewardedVideoDoubleCoinsContinue), Icon(kCoin)));

  Object& character = Screen(canvas, "RewardScreenCharacterUnlock", {860, 1060}, palette::kPurple, "reward_character_title");
  ui.rewardScreenCharacterUnlock = &ScreenOf(character);
  ui.rewardScreenCharacterUnlock->AddComponent<CoversCard>().covered = ui.endScreenWin;
  // The character won, as the win card's bar pictured it, with a party popper beside it.
  Image& face = kit::MakeIcon(character, {.name = "CharacterRewardIcon", .at = kit::Top(0, -170, 340, 340),
                                          .sprite = Icon("\U0001F389")});
  if (Object* won = ui.endScreenWin ? ui.endScreenWin->Find("NewCharacterFill") : nullptr) {
    auto& copy = character.AddComponent<CopiesPicture>();
    copy.from = won->GetComponent<Image>();
    copy.to = &face;
  }
  kit::MakeIcon(character, {.name = "CharacterRewardPopper", .at = kit::TopRight(-90, -150, 130, 130),
                            .sprite = Icon("\U0001F389")});
  Text& line = Words(character, "CharacterRewardText", kit::Top(0, -540, 760, 130), "reward_character", 52);
  line.style.wrap = true;
  AddBackTarget(*ui.rewardScreenCharacterUnlock,
                Press(character, "CharacterClaim", kit::Bottom(0, 60, 560, 170), palette::kPurple, "reward_claim", [] {
                  if (auto* gm = GameManager::gameManager) gm->RewardedVideoSkinContinue();
                  screens::Close(screens::kRewardCharacter);
                }));

  // The shop's free coins: over the shop, which has a canvas of its own above this one.
  Object& overShop = platform::CreateObject("RewardCanvas");
  overShop.AddComponent<platform::RectTransform>();
  overShop.AddComponent<platform::Canvas>().sortingOrder = 20;
  Object& extra = Screen(overShop, "RewardScreenExtraCoinShop", {860, 1060}, palette::kBlue, "reward_extra_coins_title");
  ui.rewardScreenExtraCoinShop = &ScreenOf(extra);
  kit::MakeIcon(extra, {.name = "ExtraCoinsPile", .at = kit::Top(0, -170, 340, 340), .sprite = Icon("\U0001F4B0")});
  Text& amount = Shout(extra, "ExtraCoinsText", kit::Top(0, -540, 760, 130), "reward_extra_coins", 96, palette::kYellow);
  amount.object().GetComponent<LocalizedText>()->number = kExtraCoinsReward;
  Press(extra, "ExtraCoinsClaim", kit::Bottom(0, 60, 560, 170), palette::kGreen, "reward_claim", [] {
    if (auto* gm = GameManager::gameManager) gm->RewardedVideoExtraCoinsContinue(kExtraCoinsReward);
  }, Icon(kCoin));
}

// A closed chest: a wooden box with a lock. Children, in the order the chest screen reads them:
// the closed look, the opened look, and the prize (a ball picture, then the coin prize with its
// amount text first).
Object& Chest(Object& grid, int i, ChestScreen& screen) {
  const float x = -270.0f + 270.0f * static_cast<float>(i % 3);
  const float y = 250.0f - 250.0f * static_cast<float>(i / 3);
  RoundedBox& face = kit::MakePanel(grid, {.name = "Chest" + std::to_string(i), .at = kit::Center(x, y, 230, 220),
                                           .color = Vec4(0.72f, 0.42f, 0.2f, 1), .radius = 36, .gradient = 0.2f,
                                           .borderWidth = 6, .borderColor = Vec4(0.95f, 0.75f, 0.3f, 1), .lip = 16});
  Object& chest = face.object();
  auto& button = chest.AddComponent<Button>();
  button.targetGraphic = &face;
  button.colors.disabled = Vec4(1.0f);  // an opened chest keeps its colours
  platform::Ref<ChestScreen> owner = &screen;
  button.onClick.AddListener([owner, i] {
    if (owner) owner->ChestButtonPressed(i);
  });
  chest.AddComponent<kit::PressFeedback>();
  Object& closed = kit::MakeGroup(chest, {.name = "Closed"});
  kit::MakePanel(closed, {.name = "Lid", .at = kit::Top(0, -10, 210, 70), .color = Vec4(0.58f, 0.32f, 0.14f, 1), .radius = 24,
                          .lip = 0, .shadow = false, .raycastTarget = false});
  kit::MakeIcon(closed, {.name = "Lock", .at = kit::Center(0, -6, 96, 96), .sprite = Icon("\U0001F512")});
  Object& opened = kit::MakeGroup(chest, {.name = "Opened", .active = false});
  kit::MakePanel(opened, {.name = "Inside", .at = kit::Stretch(14, 22, 14, 14), .color = Vec4(1.0f, 0.93f, 0.7f, 1), .radius = 26,
                          .lip = 0, .shadow = false, .raycastTarget = false});
  Object& prize = kit::MakeGroup(chest, {.name = "Prize", .active = false});
  Image& ball = kit::MakeIcon(prize, {.name = "PrizeBall", .at = kit::Center(0, 8, 150, 150)});
  ball.object().SetActive(false);
  Object& coins = kit::MakeGroup(prize, {.name = "PrizeCoins", .at = kit::Center(0, 8, 210, 180), .active = false});
  Text& amount = Shout(coins, "PrizeAmount", kit::Bottom(0, 6, 200, 80), "", 64, palette::kYellow);
  amount.text = "0";
  kit::MakeIcon(coins, {.name = "PrizeCoinIcon", .at = kit::Top(0, -4, 96, 96), .sprite = Icon(kCoin)});
  return chest;
}

void BuildChestScreen(Object& canvas, UI_Manager& ui) {
  Object& card = Screen(canvas, "KeyChestScreen", {960, 1600}, palette::kOrange, "chest_title");
  ui.keyChestScreen = &ScreenOf(card);
  auto& chest = ui.keyChestScreen->AddComponent<ChestScreen>();
  ui.keyChestScreen->AddComponent<ModelPictureScreen>();  // the ball pictures drawn up to date

  // The best prize: the ball the chests hold, or a pile of coins once every ball is owned.
  Object& best = kit::MakeGroup(card, {.name = "BestPrize", .at = kit::Top(0, -130, 860, 190)});
  kit::MakePanel(best, {.name = "BestPrizeBG", .at = kit::Stretch(), .color = palette::kWhite, .radius = 48, .lip = 0,
                        .shadow = false, .raycastTarget = false});
  Object& ballPrize = kit::MakeGroup(best, {.name = "BestPrizeBall"});
  kit::MakeProgressRing(ballPrize, {.name = "BestPrizeHalo", .at = kit::Left(40, 0, 170, 170), .value = 1, .thickness = 10,
                                    .color = palette::kYellow});
  chest.bestPrize = &kit::MakeIcon(ballPrize, {.name = "BestPrizeImage", .at = kit::Left(55, 0, 140, 140)});
  Words(ballPrize, "BestPrizeText", kit::Left(240, 0, 580, 120), "chest_best_prize", 64).style.hAlign = kit::HAlign::Left;
  Object& money = kit::MakeGroup(best, {.name = "BestPrizeMoney", .active = false});
  kit::MakeIcon(money, {.name = "BestPrizeMoneyIcon", .at = kit::Left(50, 0, 150, 150), .sprite = Icon("\U0001F4B0")});
  Words(money, "BestPrizeMoneyText", kit::Left(240, 0, 580, 120), "chest_best_prize_coins", 60).style.hAlign = kit::HAlign::Left;
  chest.bestPrizeMoney = &money;

  // The keys left.
  Object& keys = kit::MakePanel(card, {.name = "ChestKeys", .at = kit::Top(0, -345, 420, 120), .color = Vec4(0.27f, 0.2f, 0.45f, 0.14f),
                                       .radius = 60, .lip = 0, .shadow = false, .raycastTarget = false})
                     .object();
  for (int i = 0; i < 3; ++i) {
    const float x = -120.0f + 120.0f * static_cast<float>(i);
    kit::MakeIcon(keys, {.name = "ChestKeySlot" + std::to_string(i), .at = kit::Center(x, 0, 96, 96), .sprite = Icon("\U0001F511"),
                         .color = Vec4(0.2f, 0.22f, 0.3f, 0.2f)});
    chest.availableKeys.push_back(&kit::MakeIcon(keys, {.name = "ChestKey" + std::to_string(i), .at = kit::Center(x, 0, 96, 96),
                                                        .sprite = Icon("\U0001F511")})
                                       .object());
  }

  Object& grid = kit::MakeGroup(card, {.name = "ChestGrid", .at = kit::Top(0, -480, 800, 730)});
  for (int i = 0; i < ChestScreen::kChests; ++i) chest.chests.push_back(&Chest(grid, i, chest));

  // When the keys run out: three more for a video, and the way on.
  Object& offers = kit::MakeGroup(card, {.name = "ChestButtons", .at = kit::Bottom(0, 220, 640, 170), .active = false});
  auto& videos = offers.AddComponent<RewardedVideoButton>();
  platform::Ref<RewardedVideoButton> video = &videos;
  platform::Ref<ChestScreen> owner = &chest;
  Press(offers, "MoreKeysButton", kit::Stretch(), palette::kGreen, "chest_more_keys", [video, owner] {
    if (video && owner) video->OnRewardMoreKeysPressed(owner->RVsPressed);
  }, Icon(kVideo));
  chest.impulse = [](bool heavy) {
    if (auto* haptics = iOSHapticController::instance) heavy ? haptics->TriggerImpactHeavy() : haptics->TriggerImpactLight();
  };
  RewardedVideoScript::grantMoreKeys = [] {
    if (auto* screen = ChestScreen::chestScreen) screen->AddKeys();
  };
  RewardedVideoButton::onCharacterPairAdded = [] {
    if (auto* manager = UI_Manager::uiManager) manager->skinPercentateUnlockFill = 0;
  };
  chest.chestButtons = &offers;
  Button& no = Delayed(Press(card, "NoThanksButton", kit::Bottom(0, 50, 440, 140), palette::kGrey, "chest_no_thanks", BackToWinScreen));
  chest.noThanksButton = &no.object();
  // Back leaves as the no-thanks does, once it is there to tap; before, the keys are still to use.
  auto* layer = ui.keyChestScreen->GetComponent<kit::ModalLayer>();
  layer->closeOnBack = true;
  platform::Ref<Button> way = &no;
  layer->onClose.AddListener([way] {
    if (way && way->interactable && way->isActiveAndEnabled()) way->onClick.Invoke();
  });
}

void BuildContinueScreen(Object& canvas, UI_Manager& ui) {
  Object& card = Screen(canvas, "ContinueScreen", {860, 1240}, palette::kBlue, "continue_title");
  ui.continueScreen = &ScreenOf(card);
  auto& screen = ui.continueScreen->AddComponent<ContinueScreen>();
  Words(card, "ContinueSubtitle", kit::Top(0, -140, 760, 80), "continue_subtitle", 48);
  screen.ringImage = &kit::MakeProgressRing(card, {.name = "ContinueRing", .at = kit::Top(0, -250, 440, 440), .value = 1,
                                                   .thickness = 34, .color = palette::kGreen});
  Text& number = Shout(card, "ContinueTimerText", kit::Top(0, -330, 300, 280), "", 220, palette::kBlue);
  number.text = "5";
  screen.continueTimerText = &number;
  screen.onLapse = OnGame(&GameManager::RetryButton);
  if (Object* medals = ui.gameScreen ? ui.gameScreen->Find("MedalPanel") : nullptr) screen.coveredHud.push_back(medals);
  Object& offer = kit::MakeGroup(card, {.name = "ContinueOffer", .at = kit::Bottom(0, 230, 640, 170)});
  auto& videos = offer.AddComponent<RewardedVideoButton>();
  platform::Ref<RewardedVideoButton> video = &videos;
  Press(offer, "ContinueButton", kit::Stretch(), palette::kGreen, "continue_offer", [video] {
    if (video) video->OnRewardContinueButtonPressed();
  }, Icon(kVideo));
  screen.continueButton = &offer;
  Button& restart = Delayed(Press(card, "ContinueNoThanks", kit::Bottom(0, 50, 440, 140), palette::kGrey, "continue_restart",
                                  OnGame(&GameManager::RetryButton)));
  screen.restartButton = &restart;
  screen.tapToRestart = restart.label();
  // Back declines, as the restart does.
  auto* layer = ui.continueScreen->GetComponent<kit::ModalLayer>();
  layer->closeOnBack = true;
  layer->onClose.AddListener(OnGame(&GameManager::RetryButton));
}

}  // namespace

void BuildEndScreens(Object& canvas, UI_Manager& ui) {
  BuildWinScreen(canvas, ui);
  BuildLoseScreen(canvas, ui);
  BuildGiftScreens(canvas, ui);
  BuildRewardScreens(canvas, ui);
  BuildChestScreen(canvas, ui);
  BuildContinueScreen(canvas, ui);
  ui.rewardBurst = &Shared().rewardBurst;

  // Tablets and other large, squarish screens show the end screens a little smaller.
  auto& fix = kit::MakeGroup(canvas, {.name = "IPhoneXFix"}).AddComponent<iPhoneXFix>();
  for (auto* screen : {&ui.endScreenWin, &ui.endScreenLose, &ui.giftScreen, &ui.rewardGiftScreenBall,
                       &ui.rewardGiftScreenCoins, &ui.keyChestScreen, &ui.rewardScreenDoubleCoins,
                       &ui.rewardScreenCharacterUnlock, &ui.rewardScreenExtraCoinShop, &ui.continueScreen})
    if (screen->get()) fix.endScreens.push_back(&FrameOf(*screen));
}

void ConnectEndScreensToShop(UI_Manager& ui, Shop& shop) {
  if (auto* screen = ui.rewardScreenDoubleCoins.get())
    if (auto* text = screen->Find("RewardScreenText")) shop.rewardScreenText = text->GetComponent<Text>();
  // Pictures still without artwork show a stand-in; a locked character is its picture in shadow.
  static const char* kCharacterFaces[] = {"\U0001F43B", "\U0001F43C", "\U0001F438", "\U0001F98A", "\U0001F435", "\U0001F42F",
                                          "\U0001F437", "\U0001F428", "\U0001F430", "\U0001F436", "\U0001F431", "\U0001F981"};
  static const char* kBalls[] = {"\u26BD", "\U0001F3C0", "\U0001F3D0", "\U0001F3BE", "\U0001F3C8", "\u26BE",
                                 "\U0001F3B1", "\U0001F94E", "\U0001F52E", "\U0001F30D", "\U0001F319", "\U0001FA90"};
  auto standIn = [](std::vector<SpritePtr>& list, const char* const* icons) {
    for (std::size_t i = 0; i < list.size() && i < 12; ++i)
      if (!list[i] || !list[i]->texture) list[i] = Icon(icons[i]);
  };
  standIn(ui.charactersUnlocked, kCharacterFaces);
  standIn(ui.balls, kBalls);
  for (std::size_t i = 0; i < ui.charactersLocked.size() && i < ui.charactersUnlocked.size(); ++i)
    if (!ui.charactersLocked[i] || !ui.charactersLocked[i]->texture) ui.charactersLocked[i] = ui.charactersUnlocked[i];
}

void BuildPlayOffers(Object& canvas, UI_Manager& ui) {
  // On the thumb's side, like the HUD, in the left-handed layout.
  Object& safe = kit::MakeGroup(canvas, {.name = "PlayOffers", .safeArea = true, .mirror = platform::RectTransform::Mirror::Flip});
  auto& videos = safe.AddComponent<RewardedVideoButton>();
  platform::Ref<RewardedVideoButton> video = &videos;
  // Offered after a failed run: on with the next level, or the power-up balls for the next run.
  Button& skip = Press(safe, "LevelSkipButton", kit::BottomLeft(0, 400, 330, 140), palette::kPurple, "level_skip", [video] {
    if (video) video->OnRewardLevelSkipButtonPressed("levelskip_ingame");
  }, Icon(kVideo));
  ui.levelSkip = &skip.object();
  ui.levelSkip->SetActive(false);
  Button& power = kit::MakeButton(safe, {.name = "PowerUpButton", .at = kit::BottomRight(0, 400, 150, 150), .icon = Icon("\u26A1"),
                                         .color = palette::kOrange, .radius = 75, .iconScale = 0.64f, .onClick = [video] {
                                           if (video) video->OnRewardPowerupButtonPressed();
                                         }});
  kit::MakeIcon(power.object(), {.name = "PowerUpVideoBadge", .at = kit::TopRight(14, 14, 64, 64), .sprite = Icon(kVideo)});
  power.object().SetActive(false);
}

void BuildRateScreen(Object& canvas, UI_Manager& ui) {
  kit::ModalLayer& layer = kit::MakeModal(canvas, {.name = "RateScreen", .panel = kit::Center(0, 0, 860, 760), .title = " ",
                                                   .accent = palette::kOrange, .closeButton = false});
  Object& panel = layer.panel();
  if (Object* title = panel.Find("RateScreenTitleText")) title->AddComponent<LocalizedText>().key = "rate_title";
  kit::MakeIcon(panel, {.name = "RateStars", .at = kit::Top(0, -140, 520, 140), .sprite = Icon("\u2B50\u2B50\u2B50\u2B50\u2B50")});
  Words(panel, "RateBody", kit::Top(0, -310, 760, 150), "rate_body", 50).style.wrap = true;
  auto& buttons = panel.AddComponent<RewardedVideoButton>();
  platform::Ref<RewardedVideoButton> rate = &buttons;
  Press(panel, "RateNo", kit::Bottom(-195, 60, 340, 150), palette::kGrey, "rate_no", [rate] {
    if (rate) rate->DenyGoToPlaystore();
    if (rate) rate->CloseScreen(screens::kRate);
  });
  Press(panel, "RateYes", kit::Bottom(195, 60, 340, 150), palette::kGreen, "rate_yes", [rate] {
    if (rate) rate->GoToPlayStore();
    if (rate) rate->CloseScreen(screens::kRate);
  });
  // Back answers "not now".
  layer.onClose.AddListener([rate] {
    if (rate) rate->DenyGoToPlaystore();
    if (rate) rate->CloseScreen(screens::kRate);
  });
  ui.rateScreen = &layer.object();
}

void BuildRewardManagers(Object& managers, UI_Manager& ui) {
  Object& coins = platform::CreateObject("CoinReward", &managers);
  auto& reward = coins.AddComponent<CoinReward>();
  reward.coinGet = &CoinGetTemplate();
  reward.coinIcon = &Shared().coinIcon;
  if (auto* panel = ui.coinPanel.get()) panel->AddComponent<CoinPanel>();
  Object& videos = platform::CreateObject("RewardedVideoScript", &managers);
  videos.AddComponent<RewardedVideoScript>();
}

}  // namespace game
