#pragma once
// The game scene's own small screens: the splash, the drag hints, the aim coach's word, the
// notice of a failing save and the point the flying coins hang from.

#include "platform/core/object.h"
#include "platform/ui/kit_screen.h"

namespace game {

platform::ui::NodeDecl SplashDeclaration();
platform::ui::NodeDecl TutorialDeclaration();
platform::ui::NodeDecl AimCoachDeclaration();
platform::ui::NodeDecl SaveNoticeDeclaration();
platform::ui::NodeDecl InterfaceManagerDeclaration();

// What the fields add once their node is built.
void FingerBuilt(platform::Object& finger);
void TutorialHintBuilt(platform::Object& hint);
void TutorialBuilt(platform::Object& root);
void AimCoachBuilt(platform::Object& root);

}  // namespace game
