#pragma once
// Screens as data: a screen is a tree of the kit's descriptors, each node with up to three names
// that bind it to the application, and BuildScreen makes every node of it.
//
//   ui::NodeDecl pause{.desc = ui::ModalDesc{.name = "Pause", .title = "pause_title"}, .field = "pause.screen",
//                      .children = {{.desc = ui::ButtonDesc{.name = "Resume", .label = "pause_resume"},
//                                    .action = "pause.resume"}}};
//   ui::BuildScreen(overlay, pause, bindings);
//
// In a declaration a text's `text`, a button's `label` and a modal's `title` are text keys, put
// in through the bindings' `words`; one with no letter in it (a number, a sign) is shown as it
// stands, in every language. The three names:
//   field   the application's field the node's object fills (a screen's root, say), once
//           what is in it is built
//   action  what a button's tap, a toggle's or slider's change or a modal's close calls
//   value   what a text, a button's label, a bar, a ring, a toggle or a slider shows: an
//           observed value, followed as it changes (no one polls it)
// and, on any node, `shownWhile`: a flag value the node is switched on and off by.
// A name the bindings do not know is logged with the screen and the node's path and kept in the
// build's problems, so a test fails on it; the node is still built, without that binding.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/kit.h"
#include "platform/ui/kit_inputs.h"
#include "platform/ui/kit_observed.h"

namespace platform::ui {

// Holds a node's subscriptions for as long as its object lives.
class ValueFollower : public Component {
 public:
  std::vector<Subscription> subscriptions;
};

// One node of a declared screen. A modal's children go into its panel.
struct NodeDecl {
  std::variant<GroupDesc, PanelDesc, TextDesc, IconDesc, ButtonDesc, ToggleDesc, SliderDesc, NumberFieldDesc, BarDesc, RingDesc, ModalDesc>
      desc;
  std::string field;
  std::string action;
  std::string value;
  // The words shown where the node's key (a text's text, a button's label, a modal's title)
  // cannot be resolved: a screen that must read even with no language file.
  std::string fallback;
  std::vector<NodeDecl> children;
  // Where the node stands instead on a wide window (`wideFrom` and wider); none: where it is.
  std::optional<Place> wideAt;
  float wideFrom = kWideAspect;  // width / height
  // A flag value: the node is active while it is true (none: as its descriptor starts it).
  std::string shownWhile;
};

// Records one problem with a screen's names (logged, and kept for ScreenProblems()).
void NoteScreenProblem(std::string problem);

// A table of names to what they bind. A name entered twice is a problem: the second silently
// replacing the first left a button calling the wrong thing.
template <class Bound>
class BindingNames : public std::map<std::string, Bound, std::less<>> {
 public:
  Bound& operator[](std::string name) {
    if (this->contains(name)) NoteScreenProblem("\"" + name + "\" is bound twice");
    return std::map<std::string, Bound, std::less<>>::operator[](std::move(name));
  }
};

// Where a value a node shows is found: the value itself, or a function that finds it as the
// screen is built (for bindings made before the part that holds the value). Null: unbound.
template <class T>
class ValueSource {
 public:
  ValueSource() = default;
  ValueSource(const Observed<T>* value) : find_([value] { return value; }) {}
  template <class F>
    requires std::is_invocable_r_v<const Observed<T>*, F>
  ValueSource(F find) : find_(std::move(find)) {}
  const Observed<T>* operator()() const { return find_ ? find_() : nullptr; }

 private:
  std::function<const Observed<T>*()> find_;
};

// The names a declaration may use, and what each means in the application.
struct ScreenBindings {
  // Puts the words of text key `key` into `text` (kept in the current language), or `fallback`
  // where it has one and the key cannot be resolved; none: the kit's LookupText, once.
  std::function<void(Text& text, const std::string& key, const std::string& fallback)> words;
  BindingNames<std::function<void(Object&)>> fields;
  BindingNames<std::function<void()>> actions;                 // buttons, modals
  BindingNames<std::function<void(bool)>> switches;            // toggles
  BindingNames<std::function<void(float)>> changes;            // sliders
  BindingNames<ValueSource<std::string>> texts;                // texts, labels
  BindingNames<ValueSource<int>> counts;                       // texts, labels: the number in digits
  BindingNames<ValueSource<float>> numbers;                    // bars, rings, sliders
  BindingNames<ValueSource<bool>> flags;                       // toggles, shownWhile
};

struct ScreenBuild {
  Object* root = nullptr;
  // One line per name that did not resolve: the node's path and the name.
  std::vector<std::string> problems;
};

// Builds `decl` under `parent`, binding its names through `bindings`; every problem is logged.
ScreenBuild BuildScreen(Object& parent, const NodeDecl& decl, const ScreenBindings& bindings);

// Every problem of every build since the last clear, for tests: a declared screen with a name
// the bindings lack fails there.
const std::vector<std::string>& ScreenProblems();
void ClearScreenProblems();

// The node's name, as its descriptor has it.
std::string_view NodeName(const NodeDecl& decl);

}  // namespace platform::ui
