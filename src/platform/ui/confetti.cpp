#include "platform/ui/confetti.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/comfort.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

void ConfettiBurst::Play() {
  if (Comfort::reducedMotion) return;
  for (int i = 0; i < count; ++i) {
    Object& piece = CreateObject("Confetti", &object());
    auto& rect = piece.AddComponent<RectTransform>();
    const float w = pieceSize * Random::Range(0.6f, 1.2f);
    rect.sizeDelta = {w, w * Random::Range(0.4f, 1.0f)};
    auto& image = piece.AddComponent<Image>();
    image.raycastTarget = false;
    image.color = colors.empty() ? Vec4(1.0f) : colors[static_cast<std::size_t>(Random::Range(0, static_cast<int>(colors.size())))];
    const float angle = Random::Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    const float reach = distance * Random::Range(0.35f, 1.0f);
    Piece p;
    p.object = &piece;
    p.out = Vec3(std::cos(angle) * reach, std::sin(angle) * reach * 0.8f + distance * 0.15f, 0);
    p.spin = Random::Range(-540.0f, 540.0f);
    p.life = std::max(0.05f, duration * Random::Range(0.7f, 1.0f));
    pieces_.push_back(p);
  }
}

void ConfettiBurst::OnFrame() {
  const float dt = std::clamp(Time::unscaledDeltaTime, 0.0f, 0.05f);
  for (Piece& p : pieces_) {
    Object* o = p.object.get();
    if (o == nullptr) continue;
    p.age += dt;
    const float t = std::min(1.0f, p.age / p.life);
    const float eased = std::sin(t * std::numbers::pi_v<float> * 0.5f);  // out-sine: fast, then drifting
    o->transform().SetLocalPosition(p.out * eased);
    o->transform().SetLocalEulerAngles(Vec3(0, 0, p.spin * t));
    if (auto* image = o->GetComponent<Image>()) image->color.a = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
    if (t >= 1.0f) {
      Destroy(*o);
      p.object = nullptr;
    }
  }
  std::erase_if(pieces_, [](const Piece& p) { return p.object.get() == nullptr; });
}

}  // namespace platform::ui
