#include "content/cross_promo_tile.h"

#include <memory>

#include "platform/core/check.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/render/gl.h"
#include "platform/ui/kit.h"
#include "services/cross_promo.h"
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

}  // namespace

ui::NodeDecl CrossPromoTileDeclaration() {
  // The face and caption stay hidden (and so not tappable) until the chosen game's clip plays.
  // On a tall window the tile stands right of the throws panel, under the keys; on any window
  // wider than tall the title takes that corner, so the tile goes under the shop button.
  ui::NodeDecl tile{.desc = ui::GroupDesc{.name = "CrossPromo", .at = ui::TopRight(0, -250, 220, 240)},
                    .field = "promo.tile",
                    .wideAt = ui::TopLeft(0, -480, 220, 240),
                    .wideFrom = ui::kLandscapeAspect};
  tile.children = {
      {.desc = ui::ButtonDesc{.name = "CrossPromoButton", .at = ui::Top(0, 0, 220, 180), .label = "", .color = palette::kWhite,
                              .radius = 28, .active = false},
       .action = "promo.open",
       .children = {{.desc = ui::GroupDesc{.name = "CrossPromoVideo", .at = ui::Stretch(10, 16, 10, 8)}}}},
      {.desc = ui::TextDesc{.name = "CrossPromoCaption", .at = ui::Bottom(0, 0, 220, 52), .text = "promo_more_games", .size = 38,
                            .active = false}},
  };
  ui::NodeDecl safe{.desc = ui::GroupDesc{.name = "CrossPromoSafeArea", .safeArea = true}};
  safe.children = {std::move(tile)};
  return safe;
}

void CrossPromoTileBuilt(Object& tile) {
  auto& promo = tile.AddComponent<CrossPromo>();
  promo.thisGameName = QUINTARO_CROSSPROMO_GAME;
  promo.SetServer(QUINTARO_CROSSPROMO_SERVER);
  promo.storePagePrefix = QUINTARO_STORE_PAGE;
  promo.availableClips = kShippedClips;
  promo.trackViewedGames = true;
  Object* face = tile.Find("CrossPromoButton");
  Object* picture = tile.Find("CrossPromoVideo");
  if (picture && platform::gl::Loaded()) {
    promo.videoPlayerTexture = std::make_shared<platform::render::RenderTexture>(kClipWidth, kClipHeight);
    auto& image = picture->AddComponent<Image>();
    image.sprite = ui::IconFromTexture(promo.videoPlayerTexture->texture(), "CrossPromoClip");
    image.raycastTarget = false;
  }
  platform::Ref<Object> faceRef = face, captionRef = tile.Find("CrossPromoCaption");
  promo.onShown.AddListener([faceRef, captionRef] {
    platform::SetActive(faceRef, true);
    platform::SetActive(captionRef, true);
  });
}

void OpenCrossPromoStorePage() {
  Object* tile = platform::Engine::Current().FindObject("CrossPromo");
  auto* promo = tile ? tile->GetComponent<CrossPromo>() : nullptr;
  CHECK_OR_RETURN(promo, "the cross-promotion tile");
  promo->OpenStorePage();
}

}  // namespace game
