#pragma once
// The hidden developer menu: level and area fields, colour and power-up sliders, interface and
// keys switches, reset and apply; and the hidden button that opens it.

#include "platform/core/object.h"
#include "platform/ui/controls.h"
#include "platform/ui/kit_screen.h"

namespace game {

class Cheats;

// Builds the menu, hidden, on `canvas` and wires it into `cheats`.
void BuildCheatMenu(Cheats& cheats, platform::Object& canvas);
platform::ui::NodeDecl CheatMenuDeclaration();
// The inconspicuous button that counts presses towards opening the menu: a version line.
platform::ui::NodeDecl CheatButtonDeclaration(const platform::ui::Place& at);

// What the names of the menu do (see content/screen_table.cpp).
void CheatMenuBuilt(platform::Object& menu, Cheats& cheats);
void CheatButtonBuilt(platform::Object& button);
void ApplyCheatMenu();
// Steps a number field by one; an empty field counts as 0.
void StepCheatField(platform::InputField* field, int by);

}  // namespace game
