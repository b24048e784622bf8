// The quintaro executable: the game scene, windowed when a display is there (or offscreen for
// --screenshot), headless otherwise. Desktop and test flags as in platform/app/options.h, plus
// --dump-state FILE: at exit, write the live game state as one JSON object;
// --dump-ui FILE: at exit, write every visible control and text with its screen rect;
// --autoplay-report FILE: with --autoplay, write each level's result as JSON.
// --probe-rests: with --autoplay, also sweep simulated throws from every passer for soft locks.
// --accept-offers: with --autoplay, take the video offers (continue, coin bonus, more keys, gift)
// and print the coins each screen paid; the run fails when they do not add up.
// --aim-error SIGMA, --aim-seed N, --route next|far: with --autoplay, aim as a person does.

#include <charconv>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "autoplay/auto_player.h"
#include "content/game_app.h"
#include "content/level_library.h"
#include "content/state_dump.h"
#include "platform/app/app.h"
#include "platform/app/options.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/ui/ui_query.h"

namespace {

struct GameArgs {
  platform::AppOptions app;
  std::string dumpState;
  std::string dumpUi;
  std::string autoplayReport;
  bool probeRests = false;
  bool acceptOffers = false;
  double aimError = 0;
  uint64_t aimSeed = 1;
  bot::Route route = bot::Route::Far;
};

template <class N>
bool ParseNumber(const std::string& text, N& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

GameArgs Parse(int argc, char** argv) {
  GameArgs args;
  std::vector<const char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--dump-state" || a == "--dump-ui" || a == "--autoplay-report") {
      if (i + 1 >= argc) {
        args.app.error = a + " needs a file";
        return args;
      }
      (a == "--dump-state" ? args.dumpState : a == "--dump-ui" ? args.dumpUi : args.autoplayReport) = argv[++i];
    } else if (a == "--probe-rests") {
      args.probeRests = true;
    } else if (a == "--accept-offers") {
      args.acceptOffers = true;
    } else if (a == "--aim-error" || a == "--aim-seed" || a == "--route") {
      if (i + 1 >= argc) {
        args.app.error = a + " needs a value";
        return args;
      }
      const std::string v = argv[++i];
      bool ok = true;
      if (a == "--aim-error") ok = ParseNumber(v, args.aimError) && args.aimError >= 0 && args.aimError <= 0.5;
      else if (a == "--aim-seed") ok = ParseNumber(v, args.aimSeed);
      else if (auto route = bot::RouteFromName(v)) args.route = *route;
      else ok = false;
      if (!ok) {
        args.app.error = a == "--aim-error" ? "--aim-error wants a fraction from 0 to 0.5 (0.06 is 6 %), not '" + v + "'"
                         : a == "--aim-seed" ? "--aim-seed wants a whole number, not '" + v + "'"
                                             : "--route wants next or far, not '" + v + "'";
        return args;
      }
    } else {
      rest.push_back(argv[i]);
    }
  }
  args.app = platform::ParseAppOptions(static_cast<int>(rest.size()), rest.data());
  return args;
}

// Keeps the latest state of each frame and writes it when the engine goes, so the file holds
// the state at exit however the run ended (frame count, closed window).
class StateDumpModule : public platform::EngineModule {
 public:
  explicit StateDumpModule(std::string path) : path_(std::move(path)) {}
  ~StateDumpModule() override {
    std::ofstream out(path_, std::ios::trunc);
    out << last_.dump(2) << "\n";
    if (!out) platform::Log::Error("cannot write state to " + path_);
  }
  void LateFrame() override { last_ = game::DumpState(); }

 private:
  std::string path_;
  nlohmann::json last_ = nlohmann::json::object();
};

// The autoplayer's table once it has played its levels, or as far as it got.
int ReportAutoplay(platform::Engine& engine, const std::string& file, bool countCoins) {
  auto* player = engine.GetModule<bot::AutoPlayer>();
  if (!player) return 0;
  std::fputs(bot::FormatReport(player->reports()).c_str(), stdout);
  const bool coinsCounted = countCoins;
  if (coinsCounted) {
    std::fputs(bot::FormatCoinTable(player->coinRows()).c_str(), stdout);
    std::fputs(bot::FormatOffers(player->offersTaken()).c_str(), stdout);
  }
  if (!file.empty()) {
    nlohmann::json all = nlohmann::json::array();
    for (const auto& r : player->reports()) all.push_back(bot::ToJson(r));
    if (!platform::WriteFileAtomic(file, all.dump(1) + "\n")) platform::Log::Error("cannot write " + file);
  }
  if (coinsCounted && !bot::CoinsAddUp(player->coinRows())) return 1;
  return player->playedAll() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const GameArgs args = Parse(argc, argv);
  if (!args.app.error.empty() || args.app.help) {
    std::fprintf(args.app.help ? stdout : stderr, "%s%susage: quintaro [flags]\n%s"
                 "  --dump-state FILE at exit, write the game state as JSON\n"
                 "  --dump-ui FILE    at exit, write every visible control and text (screen rect in pixels,\n"
                 "                    text, interactable, the control topmost at its centre) as JSON\n"
                 "  --autoplay-report FILE  with --autoplay: write each level's result as JSON\n"
                 "  --probe-rests     with --autoplay: sweep simulated throws from every passer for soft locks\n"
                 "  --accept-offers   with --autoplay: take the video offers and print the coins each screen paid\n"
                 "  --aim-error SIGMA with --autoplay: aim as a person does, the drag's length off by\n"
                 "                    N(0, SIGMA) and its angle by N(0, 100 SIGMA) degrees (0.06: 6 %%)\n"
                 "  --aim-seed N      the aim error's own random stream\n"
                 "  --route next|far  throw to the nearest passer ahead, or as far as a throw gets (default)\n",
                 args.app.error.c_str(), args.app.error.empty() ? "" : "\n", platform::AppOptionsUsage());
    return args.app.help ? 0 : 2;
  }
  // A refused level file ends the run with its reason rather than playing another level.
  if (!args.app.levelFile.empty()) {
    if (const auto error = game::LevelLibrary::SetSingleLevelFile(args.app.levelFile); !error.empty()) {
      std::fprintf(stderr, "quintaro: --level: %s\n", error.c_str());
      return 2;
    }
  }

  platform::AppDesc desc = game::GameApp();
  desc.modules = [&args, gameModules = desc.modules](platform::Engine& engine, platform::Host host) {
    gameModules(engine, host);
    if (!args.dumpState.empty()) engine.AddModule(std::make_unique<StateDumpModule>(args.dumpState));
    if (!args.dumpUi.empty()) engine.AddModule(std::make_unique<platform::ui::UiDumpModule>(args.dumpUi));
    if (args.app.autoplayLevels > 0) {
      bot::AutoPlayerOptions o;
      o.levels = args.app.autoplayLevels;
      o.probeRests = args.probeRests;
      o.acceptOffers = args.acceptOffers;
      o.aimError = args.aimError;
      o.aimSeed = args.aimSeed;
      o.route = args.route;
      o.touchOrigin = {args.app.windowWidth * 0.2f, args.app.windowHeight * 0.25f};
      engine.AddModule(std::make_unique<bot::AutoPlayer>(o));
    }
  };
  // Autoplay runs until its levels are played, with a generous bound of ten minutes of game
  // time per level so a level it cannot finish still ends the run.
  desc.headlessFrames = [&args](platform::Engine& engine) -> int64_t {
    return engine.GetModule<bot::AutoPlayer>() ? int64_t{args.app.autoplayLevels} * 36000 : 0;
  };
  desc.finished = [](platform::Engine& engine) {
    auto* autoplayer = engine.GetModule<bot::AutoPlayer>();
    return autoplayer && autoplayer->done();
  };
  desc.headlessExitCode = [&args](platform::Engine& engine) { return ReportAutoplay(engine, args.autoplayReport, args.acceptOffers); };
  return platform::RunApp(desc, args.app).exitCode;
}
