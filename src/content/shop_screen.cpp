#include "content/shop_screen.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "content/model_pictures.h"
#include "content/scene_values.h"
#include "level/level_manager.h"
#include "level/ball_item.h"
#include "ui/widgets.h"

namespace game {

namespace {
using platform::Object;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;
namespace sv = scene_values;

// ---- looks

// A rounded square, white so an image's colour paints it; `ring` > 0 leaves only a border of
// that fraction of the size.
SpritePtr Rounded(float radius, float ring = 0.0f) {
  static std::map<std::pair<float, float>, SpritePtr> cache;
  auto& sprite = cache[{radius, ring}];
  if (sprite) return sprite;
  constexpr int n = 128;
  std::vector<uint8_t> px(n * n * 4, 255);
  const float r = radius * n, half = n * 0.5f;
  const auto inside = [&](float x, float y, float inset) {  // signed distance, negative inside
    const float qx = std::abs(x - half) - (half - inset - r), qy = std::abs(y - half) - (half - inset - r);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
  };
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
      float a = std::clamp(0.5f - inside(fx, fy, 1.0f), 0.0f, 1.0f);
      if (ring > 0) a *= std::clamp(0.5f + inside(fx, fy, 1.0f + ring * n), 0.0f, 1.0f);
      px[static_cast<std::size_t>((y * n + x) * 4 + 3)] = static_cast<uint8_t>(a * 255.0f);
    }
  auto s = std::make_shared<platform::Sprite>();
  s->texture = std::make_shared<platform::render::Texture>(n, n, std::move(px));
  s->pixelSize = {n, n};
  s->name = "rounded";
  sprite = s;
  return sprite;
}

SpritePtr Emoji(const std::string& e) {
  static std::map<std::string, SpritePtr> icons;
  auto& icon = icons[e];
  if (!icon) icon = platform::SpriteFromEmoji(e, 128);
  return icon;
}

const Vec4 kPanel{0.98f, 0.96f, 1.0f, 1.0f};
const Vec4 kInk{0.27f, 0.2f, 0.45f, 1.0f};
const Vec4 kAccent{1.0f, 0.62f, 0.15f, 1.0f};
const Vec4 kGreen{0.3f, 0.78f, 0.36f, 1.0f};
const Vec4 kTile{0.9f, 0.87f, 0.98f, 1.0f};
const Vec4 kSilhouette{0.2f, 0.17f, 0.36f, 0.9f};

// ---- building blocks (canvas units of the 1080 × 1920 reference)

Object& Rect(const std::string& name, Object* parent, Vec2 pos, Vec2 size, bool active = true) {
  Object& o = platform::CreateObject(name, parent);
  auto& rect = o.AddComponent<platform::RectTransform>();
  rect.anchoredPosition = pos;
  rect.sizeDelta = size;
  o.SetActive(active);
  return o;
}

Image& Picture(Object& o, SpritePtr sprite, Vec4 colour, bool hits = false) {
  auto& image = o.AddComponent<Image>();
  image.sprite = std::move(sprite);
  image.color = colour;
  image.raycastTarget = hits;
  return image;
}

Text& Label(const std::string& name, Object* parent, Vec2 pos, Vec2 box, std::string value, float size, Vec4 colour,
            bool outline = false) {
  Object& o = Rect(name, parent, pos, box);
  auto& t = o.AddComponent<Text>();
  t.text = std::move(value);
  t.style.size = size;
  t.style.bestFit = true;
  t.style.wrap = false;
  t.color = colour;
  if (outline) {
    t.style.effect = platform::ui::TextStyle::Effect::Outline;
    t.style.effectColor = {0.15f, 0.1f, 0.3f, 0.8f};
    t.style.effectDistance = {3, -3};
  }
  return t;
}

Button& MakeButton(const std::string& name, Object* parent, Vec2 pos, Vec2 size, Vec4 colour, std::function<void()> onClick) {
  Object& o = Rect(name, parent, pos, size);
  Picture(o, Rounded(0.3f), colour, true);
  auto& b = o.AddComponent<Button>();
  if (onClick) b.onClick.AddListener(std::move(onClick));
  return b;
}

void Icon(const std::string& name, Object* parent, Vec2 pos, float size, const std::string& emoji) {
  Object& o = Rect(name, parent, pos, {size, size});
  Picture(o, Emoji(emoji), Vec4(1.0f)).preserveAspect = true;
}

std::function<void()> OnShop(void (Shop::*op)()) {
  return [op] {
    if (Shop::shop) (Shop::shop->*op)();
  };
}

// Keeps a text on the coin balance while its screen is shown.
class CoinBalanceText : public platform::Component {
 public:
  void OnFrame() override {
    auto* levels = LevelManager::levelManager;
    auto* text = GetComponent<Text>();
    if (levels && text) text->text = std::to_string(levels->coinAmount);
  }
};

// Shrinks its rect to fit a short or wide window, never growing it past its designed size.
class FitToCanvas : public platform::Component {
 public:
  Vec2 size{1.0f};
  void OnFrame() override {
    auto* rect = GetComponent<platform::RectTransform>();
    auto* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return;
    const Vec2 room = canvas->size() - Vec2(24.0f);
    const float k = std::min({1.0f, room.x / size.x, room.y / size.y});
    transform().SetLocalScale({k, k, 1.0f});
  }
};

// A grid item: a tile (the button's face), child 0 the picture, child 1 the locked look (the
// picture as a dark silhouette under a lock).
Object& Item(const std::string& name, Object* parent, Vec2 pos, float size, const SpritePtr& picture) {
  Object& item = Rect(name, parent, pos, {size, size});
  Picture(item, Rounded(0.22f), kTile, true);
  Object& unlocked = Rect("Unlocked", &item, {0, 0}, {size * 0.86f, size * 0.86f}, false);
  Picture(unlocked, picture, Vec4(1.0f)).preserveAspect = true;
  Object& locked = Rect("Locked", &item, {0, 0}, {size * 0.86f, size * 0.86f});
  Picture(locked, picture, kSilhouette).preserveAspect = true;
  Icon("Lock", &locked, {size * 0.28f, -size * 0.28f}, size * 0.34f, "\U0001F512");
  return item;
}

Vec2 Cell(int i) { return {-290.0f + 290.0f * static_cast<float>(i % 3), 330.0f - 262.0f * static_cast<float>(i / 3)}; }
}  // namespace

Shop& BuildShop() {
  Object& canvasObject = platform::CreateObject("ShopCanvas");
  canvasObject.AddComponent<platform::RectTransform>();
  canvasObject.AddComponent<platform::Canvas>().sortingOrder = 10;

  Object& screen = Rect("ShopScreen", &canvasObject, {0, 0}, {0, 0}, false);
  screen.GetComponent<platform::RectTransform>()->StretchToParent();
  screen.AddComponent<ModelPictureScreen>();
  // The backdrop takes every touch behind the panel, so none reaches the game.
  Object& backdrop = Rect("Backdrop", &screen, {0, 0}, {0, 0});
  backdrop.GetComponent<platform::RectTransform>()->StretchToParent();
  Picture(backdrop, nullptr, {0.1f, 0.07f, 0.22f, 0.82f}, true);

  Object& panel = Rect("Panel", &screen, {0, -30}, {980, 1640});
  Picture(panel, Rounded(0.08f), kPanel, true);
  panel.AddComponent<FitToCanvas>().size = {980, 1640};

  auto& shop = platform::CreateObject("Shop", &canvasObject).AddComponent<Shop>();
  shop.shopScreen = &screen;

  // Header: title, the balance with the extra-coins offer, and the close button.
  Label("Title", &panel, {0, 730}, {500, 110}, "SHOP", 96, kAccent, true);
  Object& balance = Rect("Balance", &panel, {-300, 610}, {300, 90});
  Picture(balance, Rounded(0.5f), {0.27f, 0.2f, 0.45f, 0.12f});
  Icon("CoinIcon", &balance, {-105, 0}, 70, "\U0001FA99");
  Label("CoinBalance", &balance, {30, 0}, {180, 70}, "0", 56, kInk).object().AddComponent<CoinBalanceText>();
  Button& close = MakeButton("CloseShop", &panel, {400, 730}, {120, 120}, {0.95f, 0.35f, 0.4f, 1}, OnShop(&Shop::CloseShop));
  Label("X", &close.object(), {0, 4}, {100, 100}, "\u2715", 72, Vec4(1.0f), true);

  // Tabs.
  shop.tabOn = Rounded(0.3f);
  shop.tabOff = Rounded(0.3f, 0.04f);
  Button& ballsTab = MakeButton("BallsTab", &panel, {-230, 480}, {430, 120}, kAccent, OnShop(&Shop::OpenBallsScreen));
  Label("BallsTabText", &ballsTab.object(), {0, 0}, {380, 90}, "BALLS", 56, kInk);
  Button& charactersTab = MakeButton("CharactersTab", &panel, {230, 480}, {430, 120}, kAccent, OnShop(&Shop::OpenCharacterScreen));
  Label("CharactersTabText", &charactersTab.object(), {0, 0}, {380, 90}, "CHARACTERS", 56, kInk);
  shop.ballsTab = ballsTab.object().GetComponent<Image>();
  shop.charactersTab = charactersTab.object().GetComponent<Image>();
  shop.ballsTab->sprite = shop.tabOn;
  shop.charactersTab->sprite = shop.tabOff;

  // The balls page: count, grid and the purchase button.
  Object& balls = Rect("ShopScreenBalls", &panel, {0, 0}, {980, 1640});
  Object& characters = Rect("ShopScreenCharacters", &panel, {0, 0}, {980, 1640}, false);
  shop.shopScreenBalls = &balls;
  shop.shopScreenCharacters = &characters;
  shop.ballsUnlockedAmountText = &Label("BallsUnlockedAmountText", &balls, {0, 390}, {400, 60}, "1 / 12", 44, kInk);

  const ModelPictures& pictures = ModelPictures::Get();
  for (int i = 0; i < Shop::kBallCount; ++i) {
    Object& item = Item("BallItem" + std::to_string(i), &balls, Cell(i), 240, pictures.Ball(i));
    item.AddComponent<Ball_Item>();
    auto& button = item.AddComponent<Button>();
    button.interactable = false;
    button.onClick.AddListener([i] {
      if (Shop::shop) Shop::shop->SelectBall(i);
    });
    shop.ballItems.push_back(&item);
  }
  Object& outline = Rect("BallSelectedOutline", &balls, {0, 0}, {262, 262});
  Picture(outline, Rounded(0.24f, 0.06f), kAccent);
  shop.ballSelectedOutline = &outline;

  Button& buy = MakeButton("UnlockBallButton", &balls, {0, -690}, {620, 170}, kGreen, OnShop(&Shop::BuyBall));
  Label("UnlockBallText", &buy.object(), {-70, 0}, {400, 80}, "UNLOCK RANDOM", 52, Vec4(1.0f), true);
  Icon("PriceCoin", &buy.object(), {175, 0}, 64, "\U0001FA99");
  shop.ballUnlockCostText = &Label("BallUnlockCostText", &buy.object(), {250, 0}, {110, 70}, "0", 52, Vec4(1.0f), true);
  shop.unlockBallButton = &buy;

  // The characters page: count, grid, and how they are won.
  shop.charactersUnlockedAmountText =
      &Label("CharactersUnlockedAmountText", &characters, {0, 390}, {400, 60}, "1 / 12", 44, kInk);
  for (int i = 0; i < 12; ++i)
    shop.characterItems.push_back(&Item("CharacterItem" + std::to_string(i), &characters, Cell(i), 240, pictures.Character(i)));
  Label("CharactersHint", &characters, {0, -690}, {800, 70}, "Win levels to unlock new characters!", 44, kInk);

  shop.ballUnlockCostCurve = sv::BallCost;
  shop.characterPercentageIncreaseCurve = sv::CharacterPercentageIncrease;
  shop.randomIterations = sv::kShopDrawHops;
  shop.iterationDelayTime = sv::kShopDrawHopDelay;
  shop.ballsUnlockedAmount = 1;  // ball 0 is unlocked from the start
  return shop;
}

void AddShopButton(Object& mainMenu, Shop& shop) {
  // Below the settings gear, held to the top-left corner on every window shape.
  Object& spot = Rect("ShopButtonSpot", &mainMenu, {120, -330}, {200, 230});
  {
    auto* r = spot.GetComponent<platform::RectTransform>();
    r->anchorMin = r->anchorMax = {0.0f, 1.0f};
  }
  Button& button = MakeButton("ShopButton", &spot, {0, 20}, {180, 180}, kAccent, [] {
    if (Shop::shop) Shop::shop->OpenShop();
  });
  Icon("ShopIcon", &button.object(), {0, 6}, 120, "\U0001F6CD\uFE0F");
  Label("ShopLabel", &spot, {0, -100}, {220, 60}, "SHOP", 48, Vec4(1.0f), true);
  Object& badge = Rect("ShopNotification", &button.object(), {70, 70}, {64, 64}, false);
  Picture(badge, Rounded(0.5f), {0.95f, 0.2f, 0.25f, 1});
  Label("BadgeMark", &badge, {0, 2}, {50, 50}, "!", 44, Vec4(1.0f));
  shop.shopNotifications.push_back(&badge);
}

}  // namespace game
