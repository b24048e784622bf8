#include "autoplay/auto_player.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "economy/daily_video_manager.h"
#include "game/game_manager.h"
#include "level/coin.h"
#include "level/level_manager.h"
#include "level/level_parts.h"
#include "level/the_level.h"
#include "level/tween_animation.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/effects/trajectory.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/sdk/service_screens.h"
#include "platform/sdk/test_ad_network.h"
#include "platform/ui/ui_query.h"
#include "platform/sdk/services_module.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_system.h"
#include "platform/ui/kit.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen_stack.h"
#include "player/bob.h"
#include "player/contact_tags.h"
#include "player/player.h"
#include "services/screen_names.h"
#include "ui/coin_reward.h"
#include "ui/ui_manager.h"

namespace bot {

namespace {
using platform::Object;
using platform::Vec2;
using platform::Vec3;

// =====================================================================================
// Reading the scene
// =====================================================================================

template <typename F>
void ForEachRoot(F&& f) {
  auto* engine = platform::Engine::CurrentOrNull();
  if (!engine) return;
  for (const auto& o : engine->objects())
    if (o && !o->parent() && o->activeInHierarchy()) f(*o);
}

// A volume a clear throw stays out of, as a world box: those that end the attempt, and those
// that bend the flight past what the ballistic sampling can follow (wind, low gravity, portals,
// trampolines). Rotation is ignored: levels keep them axis-aligned.
struct Hazard {
  Vec3 lo, hi;
};

std::vector<Hazard> Hazards() {
  std::vector<Hazard> out;
  ForEachRoot([&](Object& root) {
    for (auto* c : root.GetComponentsInChildren<platform::BoxCollider>()) {
      const auto& tag = c->object().tag;
      namespace t = game::tags;
      static constexpr std::string_view kAvoid[] = {t::kDeath, t::kDeathEnd, t::kWater,      t::kWind,
                                                    t::kZeroGravity, t::kPortal, t::kTrampoline, t::kPipe};
      if (std::none_of(std::begin(kAvoid), std::end(kAvoid), [&](std::string_view k) { return tag == k; })) continue;
      const Vec3 half = c->size() * c->transform().lossyScale() * 0.5f;
      const Vec3 at = c->transform().position();
      out.push_back({at - half, at + half});
    }
    for (auto* c : root.GetComponentsInChildren<platform::SphereCollider>()) {
      if (c->object().tag != game::tags::kPortal) continue;
      const Vec3 half(c->radius() * c->transform().lossyScale().x);
      out.push_back({c->transform().position() - half, c->transform().position() + half});
    }
  });
  return out;
}

bool InHazard(const std::vector<Hazard>& hazards, Vec3 p, float r) {
  for (const auto& h : hazards)
    if (p.x > h.lo.x - r && p.x < h.hi.x + r && p.y > h.lo.y - r && p.y < h.hi.y + r) return true;
  return false;
}

std::vector<game::Bob*> PassersAhead(float x) {
  std::vector<game::Bob*> out;
  ForEachRoot([&](Object& root) {
    for (auto* b : root.GetComponentsInChildren<game::Bob>())
      if (b->transform().position().x > x + 1.0f) out.push_back(b);
  });
  std::sort(out.begin(), out.end(),
            [](auto* a, auto* b) { return a->transform().position().x < b->transform().position().x; });
  return out;
}

// Trampolines, portal entries and pipe mouths ahead: aimed at too, since what they do to the
// flight is for the simulation to follow.
std::vector<Vec3> Launchers(float x) {
  std::vector<Vec3> out;
  ForEachRoot([&](Object& root) {
    for (auto* c : root.GetComponentsInChildren<platform::Collider>()) {
      const auto& tag = c->object().tag;
      if (tag != game::tags::kTrampoline && tag != game::tags::kPortal && tag != game::tags::kPipe) continue;
      const Vec3 at = c->transform().position();
      if (at.x > x + 1.0f) out.push_back(at + Vec3(0, 0.3f, 0));
    }
  });
  return out;
}

// The keys still standing ahead of x.
std::vector<Vec3> KeysAhead(float x) {
  std::vector<Vec3> out;
  ForEachRoot([&](Object& root) {
    for (auto* c : root.GetComponentsInChildren<platform::Collider>()) {
      if (c->object().tag != game::tags::kKey || !c->isActiveAndEnabled()) continue;
      const Vec3 at = c->transform().position();
      if (at.x > x + 0.5f) out.push_back(at);
    }
  });
  return out;
}

Object* Net() {
  auto* levels = game::LevelManager::levelManager;
  return game::level_parts::GoalNet(levels ? levels->goal.get() : nullptr);
}

// The screen point at the centre of a shown button, where a finger would tap it.
std::optional<Vec2> ShownButton(platform::Button* b) {
  if (!b || !b->isActiveAndEnabled()) return std::nullopt;
  auto* rect = b->GetComponent<platform::RectTransform>();
  if (!rect) return std::nullopt;
  return rect->ScreenRect().center();
}

// Whether a screen other than the level's own is up, or a layer is open over it.
bool ScreenUp() {
  const auto* stack = platform::ui::ScreenStack::Find();
  return stack == nullptr || stack->top() != game::screens::kGame || platform::ui::ModalLayer::Topmost() != nullptr;
}

// A screen in the way of play that a person would close: an ad's close button once it shows,
// the rating prompt's decline, the continue offer (taken, or declined once the no-thanks is
// there), the game's rate screen, the daily gift's claim.
// Vec2(-1): a screen to wait on. `continued` says the tap takes the continue.
std::optional<Vec2> ScreenToDismiss(const platform::ui::UiSnapshot& ui, bool acceptOffers, bool& continued) {
  continued = false;
  auto* engine = platform::Engine::CurrentOrNull();
  if (!engine) return std::nullopt;
  if (auto* services = engine->GetModule<platform::ServicesModule>())
    if (auto* screens = services->screens()) {
      // A video still counting down is watched to its end: skipping it would forgo its reward.
      const auto* network = dynamic_cast<const platform::TestAdNetwork*>(&platform::AdNetwork::Get());
      if (network && network->overlay().kind == platform::AdKind::Rewarded && network->overlay().secondsLeft > 0)
        return Vec2(-1);
      if (auto at = ShownButton(screens->closeButton())) return at;
      if (auto at = ShownButton(screens->declineButton())) return at;
      // An ad still counting down: nothing to tap yet, and nothing else to do.
      if (screens->adCard() && screens->adCard()->activeInHierarchy()) return Vec2(-1);
    }
  if (acceptOffers)
    if (auto at = platform::ui::TapPoint(ui, "ContinueButton")) {
      continued = true;
      return at;
    }
  if (auto at = platform::ui::TapPoint(ui, "ContinueNoThanks")) return at;
  // The continue offer waits for its no-thanks to arm.
  if (auto* o = engine->FindObject("ContinueScreen"); o && o->activeInHierarchy()) return Vec2(-1);
  if (auto at = platform::ui::TapPoint(ui, "RateNo")) return at;
  if (auto at = platform::ui::TapPoint(ui, "DailyClaimButton")) return at;
  return std::nullopt;
}

// The number a visible text shows, 0 when it is not on screen.
int NumberOfText(const platform::ui::UiSnapshot& ui, std::string_view name) {
  for (const auto& e : ui.elements)
    if (e.kind == platform::ui::UiElement::Kind::Text && e.name == name) return NumberIn(e.text);
  return 0;
}

// =====================================================================================
// Planning
// =====================================================================================

// The launch velocity that passes through `target` on the way down, rising at `vy`.
std::optional<Vec3> LaunchThrough(Vec3 from, Vec3 target, float vy, float g) {
  const float dy = target.y - from.y, disc = vy * vy - 2 * g * dy;
  if (disc < 0) return std::nullopt;
  const float t = (vy + std::sqrt(disc)) / g;
  if (t <= 0.05f) return std::nullopt;
  return Vec3((target.x - from.x) / t, vy, 0);
}

// Follows the flight step by step (the aim line's integration) until it passes the target's x.
// Clear when nothing solid but the target itself and no hazard is met on the way.
bool FlightIsClear(Vec3 from, Vec3 velocity, Vec3 target, float gravity, float radius, uint32_t solidMask,
                   const std::vector<Hazard>& hazards) {
  platform::TrajectoryParams params;
  params.start = from;
  params.velocity = velocity;
  params.gravity = Vec3(0, -gravity, 0);
  params.stepsPerPoint = 1;
  params.maxPoints = 400;
  bool blocked = false;
  const auto test = [&](const glm::vec3& a, const glm::vec3& b) -> std::optional<glm::vec3> {
    if (a.x > target.x + 0.2f) return a;  // past the target: stop sampling
    const Vec3 d = b - a;
    const float len = glm::length(d);
    platform::RaycastHit hit;
    if (len > 1e-5f && platform::Physics::SphereCast(a, radius, d / len, &hit, len, solidMask)) {
      // Touching the target's own stand or catch body on arrival is the catch itself.
      if (glm::length(hit.point - target) > 1.2f) blocked = true;
      return hit.point;
    }
    if (InHazard(hazards, b, radius)) {
      blocked = true;
      return b;
    }
    return std::nullopt;
  };
  const auto path = platform::SampleTrajectory(params, test);
  return !blocked && !path.points.empty() && path.points.back().x >= target.x - 1.2f;
}
}  // namespace

std::vector<PlannedThrow> PlanThrows(const PlanOptions& options, PlanCost* cost) {
  const auto started = std::chrono::steady_clock::now();
  std::vector<PlannedThrow> keyed, clear, unchecked;  // keyed: aimed through a key, tried first
  auto* p = game::Player::player;
  auto* holder = p ? p->currentBob.get() : nullptr;
  if (!holder) return clear;
  const Vec3 from = p->transform().position();
  const auto hazards = Hazards();
  // Casts see what the ball would bounce off: not the passers' own layer, not ignore-casts.
  const uint32_t solids = ~(p->bobMask | (1u << 2));
  const float g = p->ballGravity;
  const float radius = p->coly ? p->coly->radius() * p->transform().lossyScale().y : 0.35f;
  const double release = platform::Time::time + options.releaseDelay;
  // The ball leaves the hands a tenth of a second after the release.
  constexpr double kWindUp = 0.1;

  struct Target {
    Vec3 at;
    bool goal;
    bool key = false;
  };
  std::vector<Target> targets;
  const bool far = options.route == Route::Far;
  auto ahead = PassersAhead(holder->transform().position().x);
  // Farthest first: fewer throws; the nearest comes last as the safe choice. The careful route
  // aims at the passers nearest first (past those it must skip) and at the goal last.
  const std::size_t skip = far ? 0 : std::min<std::size_t>(static_cast<std::size_t>(std::max(0, options.skip)), ahead.size());
  // Where the careful route wants the ball caught: the first passer not skipped, or the goal.
  const float wanted = skip < ahead.size() ? ahead[skip]->transform().position().x : 1e9f;
  if (!far) {
    ahead.erase(ahead.begin(), ahead.begin() + static_cast<std::ptrdiff_t>(skip));
    std::reverse(ahead.begin(), ahead.end());
  }
  // A player after the chests aims through the keys ahead first.
  const std::vector<Vec3> keys = options.seekKeys ? KeysAhead(from.x) : std::vector<Vec3>{};
  for (const Vec3& at : keys) targets.push_back({at, false, true});
  if (far)
    if (auto* net = Net()) targets.push_back({net->transform().position() + Vec3(0, 0.2f, 0), true});
  for (auto it = ahead.rbegin(); it != ahead.rend(); ++it)
    targets.push_back({(*it)->transform().position() + Vec3(-0.7f, 0.6f, 0), false});
  if (!far)
    if (auto* net = Net()) targets.push_back({net->transform().position() + Vec3(0, 0.2f, 0), true});
  for (const Vec3& at : Launchers(holder->transform().position().x)) targets.push_back({at, false});

  const bool leadGoal = options.goal && options.goal->moving();
  static constexpr float kRise[] = {10, 12, 14, 8, 15, 6, 4};
  for (const Target& target : targets) {
    if (target.at.x < from.x + 0.5f) continue;
    for (float vy : kRise) {
      Vec3 aim = target.at;
      std::optional<Vec3> v = LaunchThrough(from, aim, vy, g);
      // A moving goal: aim where it will be when the ball arrives, found by a few rounds of
      // "flight time to there, where it is then".
      for (int k = 0; leadGoal && target.goal && v && k < 4; ++k) {
        const double arrival = release + kWindUp + (aim.x - from.x) / v->x;
        aim = options.goal->At(arrival) + Vec3(0, 0.2f, 0);
        v = LaunchThrough(from, aim, vy, g);
      }
      if (!v) continue;
      const Vec2 drag(v->x / p->ballForceForward, v->y / p->ballForceUp);
      // The player caps the drag and ignores one shorter than a few pixels.
      if (drag.x > p->maxX || drag.y > p->maxY || drag.x < 8) continue;
      PlannedThrow t{aim, drag, *v};
      (target.key ? keyed : FlightIsClear(from, *v, aim, g, radius, solids, hazards) ? clear : unchecked).push_back(t);
    }
  }

  // The simulation: confirms the sampling's picks, then tries what it could not follow.
  ThrowSimulator sim(options.goal, release);
  int simulated = 0;
  const float holderX = holder->transform().position().x;
  // How far a simulated throw got: the goal beats any passer, a farther passer a nearer one.
  const auto reach = [&](const SimulatedThrow& r) -> float {
    if (r.outcome == ThrowOutcome::Scored) return 1e9f;
    if (r.outcome == ThrowOutcome::Caught && r.catcher && r.catcher->transform().position().x > holderX + 1.0f)
      return r.catcher->transform().position().x;
    return -1;
  };
  std::vector<std::pair<float, PlannedThrow>> confirmed;
  const int maxSimulated = options.thorough ? options.maxSimulated * 6 : options.maxSimulated;
  const auto trySim = [&](PlannedThrow& t) {
    if (!sim.ready() || simulated >= maxSimulated) return false;
    ++simulated;
    const SimulatedThrow result = sim.Simulate(from, t.velocity, options.maxSteps);
    const float r = reach(result);
    if (r < 0) return false;
    t.confirmed = true;
    t.keys = result.keys;
    confirmed.emplace_back(r, t);
    return true;
  };
  const auto bestReach = [&] {
    float best = -1;
    for (auto& c : confirmed) best = std::max(best, c.first);
    return best;
  };
  // A player after the chests takes a key when a throw can, and else does not throw past one: the
  // next throw may reach it.
  const float nearestKey = keys.empty() ? 1e30f
                                        : std::min_element(keys.begin(), keys.end(), [](Vec3 a, Vec3 b) { return a.x < b.x; })->x;
  const auto keyRank = [&](const std::pair<float, PlannedThrow>& c) { return c.second.keys > 0 ? 0 : c.first <= nearestKey ? 1 : 2; };
  const auto keyServed = [&] {
    return keys.empty() || std::any_of(confirmed.begin(), confirmed.end(), [&](auto& c) { return keyRank(c) <= 1; });
  };
  for (auto* list : {&keyed, &clear, &unchecked})
    for (auto& t : *list) {
      // Enough once the goal is confirmed, or a few alternatives to fall back on are.
      if (((far && bestReach() >= 1e9f) || confirmed.size() >= 3) && keyServed()) break;
      trySim(t);
    }
  if ((confirmed.empty() || options.thorough) && sim.ready()) {
    // Nothing aimed got through: sweep the drags for a bank shot, a trampoline or a portal.
    // After failures from here, a finer sweep: the way through may be a narrow one.
    const float stepX = options.thorough ? 8.0f : 20.0f, stepY = options.thorough ? 12.0f : 30.0f;
    for (float dx = p->maxX; dx >= 30 && bestReach() < 1e9f; dx -= stepX)
      for (float dy = p->maxY; dy >= 30; dy -= stepY) {
        PlannedThrow t{from, Vec2(dx, dy), Vec3(dx * p->ballForceForward, dy * p->ballForceUp, 0)};
        t.target = from + Vec3(t.velocity.x, 0, 0);
        trySim(t);
        if (simulated >= maxSimulated) break;
      }
  }
  // The careful route: the catch nearest past what it must skip first, then shorter ones.
  const auto careful = [wanted](float r) { return r >= wanted - 0.5f ? r - wanted : 1e12f + (wanted - r); };
  std::stable_sort(confirmed.begin(), confirmed.end(), [&](auto& a, auto& b) {
    if (options.seekKeys && keyRank(a) != keyRank(b)) return keyRank(a) < keyRank(b);
    return far ? a.first > b.first : careful(a.first) < careful(b.first);
  });
  std::vector<PlannedThrow> out;
  for (auto& c : confirmed) out.push_back(c.second);
  // What the simulation turned down or never reached stays as later tries, in the old order.
  for (auto* list : {&keyed, &clear, &unchecked})
    for (auto& t : *list)
      if (!t.confirmed) out.push_back(t);
  if (cost) {
    cost->simulated += simulated;
    cost->steps += sim.stepsTaken();
    cost->seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }
  return out;
}

// =====================================================================================
// Playing
// =====================================================================================

const char* RouteName(Route route) { return route == Route::Next ? "next" : "far"; }

std::optional<Route> RouteFromName(std::string_view name) {
  if (name == "next") return Route::Next;
  if (name == "far") return Route::Far;
  return std::nullopt;
}

AutoPlayer::AutoPlayer(AutoPlayerOptions options) : options_(options), aimRandom_(options.aimSeed) {}

void AutoPlayer::OnSceneUnload() {
  state_ = State::Watch;
  frame_ = heldFrames_ = sceneFrames_ = 0;
  coinsShown_ = -1;
  failed_.clear();
  released_.clear();
  spentRounds_.clear();
  probed_.clear();
  softLocks_ = 0;
  softLockAt_.clear();
  holder_ = nullptr;
  goal_.Reset();
  levelDone_ = lostByThrows_ = giftTried_ = characterTried_ = bonusTried_ = chestMet_ = false;
  coinRow_ = {};
  coinRowDone_ = false;
  deaths_ = loseScreens_ = failedThrows_ = 0;
}

void AutoPlayer::Finish(bool won) {
  auto* p = game::Player::player;
  auto* levels = game::LevelManager::levelManager;
  LevelReport r;
  r.won = won;
  r.throws = p ? p->shotAmount : 0;
  r.tries = deaths_ + 1;
  r.loseScreens = loseScreens_;
  r.totalThrows = failedThrows_ + r.throws;
  if (levels) {
    r.level = levels->currentLevel;
    r.coins = levels->coinsAmountCollectedInLevel;
    r.coinsShown = coinsShown_;
    const bool daily = game::DailyVideoManager::dailyVideoManager && game::DailyVideoManager::dailyVideoManager->isDailyReward;
    r.kind = levels->levelIsProcedural ? "procedural" : daily ? "daily" : "stage";
    if (auto* root = levels->level.get()) r.name = root->name;
    if (auto* built = levels->m_CurrentLevel.get()) {
      r.medal = won ? built->MedalsFor(r.throws) : 0;
      r.bronzeLimit = built->medalGoalAmounts[0];
    }
  }
  r.decisions = decisions_;
  r.simulated = cost_.simulated;
  r.simSteps = cost_.steps;
  r.planSeconds = cost_.seconds;
  r.softLocks = softLocks_;
  r.softLockAt = softLockAt_;
  decisions_ = 0;
  cost_ = {};
  reports_.push_back(r);
  levelDone_ = true;
  gaveUp_ = !won;
  if (done()) platform::Log::Info(playedAll() ? "bot: every level played" : "bot: gave up");
}

void AutoPlayer::SoftLock(const std::string& what, Vec3 at) {
  if (softLocks_++ == 0) {
    char line[160];
    std::snprintf(line, sizeof line, "%s at (%.1f, %.1f)", what.c_str(), at.x, at.y);
    softLockAt_ = line;
  }
}

// Throws of every strength and angle from the ball held now, played in the simulation: a level
// where one of them wedges, falls out or flies on for ever has a soft lock for the player.
void AutoPlayer::ProbeRests() {
  auto* p = game::Player::player;
  if (!p || probed_[holder_]) return;
  probed_[holder_] = true;
  ThrowSimulator sim(&goal_, 0);
  if (!sim.ready()) return;
  const Vec3 from = p->transform().position();
  for (float fx = 0.1f; fx <= 1.01f; fx += 0.18f)
    for (float fy = -0.5f; fy <= 1.01f; fy += 0.3f) {
      const Vec3 v(fx * p->maxX * p->ballForceForward, fy * p->maxY * p->ballForceUp, 0);
      const auto r = sim.Simulate(from, v, 1200);
      if (r.outcome == ThrowOutcome::TimedOut)
        SoftLock("a simulated throw never ended", r.end);
      else if (game::ball_rules::IsLevelFault(r.ending))
        SoftLock(r.ending == game::ball_rules::Ending::Wedged   ? "a simulated throw wedged"
                 : r.ending == game::ball_rules::Ending::FellOut ? "a simulated throw fell out of the level"
                                                                 : "a simulated throw flew on for ever",
                 r.end);
    }
}

void AutoPlayer::RememberFailure() {
  auto& failed = failed_[holder_];
  const auto same = std::find_if(failed.begin(), failed.end(),
                                 [&](const Failed& f) { return glm::length(f.intended - intended_) < 2.0f; });
  if (same != failed.end()) ++same->times;
  else failed.push_back({intended_, 1});
  released_[holder_].push_back(releasedDrag_);
}

// The first candidate not yet spent; once all are, variations around them, a little longer or
// shorter and steeper or flatter each round, so that no failed throw is made twice the same.
Vec2 AutoPlayer::Choose(const std::vector<PlannedThrow>& plans) {
  const auto& failed = failed_[holder_];
  const int allowed = options_.aimError > 0 ? 2 : 1;
  const auto timesFailed = [&](Vec2 d) {
    for (const auto& f : failed)
      if (glm::length(f.intended - d) < 2.0f) return f.times;
    return 0;
  };
  for (const auto& t : plans)
    if (timesFailed(t.drag) < allowed) {
      throw_ = t;
      return t.drag;
    }
  const int round = spentRounds_[holder_]++;
  if (plans.empty()) {
    // Nothing ahead in reach: a short hop forward still ends in a reset and a new try.
    throw_ = PlannedThrow{};
    throw_.drag = Vec2(60, 120);
  } else {
    throw_ = plans[static_cast<std::size_t>(round) % plans.size()];
  }
  static constexpr float kLength[] = {1.04f, 0.96f, 1.0f, 1.0f, 1.08f, 0.92f, 1.04f, 0.96f};
  static constexpr float kTurn[] = {0, 0, 2.5f, -2.5f, 0, 0, 2.5f, -2.5f};
  const int step = plans.empty() ? round : round / static_cast<int>(plans.size());
  const float grow = 1.0f + static_cast<float>(step / 8);
  const float length = 1.0f + (kLength[step % 8] - 1.0f) * grow;
  const float turn = glm::radians(kTurn[step % 8] * grow);
  const Vec2 d = throw_.drag;
  Vec2 varied(length * (d.x * std::cos(turn) - d.y * std::sin(turn)), length * (d.x * std::sin(turn) + d.y * std::cos(turn)));
  for (const Vec2& before : released_[holder_])
    if (glm::length(before - varied) < 1.0f) varied *= 1.02f;
  return varied;
}

// A person's hand: the drag a little longer or shorter and turned a little, never exactly the
// intended one.
Vec2 AutoPlayer::AimError(Vec2 drag) {
  if (options_.aimError <= 0) return drag;
  std::normal_distribution<double> unit(0.0, 1.0);
  const double length = glm::length(drag) * std::max(0.2, 1.0 + options_.aimError * unit(aimRandom_));
  const double angle = std::atan2(drag.y, drag.x) + glm::radians(100.0 * options_.aimError) * unit(aimRandom_);
  return Vec2(static_cast<float>(length * std::cos(angle)), static_cast<float>(length * std::sin(angle)));
}

void AutoPlayer::StartThrow() {
  if (options_.probeRests) ProbeRests();
  PlanOptions plan;
  plan.goal = &goal_;
  plan.route = options_.route;
  plan.thorough = released_[holder_].size() >= 2;
  plan.seekKeys = options_.acceptOffers;
  // The careful player, once a lose screen has shown it the bronze limit, counts: throws still
  // within it against the passers left ahead, and skips a passer where the throw past it is
  // within a comfortable reach.
  auto* levels = game::LevelManager::levelManager;
  if (auto* built = levels ? levels->m_CurrentLevel.get() : nullptr; built && options_.route == Route::Next && loseScreens_ > 0)
    if (auto* p0 = game::Player::player; p0 && p0->currentBob) {
      const float x = p0->currentBob->transform().position().x;
      const auto ahead = PassersAhead(x);
      const int left = built->medalGoalAmounts[0] - p0->shotAmount;
      const int over = static_cast<int>(ahead.size()) + 1 - left;
      constexpr float kComfortableReach = 21;
      const auto reachable = [&](int s) {
        const float to = s < static_cast<int>(ahead.size()) ? ahead[static_cast<std::size_t>(s)]->transform().position().x
                         : Net()                             ? Net()->transform().position().x
                                                             : 1e9f;
        return to - x <= kComfortableReach;
      };
      if (left >= 1)
        while (plan.skip < over && plan.skip < static_cast<int>(ahead.size()) && reachable(plan.skip + 1)) ++plan.skip;
    }
  plan.releaseDelay = (options_.dragFrames + 1) * static_cast<double>(platform::Time::deltaTime);
  const auto plans = PlanThrows(plan, &cost_);
  ++decisions_;
  intended_ = Choose(plans);
  releasedDrag_ = AimError(intended_);
  throw_.drag = releasedDrag_;
  if (auto* p0 = game::Player::player) {
    char line[200];
    std::snprintf(line, sizeof line, "bot: throw from (%.2f, %.2f) at (%.2f, %.2f), drag (%.0f, %.0f) for (%.0f, %.0f), %zu failed, %zu candidates%s",
                  p0->transform().position().x, p0->transform().position().y, throw_.target.x, throw_.target.y,
                  releasedDrag_.x, releasedDrag_.y, intended_.x, intended_.y, released_[holder_].size(), plans.size(),
                  throw_.confirmed ? ", simulated through" : "");
    platform::Log::Debug(line);
  }
  // A drag that starts and ends clear of every control, as a thumb would find one. A touch
  // the player still holds from a refused release keeps its start: the drag is measured there.
  static const Vec2 kShift[] = {{0, 0}, {-60, 250}, {-60, -120}, {150, 350}, {-80, 600}};
  auto* p = game::Player::player;
  origin_ = options_.touchOrigin;
  if (p && p->touched) {
    origin_ = Vec2(p->startTouchPos);
  } else {
    for (int k = 0; k < 5; ++k) {
      const Vec2 at = options_.touchOrigin + kShift[(originIndex_ + k) % 5];
      if (!platform::EventSystem::Raycast(at) && !platform::EventSystem::Raycast(at + throw_.drag)) {
        origin_ = at;
        break;
      }
    }
  }
  state_ = State::Dragging;
  dragStep_ = 0;
  frame_ = 0;
  shotsBefore_ = game::Player::player ? game::Player::player->shotAmount : 0;
}

std::optional<std::pair<Vec2, std::string>> AutoPlayer::EndScreenTap(const platform::ui::UiSnapshot& ui) const {
  auto TapPoint = [&ui](std::string_view name) { return platform::ui::TapPoint(ui, name); };
  // The chests while keys last, then three more keys for a video when offers are taken.
  for (int i = 0; i < 9; ++i) {
    const std::string chest = "Chest" + std::to_string(i);
    if (auto at = TapPoint(chest)) return std::pair{*at, chest};
  }
  if (options_.acceptOffers)
    if (auto at = TapPoint("MoreKeysButton")) return std::pair{*at, std::string("MoreKeysButton")};
  // Rewards first: a claim on a reward screen, a gift's result, the chest's way on, a retry.
  for (const char* name : {"CharacterClaim", "DoubleCoinsClaim", "CoinGiftCollect", "BallGiftContinue", "NoThanksButton",
                           "EndMenuResetButton"})
    if (auto at = TapPoint(name)) return std::pair{*at, std::string(name)};
  if (options_.acceptOffers && !bonusTried_)
    if (auto at = TapPoint("DoubleCoinsRewardButton")) return std::pair{*at, std::string("DoubleCoinsRewardButton")};
  // The gift box and a new character are worth a video; the coin bonus is left.
  if (!giftTried_)
    if (auto at = TapPoint("GiftButton")) return std::pair{*at, std::string("GiftButton")};
  if (auto at = TapPoint("NextLevelButtonGift")) return std::pair{*at, std::string("NextLevelButtonGift")};
  if (!characterTried_)
    if (auto at = TapPoint("ClaimSkinRewardButton")) return std::pair{*at, std::string("ClaimSkinRewardButton")};
  if (auto at = TapPoint("NextLevelButton")) return std::pair{*at, std::string("NextLevelButton")};
  return std::nullopt;
}

void AutoPlayer::ReadCoins(const platform::ui::UiSnapshot& shown) {
  auto* levels = game::LevelManager::levelManager;
  auto* ui = game::UI_Manager::uiManager;
  if (!levels || !ui || coinRowDone_) return;
  // Once the scene has restored the save (its first frames still show the defaults).
  if (coinRow_.level == 0) {
    if (sceneFrames_ < 3) return;
    coinRow_.level = levels->currentLevel;
    coinRow_.start = levels->Coins();
  }
  // Until the end screens come up, what comes in is from play: pickups and rings.
  if (ui->gameScreen && ui->gameScreen->activeInHierarchy()) {
    coinRow_.play = levels->Coins() - coinRow_.start;
    return;
  }
  int chest = 0;
  for (const auto& e : shown.elements) {
    if (e.kind != platform::ui::UiElement::Kind::Text) continue;
    if (e.name == "CoinRewardText") coinRow_.medals = NumberIn(e.text);
    if (e.name == "PrizeAmount") chest += NumberIn(e.text);
  }
  coinRow_.chest = std::max(coinRow_.chest, chest);
}

void AutoPlayer::PollInput() {
  if (done() && levelDone_) return;
  auto* p = game::Player::player;
  auto* gm = game::GameManager::gameManager;
  if (!p || !gm) return;
  ++frame_;
  // Coins hide themselves in their first active frame; a few frames in, what stands is shown.
  if (++sceneFrames_ == 5)
    if (auto* levels = game::LevelManager::levelManager; levels && levels->level)
      coinsShown_ = static_cast<int>(levels->level->GetComponentsInChildren<game::Coin>().size());
  // The goal is watched every frame, so a swing can be led when the time comes to throw.
  if (auto* net = Net()) {
    auto* levels = game::LevelManager::levelManager;
    auto* motion = levels && levels->goal ? levels->goal->GetComponent<game::TweenAnimation>() : nullptr;
    goal_.Observe(platform::Time::time, net->transform().position(), motion ? motion->period : 0,
                  motion && motion->isPlaying());
  }
  using platform::PointerEvent;
  const Vec2 origin = origin_;
  if (tapUp_) {
    platform::Input::Feed(0, PointerEvent::Up, *tapUp_);
    tapUp_.reset();
    return;
  }
  // One walk of the interface serves every name looked up this frame; in play, with the level's
  // own screen on top and no layer open, nothing of the game's is in the way and none is needed.
  const platform::ui::UiSnapshot ui = ScreenUp() ? platform::ui::CollectUi() : platform::ui::UiSnapshot{};
  ReadCoins(ui);
  bool continued = false;
  if (state_ != State::Dragging)
    if (auto at = ScreenToDismiss(ui, options_.acceptOffers, continued)) {
      // Waits a moment on each screen, as a person reads it, then taps it away.
      if (at->x >= 0 && ++screenFrames_ > 30) {
        offers_.continues += continued ? 1 : 0;
        platform::Input::Feed(0, PointerEvent::Down, *at);
        tapUp_ = *at;
        screenFrames_ = 0;
      }
      return;
    }

  if (p->levelCompleted && !levelDone_ && !lostByThrows_) {
    const auto* built = game::LevelManager::levelManager ? game::LevelManager::levelManager->m_CurrentLevel.get() : nullptr;
    if (built && built->MedalsFor(p->shotAmount) == 0) {
      // Over the bronze limit the goal shows the lose screen: a failed try, retried there.
      lostByThrows_ = true;
      ++deaths_;
      ++loseScreens_;
      failedThrows_ += p->shotAmount;
    } else {
      Finish(true);
    }
    frame_ = 0;
  }
  if (!p->levelCompleted) lostByThrows_ = false;
  if (levelDone_ || lostByThrows_) {
    // The end screens, read for a moment each and tapped through as a person would.
    if (auto tap = EndScreenTap(ui)) {
      if (tap->second == "NextLevelButton") {
        // The level's account closes once the counter has stopped climbing.
        const auto* coins = game::CoinReward::coinReward;
        if (coins && coins->pendingCoins() > 0) return;
        if (!coinRowDone_ && levelDone_) {
          coinRowDone_ = true;
          if (auto* levels = game::LevelManager::levelManager) coinRow_.end = levels->Coins();
          coinRows_.push_back(coinRow_);
        }
        if (!options_.advance || playedAll()) return;
      }
      if (++screenFrames_ > 30) {
        // What a reward screen says it pays, read as its claim is tapped.
        if (tap->second == "DoubleCoinsClaim") coinRow_.bonus += NumberOfText(ui, "RewardScreenText");
        if (tap->second == "CoinGiftCollect") coinRow_.gift += NumberOfText(ui, "CoinGiftAmount");
        platform::Log::Debug("bot: taps " + tap->second);
        platform::Input::Feed(0, PointerEvent::Down, tap->first);
        tapUp_ = tap->first;
        screenFrames_ = 0;
        const auto& name = tap->second;
        offers_.coinBonuses += name == "DoubleCoinsRewardButton" ? 1 : 0;
        offers_.moreKeys += name == "MoreKeysButton" ? 1 : 0;
        offers_.gifts += name == "GiftButton" ? 1 : 0;
        if (name.starts_with("Chest") && !chestMet_) {
          chestMet_ = true;
          ++offers_.chestScreens;
        }
        giftTried_ = giftTried_ || tap->second == "GiftButton";
        bonusTried_ = bonusTried_ || tap->second == "DoubleCoinsRewardButton";
        characterTried_ = characterTried_ || tap->second == "ClaimSkinRewardButton";
      }
    }
    return;
  }
  if ((p->shotAmount >= options_.maxThrows || deaths_ >= options_.maxTries) && !p->hasShot && !p->dead) {
    Finish(false);
    frame_ = 0;
    return;
  }

  switch (state_) {
    case State::Watch: {
      if (p->dead) return;
      // The splash screen takes every touch while it is up.
      if (gm->splashScreen && gm->splashScreen->activeInHierarchy()) return;
      const void* holder = p->currentBob.get();
      const bool held = !p->hasShot && holder && (!p->ball || p->ball->isKinematic());
      if (!held) {
        heldFrames_ = 0;
        return;
      }
      holder_ = holder;
      // A moment for the hands to settle and the camera to follow, as a person would wait.
      if (++heldFrames_ < 20) return;
      heldFrames_ = 0;
      StartThrow();
      platform::Input::Feed(0, PointerEvent::Down, origin_);
      return;
    }
    case State::Dragging: {
      ++dragStep_;
      const float f = std::min(1.0f, static_cast<float>(dragStep_) / static_cast<float>(options_.dragFrames));
      if (dragStep_ <= options_.dragFrames) {
        platform::Input::Feed(0, PointerEvent::Move, origin + throw_.drag * f);
      } else {
        platform::Input::Feed(0, PointerEvent::Up, origin + throw_.drag);
        state_ = State::Flying;
        frame_ = 0;
      }
      return;
    }
    case State::Flying: {
      const bool thrown = p->hasShot || p->shotAmount > shotsBefore_;
      if (!thrown) {
        // The release went nowhere (a control took it): aim again from elsewhere.
        if (frame_ > 30) {
          state_ = State::Watch;
          ++originIndex_;
        }
        return;
      }
      if (p->dead) {
        // A failed throw from this holder: its next candidate next time.
        RememberFailure();
        ++deaths_;
        {
          char line[120];
          std::snprintf(line, sizeof line, "bot: died at (%.2f, %.2f)", p->transform().position().x, p->transform().position().y);
          platform::Log::Debug(line);
        }
        failedThrows_ += p->shotAmount;
        state_ = State::Watch;
        frame_ = 0;
        return;
      }
      // A ball that never comes to rest (lost off the level, circling in wind): press the
      // in-game reset as a person would. It counts as a failed throw.
      if (frame_ > 900) {
        if (frame_ == 901) SoftLock("a throw never ended", p->transform().position());
        auto* engine = platform::Engine::CurrentOrNull();
        auto* reset = engine ? engine->FindObject("InGameResetButton") : nullptr;
        if (auto at = reset ? ShownButton(reset->GetComponent<platform::Button>()) : std::nullopt) {
          platform::Input::Feed(0, PointerEvent::Down, *at);
          tapUp_ = *at;
          frame_ = 0;
          return;
        }
      }
      if (!p->hasShot) {
        if (p->currentBob.get() == holder_) RememberFailure();
        state_ = State::Watch;
        frame_ = 0;
      }
      return;
    }
  }
}

// =====================================================================================
// Report
// =====================================================================================

std::string FormatReport(const std::vector<LevelReport>& reports) {
  static const char* kMedals[] = {"-", "bronze", "silver", "gold"};
  std::string out = "level  kind        name                  won  throws  tries  bronze  medal   coins  shown\n";
  int won = 0;
  char line[160];
  for (const auto& r : reports) {
    won += r.won ? 1 : 0;
    std::snprintf(line, sizeof line, "%5d  %-10s  %-20.20s  %-3s  %6d  %5d  %6d  %-6s  %5d  %5d\n", r.level, r.kind.c_str(),
                  r.name.c_str(), r.won ? "yes" : "no", r.throws, r.tries, r.bronzeLimit, kMedals[std::clamp(r.medal, 0, 3)],
                  r.coins, r.coinsShown);
    out += line;
  }
  std::snprintf(line, sizeof line, "won %d of %zu\n", won, reports.size());
  out += line;
  int decisions = 0, simulated = 0;
  long long steps = 0;
  double seconds = 0;
  for (const auto& r : reports) {
    decisions += r.decisions;
    simulated += r.simulated;
    steps += r.simSteps;
    seconds += r.planSeconds;
  }
  if (decisions > 0) {
    std::snprintf(line, sizeof line, "planning: %d throws decided, %.1f simulated and %.0f steps each, %.2f ms each\n",
                  decisions, double(simulated) / decisions, double(steps) / decisions, 1000 * seconds / decisions);
    out += line;
  }
  return out;
}

nlohmann::json ToJson(const LevelReport& r) {
  return {{"level", r.level}, {"kind", r.kind}, {"name", r.name}, {"won", r.won}, {"throws", r.throws},
          {"tries", r.tries}, {"loseScreens", r.loseScreens}, {"totalThrows", r.totalThrows}, {"medal", r.medal}, {"bronzeLimit", r.bronzeLimit},
          {"coins", r.coins}, {"coinsShown", r.coinsShown}, {"decisions", r.decisions}, {"simulated", r.simulated}, {"simSteps", r.simSteps},
          {"planSeconds", r.planSeconds}, {"softLocks", r.softLocks}, {"softLockAt", r.softLockAt}};
}

std::optional<LevelReport> ReportFromJson(const nlohmann::json& j) {
  if (!j.is_object()) return std::nullopt;
  try {
    LevelReport r;
    r.level = j.at("level").get<int>();
    r.kind = j.at("kind").get<std::string>();
    r.name = j.at("name").get<std::string>();
    r.won = j.at("won").get<bool>();
    r.throws = j.at("throws").get<int>();
    r.tries = j.at("tries").get<int>();
    r.loseScreens = j.value("loseScreens", 0);
    r.totalThrows = j.at("totalThrows").get<int>();
    r.medal = j.at("medal").get<int>();
    r.bronzeLimit = j.at("bronzeLimit").get<int>();
    r.coins = j.at("coins").get<int>();
    r.coinsShown = j.value("coinsShown", -1);
    r.decisions = j.value("decisions", 0);
    r.simulated = j.value("simulated", 0);
    r.simSteps = j.value("simSteps", 0LL);
    r.planSeconds = j.value("planSeconds", 0.0);
    r.softLocks = j.value("softLocks", 0);
    r.softLockAt = j.value("softLockAt", std::string());
    return r;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

}  // namespace bot
