#include "platform/ui/kit_screen.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/core/log.h"

namespace platform::ui {

namespace {

std::vector<std::string>& Problems() {
  static std::vector<std::string> problems;
  return problems;
}

class Builder {
 public:
  Builder(const NodeDecl& root, const ScreenBindings& bindings) : screen_(std::string(NodeName(root))), bindings_(bindings) {}

  Object& Node(Object& parent, const NodeDecl& d, const std::string& parentPath) {
    path_ = parentPath.empty() ? std::string(NodeName(d)) : parentPath + "/" + std::string(NodeName(d));
    const std::string path = path_;
    Object* into = nullptr;
    Object& made = std::visit([&](const auto& desc) -> Object& { return Make(parent, d, desc, into); }, d.desc);
    if (d.wideAt) {
      if (auto* rect = made.GetComponent<RectTransform>()) {
        auto& place = made.AddComponent<WideWindowPlace>();
        place.narrow = PlaceOf(*rect);
        place.wide = *d.wideAt;
        place.aspect = d.wideFrom;
      }
    }
    if (const Observed<bool>* shown = FindValue(bindings_.flags, d.shownWhile, "flag value")) {
      Ref<Object> ref = &made;
      Follow(made, shown->Subscribe([ref](bool on) {
        if (ref) ref->SetActive(on);
      }));
    }
    for (const NodeDecl& child : d.children) Node(into ? *into : made, child, path);
    // The field gets the node whole, with what is in it.
    path_ = path;
    if (!d.field.empty()) {
      if (auto it = bindings_.fields.find(d.field); it != bindings_.fields.end() && it->second) {
        it->second(made);
      } else {
        Problem("field", d.field);
      }
    }
    return made;
  }

  std::vector<std::string> problems;

 private:
  void Problem(const char* kind, const std::string& name) {
    problems.push_back(screen_ + ": " + path_ + ": unknown " + kind + " \"" + name + "\"");
    Log::Error("screen " + problems.back());
  }
  // A name on a node that has no use for it is as wrong as an unknown one.
  void Unused(const NodeDecl& d, bool action, bool value) {
    if (!action && !d.action.empty()) {
      problems.push_back(screen_ + ": " + path_ + ": takes no action (\"" + d.action + "\")");
      Log::Error("screen " + problems.back());
    }
    if (!value && !d.value.empty()) {
      problems.push_back(screen_ + ": " + path_ + ": shows no value (\"" + d.value + "\")");
      Log::Error("screen " + problems.back());
    }
  }

  template <class Map>
  auto Find(const Map& map, const std::string& name, const char* kind) -> typename Map::mapped_type {
    if (name.empty()) return {};
    if (auto it = map.find(name); it != map.end() && it->second) return it->second;
    Problem(kind, name);
    return {};
  }

  template <class T>
  const Observed<T>* FindValue(const BindingNames<ValueSource<T>>& map, const std::string& name, const char* kind) {
    if (name.empty()) return nullptr;
    if (auto it = map.find(name); it != map.end())
      if (const Observed<T>* value = it->second()) return value;
    Problem(kind, name);
    return nullptr;
  }

  void Words(Text& text, const std::string& key, const std::string& fallback) {
    if (key.empty()) return;
    if (std::none_of(key.begin(), key.end(), [](unsigned char c) { return std::isalpha(c); })) {
      text.text = key;
    } else if (bindings_.words) {
      bindings_.words(text, key, fallback);
    } else {
      // With no lookup set the key comes back as it is, which is no better than nothing.
      text.text = LookupText(key);
      if (!fallback.empty() && (text.text.empty() || text.text == key)) text.text = fallback;
    }
  }

  void Follow(Object& o, Subscription s) {
    auto* f = o.GetComponent<ValueFollower>();
    if (!f) f = &o.AddComponent<ValueFollower>();
    f->subscriptions.push_back(std::move(s));
  }

  void FollowText(Text& text, const std::string& value) {
    if (value.empty()) return;
    Ref<Text> ref = &text;
    const auto count = bindings_.counts.find(value);
    if (const Observed<int>* n = count != bindings_.counts.end() ? count->second() : nullptr) {
      Follow(text.object(), n->Subscribe([ref](int v) {
        if (ref) ref->text = std::to_string(v);
      }));
    } else if (const Observed<std::string>* v = FindValue(bindings_.texts, value, "text value")) {
      Follow(text.object(), v->Subscribe([ref](const std::string& s) {
        if (ref) ref->text = s;
      }));
    }
  }

  Object& Make(Object& parent, const NodeDecl& d, const GroupDesc& desc, Object*&) {
    Unused(d, false, false);
    return MakeGroup(parent, desc);
  }
  Object& Make(Object& parent, const NodeDecl& d, const PanelDesc& desc, Object*&) {
    Unused(d, false, false);
    return MakePanel(parent, desc).object();
  }
  Object& Make(Object& parent, const NodeDecl& d, const IconDesc& desc, Object*&) {
    Unused(d, false, false);
    return MakeIcon(parent, desc).object();
  }
  Object& Make(Object& parent, const NodeDecl& d, const TextDesc& desc, Object*&) {
    Unused(d, false, true);
    TextDesc copy = desc;
    copy.text.clear();
    Text& t = MakeText(parent, copy);
    Words(t, desc.text, d.fallback);
    FollowText(t, d.value);
    return t.object();
  }
  Object& Make(Object& parent, const NodeDecl& d, const ButtonDesc& desc, Object*&) {
    Unused(d, true, true);
    ButtonDesc copy = desc;
    // A label shown by value needs its text child too.
    if (copy.label.empty() && !d.value.empty()) copy.label = " ";
    if (auto action = Find(bindings_.actions, d.action, "action")) copy.onClick = std::move(action);
    Button& b = MakeButton(parent, copy);
    if (Text* label = b.label()) {
      label->text.clear();
      Words(*label, desc.label, d.fallback);
      FollowText(*label, d.value);
    }
    return b.object();
  }
  Object& Make(Object& parent, const NodeDecl& d, const ToggleDesc& desc, Object*&) {
    Unused(d, true, true);
    ToggleDesc copy = desc;
    if (auto change = Find(bindings_.switches, d.action, "switch")) copy.onChanged = std::move(change);
    Toggle& t = MakeToggle(parent, copy);
    if (const Observed<bool>* v = FindValue(bindings_.flags, d.value, "flag value")) {
      Ref<Toggle> ref = &t;
      Follow(t.object(), v->Subscribe([ref](bool on) {
        if (ref) ref->SetIsOnWithoutNotify(on);
      }));
    }
    return t.object();
  }
  Object& Make(Object& parent, const NodeDecl& d, const SliderDesc& desc, Object*&) {
    Unused(d, true, true);
    SliderDesc copy = desc;
    if (auto change = Find(bindings_.changes, d.action, "change")) copy.onChanged = std::move(change);
    Slider& s = MakeSlider(parent, copy);
    if (const Observed<float>* v = FindValue(bindings_.numbers, d.value, "number value")) {
      Ref<Slider> ref = &s;
      Follow(s.object(), v->Subscribe([ref](float x) {
        if (ref) ref->SetValueWithoutNotify(x);
      }));
    }
    return s.object();
  }
  Object& Make(Object& parent, const NodeDecl& d, const NumberFieldDesc& desc, Object*&) {
    Unused(d, false, false);
    return MakeNumberField(parent, desc).object();
  }
  Object& Make(Object& parent, const NodeDecl& d, const BarDesc& desc, Object*&) {
    Unused(d, false, true);
    ProgressBar& b = MakeProgressBar(parent, desc);
    if (const Observed<float>* v = FindValue(bindings_.numbers, d.value, "number value")) {
      Ref<ProgressBar> ref = &b;
      Follow(b.object(), v->Subscribe([ref](float x) {
        if (ref) ref->value = x;
      }));
    }
    return b.object();
  }
  Object& Make(Object& parent, const NodeDecl& d, const RingDesc& desc, Object*&) {
    Unused(d, false, true);
    ProgressRing& r = MakeProgressRing(parent, desc);
    if (const Observed<float>* v = FindValue(bindings_.numbers, d.value, "number value")) {
      Ref<ProgressRing> ref = &r;
      Follow(r.object(), v->Subscribe([ref](float x) {
        if (ref) ref->value = x;
      }));
    }
    return r.object();
  }
  Object& Make(Object& parent, const NodeDecl& d, const ModalDesc& desc, Object*& into) {
    Unused(d, true, false);
    ModalDesc copy = desc;
    if (auto close = Find(bindings_.actions, d.action, "action")) copy.onClose = std::move(close);
    ModalLayer& m = MakeModal(parent, copy);
    if (!desc.title.empty()) {
      if (Object* title = m.panel().Find(desc.name + "TitleText")) {
        if (auto* t = title->GetComponent<Text>()) {
          t->text.clear();
          Words(*t, desc.title, d.fallback);
        }
      }
    }
    into = &m.panel();
    return m.object();
  }

  std::string screen_;
  std::string path_;
  const ScreenBindings& bindings_;
};

}  // namespace

std::string_view NodeName(const NodeDecl& decl) {
  return std::visit([](const auto& desc) -> std::string_view { return desc.name; }, decl.desc);
}

ScreenBuild BuildScreen(Object& parent, const NodeDecl& decl, const ScreenBindings& bindings) {
  Builder builder(decl, bindings);
  ScreenBuild build;
  build.root = &builder.Node(parent, decl, "");
  build.problems = std::move(builder.problems);
  for (const std::string& p : build.problems) Problems().push_back(p);
  return build;
}

void NoteScreenProblem(std::string problem) {
  Log::Error("screen names: " + problem);
  Problems().push_back(std::move(problem));
}

const std::vector<std::string>& ScreenProblems() { return Problems(); }
void ClearScreenProblems() { Problems().clear(); }

}  // namespace platform::ui
