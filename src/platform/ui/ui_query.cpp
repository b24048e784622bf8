#include "platform/ui/ui_query.h"

#include <algorithm>
#include <fstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_system.h"

namespace platform::ui {

namespace {

constexpr float kInvisibleAlpha = 0.01f;

// Climbs from the object to its nearest canvas, that canvas included, or to the root when there is
// none, then joins the names in reverse: Close under Shop under the canvas Main gives
// "Main/Shop/Close".
std::string PathOf(const Object& o) {
  std::vector<const std::string*> names;
  for (const Object* p = &o; p != nullptr; p = p->parent()) {
    names.push_back(&p->name);
    if (p->GetComponent<Canvas>() != nullptr) break;
  }
  std::string path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += **it;
  }
  return path;
}

UiElement::Kind KindOf(const Selectable& s) {
  if (dynamic_cast<const Button*>(&s)) return UiElement::Kind::Button;
  if (dynamic_cast<const Toggle*>(&s)) return UiElement::Kind::Toggle;
  if (dynamic_cast<const Slider*>(&s)) return UiElement::Kind::Slider;
  if (dynamic_cast<const InputField*>(&s)) return UiElement::Kind::InputField;
  return UiElement::Kind::Control;
}

// The control a tap at `p` reaches, as the event system decides it, or the blocking object.
void HitAt(Vec2 p, UiElement& e, const Selectable* self) {
  Graphic* g = EventSystem::Raycast(p);
  // Nothing lies under the point: topmost stays empty and reachable stays false.
  if (g == nullptr) return;
  // The graphic hit may be a child of the control, such as its label, so the owner is looked up
  // through the parents before it is compared with self.
  Selectable* s = g->object().GetComponentInParent<Selectable>();
  e.topmost = s != nullptr ? s->object().name : g->object().name;
  e.reachable = self != nullptr && s == self;
}

int CanvasOrderOf(const Graphic& g) {
  const Canvas* c = g.object().GetComponentInParent<Canvas>();
  return c != nullptr ? c->sortingOrder : 0;
}

}  // namespace

const char* KindName(UiElement::Kind kind) {
  switch (kind) {
    case UiElement::Kind::Button: return "button";
    case UiElement::Kind::Toggle: return "toggle";
    case UiElement::Kind::Slider: return "slider";
    case UiElement::Kind::InputField: return "input";
    case UiElement::Kind::Control: return "control";
    case UiElement::Kind::Text: return "text";
    case UiElement::Kind::Image: return "image";
  }
  return "?";
}

// The snapshot without its hit tests: each hit test walks every graphic, so finding one
// control tests only the candidates, not the whole screen.
UiSnapshot CollectUi() {
  UiSnapshot snap;
  snap.screen = Vec2(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
  struct Drawn {
    Graphic* graphic;
    Rect rect;
    float scale;
  };
  std::vector<Drawn> drawn;
  ForEachGraphic([&](Graphic& g, const Rect& r, float scale) {
    if (g.drawColor().a > kInvisibleAlpha) drawn.push_back({&g, r, scale});
  });

  std::unordered_map<const Selectable*, size_t> controlIndex;
  for (const Drawn& d : drawn) {
    Graphic& g = *d.graphic;
    Selectable* owner = g.object().GetComponentInParent<Selectable>();
    if (owner != nullptr && !controlIndex.contains(owner)) {
      UiElement c;
      c.kind = KindOf(*owner);
      c.name = owner->object().name;
      c.path = PathOf(owner->object());
      if (const RectTransform* rt = owner->GetComponent<RectTransform>()) c.rect = rt->ScreenRect();
      c.interactable = owner->IsInteractable();
      c.control = owner;
      c.canvasOrder = CanvasOrderOf(g);
      controlIndex[owner] = snap.elements.size();
      snap.elements.push_back(std::move(c));
    }
    UiElement e;
    auto* text = dynamic_cast<Text*>(&g);
    e.kind = text != nullptr ? UiElement::Kind::Text : UiElement::Kind::Image;
    e.name = g.object().name;
    e.path = PathOf(g.object());
    e.rect = d.rect;
    e.raycastTarget = g.raycastTarget;
    e.canvasOrder = CanvasOrderOf(g);
    if (text != nullptr) {
      e.text = text->text;
      if (!text->text.empty()) {
        const TextLayout& layout = text->Layout(d.rect, d.scale);
        e.textFits = layout.fits;
        e.textSplitsWord = layout.splitsWord;
        e.textPixels = layout.pixelSize;
      }
      if (owner != nullptr) {
        UiElement& c = snap.elements[controlIndex[owner]];
        if (c.text.empty()) c.text = text->text;
      }
    }
    snap.elements.push_back(std::move(e));
  }

  return snap;
}

UiSnapshot QueryUi() {
  UiSnapshot snap = CollectUi();
  for (UiElement& e : snap.elements) HitAt(e.rect.center(), e, e.isControl() ? e.control : nullptr);
  return snap;
}

nlohmann::json ToJson(const UiSnapshot& snap) {
  nlohmann::json out;
  out["screen"] = {snap.screen.x, snap.screen.y};
  nlohmann::json& list = out["elements"] = nlohmann::json::array();
  for (const UiElement& e : snap.elements) {
    nlohmann::json j;
    j["kind"] = KindName(e.kind);
    j["name"] = e.name;
    j["path"] = e.path;
    // Pixels from the bottom-left corner of the window.
    j["rect"] = {{"x", e.rect.min.x}, {"y", e.rect.min.y}, {"w", e.rect.size.x}, {"h", e.rect.size.y}};
    j["text"] = e.text;
    j["interactable"] = e.interactable;
    j["topmost"] = e.topmost;
    if (e.isControl()) j["reachable"] = e.reachable;
    if (e.kind == UiElement::Kind::Text) {
      j["fits"] = e.textFits;
      if (e.textSplitsWord) j["splitsWord"] = true;
      j["textPixels"] = e.textPixels;
    }
    j["canvasOrder"] = e.canvasOrder;
    list.push_back(std::move(j));
  }
  return out;
}

namespace {
// The character before the suffix must be a slash, so "ShopScreen/Close" matches
// "Canvas/ShopScreen/Close" but not "Canvas/OldShopScreen/Close". A name without a slash is
// compared with the object name alone.
bool NameMatches(const UiElement& e, std::string_view name) {
  if (e.name == name) return true;
  // A path suffix names a control where object names repeat ("ShopScreen/Close").
  return name.find('/') != std::string_view::npos && e.path.size() >= name.size() &&
         e.path.compare(e.path.size() - name.size(), name.size(), name) == 0 &&
         (e.path.size() == name.size() || e.path[e.path.size() - name.size() - 1] == '/');
}

}  // namespace

Selectable* FindVisibleControl(std::string_view name) {
  const UiSnapshot snap = CollectUi();
  // Topmost first: the last match in draw order is the one a person sees.
  for (auto it = snap.elements.rbegin(); it != snap.elements.rend(); ++it) {
    if (it->isControl() && NameMatches(*it, name)) return it->control;
  }
  return nullptr;
}

std::optional<Vec2> TapPoint(std::string_view name) { return TapPoint(CollectUi(), name); }

std::optional<Vec2> TapPoint(const UiSnapshot& ui, std::string_view name) {
  for (auto it = ui.elements.rbegin(); it != ui.elements.rend(); ++it) {
    if (!it->isControl() || !NameMatches(*it, name) || !it->interactable) continue;
    UiElement hit = *it;
    HitAt(hit.rect.center(), hit, hit.control);
    if (hit.reachable) return hit.rect.center();
  }
  return std::nullopt;
}

UiDumpModule::UiDumpModule(std::string path) : path_(std::move(path)) {}

// Uses the stored text and queries no live objects. If no frame ever ran, it writes an empty
// snapshot, so the output is still valid JSON.
UiDumpModule::~UiDumpModule() {
  std::ofstream out(path_, std::ios::trunc);
  out << (last_.empty() ? ToJson(UiSnapshot{}).dump(2) : last_) << "\n";
  if (!out) Log::Error("cannot write the interface to " + path_);
}

void UiDumpModule::LateFrame() { last_ = ToJson(QueryUi()).dump(2); }

}  // namespace platform::ui
