#include "content/model_pictures.h"

#include <functional>
#include <string>

#include "content/character_models.h"
#include "content/character_rig.h"
#include "content/player_template.h"
#include "content/shared_looks.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl.h"
#include "platform/render/material.h"
#include "platform/render/render_module.h"

namespace game {

namespace {
using platform::Object;
using platform::Vec3;

// The studio: a grid of cells, balls in the top rows and characters below, seen square-on by an
// orthographic camera on a layer of its own, far below anything a level builds.
constexpr int kColumns = 6, kRows = 4;
constexpr int kCellPixels = 320;
constexpr float kCell = 3.0f;  // world units per cell
constexpr int kStudioLayer = 30;
const Vec3 kStudioOrigin{0.0f, -3000.0f, 0.0f};
constexpr int kCharacterCount = kCharacterModelCount / 2;

int BallCell(int i) { return i; }
int CharacterCell(int i) { return kBallModelCount + i; }

Vec3 CellCentre(int cell) {
  const int c = cell % kColumns, r = cell / kColumns;
  return kStudioOrigin + Vec3((static_cast<float>(c) + 0.5f) * kCell - kColumns * kCell * 0.5f,
                              kRows * kCell * 0.5f - (static_cast<float>(r) + 0.5f) * kCell, 0.0f);
}

// Render targets keep GL's rows, bottom first: row 0 of the grid is the top of the texture.
platform::Vec4 CellUv(int cell) {
  const float c = static_cast<float>(cell % kColumns), r = static_cast<float>(cell / kColumns);
  return {c / kColumns, 1.0f - (r + 1.0f) / kRows, (c + 1.0f) / kColumns, 1.0f - r / kRows};
}

void SetLayer(Object& o, int layer) {
  o.layer = layer;
  for (int i = 0; i < o.childCount(); ++i) SetLayer(*o.child(i), layer);
}

platform::Vec4 DefaultBallColour() { return SharedMaterial("player")->color(); }

bool CanDraw() {
  if (!platform::gl::Loaded()) return false;
  auto* render = platform::Engine::Current().GetModule<platform::RenderModule>();
  return render && render->ready();
}

// Finishes the drawing once the studio camera has drawn.
class StudioTeardown : public platform::Component {
 public:
  platform::Ref<platform::Camera> camera;
  void OnFrame() override {
    if (!camera || !camera->enabled()) ModelPictures::Get().FinishDrawing();
  }
};

// The drawn pictures' coverage as white at half size, rows bottom first as textures keep them:
// the locked looks need only the outline, and a silhouette loses nothing at half size.
platform::render::TexturePtr Outlines(const std::vector<uint8_t>& topDown, int w, int h) {
  const int ow = w / 2, oh = h / 2;
  std::vector<uint8_t> px(static_cast<std::size_t>(ow) * static_cast<std::size_t>(oh) * 4, 255);
  const auto alpha = [&](int x, int y) {  // y counted from the bottom
    return static_cast<int>(topDown[(static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4 + 3]);
  };
  for (int y = 0; y < oh; ++y)
    for (int x = 0; x < ow; ++x) {
      const int a = alpha(2 * x, 2 * y) + alpha(2 * x + 1, 2 * y) + alpha(2 * x, 2 * y + 1) + alpha(2 * x + 1, 2 * y + 1);
      px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(ow) + static_cast<std::size_t>(x)) * 4 + 3] = static_cast<uint8_t>(a / 4);
    }
  return std::make_shared<platform::render::Texture>(ow, oh, std::move(px));
}
}  // namespace

ModelPictures& ModelPictures::Get() {
  static ModelPictures pictures;
  return pictures;
}

ModelPictures::ModelPictures() {
  const auto make = [](int cell, std::string name) {
    auto s = std::make_shared<platform::Sprite>();
    s->uv = CellUv(cell);
    s->pixelSize = {kCellPixels, kCellPixels};
    s->name = std::move(name);
    return s;
  };
  for (int i = 0; i < kBallModelCount; ++i) {
    balls_.push_back(make(BallCell(i), "ball_" + std::to_string(i)));
    ballOutlines_.push_back(make(BallCell(i), "ball_locked_" + std::to_string(i)));
  }
  for (int i = 0; i < kCharacterCount; ++i) {
    characters_.push_back(make(CharacterCell(i), "character_" + std::to_string(i)));
    characterOutlines_.push_back(make(CharacterCell(i), "character_locked_" + std::to_string(i)));
  }
  ballsConst_.assign(balls_.begin(), balls_.end());
  charactersConst_.assign(characters_.begin(), characters_.end());
}

platform::SpritePtr ModelPictures::Ball(int i) const {
  return i >= 0 && i < static_cast<int>(balls_.size()) ? balls_[static_cast<std::size_t>(i)] : nullptr;
}

platform::SpritePtr ModelPictures::Character(int i) const {
  return i >= 0 && i < static_cast<int>(characters_.size()) ? characters_[static_cast<std::size_t>(i)] : nullptr;
}

platform::SpritePtr ModelPictures::BallSilhouette(int i) const {
  return i >= 0 && i < static_cast<int>(ballOutlines_.size()) ? ballOutlines_[static_cast<std::size_t>(i)] : nullptr;
}

platform::SpritePtr ModelPictures::CharacterSilhouette(int i) const {
  return i >= 0 && i < static_cast<int>(characterOutlines_.size()) ? characterOutlines_[static_cast<std::size_t>(i)] : nullptr;
}

void ModelPictures::Refresh() {
  if (studio_ || !CanDraw()) return;
  if (atlas_ && DefaultBallColour() == drawnBallColour_) return;
  if (!atlas_) {
    auto atlas = std::make_shared<platform::render::RenderTexture>(kColumns * kCellPixels, kRows * kCellPixels);
    if (!atlas->valid()) return;
    atlas_ = atlas;
    // The outlines show the pictures themselves until they are taken, a frame later.
    for (auto* list : {&balls_, &characters_, &ballOutlines_, &characterOutlines_})
      for (auto& s : *list) s->texture = atlas_->texture();
  }
  BuildStudio();
}

void ModelPictures::FinishDrawing() {
  if (auto* studio = studio_.get()) platform::Destroy(*studio);
  studio_ = nullptr;
  if (atlas_) atlas_->DropDepth();  // the pictures are only shown from now on
  if (!atlas_ || outlinesTaken_) return;  // ball 0's colour changes nothing of its outline
  const auto outlines = Outlines(platform::render::Renderer::ReadPixels({atlas_->width(), atlas_->height()}, atlas_.get()),
                                 atlas_->width(), atlas_->height());
  for (auto* list : {&ballOutlines_, &characterOutlines_})
    for (auto& s : *list) s->texture = outlines;
  outlinesTaken_ = true;
}

void ModelPictures::BuildStudio() {
  drawnBallColour_ = DefaultBallColour();
  Object& studio = platform::CreateObject("ModelPictureStudio");
  studio_ = &studio;

  // Balls a little turned, so their patterns show their roundness.
  for (int i = 0; i < kBallModelCount; ++i) {
    Object& ball = platform::CreateObject("Ball" + std::to_string(i), &studio);
    ball.transform().SetPosition(CellCentre(BallCell(i)));
    ball.transform().SetEulerAngles({-10, 15, 0});
    BuildBallModel(ball, i, kCell * 0.29f);
  }
  // Each character is a pair of models: the first in front, the second beside it.
  const auto& models = CharacterTemplates();
  for (int i = 0; i < kCharacterCount; ++i) {
    const Vec3 feet = CellCentre(CharacterCell(i)) - Vec3(0, kCell * 0.45f, 0);
    for (int k = 0; k < 2; ++k) {
      const std::size_t m = static_cast<std::size_t>(2 * i + k);
      if (m >= models.size()) break;
      const Vec3 at = feet + Vec3(k == 0 ? -0.55f : 0.6f, 0, k == 0 ? -0.4f : 0.4f);
      Object& model = platform::Instantiate(*models[m], at, platform::Quat(platform::Vec3(0, k == 0 ? 0.3f : -0.3f, 0)), &studio);
      model.transform().SetLocalScale(Vec3(0.86f));
      if (auto* rig = model.GetComponent<CharacterRig>()) rig->Settle();
    }
  }

  Object& lens = platform::CreateObject("PictureCamera", &studio);
  lens.transform().SetPosition(kStudioOrigin + Vec3(0, 0, -30));
  auto& camera = lens.AddComponent<platform::Camera>();
  camera.orthographic = true;
  camera.orthographicSize = kRows * kCell * 0.5f;
  camera.nearClipPlane = 1;
  camera.farClipPlane = 60;
  camera.cullingMask = 1u << kStudioLayer;
  camera.clearFlags = platform::Camera::Clear::SolidColor;
  camera.backgroundColor = {0, 0, 0, 0};
  camera.targetTexture = atlas_;
  camera.renderOnce = true;
  camera.depth = -100;
  SetLayer(studio, kStudioLayer);
  studio.AddComponent<StudioTeardown>().camera = &camera;
}

}  // namespace game
