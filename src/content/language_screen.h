#pragma once
// The language row of the settings panel and the list it opens: the device's language or any of
// the twelve, kept in the stored settings and spoken at once.

#include "platform/core/object.h"
#include "platform/ui/kit_screen.h"

namespace game {

// The list (inactive); build it after the settings screen, so it opens over it.
platform::ui::NodeDecl LanguageDeclaration();
// The settings card's row that opens the list, at `at` on the card.
platform::ui::NodeDecl LanguageRow(const platform::ui::Place& at);

// What the names of the list do (see content/screen_table.cpp); index -1 is the device's language.
void LanguageListBuilt(platform::Object& list);
void OpenLanguageList();
void PickLanguage(int index);

}  // namespace game
