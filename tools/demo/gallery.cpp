// quintaro-gallery: every character model in a grid, labelled with its index and shown in each
// of its poses, above all ball models enlarged, on a colour theme's sky. For reviewing looks:
//   quintaro-gallery --screenshot FILE [--theme N] [--row R] [--frames N] [--window WxH]

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/character_models.h"
#include "content/scene_values.h"
#include "content/shared_looks.h"
#include "platform/anim/animator.h"
#include "platform/app/app.h"
#include "platform/app/options.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/world_text.h"

namespace {

using namespace platform;

// Holds one pose on a model's animator; a throw is replayed every `period` frames so a
// screenshot catches the swing `lead` frames after it starts.
class PoseDriver : public Component {
 public:
  // May be empty or no longer point to a live animator; OnFrame then does nothing.
  Ref<Animator> animator;
  std::string pose = "Idle1";
  // Both count frames. The period must be above zero, and the lead smaller than the period, for
  // the swing to start within the cycle.
  int period = 90, lead = 10;

  void OnFrame() override {
    auto* a = animator.get();
    if (!a) return;
    if (pose != "Throw") {
      a->SetBool(pose, true);
      return;
    }
    // Until the swing starts the model stands holding the ball, as a passer does.
    const int f = static_cast<int>(Time::frameCount % static_cast<uint64_t>(period));
    // Places the swing so that the cycle's last frame is exactly `lead` frames into it. With 90
    // and 10 it starts at frame 79, and frame 89 is the one captured.
    const int start = period - 1 - lead;
    a->SetBool("Hold", f < start);
    // The three ranges don't overlap and leave no gap, so one flag is true on each frame. Throw
    // lasts 6 frames, here 79 to 84. With a lead of 4 the cycle ends before Idle1 gets its turn.
    a->SetBool("Throw", f >= start && f < start + 6);
    a->SetBool("Idle1", f >= start + 6);
  }
};

// Global because BuildGallery is registered as a plain function without arguments. main must set
// both values before RunApp.
int theme = 0;
int focusRow = -1;  // 0-2 a row of characters, 3 the balls; -1 everything

void Label(const std::string& text, Vec3 at, float size) {
  Object& o = CreateObject("Label");
  o.transform().SetPosition(at);
  auto& t = o.AddComponent<WorldText>();
  t.text = text;
  t.style.size = size;
  t.boxSize = {3.0f, 0.8f};
  t.style.effect = ui::TextStyle::Effect::Outline;
}

void Block(Vec3 centre, Vec3 size) {
  Object& o = CreateObject("Stand");
  o.transform().SetPosition(centre);
  auto& r = o.AddComponent<MeshRenderer>();
  r.mesh = game::SharedMesh("box", size);
  // The same material BuildGallery tints, so the stands take the theme's colour without setting it
  // here.
  r.sharedMaterial = game::SharedMaterial("platform");
}

void BuildGallery() {
  const auto themes = game::scene_values::Themes();
  // Wraps a number past the last theme back to the start. main has already ruled out negatives,
  // which the cast would turn into huge values.
  const auto& look = themes[static_cast<std::size_t>(theme) % themes.size()];
  RenderSettings::Reset();
  RenderSettings::skyTopColor = look.background.Evaluate(0);
  RenderSettings::skyHorizonColor = RenderSettings::skyBottomColor = RenderSettings::fogColor = look.background.Evaluate(1);
  // The models are about 30 from the camera, so the fog begins well behind them and doesn't dull
  // their colours.
  RenderSettings::fogStartDistance = 60;
  RenderSettings::fogEndDistance = 120;
  // Shared materials are changed in place, which recolours whatever uses them, so one call is
  // enough for all models.
  game::SharedMaterial("player")->SetColor(render::Material::kColor, look.player);
  game::SharedMaterial("player")->SetColor(render::Material::kEmission, look.playerGlow);
  game::SharedMaterial("platform")->SetColor(render::Material::kColor, look.platform);

  constexpr int kColumns = 8;
  constexpr float kCell = 2.5f, kRow = 3.9f;
  // Distance between the centres of the first and last columns, 2.5 * 7 = 17.5. Half of it centres
  // the camera.
  const float width = kCell * (kColumns - 1);
  Object& cam = CreateObject("Main Camera");
  cam.tag = "MainCamera";
  const float ballY = -3.2f;
  if (focusRow >= 0 && focusRow < 4) {  // a closer look at one row
    // Must match the row heights used for the models below: row 0 is at the top with its feet at
    // 7.8, row 2 at 0. The 1.1 lifts the aim from the feet towards the body.
    const float y = focusRow < 3 ? kRow * static_cast<float>(2 - focusRow) + 1.1f : ballY;
    cam.transform().SetPosition({width * 0.5f, y + 0.6f, -30.0f});
    cam.AddComponent<Camera>().fieldOfView = 16;
  } else {
    cam.transform().SetPosition({width * 0.5f, 3.7f, -30.0f});
    cam.AddComponent<Camera>().fieldOfView = 31;
  }
  cam.transform().SetEulerAngles({1, 0, 0});
  Object& sun = CreateObject("Sun");
  sun.transform().SetEulerAngles({50, -30, 0});
  sun.AddComponent<Light>();

  const char* poses[] = {"Idle1", "Hold", "Idle2", "Throw", "Idle3"};
  // Different moments of the throw, so the throwing models show separate stages of the swing.
  const int leads[] = {4, 10, 20};
  const auto models = game::MakeCharacterModels();
  for (int i = 0; i < game::kCharacterModelCount; ++i) {
    // Model 10 gets column 2 and row 1, so its feet are at x 5.0 and y 3.9. The layout has room
    // for three rows; a fourth would land at -3.9, among the balls.
    const int col = i % kColumns, row = i / kColumns;
    const Vec3 feet{kCell * static_cast<float>(col), kRow * static_cast<float>(2 - row), 0};
    // Centred half its height below the feet, so its top is exactly where the model stands.
    Block(feet - Vec3(0, 0.25f, 0), {2.1f, 0.5f, 1.6f});
    Object& model = Instantiate(*models[static_cast<std::size_t>(i)], feet, Quat(1, 0, 0, 0));
    auto& driver = model.AddComponent<PoseDriver>();
    // The driver sits on the copy's root, while the animator is on its first child, so each model
    // needs that child.
    driver.animator = model.child(0)->GetComponent<Animator>();
    driver.pose = poses[i % 5];
    // The lead changes every five models, once per round of poses. Throwers 3, 8 and 13 get 4, 10
    // and 20 frames.
    driver.lead = leads[(i / 5) % 3];
    // The stand's front face is at z -0.8, so -0.9 keeps the label just in front of it.
    Label(std::to_string(i) + " " + driver.pose, feet + Vec3(0, -0.75f, -0.9f), 30);
  }
  // The balls, enlarged to read their patterns, each turned a little to show its depth.
  const float spacing = width / (game::kBallModelCount - 1);
  // The balls share the width of the character grid, first and last under the outer columns. The
  // spacing divides by the count less one, so it takes at least two balls.
  for (int i = 0; i < game::kBallModelCount; ++i) {
    Object& ball = CreateObject("Ball" + std::to_string(i));
    ball.transform().SetPosition({spacing * static_cast<float>(i), ballY, 0});
    ball.transform().SetEulerAngles({-10, 15, 0});
    game::BuildBallModel(ball, i, 0.35f * 1.8f);
    Label("ball " + std::to_string(i), {spacing * static_cast<float>(i), ballY - 1.05f, -0.9f}, 26);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The program name stays first, as the option parser expects an argv-style list. The gallery's
  // own two flags are taken out and everything else is passed on.
  std::vector<const char*> rest{argv[0]};
  bool sized = false, framed = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // A flag at the very end, with no value after it, is not consumed here and goes to the common
    // parser. Text that isn't a number reads as row 0.
    if (a == "--row" && i + 1 < argc) {
      focusRow = std::atoi(argv[++i]);
      continue;
    }
    if (a == "--theme" && i + 1 < argc) {
      theme = std::atoi(argv[++i]);
      if (theme < 0 || theme > 64) theme = 0;
      continue;
    }
    // Remembers whether the user chose a size or frame count, so the gallery's defaults below
    // don't overwrite that choice.
    sized = sized || a == "--window";
    framed = framed || a == "--frames";
    rest.push_back(argv[i]);
  }
  platform::AppOptions options = platform::ParseAppOptions(static_cast<int>(rest.size()), rest.data());
  if (!options.error.empty() || options.help) {
    std::fprintf(stderr, "%s%s  --theme N  colour theme of the sky (default 0)\n  --row R    a closer look: 0-2 a row of characters, 3 the balls\n",
                 options.error.empty() ? "" : (options.error + "\n").c_str(), platform::AppOptionsUsage());
    return options.help ? 0 : 2;
  }
  if (!sized) options.windowWidth = 1800, options.windowHeight = 1400;
  // Equal to PoseDriver's period, so the run ends on the frame where each throw has reached its
  // lead.
  if (!framed) options.frames = 90;
  const platform::AppDesc desc{
      .name = "quintaro-gallery",
      .title = "Quintaro gallery",
      .scenes = [](platform::Engine& engine) { engine.RegisterScene(0, BuildGallery); },
  };
  const auto result = platform::RunApp(desc, options);
  std::printf("last frame: %d draw calls (%d for shadows), %d instances, %d triangles\n", result.lastFrame.drawCalls,
              result.lastFrame.shadowDrawCalls, result.lastFrame.instances, result.lastFrame.triangles);
  return result.exitCode;
}
