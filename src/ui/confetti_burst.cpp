/*
 * Creates count pieces as children of this object, each with a random size, colour, direction,
 * reach and lifetime. That lifetime times the flight, the tumble, the fade and the destruction, so
 * a piece cleans up after itself.
 */
#include "ui/confetti_burst.h"

#include <cmath>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"
#include "ui/widgets.h"

namespace game {

void ConfettiBurst::Play() {
  using platform::Vec3;
  for (int i = 0; i < count; ++i) {
    platform::Object& piece = platform::CreateObject("Confetti", &object());
    auto& rect = piece.AddComponent<platform::RectTransform>();
    const float w = pieceSize * platform::Random::Range(0.6f, 1.2f);
    rect.sizeDelta = {w, w * platform::Random::Range(0.4f, 1.0f)};
    auto& image = piece.AddComponent<Image>();
    image.raycastTarget = false;
    image.color = colors.empty() ? platform::Vec4(1.0f)
                                 : colors[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(colors.size())))];
    const float angle = platform::Random::Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    const float reach = distance * platform::Random::Range(0.35f, 1.0f);
    // The burst is flattened and lifted: at a distance and reach of 420, a piece flying straight
    // up ends at 336 + 63 = 399, one flying straight down at -336 + 63 = -273.
    const Vec3 out(std::cos(angle) * reach, std::sin(angle) * reach * 0.8f + distance * 0.15f, 0);
    const float time = duration * platform::Random::Range(0.7f, 1.0f);
    platform::Tweens::LocalMove(piece.transform(), out, time).SetEase(platform::Ease::OutSine);
    platform::Tweens::LocalRotate(piece.transform(), Vec3(0, 0, platform::Random::Range(-540.0f, 540.0f)), time);
    // The tween holds a Ref, not the image's address, so its callbacks can tell when the piece is
    // gone.
    platform::Ref<Image> fading = &image;
    platform::Tweens::Fade(
        image, [fading] { return fading ? fading->color : platform::Vec4(0.0f); },
        [fading](platform::Vec4 c) {
          if (fading) fading->color = c;
        },
        0, time * 0.4f)
        .SetDelay(time * 0.6f);
    platform::Destroy(piece, time);
  }
}

}  // namespace game
