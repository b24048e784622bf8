#include "services/localized_text_compliment.h"

#include "game/not_built.h"

namespace game {

void LocalizedTextCompliment::SetText() { NotBuiltYet("LocalizedTextCompliment.SetText"); }

}  // namespace game
