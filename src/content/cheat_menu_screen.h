#pragma once
// The hidden developer menu: level and area fields, colour and power-up sliders, interface and
// keys switches, reset and apply; and the hidden button that opens it.

#include "platform/core/object.h"
#include "platform/ui/kit.h"

namespace game {

class Cheats;

// Builds the menu, hidden, on `canvas` and wires it into `cheats`.
void BuildCheatMenu(Cheats& cheats, platform::Object& canvas);
// The inconspicuous button that counts presses towards opening the menu: a version line.
void AddCheatButton(platform::Object& parent, const platform::ui::Place& at);

}  // namespace game
