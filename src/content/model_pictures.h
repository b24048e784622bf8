#pragma once
// Pictures of the ball and character models for the shop grid and the reward screens. Every
// model is drawn by a camera of its own, far below the level, into one shared texture: once per
// launch, and again only when the colour theme has recoloured the default ball since. Without a
// renderer (headless runs) the pictures have no texture and draw as plain tiles.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/render/renderer.h"
#include "platform/ui/sprite.h"

namespace game {

class ModelPictures {
 public:
  static ModelPictures& Get();

  // Ball `index` in shop order; character `index` shows its two models side by side.
  platform::SpritePtr Ball(int index) const;
  platform::SpritePtr Character(int index) const;
  // The same outlines filled white (tinted by the image that shows them): the locked looks.
  platform::SpritePtr BallSilhouette(int index) const;
  platform::SpritePtr CharacterSilhouette(int index) const;
  const std::vector<platform::SpritePtr>& balls() const { return ballsConst_; }
  const std::vector<platform::SpritePtr>& characters() const { return charactersConst_; }

  // Draws the pictures on this frame when they are missing or stale.
  void Refresh();
  // Called once the studio camera has drawn: takes the outlines and the studio down.
  void FinishDrawing();

 private:
  ModelPictures();
  void BuildStudio();

  std::vector<std::shared_ptr<platform::Sprite>> balls_, characters_, ballOutlines_, characterOutlines_;
  std::vector<platform::SpritePtr> ballsConst_, charactersConst_;
  std::shared_ptr<platform::render::RenderTexture> atlas_;
  platform::Ref<platform::Object> studio_;  // alive while a drawing is under way
  platform::Vec4 drawnBallColour_{-1.0f};
  bool outlinesTaken_ = false;
};

// Put on a screen that shows model pictures: they are brought up to date whenever it is shown.
class ModelPictureScreen : public platform::Component {
 public:
  void OnEnable() override { ModelPictures::Get().Refresh(); }
};

}  // namespace game
