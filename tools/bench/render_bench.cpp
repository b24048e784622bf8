// Cost of building and submitting one frame of a 500-object scene at 540 x 960: our instanced
// path against the same renderer drawing the same meshes one call each. Two drivers: the real one (Mesa, GPU work
// waited for outside the timed region) and a null table where every GL call returns at once,
// which isolates our own CPU work from the software rasteriser's.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <type_traits>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/window.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/gl.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_module.h"
#include "platform/render/renderer.h"
#include "ratio.h"

using namespace platform;
namespace r = platform::render;

namespace {

constexpr int kObjects = 500;
const glm::ivec2 kSize(540, 960);

struct Gpu {
  std::unique_ptr<Window> window;
  std::unique_ptr<r::Renderer> renderer;
  bool ok = false;
};

Gpu& SharedGpu() {
  static Gpu* gpu = [] {
    auto* g = new Gpu();  // lives for the process: the context must outlive every benchmark
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    g->window = Window::Create({.title = "bench", .width = kSize.x, .height = kSize.y, .hidden = true}, &error);
    if (!g->window) return g;
    g->renderer = std::make_unique<r::Renderer>();
    g->ok = g->renderer->Init(false, &error);
    return g;
  }();
  return *gpu;
}

// A level-like scene: a few primitive meshes and themed materials over many objects.
struct Scene {
  Engine engine;
  Camera* camera = nullptr;
  std::vector<Object*> movers;
  Scene() {
    engine.RegisterScene(0, [this] {
      Object& cam = CreateObject("Main Camera");
      cam.tag = "MainCamera";
      cam.transform().SetPosition({0, 8, -30});
      cam.transform().SetEulerAngles({12, 0, 0});
      camera = &cam.AddComponent<Camera>();
      CreateObject("Sun").AddComponent<Light>();
      const r::MeshPtr meshes[] = {r::primitives::Box(), r::primitives::RoundedBox({1, 1, 1}, 0.2f),
                                   r::primitives::Sphere(), r::primitives::Cylinder(), r::primitives::Capsule(),
                                   r::primitives::Torus(), r::primitives::Cone()};
      std::vector<r::MaterialPtr> materials;
      for (int i = 0; i < 10; ++i) materials.push_back(std::make_shared<r::Material>("m", glm::vec4(i / 10.0f, 0.6f, 0.4f, 1)));
      for (int i = 0; i < kObjects; ++i) {
        Object& o = CreateObject("prop");
        o.transform().SetPosition({float(i % 25) * 2.0f - 25.0f, float(i / 100), float(i / 25 % 4) * 3.0f});
        auto& mr = o.AddComponent<MeshRenderer>();
        mr.mesh = meshes[i % 7];
        mr.sharedMaterial = materials[i % 10];
        if (i % 10 == 0) movers.push_back(&o);
      }
    });
    engine.LoadSceneNow(0);
    Screen::width = kSize.x;
    Screen::height = kSize.y;
  }
  void Animate(int frame) {
    for (Object* o : movers) o->transform().SetEulerAngles({0, float(frame % 360), 0});
  }
};

r::Environment Env() {
  r::Environment env;
  env.shadowCenter = {0, 0, 5};
  env.shadowRadius = 30;
  return env;
}

// ---- a GL table whose every call returns at once -----------------------------------------
template <class F>
struct Null;
template <class R, class... A>
struct Null<R (*)(A...)> {
  static R Call(A...) {
    if constexpr (!std::is_void_v<R>) return R{};
  }
};

struct NullDriver {
#define QUINTARO_SAVE(UPPER, Name) PFNGL##UPPER##PROC Name = gl::Name;
  PLATFORM_GL_FUNCS(QUINTARO_SAVE)
#undef QUINTARO_SAVE
  NullDriver() {
#define QUINTARO_NULL(UPPER, Name) gl::Name = &Null<PFNGL##UPPER##PROC>::Call;
    PLATFORM_GL_FUNCS(QUINTARO_NULL)
#undef QUINTARO_NULL
  }
  ~NullDriver() {
#define QUINTARO_RESTORE(UPPER, Name) gl::Name = Name;
    PLATFORM_GL_FUNCS(QUINTARO_RESTORE)
#undef QUINTARO_RESTORE
  }
};

template <bool kOurs, bool kNull>
void FrameSubmit(benchmark::State& state) {
  Gpu& g = SharedGpu();
  if (!g.ok) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  Scene scene;
  r::RenderList list;
  const r::Environment env = Env();
  // Warm up on the real driver so meshes are uploaded before any null run.
  RenderModule::Collect(*scene.camera, list);
  g.renderer->Render(list, scene.camera->view(), env, kSize);
  gl::Finish();
  // The baseline is the same renderer, same passes and shaders, with one draw per object.
  g.renderer->batching = kOurs;
  std::unique_ptr<NullDriver> null;
  if (kNull) null = std::make_unique<NullDriver>();
  int frame = 0;
  for (auto _ : state) {
    scene.Animate(++frame);
    RenderModule::Collect(*scene.camera, list);
    g.renderer->Render(list, scene.camera->view(), env, kSize);
    if (!kNull) {
      // The rasteriser's own work is not ours to measure.
      state.PauseTiming();
      gl::Finish();
      state.ResumeTiming();
    }
  }
  null.reset();
  state.counters["draws"] = g.renderer->lastFrame().drawCalls + g.renderer->lastFrame().shadowDrawCalls;
  g.renderer->batching = true;
}

void BM_FrameSubmitOurs(benchmark::State& s) { FrameSubmit<true, false>(s); }
void BM_FrameSubmitOneCallEach(benchmark::State& s) { FrameSubmit<false, false>(s); }
void BM_FrameSubmitOursNullDriver(benchmark::State& s) { FrameSubmit<true, true>(s); }
void BM_FrameSubmitOneCallEachNullDriver(benchmark::State& s) { FrameSubmit<false, true>(s); }

}  // namespace

BENCHMARK(BM_FrameSubmitOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameSubmitOneCallEach)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameSubmitOursNullDriver)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameSubmitOneCallEachNullDriver)->Unit(benchmark::kMicrosecond);
// Our CPU time to build and submit a frame, the software rasteriser excluded: the goal figure.
QUINTARO_RATIO(frame-submit, "BM_FrameSubmitOursNullDriver", "BM_FrameSubmitOneCallEachNullDriver");
// The same through Mesa's software driver, whose vertex work runs on the submitting thread and
// dominates both sides; shown for completeness.
QUINTARO_RATIO(frame-submit-software-gl, "BM_FrameSubmitOurs", "BM_FrameSubmitOneCallEach");
