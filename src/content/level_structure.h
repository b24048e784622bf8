#pragma once
// What the game relies on in a level file beyond its fields: the children by index (passers,
// goal, exit point), one first passer holding the ball, the goal's net a trigger tagged Goal,
// tags with colliders to be touched by, medal goals in order. A designed level without these
// cannot be finished, so the game refuses it like any other bad file.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/level_json.h"

namespace game {

enum class LevelKind { Stage, Daily, ProceduralStart, Chunk };

// Structure problems of one level file, each as "JSON path: reason"; empty when sound.
std::vector<std::string> CheckLevelStructure(const nlohmann::json& level, LevelKind kind);

// Reads, checks and parses one level file: refused with the reason when it is unreadable, out of
// bounds, badly typed or missing what a level of its kind needs.
LevelTemplateResult LoadCheckedLevel(const std::string& path, LevelKind kind);

}  // namespace game
