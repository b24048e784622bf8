#pragma once
// Level templates as data. A template file is one JSON object tree:
//
//   { "name": "Stage 1", "tag": "Untagged", "layer": 0, "active": true,
//     "position": [x, y, z], "rotation": [ex, ey, ez], "scale": [x, y, z],
//     "shape": { "kind": "box", "material": "platform", "size": [w, h, d] },
//     "collider": { "kind": "box", "size": [w, h, d], "trigger": false },   (or sphere/capsule
//                   with "radius" and "height"; "center", "bounciness")
//     "body": { "mass": 1, "kinematic": false, "useGravity": true },
//     "components": [ { "type": "TheLevel", "medalGoalAmounts": [7, 5, 3] },
//                     { "type": "Bob", "firstBob": true, "hasBall": true } ],
//     (a passer gets its own catch body, catch zone, character anchor and hold point; a
//      collider given on the passer itself is not used)
//     "children": [ ... ] }
//
// Files come from outside the program, so they are bounded (size, depth, node count) and every
// field is type-checked; a bad file is refused with a reason and never half-built.

#include <memory>
#include <optional>
#include <string>

#include "platform/core/engine.h"

namespace game {

struct LevelFileLimits {
  std::size_t maxBytes = 1 << 20;
  int maxDepth = 16;
  int maxNodes = 4096;
};

struct LevelTemplateResult {
  std::shared_ptr<const platform::Template> tmpl;  // null on failure
  std::string error;
};

LevelTemplateResult ParseLevelTemplate(const std::string& json, const LevelFileLimits& limits = {});
LevelTemplateResult LoadLevelTemplate(const std::string& path, const LevelFileLimits& limits = {});

}  // namespace game
