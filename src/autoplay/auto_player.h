#pragma once
// The autoplayer: plays the game scene through the same touch input a person uses. For the held
// ball it searches drag vectors against the ball's flight (the aim line's ballistic sampling,
// checked against the level's solids and death volumes), drags for a quarter of a second and
// releases. A throw that fails teaches it: a throw that failed is not thrown again as it was,
// the next try from the same passer takes the next candidate. With an aim error it plays as a
// person does (a drag a little too long or short, a little off in angle, and a route of its
// own), which is how the level check measures difficulty. It reports per level whether it was
// won, the throws used, the medal and the coins.

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/ui/ui_query.h"
#include "autoplay/coin_ledger.h"
#include "autoplay/throw_simulator.h"

namespace bot {

struct LevelReport {
  int level = 0;          // the game's level counter when it was played
  std::string kind;       // "stage", "daily" or "procedural"
  std::string name;       // the level template's root name
  bool won = false;
  int throws = 0;          // in the attempt that ended the level (the medal counts these)
  int tries = 1;           // attempts: failed ones and the last
  int loseScreens = 0;     // attempts that reached the goal over the bronze limit (the lose screen)
  int totalThrows = 0;     // over every attempt
  int medal = 0;          // 3 gold, 2 silver, 1 bronze, 0 none
  int bronzeLimit = 0;
  int coins = 0;          // picked up in the level
  int coinsShown = -1;     // left standing by the coins' own overlap test at the level's start
  // What planning cost over the level: throws decided, throws simulated, fixed steps stepped
  // by the simulation, and the wall time spent planning.
  int decisions = 0;
  int simulated = 0;
  long long simSteps = 0;
  double planSeconds = 0;
  // Throws that only a fallback ended, or nothing did: the ball wedged where the stuck-ball
  // rule finds no floor, fell out of the level, or flew on until the reset was pressed. Found
  // in play and by a sweep of simulated throws from every passer. Where the first one was.
  int softLocks = 0;
  std::string softLockAt;
};

// Which throw a player picks among those that get through: the farthest reach (the goal when it
// can, else the farthest passer: few throws) or the nearest passer ahead (the careful way; once a
// lose screen has taught it the bronze limit, it skips as few passers as it needs to keep to it).
enum class Route { Far, Next };
const char* RouteName(Route route);
std::optional<Route> RouteFromName(std::string_view name);

struct AutoPlayerOptions {
  int levels = 1;             // levels to play before done() holds
  int maxThrows = 40;         // a level still unwon after this many throws is given up
  int maxTries = 12;          // or after this many failed attempts
  int dragFrames = 15;        // a quarter of a second at 60 frames a second
  platform::Vec2 touchOrigin{200, 400};  // pixels from the bottom left, clear of the HUD
  bool advance = true;        // move on to the next level after each one
  bool probeRests = false;    // sweep simulated throws from every passer for soft locks
  // Video offers a person may take or leave: with this, the continue, the coin bonus, more
  // chest keys and the gift are taken; without, only the gift and a new character are.
  bool acceptOffers = false;
  // The person model: each drag's length is scaled by (1 + N(0, aimError)) and its angle turned
  // by N(0, 100 x aimError) degrees (0.06: 6 % and 6 degrees), drawn from aimSeed's own stream.
  double aimError = 0;
  uint64_t aimSeed = 1;
  Route route = Route::Far;
};

// One candidate throw: where it aims, the drag in pixels and the launch velocity it gives.
struct PlannedThrow {
  platform::Vec3 target{0.0f};
  platform::Vec2 drag{0.0f};
  platform::Vec3 velocity{0.0f};
  bool confirmed = false;  // the simulated throw reached its target or farther
  int keys = 0;            // keys the simulated throw collected
};

struct PlanCost {
  int simulated = 0;
  long long steps = 0;
  double seconds = 0;
};

struct PlanOptions {
  const GoalTracker* goal = nullptr;  // a moving goal is led to where it will be
  double releaseDelay = 0.27;         // seconds from planning to release (the drag)
  int maxSimulated = 100;             // throws simulated per decision
  int maxSteps = 350;                 // fixed steps per simulated throw
  Route route = Route::Far;           // the order of the confirmed throws
  int skip = 0;                       // the careful route: nearest passers it must pass over
  bool thorough = false;              // a finer sweep and more throws simulated (after failures)
  bool seekKeys = false;              // a player after the chests: a throw through a key first
};

// Candidate throws for the ball now held, best first: the aim line's sampling is the fast first
// filter, and a simulation of the throw in a copy of the physics world confirms the choice or,
// where the sampling is cut short, searches bank shots, trampolines and portals.
std::vector<PlannedThrow> PlanThrows(const PlanOptions& options = {}, PlanCost* cost = nullptr);

class AutoPlayer : public platform::EngineModule {
 public:
  explicit AutoPlayer(AutoPlayerOptions options = {});
  // Added after the input module: touches fed here become the next frame's.
  void PollInput() override;
  void OnSceneUnload() override;
  // Like a person's hand on the screen: while it plays, it reads every frame.
  double SecondsUntilNeeded() const override { return done() ? kForever : 0.0; }

  // Every level played, or one given up: from there a person has no way on by touch.
  // Taking offers, the last level's screens are also played out, so its coins are counted.
  bool done() const { return gaveUp_ || (playedAll() && (!options_.acceptOffers || coinRows_.size() >= reports_.size())); }
  bool playedAll() const { return static_cast<int>(reports_.size()) >= options_.levels; }
  const std::vector<LevelReport>& reports() const { return reports_; }
  // One row per level that reached its next-level button: the coins the screens paid.
  const std::vector<CoinRow>& coinRows() const { return coinRows_; }
  const OffersTaken& offersTaken() const { return offers_; }

 private:
  enum class State { Watch, Dragging, Flying };
  void StartThrow();
  void ProbeRests();
  void SoftLock(const std::string& what, platform::Vec3 at);
  void Finish(bool won);
  // The next tap a person would make on the screens after the goal, and what it is.
  std::optional<std::pair<platform::Vec2, std::string>> EndScreenTap(const platform::ui::UiSnapshot& ui) const;
  // Reads what the screens show as paid into this level's coin row.
  void ReadCoins(const platform::ui::UiSnapshot& shown);

  AutoPlayerOptions options_;
  std::vector<LevelReport> reports_;
  State state_ = State::Watch;
  int frame_ = 0;         // frames in the current state
  int sceneFrames_ = 0;   // frames since the level's scene loaded
  int coinsShown_ = -1;
  int heldFrames_ = 0;    // frames the ball has rested in the same hands
  const void* holder_ = nullptr;
  // Throws that failed, per holder: the drag intended and how often it failed, and the drags
  // actually released. A candidate that failed (twice, when the aim is a person's) is passed
  // over; one released exactly as before is never thrown again.
  struct Failed {
    platform::Vec2 intended{0.0f};
    int times = 0;
  };
  std::map<const void*, std::vector<Failed>> failed_;
  std::map<const void*, std::vector<platform::Vec2>> released_;
  std::map<const void*, int> spentRounds_;  // every candidate spent: variations around them
  void RememberFailure();
  platform::Vec2 Choose(const std::vector<PlannedThrow>& plans);
  platform::Vec2 AimError(platform::Vec2 drag);
  std::mt19937_64 aimRandom_;
  platform::Vec2 intended_{0.0f};  // the drag chosen before the aim error
  platform::Vec2 releasedDrag_{0.0f};
  PlannedThrow throw_;
  int dragStep_ = 0;
  int shotsBefore_ = 0;
  bool levelDone_ = false;
  bool gaveUp_ = false;
  bool lostByThrows_ = false;  // the goal reached over the bronze limit: the lose screen's retry
  // Video offers are tapped once: without a video the tap does nothing and the way on is next.
  bool giftTried_ = false;
  bool characterTried_ = false;
  bool bonusTried_ = false;
  bool chestMet_ = false;  // this level's chest screen counted
  int deaths_ = 0;
  int loseScreens_ = 0;
  int failedThrows_ = 0;
  int screenFrames_ = 0;
  int originIndex_ = 0;
  platform::Vec2 origin_{0.0f};  // where the current drag began
  std::optional<platform::Vec2> tapUp_;  // the release of a tap begun last frame
  GoalTracker goal_;
  PlanCost cost_;
  int decisions_ = 0;
  std::map<const void*, bool> probed_;
  CoinRow coinRow_;
  bool coinRowDone_ = false;
  std::vector<CoinRow> coinRows_;
  OffersTaken offers_;
  int softLocks_ = 0;
  std::string softLockAt_;
};

// The report as a fixed-width table with a summary line.
std::string FormatReport(const std::vector<LevelReport>& reports);
nlohmann::json ToJson(const LevelReport& r);
std::optional<LevelReport> ReportFromJson(const nlohmann::json& j);

}  // namespace bot
