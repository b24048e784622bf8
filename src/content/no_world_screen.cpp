#include "content/no_world_screen.h"

#include "content/level_library.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/storage/paths.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/kit.h"
#include "platform/ui/rect_transform.h"
#include "services/localization_manager.h"
#include "services/localized_text.h"

namespace game {

namespace {
using platform::Object;
namespace ui = platform::ui;
namespace palette = platform::ui::palette;
}  // namespace

std::string WhyNoPlayableLevel() {
  const LevelLibrary& levels = LevelLibrary::Shipped();
  std::string missing;
  if (levels.stageLevels.empty()) missing = "no stage levels";
  // Every player meets the gift level on level 3; without one, level 3 could never be passed.
  if (levels.dailyRewardLevels.empty()) missing += std::string(missing.empty() ? "" : " and ") + "no daily gift levels";
  if (missing.empty()) return {};
  std::string why = missing + " in " + platform::Paths::AssetPath() + "/levels/levels.json";
  if (!levels.errors.empty()) {
    why += " (" + levels.errors.front();
    if (levels.errors.size() > 1) why += "; and " + std::to_string(levels.errors.size() - 1) + " more";
    why += ")";
  }
  return why;
}

void BuildNoWorldScene() {
  Object& managers = platform::CreateObject("Managers", nullptr);
  platform::CreateObject("LocalizationManager", &managers).AddComponent<LocalizationManager>().localizedTexts[0] =
      "localization/English.json";

  Object& canvas = platform::CreateObject("Canvas", nullptr);
  canvas.AddComponent<platform::RectTransform>();
  canvas.AddComponent<platform::Canvas>();
  Object& back = ui::MakeGroup(canvas, {.name = "NoWorldBackground"});
  back.AddComponent<platform::Image>().color = ui::Darker(palette::kBlue, 0.65f);
  ui::RoundedBox& panel = ui::MakePanel(canvas, {.name = "NoWorldPanel", .at = ui::Center(0, 0, 940, 1100)});
  Object& card = panel.object();
  auto text = [&card](const char* name, const char* key, const std::string& english, float y, float height, float size,
                      bool wrap) -> platform::Text& {
    platform::Text& t = ui::MakeText(card, {.name = name, .at = ui::Top(0, y, 820, height), .text = english, .size = size,
                                            .color = palette::kInk, .look = ui::TextLook::Plain, .wrap = wrap});
    if (key) t.object().AddComponent<LocalizedText>().key = key;
    return t;
  };
  text("NoWorldTitle", "no_world_title", "The game cannot start", -90, 130, 72, false);
  text("NoWorldBody", "no_world_body", "None of its levels could be built, so there is nothing to play.", -250, 220, 50,
       true);
  // The file names and the reason, as they are: for whoever mends the installation.
  text("NoWorldReason", nullptr, WhyNoPlayableLevel(), -500, 380, 38, true);
  platform::Button& quit = ui::MakeButton(card, {.name = "NoWorldQuit", .at = ui::Bottom(0, 90, 460, 150), .label = " ",
                                           .color = palette::kRed,
                                           .onClick = [] { platform::Engine::Current().RequestQuit(); }});
  if (platform::Text* label = quit.label()) label->object().AddComponent<LocalizedText>().key = "no_world_quit";
}

}  // namespace game
