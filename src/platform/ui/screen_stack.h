#pragma once
// One stack of whole-window screens: the screen on top shows, a screen it covers is hidden until
// it is on top again, and the modal layers (ModalLayer) are drawn over them all. A screen is
// registered once by name, with what Back does on it, and shown by name; no one else switches
// a registered screen on or off.
//
//   auto& screens = ScreenStack::Get();                  // the scene's stack
//   screens.Register({.name = "Shop", .root = &shopScreen, .covers = false});
//   screens.Show("Shop");       // on top of what shows now
//   screens.Replace("EndWin");  // the top screen swapped for another
//   screens.Reset("Game");      // back to one screen, the rest closed
//   screens.Back();             // the top modal layer closes, else the top screen's Back
//
// An unknown name is logged and refused. A screen that closes by its own means (its layer's
// close button) leaves the stack and is not shown again when what was above it goes.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace platform::ui {

struct ScreenDesc {
  std::string name;
  Ref<Object> root;                // switched on while the screen is in the stack and shown
  bool covers = true;              // hides the screen under it while on top
  std::function<void()> onBack;    // what Back does on this screen; none: the screen closes
  bool backCloses = true;          // without onBack: false when Back does nothing here
  bool backPasses = false;         // Back is the caller's here, as at the bottom (a home screen)
};

class ScreenStack : public Component {
 public:
  // The stack of the running scene, made on first use on an object of its own.
  static ScreenStack& Get();
  static ScreenStack* Find();

  void Register(ScreenDesc desc);
  bool Has(std::string_view name) const;

  // `name` on top; already in the stack: brought back to the top with what was above it closed.
  bool Show(std::string_view name);
  // The top screen closed and `name` shown in its place.
  bool Replace(std::string_view name);
  // Only `name` left in the stack; every other registered screen hidden.
  bool Reset(std::string_view name);
  // Closes `name` wherever it is in the stack (and what is above it); false when it was not in
  // the stack (it is hidden all the same).
  bool Close(std::string_view name);
  // Back: the topmost modal layer closes; otherwise the top screen's Back runs. False when there
  // was nothing to do (the caller may then ask whether to quit).
  bool Back();

  // The top screen's name, empty with none.
  std::string_view top() const;
  bool IsShown(std::string_view name) const;
  // Bottom first.
  std::vector<std::string> names() const;

  void OnCreate() override;
  void OnDestroy() override;

 private:
  int IndexOf(std::string_view name, const char* asking) const;
  void ShowTop();
  void Hide(int screen);
  void Forget() const;
  std::vector<ScreenDesc> screens_;
  mutable std::vector<int> stack_;  // indices into screens_, bottom first
  static inline ScreenStack* current_ = nullptr;
};

}  // namespace platform::ui
