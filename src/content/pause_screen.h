#pragma once
// Pausing play: the HUD's pause button, Back or Escape during a run, or the app losing focus
// mid-run open the pause screen. While it is up scaled time, physics and sound stand still; it
// offers Resume (also Back), Restart, Settings and Home.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/ui/kit_screen.h"

namespace game {

class PauseScreen : public platform::Component {
 public:
  static inline PauseScreen* pauseScreen = nullptr;

  platform::Ref<platform::Object> screen;          // the modal layer
  platform::Ref<platform::Object> settingsScreen;  // opened over it

  void OnCreate() override { pauseScreen = this; }
  void OnDestroy() override;
  // Opens the pause screen mid-run, after the game's own screens have taken Back.
  void OnFrame() override;

  // A run is under way and nothing else is on top: pausing makes sense.
  static bool CanPause();
  bool isPaused() const;
  // Opens the screen when a run can pause; true when it did (or it was already up).
  bool Pause();
  void Resume();
  void Restart();
  void OpenSettings();
  void Home();
};

platform::ui::NodeDecl PauseDeclaration();
// The pause screen on `overlay` (inactive) and its controller; the HUD's pause button calls it.
// Build it before the settings screen, which opens over it.
PauseScreen& BuildPauseScreen(platform::Object& overlay);
// The round pause button at the top left of the HUD, shown while a run is under way.
platform::ui::NodeDecl PauseButtonDeclaration();

}  // namespace game
