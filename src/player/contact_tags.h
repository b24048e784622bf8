#pragma once
// The tags that level content carries and the ball reacts to: the one vocabulary shared by the
// level files, the level builder, the ball and the autoplayer.

#include <string_view>

namespace game::tags {

inline constexpr std::string_view kWater = "Water";
inline constexpr std::string_view kDeath = "Death";
inline constexpr std::string_view kDeathEnd = "DeathEnd";
inline constexpr std::string_view kGoal = "Goal";
inline constexpr std::string_view kPerfect = "Perfect";
inline constexpr std::string_view kGoodBox = "GoodBox";
inline constexpr std::string_view kTrampoline = "Trampoline";
inline constexpr std::string_view kBob = "Bob";
inline constexpr std::string_view kCoin = "Coin";
inline constexpr std::string_view kPipe = "Pipe";
inline constexpr std::string_view kPortal = "Portal";
inline constexpr std::string_view kRing = "Ring";
inline constexpr std::string_view kZeroGravity = "ZeroGravity";
inline constexpr std::string_view kWind = "Wind";
inline constexpr std::string_view kKey = "Key";
inline constexpr std::string_view kPlatform = "Platform";

}  // namespace game::tags
