#pragma once
// Paints the sky with the current colour theme's gradient: its first key overhead, its last
// key (the fog colour) at the horizon and below, so far pieces fade into the sky instead of
// into a colour of their own. It follows the theme; the theme logic never writes to it.

#include "platform/core/component.h"

namespace game {

class BackgroundGradient : public platform::Component {
 public:
  void OnFrame() override { Apply(); }
  void Apply();
};

}  // namespace game
