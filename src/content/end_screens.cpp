#include "content/end_screens.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "content/model_pictures.h"
#include "content/player_template.h"
#include "content/screen_table.h"
#include "economy/rewarded_video_script.h"
#include "level/level_manager.h"
#include "level/the_level.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/kit.h"
#include "player/player.h"
#include "services/localized_text.h"
#include "services/screen_names.h"
#include "ui/back_button.h"
#include "ui/chest_screen.h"
#include "ui/coin_panel.h"
#include "ui/coin_reward.h"
#include "ui/confetti_burst.h"
#include "ui/iphone_x_fix.h"
#include "ui/still_line.h"
#include "ui/ui_manager.h"

namespace game {

namespace {
using platform::Object;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;
namespace ui = platform::ui;
namespace palette = platform::ui::palette;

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
                                image.sprite = ui::Icon("\U0001FA99");
                                image.preserveAspect = true;
                                image.raycastTarget = false;
                              }};
};

Templates& Shared() {
  static Templates t;
  return t;
}

// ---- the declarations (canvas units; cards are placed from their own top and bottom edges)

constexpr const char* kMedalIcons[] = {"\U0001F949", "\U0001F948", "\U0001F947"};
constexpr const char* kVideo = "\U0001F3AC";
constexpr const char* kCoin = "\U0001FA99";
constexpr const char* kCoinPile = "\U0001F4B0";
constexpr const char* kSparkle = "\u2728";
const Vec4 kSlotShade{0.2f, 0.22f, 0.3f, 0.12f};

// A whole-screen card that dims the level, takes every touch and pops in under a title ribbon.
// The card sits in a frame the large-screen fix may shrink, so the pop-in, the fit to the window
// and the shrink never fight over one scale. Back does not close it unless `closeOnBack`: its
// own buttons lead on.
ui::NodeDecl Card(const char* name, Vec2 size, Vec4 accent, const char* titleKey, const char* field, std::vector<ui::NodeDecl> children,
                  bool closeOnBack = false, const char* onBack = "") {
  return {.desc = ui::ModalDesc{.name = name, .panel = ui::Center(0, 0, size.x, size.y), .panelColor = palette::kCream, .title = titleKey,
                                .accent = accent, .closeButton = false, .fitMargin = {0, 0}, .fitEdge = {40, 40}, .frame = true,
                                .closeOnBack = closeOnBack},
          .field = field,
          .action = onBack,
          .children = std::move(children)};
}

// Dark words on the card, and bright outlined ones.
ui::TextDesc Plain(std::string name, ui::Place at, const char* key, float size, Vec4 color = palette::kInk) {
  return {.name = name, .at = at, .text = key, .size = size, .color = color, .look = ui::TextLook::Plain};
}
ui::TextDesc Bold(std::string name, ui::Place at, const char* key, float size, Vec4 color) {
  return {.name = name, .at = at, .text = key, .size = size, .color = color, .look = ui::TextLook::Outline};
}

// A delayed button: it shows its word dimmed and takes no tap until the end sequence arms it.
ui::ButtonDesc Waiting(ui::ButtonDesc d) {
  d.labelColor = Vec4(1, 1, 1, kWaitingLabelAlpha);
  d.interactable = false;
  return d;
}

ui::NodeDecl Picture(const char* name, ui::Place at, const char* emoji, const char* field = "") {
  return {.desc = ui::IconDesc{.name = name, .at = at, .sprite = ui::Icon(emoji)}, .field = field};
}

}  // namespace

ui::NodeDecl WinDeclaration() {
  std::vector<ui::NodeDecl> card{
      {.desc = ui::TextDesc{.name = "LevelCompleted", .at = ui::Top(0, -125, 700, 80), .text = "end_level_number", .size = 60,
                            .color = palette::kInk, .look = ui::TextLook::Plain, .enabled = false},
       .field = "end.levelNumber"},
      {.desc = ui::PanelDesc{.name = "MedalBG", .at = ui::Top(0, -265, 860, 330), .color = palette::kWhite, .radius = 48, .lip = 0,
                             .shadow = false, .raycastTarget = false}}};
  // The medals: three slots, each showing its throw limit, filled in as they are earned.
  for (int i = 0; i < 3; ++i) {
    const float x = -280.0f + 280.0f * static_cast<float>(i);
    const std::string n = std::to_string(i);
    card.push_back({.desc = ui::IconDesc{.name = "MedalSlot" + n, .at = ui::Top(x, -290, 210, 210), .sprite = ui::Icon(kMedalIcons[i]),
                                         .color = kSlotShade}});
    card.push_back({.desc = ui::IconDesc{.name = "EndScreenMedal" + n, .at = ui::Top(x, -280, 230, 230), .sprite = ui::Icon(kMedalIcons[i]),
                                         .active = false},
                    .field = "end.medal"});
    card.push_back({.desc = Plain("EndScreenMedalAmount" + n, ui::Top(x, -515, 260, 60), "end_medal_limit", 38, palette::kGrey),
                    .field = "end.medalLimit" + n});
  }
  card.push_back({.desc = Plain("ObjectiveText", ui::Top(0, -200, 820, 56), "end_objective", 38), .field = "end.objective"});
  ui::TextDesc praise = Bold("EndScreenPerfectText", ui::Top(0, -610, 820, 120), "", 100, palette::kOrange);
  praise.enabled = false;
  card.push_back({.desc = praise, .field = "end.praise"});
  ui::TextDesc coins = Bold("CoinRewardText", ui::Center(60, 0, 280, 110), "", 88, palette::kYellow);
  coins.active = false;
  card.push_back({.desc = ui::GroupDesc{.name = "CoinPayout", .at = ui::Top(0, -730, 460, 110)},
                  .children = {{.desc = coins,
                                .field = "end.coinsWonText",
                                .value = "end.coinsWon",
                                .children = {Picture("CoinRewardIcon", ui::Left(-95, 0, 100, 100), kCoin)}}}});

  // The character bar: the next pair's picture filling up, and the bar under it (child 4).
  card.push_back(
      {.desc = ui::GroupDesc{.name = "SkinUI_EndScreen", .at = ui::Top(0, -830, 860, 330)},
       .field = "end.characterBar",
       .children = {
           {.desc = ui::GroupDesc{.name = "CharacterUnlockWinPanel", .at = ui::Center(0, 50, 210, 210)},
            .field = "end.characterPanel",
            .children = {
                {.desc = ui::PanelDesc{.name = "CharacterDisc", .at = ui::Stretch(), .color = Vec4(0.86f, 0.82f, 1.0f, 1), .radius = 105,
                                       .lip = 0, .shadow = false, .raycastTarget = false}},
                {.desc = ui::IconDesc{.name = "NewCharacterEmpty", .at = ui::Center(0, 0, 180, 180), .color = Vec4(0.12f, 0.1f, 0.25f, 0.85f)},
                 .field = "end.characterEmpty"},
                {.desc = ui::IconDesc{.name = "NewCharacterFill", .at = ui::Center(0, 0, 180, 180)}, .field = "end.characterFill"},
                Picture("CharacterSparkle", ui::TopRight(10, 10, 70, 70), kSparkle),
                {.desc = ui::GroupDesc{.name = "CharacterBar", .at = ui::Center(0, -150, 620, 64)},
                 .children = {{.desc = ui::BarDesc{.name = "CharacterProgress", .at = ui::Stretch(), .color = palette::kPurple},
                               .value = "end.characterShare"},
                              {.desc = Bold("PercentageText", ui::Stretch(), "", 40, palette::kWhite),
                               .field = "end.percentText",
                               .value = "end.characterPercent"}}}}}}});

  card.push_back({.desc = ui::ButtonDesc{.name = "DoubleCoinsRewardButton", .at = ui::Bottom(0, 230, 640, 170), .icon = ui::Icon(kVideo),
                                         .color = palette::kGreen, .active = false},
                  .field = "end.doubleCoinsButton",
                  .action = "offer.doubleCoins",
                  .value = "end.doubleCoins",
                  .children = {Picture("DoubleCoinsIcon", ui::Right(-30, 8, 100, 100), kCoin)}});
  card.push_back({.desc = ui::ButtonDesc{.name = "ClaimSkinRewardButton", .at = ui::Bottom(0, 230, 640, 170), .label = "end_claim_character",
                                         .icon = ui::Icon(kVideo), .color = palette::kPurple, .active = false},
                  .field = "end.claimCharacterButton",
                  .action = "offer.character"});
  // Back: on to the next level, the offer declined.
  card.push_back({.desc = Waiting({.name = "NextLevelButton", .at = ui::Bottom(0, 50, 480, 150), .label = "end_next", .color = palette::kBlue}),
                  .field = "end.nextLevelButton",
                  .action = "game.nextLevel"});
  return Card("EndScreenWin", {960, 1560}, palette::kOrange, "end_level_complete", "end.win", std::move(card));
}

ui::NodeDecl LoseDeclaration() {
  ui::TextDesc hint = Plain("LoseHint", ui::Top(0, -480, 780, 130), "end_level_failed_hint", 48);
  hint.wrap = true;
  return Card("EndScreenLose", {900, 1120}, palette::kRed, "end_level_failed", "end.lose",
      {Picture("LoseIcon", ui::Top(0, -150, 300, 300), "\U0001F625"),
       {.desc = hint, .field = "end.loseHint"},
       // The character the bar is filling towards, as the win card pictures it.
       {.desc = ui::GroupDesc{.name = "CharacterProgressLose", .at = ui::Top(0, -650, 600, 100)},
        .children = {Picture("CharacterProgressIcon", ui::Center(-80, 0, 90, 90), "\U0001F381", "end.loseCharacter"),
                     {.desc = Plain("PercentageTextLose", ui::Center(50, 0, 160, 90), "", 52, palette::kPurple),
                      .value = "end.characterPercent"}}},
       {.desc = Waiting({.name = "EndMenuResetButton", .at = ui::Bottom(0, 60, 560, 170), .label = "end_retry",
                         .icon = ui::Icon("\U0001F504"), .color = palette::kGreen}),
        .field = "end.retryButton",
        .action = "end.retry"}});
}

ui::NodeDecl ContinueDeclaration() {
  // Back declines, as the restart does.
  return Card("ContinueScreen", {860, 1240}, palette::kBlue, "continue_title", "continue.screen",
              {{.desc = Plain("ContinueSubtitle", ui::Top(0, -140, 760, 80), "continue_subtitle", 48)},
               {.desc = ui::RingDesc{.name = "ContinueRing", .at = ui::Top(0, -250, 440, 440), .value = 1, .thickness = 34,
                                     .color = palette::kGreen},
                .value = "continue.ring"},
               {.desc = Bold("ContinueTimerText", ui::Top(0, -330, 300, 280), "", 220, palette::kBlue), .value = "continue.seconds"},
               {.desc = ui::GroupDesc{.name = "ContinueOffer", .at = ui::Bottom(0, 230, 640, 170)},
                .field = "continue.offer",
                .children = {{.desc = ui::ButtonDesc{.name = "ContinueButton", .at = ui::Stretch(), .label = "continue_offer",
                                                     .icon = ui::Icon(kVideo), .color = palette::kGreen},
                              .action = "offer.continue"}}},
               {.desc = Waiting({.name = "ContinueNoThanks", .at = ui::Bottom(0, 50, 440, 140), .label = "continue_restart",
                                 .color = palette::kGrey}),
                .field = "continue.restart",
                .action = "end.retry"}},
              true, "end.retry");
}

ui::NodeDecl ChestDeclaration() {
  ui::TextDesc ballWords = Plain("BestPrizeText", ui::Left(240, 0, 580, 120), "chest_best_prize", 64);
  ballWords.align = ui::HAlign::Left;
  ui::TextDesc moneyWords = Plain("BestPrizeMoneyText", ui::Left(240, 0, 580, 120), "chest_best_prize_coins", 60);
  moneyWords.align = ui::HAlign::Left;
  // The best prize: the ball the chests hold, or a pile of coins once every ball is owned.
  ui::NodeDecl best{
      .desc = ui::GroupDesc{.name = "BestPrize", .at = ui::Top(0, -130, 860, 190)},
      .children = {{.desc = ui::PanelDesc{.name = "BestPrizeBG", .at = ui::Stretch(), .color = palette::kWhite, .radius = 48, .lip = 0,
                                          .shadow = false, .raycastTarget = false}},
                   {.desc = ui::GroupDesc{.name = "BestPrizeBall"},
                    .children = {{.desc = ui::RingDesc{.name = "BestPrizeHalo", .at = ui::Left(40, 0, 170, 170), .value = 1, .thickness = 10,
                                                       .color = palette::kYellow}},
                                 {.desc = ui::IconDesc{.name = "BestPrizeImage", .at = ui::Left(55, 0, 140, 140)}, .field = "chest.bestPrize"},
                                 {.desc = ballWords}}},
                   {.desc = ui::GroupDesc{.name = "BestPrizeMoney", .active = false},
                    .field = "chest.bestPrizeMoney",
                    .children = {Picture("BestPrizeMoneyIcon", ui::Left(50, 0, 150, 150), kCoinPile), {.desc = moneyWords}}}}};

  // The keys left.
  ui::NodeDecl keys{.desc = ui::PanelDesc{.name = "ChestKeys", .at = ui::Top(0, -345, 420, 120), .color = Vec4(0.27f, 0.2f, 0.45f, 0.14f),
                                          .radius = 60, .lip = 0, .shadow = false, .raycastTarget = false}};
  for (int i = 0; i < 3; ++i) {
    const float x = -120.0f + 120.0f * static_cast<float>(i);
    keys.children.push_back({.desc = ui::IconDesc{.name = "ChestKeySlot" + std::to_string(i), .at = ui::Center(x, 0, 96, 96),
                                                  .sprite = ui::Icon("\U0001F511"), .color = Vec4(0.2f, 0.22f, 0.3f, 0.2f)}});
    keys.children.push_back({.desc = ui::IconDesc{.name = "ChestKey" + std::to_string(i), .at = ui::Center(x, 0, 96, 96),
                                                  .sprite = ui::Icon("\U0001F511")},
                             .field = "chest.key"});
  }

  // A closed chest: a wooden box with a lock. Children, in the order the chest screen reads them:
  // the closed look, the opened look, and the prize (a ball picture, then the coin prize with its
  // amount text first).
  ui::NodeDecl grid{.desc = ui::GroupDesc{.name = "ChestGrid", .at = ui::Top(0, -480, 800, 730)}};
  for (int i = 0; i < ChestScreen::kChests; ++i) {
    const float x = -270.0f + 270.0f * static_cast<float>(i % 3);
    const float y = 250.0f - 250.0f * static_cast<float>(i / 3);
    grid.children.push_back(
        {.desc = ui::PanelDesc{.name = "Chest" + std::to_string(i), .at = ui::Center(x, y, 230, 220), .color = Vec4(0.72f, 0.42f, 0.2f, 1),
                               .radius = 36, .gradient = 0.2f, .borderWidth = 6, .borderColor = Vec4(0.95f, 0.75f, 0.3f, 1), .lip = 16},
         .field = "chest." + std::to_string(i),
         .children = {
             {.desc = ui::GroupDesc{.name = "Closed"},
              .children = {{.desc = ui::PanelDesc{.name = "Lid", .at = ui::Top(0, -10, 210, 70), .color = Vec4(0.58f, 0.32f, 0.14f, 1),
                                                  .radius = 24, .lip = 0, .shadow = false, .raycastTarget = false}},
                           Picture("Lock", ui::Center(0, -6, 96, 96), "\U0001F512")}},
             {.desc = ui::GroupDesc{.name = "Opened", .active = false},
              .children = {{.desc = ui::PanelDesc{.name = "Inside", .at = ui::Stretch(14, 22, 14, 14), .color = Vec4(1.0f, 0.93f, 0.7f, 1),
                                                  .radius = 26, .lip = 0, .shadow = false, .raycastTarget = false}}}},
             {.desc = ui::GroupDesc{.name = "Prize", .active = false},
              .children = {{.desc = ui::IconDesc{.name = "PrizeBall", .at = ui::Center(0, 8, 150, 150), .active = false}},
                           {.desc = ui::GroupDesc{.name = "PrizeCoins", .at = ui::Center(0, 8, 210, 180), .active = false},
                            .children = {{.desc = Bold("PrizeAmount", ui::Bottom(0, 6, 200, 80), "", 64, palette::kYellow),
                                          .value = "chest.prize." + std::to_string(i)},
                                         Picture("PrizeCoinIcon", ui::Top(0, -4, 96, 96), kCoin)}}}}}});
  }

  // Back leaves as the no-thanks does, once it is there to tap; before, the keys are still to use.
  return Card("KeyChestScreen", {960, 1600}, palette::kOrange, "chest_title", "chest.screen",
              {std::move(best), std::move(keys), std::move(grid),
               // When the keys run out: three more for a video, and the way on.
               {.desc = ui::GroupDesc{.name = "ChestButtons", .at = ui::Bottom(0, 220, 640, 170), .active = false},
                .field = "chest.offers",
                .children = {{.desc = ui::ButtonDesc{.name = "MoreKeysButton", .at = ui::Stretch(), .label = "chest_more_keys",
                                                     .icon = ui::Icon(kVideo), .color = palette::kGreen},
                              .action = "offer.moreKeys"}}},
               {.desc = Waiting({.name = "NoThanksButton", .at = ui::Bottom(0, 50, 440, 140), .label = "chest_no_thanks",
                                 .color = palette::kGrey}),
                .field = "chest.noThanks",
                .action = "end.backToWin"}},
              true, "chest.back");
}

ui::NodeDecl GiftDeclaration() {
  return Card("GiftScreen", {900, 1360}, palette::kPurple, "gift_title", "gift.screen",
              {{.desc = Plain("GiftSubtitle", ui::Top(0, -150, 760, 80), "gift_subtitle", 56)},
               Picture("GiftBox", ui::Top(0, -260, 460, 460), "\U0001F381", "gift.box"),
               {.desc = ui::GroupDesc{.name = "GiftBurst", .at = ui::Top(0, -490, 10, 10)}, .field = "gift.burst"},
               // The offer and its decline go together when the box opens.
               {.desc = ui::GroupDesc{.name = "GiftOffer", .at = ui::Bottom(0, 60, 640, 340)},
                .children = {{.desc = ui::ButtonDesc{.name = "GiftButton", .at = ui::Top(0, 0, 640, 170), .label = "gift_open",
                                                     .icon = ui::Icon(kVideo), .color = palette::kGreen},
                              .field = "gift.openButton",
                              .action = "offer.gift"},
                             {.desc = Waiting({.name = "NextLevelButtonGift", .at = ui::Bottom(0, 0, 440, 130), .label = "gift_no_thanks",
                                               .color = palette::kGrey}),
                              .field = "gift.noThanks",
                              .action = "end.backToWin"}}}});
}

ui::NodeDecl GiftBallDeclaration() {
  ui::TextDesc note = Plain("BallGiftNote", ui::Top(0, -770, 760, 150), "", 52);
  note.wrap = true;
  return Card("RewardGiftScreenBall", {900, 1240}, palette::kBlue, "gift_ball_title", "gift.ballScreen",
              {{.desc = ui::RingDesc{.name = "BallHalo", .at = ui::Top(0, -200, 520, 520), .value = 1, .thickness = 26, .color = palette::kYellow}},
               {.desc = ui::IconDesc{.name = "BallImage", .at = ui::Top(0, -250, 420, 420)}, .field = "gift.ballImage"},
               Picture("BallSparkle", ui::Top(190, -190, 110, 110), kSparkle),
               {.desc = note, .field = "gift.ballNote"},
               // Its words are the gift's, once the ball is drawn.
               {.desc = ui::ButtonDesc{.name = "BallGiftContinue", .at = ui::Bottom(0, 60, 560, 170), .label = " ", .color = palette::kBlue},
                .field = "gift.ballContinue",
                .action = "end.backToWin"}});
}

ui::NodeDecl GiftCoinsDeclaration() {
  ui::TextDesc amount = Bold("CoinGiftAmount", ui::Left(140, 0, 240, 140), "gift_coins", 120, palette::kYellow);
  amount.align = ui::HAlign::Left;
  return Card("RewardGiftScreenCoins", {900, 1240}, palette::kYellow, "gift_coins_title", "gift.coinsScreen",
              {Picture("CoinPile", ui::Top(0, -180, 420, 420), kCoinPile),
               // The coin and the amount side by side, centred together (the amount is always three digits).
               {.desc = ui::GroupDesc{.name = "CoinGiftRow", .at = ui::Top(0, -640, 380, 140)},
                .children = {Picture("CoinGiftAmountIcon", ui::Left(0, 0, 120, 120), kCoin), {.desc = amount, .field = "gift.coinAmount"}}},
               {.desc = ui::ButtonDesc{.name = "CoinGiftCollect", .at = ui::Bottom(0, 60, 560, 170), .label = "gift_collect",
                                       .icon = ui::Icon(kCoin), .color = palette::kGreen},
                .field = "back.target",
                .action = "gift.collectCoins"}});
}

ui::NodeDecl DoubleCoinsDeclaration() {
  return Card("RewardScreenDoubleCoins", {860, 1060}, palette::kGreen, "reward_double_coins_title", "reward.doubleCoinsScreen",
              {Picture("DoubleCoinsPile", ui::Top(0, -170, 340, 340), kCoinPile),
               {.desc = Bold("RewardScreenText", ui::Top(0, -540, 760, 130), "reward_double_coins", 96, palette::kYellow),
                .field = "reward.doubleCoinsText"},
               {.desc = ui::ButtonDesc{.name = "DoubleCoinsClaim", .at = ui::Bottom(0, 60, 560, 170), .label = "reward_claim",
                                       .icon = ui::Icon(kCoin), .color = palette::kGreen},
                .field = "back.target",
                .action = "game.doubleCoinsContinue"}});
}

ui::NodeDecl CharacterRewardDeclaration() {
  ui::TextDesc line = Plain("CharacterRewardText", ui::Top(0, -540, 760, 130), "reward_character", 52);
  line.wrap = true;
  // The character won, as the win card's bar pictured it, with a party popper beside it.
  return Card("RewardScreenCharacterUnlock", {860, 1060}, palette::kPurple, "reward_character_title", "reward.characterScreen",
              {Picture("CharacterRewardIcon", ui::Top(0, -170, 340, 340), "\U0001F389", "reward.characterPicture"),
               Picture("CharacterRewardPopper", ui::TopRight(-90, -150, 130, 130), "\U0001F389"),
               {.desc = line},
               {.desc = ui::ButtonDesc{.name = "CharacterClaim", .at = ui::Bottom(0, 60, 560, 170), .label = "reward_claim",
                                       .color = palette::kPurple},
                .field = "back.target",
                .action = "reward.characterClaim"}});
}

ui::NodeDecl ExtraCoinsDeclaration() {
  return Card("RewardScreenExtraCoinShop", {860, 1060}, palette::kBlue, "reward_extra_coins_title", "reward.extraCoinsScreen",
              {Picture("ExtraCoinsPile", ui::Top(0, -170, 340, 340), kCoinPile),
               {.desc = Bold("ExtraCoinsText", ui::Top(0, -540, 760, 130), "reward_extra_coins", 96, palette::kYellow),
                .field = "reward.extraCoinsAmount"},
               {.desc = ui::ButtonDesc{.name = "ExtraCoinsClaim", .at = ui::Bottom(0, 60, 560, 170), .label = "reward_claim",
                                       .icon = ui::Icon(kCoin), .color = palette::kGreen},
                .action = "reward.extraCoinsClaim"}});
}

ui::NodeDecl PlayOffersDeclaration() {
  // On the thumb's side, like the HUD, in the left-handed layout. Offered after a failed run:
  // on with the next level, or the power-up balls for the next run.
  return {.desc = ui::GroupDesc{.name = "PlayOffers", .safeArea = true, .mirror = platform::RectTransform::Mirror::Flip},
          .children = {{.desc = ui::ButtonDesc{.name = "LevelSkipButton", .at = ui::BottomLeft(0, 400, 330, 140), .label = "level_skip",
                                               .icon = ui::Icon(kVideo), .color = palette::kPurple, .active = false},
                        .field = "play.levelSkip",
                        .action = "offer.levelSkip"},
                       {.desc = ui::ButtonDesc{.name = "PowerUpButton", .at = ui::BottomRight(0, 400, 150, 150), .icon = ui::Icon("\u26A1"),
                                               .color = palette::kOrange, .radius = 75, .iconScale = 0.64f, .active = false},
                        .action = "offer.powerUp",
                        .children = {Picture("PowerUpVideoBadge", ui::TopRight(14, 14, 64, 64), kVideo)}}}};
}

ui::NodeDecl RateDeclaration() {
  ui::TextDesc body = Plain("RateBody", ui::Top(0, -310, 760, 150), "rate_body", 50);
  body.wrap = true;
  // Back answers "not now".
  return {.desc = ui::ModalDesc{.name = "RateScreen", .panel = ui::Center(0, 0, 860, 760), .title = "rate_title", .accent = palette::kOrange,
                                .closeButton = false},
          .field = "rate.screen",
          .action = "rate.notNow",
          .children = {Picture("RateStars", ui::Top(0, -140, 520, 140), "\u2B50\u2B50\u2B50\u2B50\u2B50"),
                       {.desc = body},
                       {.desc = ui::ButtonDesc{.name = "RateNo", .at = ui::Bottom(-195, 60, 340, 150), .label = "rate_no", .color = palette::kGrey},
                        .action = "rate.notNow"},
                       {.desc = ui::ButtonDesc{.name = "RateYes", .at = ui::Bottom(195, 60, 340, 150), .label = "rate_yes", .color = palette::kGreen},
                        .action = "rate.yes"}}};
}

// ---- what the fields add

void LevelNumberBuilt(Object& text, int medal, const std::string& singularKey) {
  auto& number = text.AddComponent<LevelNumberText>();
  number.medal = medal;
  number.singularKey = singularKey;
}

void NextCharacterPictureBuilt(Object& icon, UI_Manager& ui, bool picture) {
  Object* next = ui.endScreenWin ? ui.endScreenWin->Find("NewCharacterFill") : nullptr;
  if (!next) return;
  auto& copy = icon.AddComponent<CopiesPicture>();
  copy.from = next->GetComponent<Image>();
  copy.to = icon.GetComponent<Image>();
  // A first level lost before any win or save has not pictured the next character yet.
  if (picture)
    copy.refresh = [] {
      if (auto* manager = UI_Manager::uiManager) manager->SetCharacterNumber();
    };
}

void CoversCardBuilt(Object& screen, Object* covered) { screen.AddComponent<CoversCard>().covered = covered; }

void GiftBoxBuilt(Object& box, UI_Manager& ui) {
  ui.giftBoxAnimator = &box.AddComponent<platform::Animator>();
  box.AddComponent<GiftBoxLook>();
}

void ChestBuilt(Object& chest, int i) {
  auto& button = chest.AddComponent<Button>();
  button.targetGraphic = chest.GetComponent<ui::RoundedBox>();
  button.colors.disabled = Vec4(1.0f);  // an opened chest keeps its colours
  button.onClick.AddListener([i] {
    if (auto* screen = ChestScreen::chestScreen) screen->ChestButtonPressed(i);
  });
  chest.AddComponent<ui::PressFeedback>();
}

void BackToWinScreen() {
  auto* ui = UI_Manager::uiManager;
  if (!ui) return;
  Player::PlayClick();
  for (std::string_view screen : {screens::kGift, screens::kGiftBall, screens::kGiftCoins, screens::kKeyChest}) screens::Close(screen);
  ui->SetWinScreenAfterGiftCancel();
}

// ---- the builds

void BuildEndScreens(Object& canvas, UI_Manager& ui) {
  const ScreenParts parts{.hud = &ui};
  for (const char* name : {"EndScreenWin", "EndScreenLose", "GiftScreen", "RewardGiftScreenBall", "RewardGiftScreenCoins",
                           "RewardScreenDoubleCoins", "RewardScreenCharacterUnlock"})
    BuildDeclared(canvas, name, parts);
  // The shop's free coins: over the shop, which has a canvas of its own above this one.
  Object& overShop = platform::CreateObject("RewardCanvas");
  overShop.AddComponent<platform::RectTransform>();
  overShop.AddComponent<platform::Canvas>().sortingOrder = 20;
  BuildDeclared(overShop, "RewardScreenExtraCoinShop", parts);
  BuildDeclared(canvas, "KeyChestScreen", parts);
  BuildDeclared(canvas, "ContinueScreen", parts);
  ui.rewardBurst = &Shared().rewardBurst;
  // Tools that measure the win screen at rest start from its still line, said once its way on
  // is armed (its count and bar may pause before that).
  if (Object* win = ui.endScreenWin.get()) {
    auto& still = win->AddComponent<StillLine>();
    still.screen = std::string(screens::kEndWin);
    platform::Ref<platform::Button> next = ui.nextLevelButton;
    still.done = [next] { return next && next->interactable; };
  }

  // Tablets and other large, squarish screens show the end screens a little smaller: the
  // frame (child 0) of each. A behaviour of the scene, not a part of any screen.
  auto& fix = platform::CreateObject("IPhoneXFix").AddComponent<iPhoneXFix>();
  for (auto* screen : {&ui.endScreenWin, &ui.endScreenLose, &ui.giftScreen, &ui.rewardGiftScreenBall, &ui.rewardGiftScreenCoins,
                       &ui.keyChestScreen, &ui.rewardScreenDoubleCoins, &ui.rewardScreenCharacterUnlock, &ui.rewardScreenExtraCoinShop,
                       &ui.continueScreen})
    if (Object* o = screen->get(); o && o->childCount() > 0) fix.endScreens.push_back(o->child(0));
}

void FillEndScreenPictures(UI_Manager& ui) {
  // Pictures still without artwork show a stand-in; a locked character is its picture in shadow.
  static const char* kCharacterFaces[] = {"\U0001F43B", "\U0001F43C", "\U0001F438", "\U0001F98A", "\U0001F435", "\U0001F42F",
                                          "\U0001F437", "\U0001F428", "\U0001F430", "\U0001F436", "\U0001F431", "\U0001F981"};
  static const char* kBalls[] = {"\u26BD", "\U0001F3C0", "\U0001F3D0", "\U0001F3BE", "\U0001F3C8", "\u26BE",
                                 "\U0001F3B1", "\U0001F94E", "\U0001F52E", "\U0001F30D", "\U0001F319", "\U0001FA90"};
  auto standIn = [](std::vector<SpritePtr>& list, const char* const* icons) {
    for (std::size_t i = 0; i < list.size() && i < 12; ++i)
      if (!list[i] || !list[i]->texture) list[i] = ui::Icon(icons[i]);
  };
  standIn(ui.charactersUnlocked, kCharacterFaces);
  standIn(ui.balls, kBalls);
  for (std::size_t i = 0; i < ui.charactersLocked.size() && i < ui.charactersUnlocked.size(); ++i)
    if (!ui.charactersLocked[i] || !ui.charactersLocked[i]->texture) ui.charactersLocked[i] = ui.charactersUnlocked[i];
}

void BuildPlayOffers(Object& canvas, UI_Manager& ui) { BuildDeclared(canvas, "PlayOffers", {.hud = &ui}); }

void BuildRateScreen(Object& canvas, UI_Manager& ui) { BuildDeclared(canvas, "RateScreen", {.hud = &ui}); }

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
