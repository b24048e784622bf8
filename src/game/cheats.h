#pragma once
// Developer options: three switches other parts read (interface, ads, keys) and the values of
// the hidden menu, kept in their own file so the menu shows them again.

#include <string>

#include "platform/core/component.h"
#include "platform/ui/kit_observed.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "services/developer_switches.h"
#include "ui/widgets.h"

namespace game {

class Cheats : public platform::Component, public DeveloperSwitches {
 public:
  static inline Cheats* cheats = nullptr;

  std::string password;  // the access code, a build setting; kept, never asked for
  int buttonPressesToUnlock = 7;
  platform::Ref<platform::Object> cheatMenu;
  int buttonPresses = 0;
  int cheatsLevelNumber = 0;
  int cheatsUILevelNumber = 0;
  int cheatsAreaNumber = 0;
  int cheatsColorNumber = 0;
  int cheatsPowerUpNumber = 0;
  platform::Ref<Toggle> uiVisibleToggle, keysToggle;
  platform::Ref<InputField> levelNumberField, areaNumberField;
  platform::Ref<Slider> colorValue, powerupValue;
  // Why the menu refused or adjusted an entry; empty while every entry is fine.
  platform::Ref<Text> hintText;
  // The whole numbers the colour and power-up sliders stand at, as the menu shows them.
  platform::ui::Observed<std::string> colourShown{"0"}, powerUpsShown{"0"};

  void OnCreate() override {
    cheats = this;
    current = this;
  }
  void OnDestroy() override {
    if (cheats == this) cheats = nullptr;
    if (current == this) current = nullptr;
  }

  // Applies the menu to the live game and writes the menu's file. False when an entry is
  // refused: nothing is applied or written and the hint says which.
  bool SaveCheats();
  void LoadCheats();
  void ResetCheats();
  void LoadSceneAfterSave();

 private:
  void ShowHint(const std::string& why);
};

}  // namespace game
