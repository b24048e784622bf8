// What a declared screen costs before its first node is made, the pause screen as the game
// declares it: read from a JSON document (as a file under assets/ would be, checked field by
// field) against the same tree as a C++ table. Building its widgets is timed too, for scale,
// and the interface's node count gives the whole game's figure (in the counters).

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "content/game_app.h"
#include "content/pause_screen.h"
#include "content/screen_table.h"
#include "platform/app/test_app.h"
#include "platform/core/engine.h"
#include "platform/sdk/analytics.h"
#include "platform/storage/json_reader.h"
#include "platform/ui/kit_screen.h"
#include "ratio.h"

namespace {

namespace ui = platform::ui;
using nlohmann::json;

// The pause screen as a document: every field the C++ table sets, named as a reader would
// need them named (anchors, palette colours, emoji, symbols).
constexpr const char* kPauseDocument = R"({
  "modal": {"name": "PauseScreen", "panel": {"anchor": "center", "x": 0, "y": 0, "w": 860, "h": 1080},
            "title": "pause_title", "accent": "blue", "closeButton": false},
  "field": "pause.screen", "action": "pause.resume",
  "children": [
    {"button": {"name": "PauseResume", "at": {"anchor": "center", "x": 0, "y": 250, "w": 640, "h": 150},
                "label": "pause_resume", "symbol": "play", "color": "green"}, "action": "pause.resume"},
    {"button": {"name": "PauseRestart", "at": {"anchor": "center", "x": 0, "y": 70, "w": 640, "h": 150},
                "label": "pause_restart", "icon": "\ud83d\udd04", "color": "orange"}, "action": "pause.restart"},
    {"button": {"name": "PauseSettings", "at": {"anchor": "center", "x": 0, "y": -110, "w": 640, "h": 150},
                "label": "pause_settings", "icon": "\u2699\ufe0f", "color": "blue"}, "action": "pause.settings"},
    {"button": {"name": "PauseHome", "at": {"anchor": "center", "x": 0, "y": -290, "w": 640, "h": 150},
                "label": "pause_home", "icon": "\ud83c\udfe0", "color": "purple"}, "action": "pause.home"}
  ]
})";

float Number(const json& node, const char* key) {
  const json& v = platform::JsonReader::Member(node, key);
  if (!v.is_number()) throw std::runtime_error(std::string("not a number: ") + key);
  return v.get<float>();
}

ui::Place ReadPlace(const json& node) {
  const std::string anchor = platform::JsonReader::StringAt(node, {"anchor"});
  const float x = Number(node, "x"), y = Number(node, "y"), w = Number(node, "w"), h = Number(node, "h");
  if (anchor == "center") return ui::Center(x, y, w, h);
  if (anchor == "top") return ui::Top(x, y, w, h);
  if (anchor == "bottom") return ui::Bottom(x, y, w, h);
  throw std::runtime_error("unknown anchor " + anchor);
}

platform::Vec4 ReadColour(const json& node, const char* key, platform::Vec4 otherwise) {
  const std::string name = platform::JsonReader::StringAt(node, {key});
  if (name.empty()) return otherwise;
  if (name == "green") return ui::palette::kGreen;
  if (name == "blue") return ui::palette::kBlue;
  if (name == "orange") return ui::palette::kOrange;
  if (name == "purple") return ui::palette::kPurple;
  throw std::runtime_error("unknown colour " + name);
}

ui::NodeDecl ReadNode(const json& node) {
  ui::NodeDecl d;
  if (const json& m = platform::JsonReader::Member(node, "modal"); m.is_object()) {
    ui::ModalDesc desc{.name = platform::JsonReader::StringAt(m, {"name"}),
                       .panel = ReadPlace(platform::JsonReader::Member(m, "panel")),
                       .title = platform::JsonReader::StringAt(m, {"title"}),
                       .accent = ReadColour(m, "accent", ui::palette::kBlue)};
    if (const json& c = platform::JsonReader::Member(m, "closeButton"); c.is_boolean()) desc.closeButton = c.get<bool>();
    d.desc = std::move(desc);
  } else if (const json& b = platform::JsonReader::Member(node, "button"); b.is_object()) {
    ui::ButtonDesc desc{.name = platform::JsonReader::StringAt(b, {"name"}),
                        .at = ReadPlace(platform::JsonReader::Member(b, "at")),
                        .label = platform::JsonReader::StringAt(b, {"label"}),
                        .color = ReadColour(b, "color", ui::palette::kGreen)};
    if (std::string icon = platform::JsonReader::StringAt(b, {"icon"}); !icon.empty()) desc.icon = ui::Icon(icon);
    if (platform::JsonReader::StringAt(b, {"symbol"}) == "play") {
      desc.symbol = ui::VectorIcon::Shape::Play;
      desc.useSymbol = true;
    }
    d.desc = std::move(desc);
  } else {
    throw std::runtime_error("a node of no known kind");
  }
  d.field = platform::JsonReader::StringAt(node, {"field"});
  d.action = platform::JsonReader::StringAt(node, {"action"});
  for (const json& child : platform::JsonReader::Member(node, "children")) d.children.push_back(ReadNode(child));
  return d;
}

std::unique_ptr<platform::TestApp> MakeGame() {
  auto app = std::make_unique<platform::TestApp>(game::GameApp());
  app->Step(3);
  return app;
}

void EndGame() {
  platform::Analytics::SetBackend(nullptr);
  platform::Attribution::SetBackend(nullptr);
}

int CountNodes(const platform::Object& o) {
  int n = 1;
  for (int i = 0; i < o.childCount(); ++i) n += CountNodes(*o.child(i));
  return n;
}

void BM_PauseDeclarationFromFile(benchmark::State& state) {
  auto app = MakeGame();  // the icon atlas
  for (auto _ : state) {
    std::optional<json> doc = platform::JsonReader::Parse(kPauseDocument, "the pause screen");
    ui::NodeDecl d = ReadNode(*doc);
    benchmark::DoNotOptimize(d);
  }
  state.counters["nodes"] = 5;
  EndGame();
}
BENCHMARK(BM_PauseDeclarationFromFile)->Unit(benchmark::kMicrosecond);

void BM_PauseDeclarationFromTable(benchmark::State& state) {
  auto app = MakeGame();
  for (auto _ : state) {
    ui::NodeDecl d = game::PauseDeclaration();
    benchmark::DoNotOptimize(d);
  }
  EndGame();
}
BENCHMARK(BM_PauseDeclarationFromTable)->Unit(benchmark::kMicrosecond);

// The builder making the pause screen's widgets from its table, and the nodes the whole
// interface has, so the per-node parse cost reads as a share of start-up.
void BM_PauseScreenBuild(benchmark::State& state) {
  auto app = MakeGame();
  platform::Object* overlay = platform::Engine::Current().FindObject("OverlayCanvas");
  const game::ScreenParts parts{.pause = game::PauseScreen::pauseScreen};
  const ui::ScreenBindings table = game::ScreenTable(parts);
  int interfaceNodes = 0;
  for (const char* root : {"Canvas", "OverlayCanvas", "SplashScreen"})
    if (platform::Object* o = platform::Engine::Current().FindObject(root)) interfaceNodes += CountNodes(*o);
  for (auto _ : state) {
    platform::Object& built = *ui::BuildScreen(*overlay, game::PauseDeclaration(), table).root;
    state.PauseTiming();
    platform::Destroy(built);
    app->Step(1);
    state.ResumeTiming();
  }
  state.counters["interface_nodes"] = interfaceNodes;
  EndGame();
}
BENCHMARK(BM_PauseScreenBuild)->Unit(benchmark::kMicrosecond);

// The name table made once, against a whole game scene built (unloaded, covered and built, as a
// level change does without its save): how much of a scene build one table is.
void BM_ScreenTable(benchmark::State& state) {
  auto app = MakeGame();
  const game::ScreenParts parts{.pause = game::PauseScreen::pauseScreen};
  for (auto _ : state) {
    ui::ScreenBindings table = game::ScreenTable(parts);
    benchmark::DoNotOptimize(table);
  }
  EndGame();
}
BENCHMARK(BM_ScreenTable)->Unit(benchmark::kMicrosecond);

void BM_GameSceneBuild(benchmark::State& state) {
  auto app = MakeGame();
  for (auto _ : state) {
    app->engine().LoadSceneNow(0);
    state.PauseTiming();
    app->Step(1);  // first-active calls, outside the build
    state.ResumeTiming();
  }
  EndGame();
}
BENCHMARK(BM_GameSceneBuild)->Unit(benchmark::kMillisecond);

QUINTARO_RATIO(screen-declaration-file-vs-table, "BM_PauseDeclarationFromFile", "BM_PauseDeclarationFromTable");
QUINTARO_RATIO(screen-table-vs-scene-build, "BM_ScreenTable", "BM_GameSceneBuild");

}  // namespace
