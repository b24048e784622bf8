#include "content/cross_promo_tile.h"

#include <memory>

#include "platform/core/time.h"
#include "platform/render/gl.h"
#include "platform/ui/kit.h"
#include "services/cross_promo.h"
#include "services/localized_text.h"
#include "ui/widgets.h"

namespace game {

namespace {
namespace ui = platform::ui;
namespace palette = platform::ui::palette;
using platform::Object;

constexpr int kClipWidth = 480, kClipHeight = 360;

// Our own games' clips, shipped so the tile plays at once; each named like its game.
const std::vector<std::string> kShippedClips = {"crosspromo/skyhop.ivf", "crosspromo/coinrush.ivf",
                                                "crosspromo/firefling.ivf"};

// On a tall window the tile stands right of the throws panel, under the keys; on a wide one the
// title takes that corner, so the tile goes under the shop button.
class TileKeepsClear : public platform::Component {
 public:
  void OnFrame() override {
    auto* rect = GetComponent<platform::RectTransform>();
    if (!rect) return;
    const int wide = platform::Screen::width > platform::Screen::height ? 1 : 0;
    if (wide == placed_) return;
    placed_ = wide;
    (wide ? ui::TopLeft(0, -480, 220, 240) : ui::TopRight(0, -250, 220, 240)).ApplyTo(*rect);
  }

 private:
  int placed_ = -1;
};
}  // namespace

CrossPromo& BuildCrossPromoTile(Object& mainMenu) {
  Object& safe = ui::MakeGroup(mainMenu, {.name = "CrossPromoSafeArea", .safeArea = true});
  Object& tile = ui::MakeGroup(safe, {.name = "CrossPromo", .at = ui::TopRight(0, -250, 220, 240)});
  tile.AddComponent<TileKeepsClear>();
  auto& promo = tile.AddComponent<CrossPromo>();
  promo.thisGameName = QUINTARO_CROSSPROMO_GAME;
  promo.SetServer(QUINTARO_CROSSPROMO_SERVER);
  promo.storePagePrefix = QUINTARO_STORE_PAGE;
  promo.availableClips = kShippedClips;
  promo.trackViewedGames = true;

  platform::Ref<CrossPromo> ref = &promo;
  platform::Button& face = ui::MakeButton(tile, {.name = "CrossPromoButton", .at = ui::Top(0, 0, 220, 180), .label = "",
                                                 .color = palette::kWhite, .radius = 28, .onClick = [ref] {
                                                   if (auto* p = ref.get()) p->OpenStorePage();
                                                 }});
  Object& picture = ui::MakeGroup(face.object(), {.name = "CrossPromoVideo", .at = ui::Stretch(10, 16, 10, 8)});
  if (platform::gl::Loaded()) {
    promo.videoPlayerTexture = std::make_shared<platform::render::RenderTexture>(kClipWidth, kClipHeight);
    auto& image = picture.AddComponent<Image>();
    image.sprite = ui::IconFromTexture(promo.videoPlayerTexture->texture(), "CrossPromoClip");
    image.raycastTarget = false;
  }
  Localize(ui::MakeText(tile, {.name = "CrossPromoCaption", .at = ui::Bottom(0, 0, 220, 52), .size = 38}), "promo_more_games");
  // Hidden (and so not tappable) until the chosen game's clip plays.
  Object* body = &face.object();
  Object* caption = tile.Find("CrossPromoCaption");
  body->SetActive(false);
  if (caption) caption->SetActive(false);
  platform::Ref<Object> bodyRef = body, captionRef = caption;
  promo.onShown.AddListener([bodyRef, captionRef] {
    platform::SetActive(bodyRef, true);
    platform::SetActive(captionRef, true);
  });
  return promo;
}

}  // namespace game
