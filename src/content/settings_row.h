#pragma once
// Every row of the settings card reads the same way: its icon at the left and its word
// left-aligned just after it. A switch row keeps room at the right for its ON/OFF word.

#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_layout.h"

namespace game {

inline constexpr float kSettingsRowStateRoom = 170;

inline void AlignSettingsRowLabel(platform::Button& row, bool hasStateWord) {
  platform::Text* label = row.label();
  if (label == nullptr) return;
  label->style.hAlign = platform::ui::HAlign::Left;
  if (!hasStateWord) return;
  // The left edge stays where the icon leaves it; the right one makes way for the state word.
  auto* rect = label->GetComponent<platform::RectTransform>();
  rect->sizeDelta.x -= kSettingsRowStateRoom;
  rect->anchoredPosition.x -= kSettingsRowStateRoom / 2;
}

}  // namespace game
