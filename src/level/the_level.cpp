/*
 * Init fills m_Bobs from the Bob components under this object.
 */
#include "level/the_level.h"

#include "platform/core/object.h"
#include "player/bob.h"

namespace game {

void TheLevel::Init() { m_Bobs = object().GetComponentsInChildren<Bob>(); }

}  // namespace game
