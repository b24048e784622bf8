#include "content/shop_screen.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "content/actions.h"
#include "content/screen_table.h"
#include "content/model_pictures.h"
#include "content/scene_values.h"
#include "economy/rewarded_video_button.h"
#include "level/ball_item.h"
#include "level/level_manager.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/kit.h"
#include "services/localized_text.h"
#include "ui/widgets.h"

namespace game {

namespace {
using platform::Object;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;
namespace ui = platform::ui;
namespace palette = platform::ui::palette;
namespace sv = scene_values;

// The panel's designed size; smaller windows shrink it whole.
constexpr float kPanelWidth = 960, kPanelHeight = 1660;
// The step leaves an 18-unit gap between tiles, so three columns span 3 * 228 + 2 * 18 = 720 of
// the panel's 960 units.
constexpr float kTile = 228, kTileStep = 246;
const Vec4 kTileColour{0.93f, 0.9f, 1.0f, 1.0f};
const Vec4 kSilhouette{0.24f, 0.2f, 0.42f, 0.92f};
const Vec4 kAccent = palette::kOrange;

// Says for a moment why a tap did nothing, on its dark face; real time, so it reads while an
// offer holds the clock.
class ShopNote : public platform::Component {
 public:
  platform::Ref<ui::RoundedBox> face;
  void Show(const std::string& key, int number) {
    auto* text = GetComponent<Text>();
    auto* words = GetComponent<LocalizedText>();
    if (!text || !words) return;
    words->key = key;
    words->number = number;
    words->SetText();
    Shown(true);
    left_ = 2.5f;
    platform::Tweens::Kill(transform());
    transform().SetLocalScale(Vec3(1.0f));
    platform::Tweens::PunchScale(transform(), Vec3(0.12f), 0.3f).SetUpdateRealtime();
  }
  void OnFrame() override {
    if (left_ <= 0) return;
    left_ -= platform::Time::unscaledDeltaTime;
    if (left_ <= 0) Shown(false);
  }

 private:
  void Shown(bool on) {
    if (auto* text = GetComponent<Text>()) text->SetEnabled(on);
    if (auto* f = face.get()) f->SetEnabled(on);
  }
  float left_ = 0;
};

// A tab's face follows the page the shop shows: bright when its page is up, pale when not.
void FollowPage(Object& tab, const ui::Observed<bool>& ballsShown, bool balls) {
  platform::Ref<ui::RoundedBox> face = tab.GetComponent<ui::RoundedBox>();
  platform::Ref<Text> label = tab.childCount() > 0 ? tab.child(0)->GetComponent<Text>() : nullptr;
  auto& follower = tab.AddComponent<ui::ValueFollower>();
  follower.subscriptions.push_back(ballsShown.Subscribe([face, label, balls](bool ballsUp) {
    const bool active = ballsUp == balls;
    if (face) face->color = active ? kAccent : Vec4(0.88f, 0.85f, 0.95f, 1.0f);
    if (label) label->color = active ? palette::kWhite : Vec4(0.45f, 0.4f, 0.6f, 1.0f);
  }));
}

// A grid item: a rounded tile (the face of the button the shop makes of it), child 0 the
// picture, child 1 the locked look (the outline as a dark silhouette under a lock).
ui::NodeDecl Item(const std::string& name, Vec2 at, const SpritePtr& picture, const SpritePtr& outline, const char* field) {
  const float inner = kTile * 0.88f;
  return {.desc = ui::PanelDesc{.name = name, .at = ui::Center(at.x, at.y, kTile, kTile), .color = kTileColour, .radius = 44,
                                .gradient = 0.12f, .lip = 10, .shadow = false},
          .field = field,
          .children = {{.desc = ui::IconDesc{.name = "Unlocked", .at = ui::Center(0, 5, inner, inner), .sprite = picture, .active = false}},
                       {.desc = ui::IconDesc{.name = "Locked", .at = ui::Center(0, 5, inner, inner), .sprite = outline, .color = kSilhouette,
                                             .raycastTarget = true},
                        .children = {{.desc = ui::IconDesc{.name = "Lock", .at = ui::Center(0, -10, kTile * 0.36f, kTile * 0.36f),
                                                           .sprite = ui::Icon("\U0001F512")}}}}}};
}

// Three columns centred on x = 0, filled left to right and then downwards. Cell 0 is at (-246,
// 280), cell 4 at (0, 34) and cell 11 at (246, -458), so twelve items make four rows.
Vec2 Cell(int i) { return {kTileStep * static_cast<float>(i % 3 - 1), 280.0f - kTileStep * static_cast<float>(i / 3)}; }

// A small pill with a count ("3 / 12") under the tabs.
ui::NodeDecl CountPill(const std::string& name, const char* value) {
  return {.desc = ui::PanelDesc{.name = name + "Pill", .at = ui::Center(0, 440, 220, 56), .color = Vec4(0.27f, 0.2f, 0.45f, 0.12f),
                                .radius = 28, .lip = 0, .shadow = false, .raycastTarget = false},
          .children = {{.desc = ui::TextDesc{.name = name, .at = ui::Stretch(), .size = 40, .color = palette::kInk, .look = ui::TextLook::Plain},
                        .value = value}}};
}

// The index at the end of an item's name ("BallItem7").
int ItemIndex(const Object& item) {
  const std::string& name = item.name;
  std::size_t digits = name.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
  return digits < name.size() ? std::stoi(name.substr(digits)) : -1;
}

// A tap on a locked item says how it unlocks.
void Explain(Object& item, void (Shop::*op)()) {
  Object* locked = item.childCount() > 1 ? item.child(1) : nullptr;
  if (!locked) return;
  auto& b = locked->AddComponent<Button>();
  b.targetGraphic = locked->GetComponent<Image>();
  b.colors.pressed = Vec4(0.85f, 0.85f, 0.9f, 1.0f);
  b.onClick.AddListener(OnShop(op));
}

}  // namespace

ui::NodeDecl ShopDeclaration() {
  const ModelPictures& pictures = ModelPictures::Get();
  // Tabs: the header images carry the state; the faces follow them.
  auto tab = [](const char* name, float x, const char* key, const char* action, const char* field) {
    return ui::NodeDecl{.desc = ui::ButtonDesc{.name = name, .at = ui::Center(x, 535, 430, 112), .label = key, .color = kAccent, .labelSize = 50},
                        .field = field,
                        .action = action};
  };
  // The balls page: count, grid, the frame on the selected ball, and the purchase button.
  ui::NodeDecl balls{.desc = ui::GroupDesc{.name = "ShopScreenBalls"}, .field = "shop.ballsPage"};
  balls.children.push_back(CountPill("BallsUnlockedAmountText", "shop.ballsUnlocked"));
  for (int i = 0; i < Shop::kBallCount; ++i)
    balls.children.push_back(Item("BallItem" + std::to_string(i), Cell(i), pictures.Ball(i), pictures.BallSilhouette(i), "shop.ballItem"));
  balls.children.push_back({.desc = ui::PanelDesc{.name = "BallSelectedOutline", .at = ui::Center(0, 0, kTile + 22, kTile + 22),
                                                  .color = Vec4(0.0f), .radius = 54, .borderWidth = 12, .borderColor = kAccent, .lip = 0,
                                                  .shadow = false, .raycastTarget = false},
                            .field = "shop.ballOutline"});
  const Vec4 priceInk{0.05f, 0.3f, 0.08f, 0.9f};
  balls.children.push_back(
      {.desc = ui::ButtonDesc{.name = "UnlockBallButton", .at = ui::Center(0, -690, 620, 170), .color = palette::kGreen},
       .field = "shop.unlockBall",
       .action = "shop.buyBall",
       .children = {{.desc = ui::TextDesc{.name = "UnlockBallText", .at = ui::Center(0, 38, 560, 64), .text = "shop_unlock_random", .size = 52,
                                          .effectColor = priceInk}},
                    {.desc = ui::IconDesc{.name = "PriceCoin", .at = ui::Center(-70, -28, 64, 64), .sprite = ui::Icon("\U0001FA99")}},
                    {.desc = ui::TextDesc{.name = "BallUnlockCostText", .at = ui::Center(50, -28, 180, 66), .size = 58, .effectColor = priceInk,
                                          .align = ui::HAlign::Left},
                     .field = "shop.price",
                     .value = "shop.ballCost"}}});

  // The characters page: count, grid, and how they are won.
  ui::NodeDecl characters{.desc = ui::GroupDesc{.name = "ShopScreenCharacters", .active = false}, .field = "shop.charactersPage"};
  characters.children.push_back(CountPill("CharactersUnlockedAmountText", "shop.charactersUnlocked"));
  for (int i = 0; i < 12; ++i)
    characters.children.push_back(
        Item("CharacterItem" + std::to_string(i), Cell(i), pictures.Character(i), pictures.CharacterSilhouette(i), "shop.characterItem"));
  characters.children.push_back({.desc = ui::TextDesc{.name = "CharactersHint", .at = ui::Center(0, -690, 820, 120), .text = "shop_characters_hint",
                                                      .size = 46, .color = palette::kInk, .look = ui::TextLook::Plain, .wrap = true}});

  // The panel pops in on its own scale; a group around it shrinks it to the window, with room
  // for the title ribbon above the panel and the close button beside it, clear of the banner
  // ad along the bottom edge (the fit keeps its strip).
  return {.desc = ui::ModalDesc{.name = "ShopScreen", .panel = ui::Center(0, -30, kPanelWidth, kPanelHeight), .panelColor = palette::kCream,
                                .title = "shop_title", .accent = kAccent, .fitMargin = {40, 60}, .fitEdge = {16, 16}},
          .field = "shop.screen",
          .action = "shop.close",
          .children = {
              {.desc = ui::PanelDesc{.name = "Balance", .at = ui::Center(-250, 660, 330, 96), .color = Vec4(0.27f, 0.2f, 0.45f, 0.12f),
                                     .radius = 48, .lip = 0, .shadow = false, .raycastTarget = false},
               .children = {{.desc = ui::IconDesc{.name = "CoinIcon", .at = ui::Left(14, 0, 72, 72), .sprite = ui::Icon("\U0001FA99")}},
                            {.desc = ui::TextDesc{.name = "CoinBalance", .at = ui::Stretch(100, 0, 20, 0), .size = 56, .color = palette::kInk,
                                                  .look = ui::TextLook::Plain},
                             .value = "coins.balance"}}},
              // The extra-coins offer: a video for coins.
              {.desc = ui::ButtonDesc{.name = "BuyCoinsButton", .at = ui::Center(80, 660, 250, 100), .label = "shop_free",
                                      .icon = ui::Icon("\U0001F3AC"), .color = palette::kBlue, .labelSize = 44},
               .field = "shop.buyCoins"},
              tab("BallsTab", -222, "shop_balls", "shop.ballsTab", "shop.ballsTabLook"),
              tab("CharactersTab", 222, "shop_characters", "shop.charactersTab", "shop.charactersTabLook"),
              std::move(balls),
              std::move(characters),
              // Why a tap did nothing: a dark toast over the grid's last row, above everything on the panel.
              {.desc = ui::PanelDesc{.name = "ShopNotePanel", .at = ui::Center(0, -480, 900, 120), .color = Vec4(0.1f, 0.08f, 0.2f, 0.88f),
                                     .radius = 40, .lip = 0, .shadow = false, .raycastTarget = false},
               .children = {{.desc = ui::TextDesc{.name = "ShopNote", .at = ui::Stretch(24, 0, 24, 0), .size = 48, .color = palette::kWhite,
                                                  .look = ui::TextLook::Plain, .wrap = true, .enabled = false},
                             .field = "shop.note"}}}}};
}

// The price reads pale red while the balance is short of it (a tap then only refuses). It
// follows the balance and the price, and asks the shop's affordability check on each change.
void ShopPriceBuilt(Object& text, Shop& shop, const LevelManager& levels) {
  platform::Ref<Text> price = text.GetComponent<Text>();
  platform::Ref<Shop> held = &shop;
  auto look = [price, held] {
    if (price && held) price->color = held->CanAffordBall() ? palette::kWhite : Vec4(1.0f, 0.72f, 0.7f, 1.0f);
  };
  auto& follower = text.AddComponent<ui::ValueFollower>();
  follower.subscriptions.push_back(levels.coins().Subscribe([look](int) { look(); }));
  follower.subscriptions.push_back(shop.ballCostShown.Subscribe([look](const std::string&) { look(); }));
}

void ShopBuyCoinsBuilt(Object& button, Shop& shop) {
  platform::Ref<RewardedVideoButton> offer = &button.AddComponent<RewardedVideoButton>();
  auto* b = button.GetComponent<Button>();
  b->onClick.AddListener([offer] {
    if (offer) offer->OnRewardExtraCoinsButtonPressed();
  });
  shop.buyCoinsButton = b;
}

void ShopTabBuilt(Object& button, Shop& shop, bool balls) { FollowPage(button, shop.ballsPageShown, balls); }

void ShopBallItemBuilt(Object& item, Shop& shop) {
  const int i = ItemIndex(item);
  item.AddComponent<Ball_Item>();
  auto& button = item.AddComponent<Button>();
  button.targetGraphic = item.GetComponent<ui::RoundedBox>();
  button.colors.disabled = Vec4(0.82f, 0.8f, 0.88f, 1.0f);
  button.interactable = false;
  button.onClick.AddListener([i] {
    if (Shop::shop) Shop::shop->SelectBall(i);
  });
  item.AddComponent<ui::PressFeedback>();
  Explain(item, &Shop::ExplainLockedBall);
  shop.ballItems.push_back(&item);
}

void ShopCharacterItemBuilt(Object& item, Shop& shop) {
  Explain(item, &Shop::ExplainLockedCharacter);
  shop.characterItems.push_back(&item);
}

void ShopNoteBuilt(Object& note, Shop& shop) {
  note.AddComponent<LocalizedText>();
  auto& notes = note.AddComponent<ShopNote>();
  notes.face = note.parent()->GetComponent<ui::RoundedBox>();
  if (auto* face = notes.face.get()) face->SetEnabled(false);
  platform::Ref<ShopNote> noteRef = &notes;
  shop.showNote = [noteRef](const std::string& key, int number) {
    if (noteRef) noteRef->Show(key, number);
  };
}

Shop& BuildShop(LevelManager& levels) {
  Object& canvasObject = platform::CreateObject("ShopCanvas");
  canvasObject.AddComponent<platform::RectTransform>();
  canvasObject.AddComponent<platform::Canvas>().sortingOrder = 10;
  // Made first, so the screen's fields have it to fill.
  auto& shop = platform::CreateObject("Shop", &canvasObject).AddComponent<Shop>();
  BuildDeclared(canvasObject, "ShopScreen", {.shop = &shop, .levels = &levels});

  shop.ballUnlockCostCurve = sv::BallCost;
  shop.characterPercentageIncreaseCurve = sv::CharacterPercentageIncrease;
  shop.randomIterations = sv::kShopDrawHops;
  shop.iterationDelayTime = sv::kShopDrawHopDelay;
  shop.ballsUnlockedAmount = 1;  // ball 0 is unlocked from the start
  return shop;
}

ui::NodeDecl ShopButtonDeclaration() {
  // Below the settings gear, in the menu's safe area with it (24 units in from the corner), so
  // the two move together where the window keeps an edge clear.
  return {.desc = ui::GroupDesc{.name = "ShopButtonSpot", .at = ui::TopLeft(6, -216, 190, 240)},
          .children = {{.desc = ui::ButtonDesc{.name = "ShopButton", .at = ui::Top(0, 0, 170, 170), .icon = ui::Icon("\U0001F6CD\uFE0F"),
                                               .color = kAccent, .iconScale = 0.72f},
                        .action = "shop.open",
                        .children = {{.desc = ui::PanelDesc{.name = "ShopNotification", .at = ui::TopRight(18, 18, 60, 60),
                                                            .color = palette::kRed, .radius = 30, .borderWidth = 5, .lip = 0,
                                                            .shadow = false, .raycastTarget = false, .active = false},
                                      .field = "shop.notification",
                                      .children = {{.desc = ui::TextDesc{.name = "BadgeMark", .at = ui::Stretch(), .text = "!", .size = 44,
                                                                         .look = ui::TextLook::Plain}}}}}},
                       {.desc = ui::TextDesc{.name = "ShopLabel", .at = ui::Bottom(0, 0, 190, 60), .text = "shop_label", .size = 46}}}};
}

void AddShopButton(Object& mainMenu, Shop& shop) {
  Object* safe = mainMenu.Find("MenuSafeArea");
  BuildDeclared(safe != nullptr ? *safe : mainMenu, "ShopButtonSpot", {.shop = &shop});
}

}  // namespace game
