#include "content/level_structure.h"

#include "platform/storage/atomic_file.h"
#include "platform/storage/json_reader.h"
#include "level/level_parts.h"
#include "player/contact_tags.h"

namespace game {

namespace {
using nlohmann::json;
namespace parts = level_parts;

// Members read by name, where a member of another type reads as absent: the checker reports
// what is wrong with a level and never throws on what a file holds.
std::string Text(const json& node, const char* key) {
  if (!node.is_object()) return {};
  const auto it = node.find(key);
  return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
}
bool Flag(const json& node, const char* key) {
  if (!node.is_object()) return false;
  const auto it = node.find(key);
  return it != node.end() && it->is_boolean() && it->get<bool>();
}

struct Checker {
  std::vector<std::string> problems;
  void Fail(const std::string& path, const std::string& why) { problems.push_back(path + ": " + why); }

  static bool HasComponent(const json& node, const char* type) {
    if (!node.contains("components") || !node["components"].is_array()) return false;
    for (const auto& c : node["components"])
      if (Text(c, "type") == type) return true;
    return false;
  }
  static const json* Component(const json& node, const char* type) {
    if (!node.contains("components") || !node["components"].is_array()) return nullptr;
    for (const auto& c : node["components"])
      if (Text(c, "type") == type) return &c;
    return nullptr;
  }
  const json* Child(const json& node, const std::string& path, std::size_t i, const char* what) {
    if (!node.contains("children") || !node["children"].is_array() || node["children"].size() <= i) {
      Fail(path, std::string("needs child ") + std::to_string(i) + " (" + what + ")");
      return nullptr;
    }
    return &node["children"][i];
  }
  static std::string ChildPath(const std::string& path, std::size_t i) {
    return path + ".children[" + std::to_string(i) + "]";
  }

  static bool IsTrigger(const json& node) {
    return node.contains("collider") && Flag(node["collider"], "trigger");
  }
  static const json* Nth(const json& node, int i) {
    if (!node.contains("children") || !node["children"].is_array() || node["children"].size() <= static_cast<std::size_t>(i))
      return nullptr;
    return &node["children"][static_cast<std::size_t>(i)];
  }
  static const json* FirstChild(const json& node) { return Nth(node, 0); }

  // Tags the game reads by name, on every node of the tree; `parent` is the node above, if any.
  void Tags(const json& node, const std::string& path, const json* parent = nullptr) {
    namespace t = game::tags;
    const std::string tag = Text(node, "tag");
    if (tag == t::kDeathEnd) ++endZones;
    if (HasComponent(node, "Bob") && tag != t::kBob) Fail(path, "a passer must be tagged Bob");
    if ((tag == t::kGoal || tag == t::kDeath || tag == t::kDeathEnd || tag == t::kCoin || tag == t::kWind ||
         tag == t::kRing || tag == t::kPipe) &&
        !node.contains("collider"))
      Fail(path, "tagged " + tag + " but has no collider to be touched by");
    if (tag == t::kGoal && node.contains("collider") && !IsTrigger(node)) Fail(path, "the goal's net must be a trigger");
    if (tag == "CoinRing") Fail(path, "a ring's trigger is tagged Ring, on a child of the CoinRing");
    if (tag == t::kRing && !(parent && HasComponent(*parent, "CoinRing")))
      Fail(path, "a Ring trigger's parent carries the CoinRing");
    if (tag == t::kPipe) {
      const json* points = Nth(node, parts::kPipePath);
      if (!IsTrigger(node)) Fail(path, "a pipe's mouth must be a trigger");
      if (!points || !FirstChild(*points)) Fail(path, "a pipe's child " + std::to_string(parts::kPipePath) + " holds its path points");
    }
    if (node.contains("children") && node["children"].is_array())
      for (std::size_t i = 0; i < node["children"].size(); ++i) Tags(node["children"][i], ChildPath(path, i), &node);
  }
  int endZones = 0;

  void Passers(const json& group, const std::string& path, bool needsFirst) {
    int first = 0, count = 0;
    if (group.contains("children") && group["children"].is_array())
      for (std::size_t i = 0; i < group["children"].size(); ++i) {
        const auto* bob = Component(group["children"][i], "Bob");
        if (!bob) {
          Fail(ChildPath(path, i), "the passers group holds only passers");
          continue;
        }
        ++count;
        if (Flag(*bob, "firstBob")) {
          ++first;
          if (!Flag(*bob, "hasBall")) Fail(ChildPath(path, i), "the first passer starts with the ball");
        }
      }
    if (count == 0) Fail(path, "needs at least one passer");
    if (needsFirst && first != 1) Fail(path, "needs exactly one first passer, has " + std::to_string(first));
  }

  void Goal(const json& goal, const std::string& path) {
    const json* net = Child(goal, path, parts::kGoalNet, "the net");
    if (net && Text(*net, "tag") != game::tags::kGoal) Fail(ChildPath(path, parts::kGoalNet), "the net must be tagged Goal");
    // The goal box keeps a scored ball in the net and shows the flag again.
    bool box = false;
    if (net && net->contains("children") && (*net)["children"].is_array())
      for (const auto& c : (*net)["children"]) box |= Text(c, "tag") == game::tags::kGoodBox;
    if (net && !box) Fail(ChildPath(path, parts::kGoalNet), "the net needs its goal box (tag GoodBox)");
  }

  void Medals(const json& root) {
    const json* level = Component(root, "TheLevel");
    if (!level) return Fail("$", "needs a TheLevel component");
    // The field parser accepts a TheLevel without goals, so the gap is caught here: a missing list
    // becomes a null value, which fails the array test.
    const auto& m = level->contains("medalGoalAmounts") ? (*level)["medalGoalAmounts"] : json();
    if (!m.is_array() || m.size() != 3 || !m[0].is_number_integer() || !m[1].is_number_integer() ||
        !m[2].is_number_integer())
      return Fail("$.components", "medalGoalAmounts needs three whole numbers");
    const int bronze = m[0], silver = m[1], gold = m[2];
    // Goals of 7, 5, 3 pass, since 3 >= 1, 5 >= 3 and 7 >= 5, while 3, 5, 7 fail because 5 is less
    // than 7. Equal goals are allowed.
    if (!(gold >= 1 && silver >= gold && bronze >= silver))
      Fail("$.components", "medal goals must read bronze >= silver >= gold >= 1");
  }
};

}  // namespace

std::vector<std::string> CheckLevelStructure(const json& level, LevelKind kind) {
  Checker c;
  if (!level.is_object()) return {"$: a level is one JSON object"};
  c.Tags(level, "$");
  // A ball that leaves the level must end somewhere, or it falls for ever.
  if (c.endZones == 0) c.Fail("$", "needs an end zone (tag DeathEnd) under the level");
  switch (kind) {
    case LevelKind::Stage:
    case LevelKind::Daily:
      c.Medals(level);
      if (auto* p = c.Child(level, "$", parts::kStagePassers, "the passers")) c.Passers(*p, Checker::ChildPath("$", parts::kStagePassers), true);
      if (auto* g = c.Child(level, "$", parts::kStageGoal, "the goal")) c.Goal(*g, Checker::ChildPath("$", parts::kStageGoal));
      break;
    case LevelKind::ProceduralStart:
      c.Child(level, "$", parts::kStartExit, "the exit point");
      if (auto* p = c.Child(level, "$", parts::kStartPassers, "the passers")) c.Passers(*p, Checker::ChildPath("$", parts::kStartPassers), false);
      if (auto* g = c.Child(level, "$", parts::kStartGoal, "the goal")) c.Goal(*g, Checker::ChildPath("$", parts::kStartGoal));
      break;
    case LevelKind::Chunk:
      if (auto* e = c.Child(level, "$", parts::kChunkExit, "the exit point")) {
        const auto& pos = e->contains("position") ? (*e)["position"] : json();
        if (!pos.is_array() || pos.empty() || !pos[0].is_number() || pos[0].get<double>() <= 0)
          c.Fail(Checker::ChildPath("$", parts::kChunkExit), "the exit point must lie ahead of the chunk's start");
      }
      if (auto* p = c.Child(level, "$", parts::kChunkPassers, "the passers")) c.Passers(*p, Checker::ChildPath("$", parts::kChunkPassers), false);
      break;
  }
  return c.problems;
}

LevelTemplateResult LoadCheckedLevel(const std::string& path, LevelKind kind) {
  const LevelFileLimits limits;
  std::string why;
  auto text = platform::ReadFile(path, limits.maxBytes, &why);
  if (!text) return {nullptr, path + ": cannot be read: " + why};
  auto result = ParseLevelTemplate(*text, limits);
  if (!result.tmpl) {
    result.error = path + ": " + result.error;
    return result;
  }
  // The parse above bounded and checked the text, so this second read of it is safe.
  const auto problems = CheckLevelStructure(json::parse(*text, nullptr, false), kind);
  // The template parsed above is dropped even though its fields were valid, and the problems are
  // joined with semicolons into one error text.
  if (!problems.empty()) {
    std::string joined;
    for (const auto& p : problems) joined += (joined.empty() ? "" : "; ") + p;
    return {nullptr, path + ": " + joined};
  }
  return result;
}

}  // namespace game
