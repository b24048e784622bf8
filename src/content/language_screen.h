#pragma once
// The language row of the settings panel and the list it opens: the device's language or any of
// the twelve, kept in the stored settings and spoken at once.

#include "platform/core/object.h"
#include "platform/ui/kit.h"

namespace game {

// Adds the row to the settings panel at `at`; the list is built on `overlay`, above the panel.
void AddLanguageRow(platform::Object& settingsPanel, const platform::ui::Place& at, platform::Object& overlay);

}  // namespace game
