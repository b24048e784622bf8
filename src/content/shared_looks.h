#pragma once
// Looks shared by every scene load: the materials level pieces are drawn with (the colour
// theme recolours the player, platform and ground ones), and procedural meshes by kind and
// size, so a reload makes no new GPU resources.

#include <string>

#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace game {

// platform, ground, player, goal, coin, key, water, danger, prop; an unknown name is a prop.
// groundDeadly is the ground's colour with stripes, for a floor that kills (danger has them too).
platform::render::MaterialPtr SharedMaterial(const std::string& name);
bool IsKnownMaterial(const std::string& name);

// box, sphere, cylinder, capsule, torus, cone, fitted to `size` (width, height, depth).
platform::render::MeshPtr SharedMesh(const std::string& kind, platform::Vec3 size);
bool IsKnownMesh(const std::string& kind);

}  // namespace game
