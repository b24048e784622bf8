#include "content/no_world_screen.h"

#include <utility>

#include "content/level_library.h"
#include "content/screen_table.h"
#include "platform/core/object.h"
#include "platform/storage/paths.h"
#include "platform/ui/canvas.h"
#include "platform/ui/kit.h"
#include "platform/ui/kit_screen.h"
#include "platform/ui/rect_transform.h"
#include "services/localization_manager.h"

namespace game {

namespace {
using platform::Object;
namespace ui = platform::ui;
namespace palette = platform::ui::palette;

ui::Observed<std::string>& Reason() {
  static ui::Observed<std::string> reason;
  return reason;
}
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

const ui::Observed<std::string>& NoWorldReason() { return Reason(); }
void SetNoWorldReason(std::string why) { Reason().Set(std::move(why)); }

// It is the screen of a broken install, where the language file may be missing too: each key
// carries its English words for that case.
ui::NodeDecl NoWorldDeclaration() {
  auto text = [](const char* name, float y, float height, float size, bool wrap) {
    return ui::TextDesc{.name = name, .at = ui::Top(0, y, 820, height), .size = size, .color = palette::kInk,
                        .look = ui::TextLook::Plain, .wrap = wrap};
  };
  ui::TextDesc title = text("NoWorldTitle", -90, 130, 72, false);
  title.text = "no_world_title";
  ui::TextDesc body = text("NoWorldBody", -250, 220, 50, true);
  body.text = "no_world_body";
  ui::NodeDecl panel{.desc = ui::PanelDesc{.name = "NoWorldPanel", .at = ui::Center(0, 0, 940, 1100)}};
  panel.children = {
      {.desc = title, .fallback = "The game cannot start"},
      {.desc = body, .fallback = "None of its levels could be built, so there is nothing to play."},
      // The file names and the reason, as they are: for whoever mends the installation.
      {.desc = text("NoWorldReason", -500, 380, 38, true), .value = "noWorld.reason"},
      {.desc = ui::ButtonDesc{.name = "NoWorldQuit", .at = ui::Bottom(0, 90, 460, 150), .label = "no_world_quit", .color = palette::kRed},
       .action = "app.quit",
       .fallback = "Quit"},
  };
  ui::NodeDecl screen{.desc = ui::GroupDesc{.name = "NoWorldScreen"}};
  screen.children = {{.desc = ui::IconDesc{.name = "NoWorldBackground", .at = ui::Stretch(), .color = ui::Darker(palette::kBlue, 0.65f)}},
                     std::move(panel)};
  return screen;
}

void BuildNoWorldScene() {
  Object& managers = platform::CreateObject("Managers", nullptr);
  platform::CreateObject("LocalizationManager", &managers).AddComponent<LocalizationManager>().localizedTexts[0] =
      "localization/English.json";

  Object& canvas = platform::CreateObject("Canvas", nullptr);
  canvas.AddComponent<platform::RectTransform>();
  canvas.AddComponent<platform::Canvas>();
  SetNoWorldReason(WhyNoPlayableLevel());
  BuildDeclared(canvas, "NoWorldScreen");
}

}  // namespace game
