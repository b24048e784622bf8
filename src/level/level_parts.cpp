#include "level/level_parts.h"

#include <string>

#include "platform/core/log.h"

namespace game::level_parts {

using platform::Object;
using platform::Transform;
using platform::Vec3;

Object* Part(Object* o, int index, const char* what) {
  if (!o) return nullptr;
  if (index >= 0 && index < o->childCount()) return o->child(index);
  platform::Log::Warn(std::string("level: ") + o->name + " has no " + what + " (child " + std::to_string(index) + ")");
  return nullptr;
}

Object* GoalNet(Object* goal) { return Part(goal, kGoalNet, "net"); }

Object* GoalMarker(Object* goal) {
  Object* net = goal && goal->childCount() > kGoalNet ? goal->child(kGoalNet) : nullptr;
  return net && net->childCount() > kNetMarker ? net->child(kNetMarker) : nullptr;
}

std::optional<PortalJump> ReadPortal(const Transform& entry) {
  const Transform* portal = entry.parent();
  if (!portal || portal->childCount() <= kPortalExit) {
    platform::Log::Warn("level: portal " + entry.object().name + " has no exit (child " +
                        std::to_string(kPortalExit) + " of its parent)");
    return std::nullopt;
  }
  const Transform* exit = portal->child(kPortalExit);
  const Transform* behind = exit->childCount() > kExitBehind ? exit->child(kExitBehind) : exit;
  return PortalJump{exit->position(), behind->position()};
}

std::vector<Vec3> ReadPipePath(const Transform& mouth) {
  std::vector<Vec3> points;
  if (mouth.childCount() <= kPipePath) {
    platform::Log::Warn("level: pipe " + mouth.object().name + " has no path (child " + std::to_string(kPipePath) + ")");
    return points;
  }
  const Transform* path = mouth.child(kPipePath);
  points.reserve(static_cast<std::size_t>(path->childCount()));
  for (int i = 0; i < path->childCount(); ++i) points.push_back(path->child(i)->position());
  return points;
}

std::optional<Vec3> ReadWindSource(const Transform& volume) {
  if (const Transform* source = volume.parent()) return source->position();
  return std::nullopt;
}

}  // namespace game::level_parts
