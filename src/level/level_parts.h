#pragma once
// Where the game finds the parts of a level and of its objects: the children by index that the
// level files and the level builder lay down. They are read here and nowhere else, and the level
// check holds files to the same indices, so a file's layout and the game cannot drift apart.
// A missing part is logged with what was looked for and where, and read as absent.

#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace game::level_parts {

// A designed level (stage or daily gift): the passers, then the goal.
inline constexpr int kStagePassers = 0;
inline constexpr int kStageGoal = 1;
// The procedural start piece: its exit point, the passers, the goal.
inline constexpr int kStartExit = 0;
inline constexpr int kStartPassers = 1;
inline constexpr int kStartGoal = 2;
// A procedural chunk: its exit point, the passers.
inline constexpr int kChunkExit = 0;
inline constexpr int kChunkPassers = 1;
// A goal: the net, and what stays put when a procedural goal is moved into place.
inline constexpr int kGoalNet = 0;
inline constexpr int kGoalStays = 1;
// In the net: the marker shown while the ball rests in the goal box.
inline constexpr int kNetMarker = 2;
// A portal: the entry volume and, beside it, the exit (child 1 of the portal); the exit's
// child 0 is the point behind it, which gives the push its direction.
inline constexpr int kPortalExit = 1;
inline constexpr int kExitBehind = 0;
// A pipe's mouth: child 0 holds the path points in order.
inline constexpr int kPipePath = 0;

// Child `index` of `o`, or null (logged as "`what` of o's name") when there is none.
platform::Object* Part(platform::Object* o, int index, const char* what);

platform::Object* GoalNet(platform::Object* goal);
// The net's marker; quiet when absent, since a goal may be built without one.
platform::Object* GoalMarker(platform::Object* goal);

struct PortalJump {
  platform::Vec3 exit{0.0f};
  platform::Vec3 behind{0.0f};
};
// The jump of the portal whose entry volume is `entry`; none when the portal has no exit.
std::optional<PortalJump> ReadPortal(const platform::Transform& entry);
// The points a pipe carries the ball along, in world space; empty when it has none.
std::vector<platform::Vec3> ReadPipePath(const platform::Transform& mouth);
// A wind volume blows from its parent; none for a volume on its own.
std::optional<platform::Vec3> ReadWindSource(const platform::Transform& volume);

}  // namespace game::level_parts
