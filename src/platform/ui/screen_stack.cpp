#include "platform/ui/screen_stack.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/kit.h"

namespace platform::ui {

ScreenStack* ScreenStack::Find() { return current_; }

ScreenStack& ScreenStack::Get() {
  // Set here as well as in OnCreate, which runs only once the scene being built is complete.
  if (current_ == nullptr) current_ = &CreateObject("ScreenStack").AddComponent<ScreenStack>();
  return *current_;
}

void ScreenStack::OnCreate() { current_ = this; }

void ScreenStack::OnDestroy() {
  if (current_ == this) current_ = nullptr;
}

void ScreenStack::Register(ScreenDesc desc) {
  if (desc.name.empty() || !desc.root) {
    Log::Error("screen stack: a screen needs a name and a root (\"" + desc.name + "\")");
    return;
  }
  for (auto& s : screens_)
    if (s.name == desc.name) {
      s = std::move(desc);
      return;
    }
  screens_.push_back(std::move(desc));
}

int ScreenStack::IndexOf(std::string_view name, const char* asking) const {
  for (std::size_t i = 0; i < screens_.size(); ++i)
    if (screens_[i].name == name) return static_cast<int>(i);
  if (asking != nullptr) Log::Error(std::string("screen stack: ") + asking + " an unknown screen \"" + std::string(name) + "\"");
  return -1;
}

// A screen meant to show whose object is off was closed by its own means: it has left.
void ScreenStack::Forget() const {
  bool covered = false;
  for (int k = static_cast<int>(stack_.size()) - 1; k >= 0; --k) {
    const ScreenDesc& s = screens_[static_cast<std::size_t>(stack_[static_cast<std::size_t>(k)])];
    const Object* o = s.root.get();
    if (!covered && (o == nullptr || !o->activeSelf())) {
      stack_.erase(stack_.begin() + k);
      continue;
    }
    covered = covered || s.covers;
  }
}

bool ScreenStack::Has(std::string_view name) const { return IndexOf(name, nullptr) >= 0; }

bool ScreenStack::IsShown(std::string_view name) const {
  Forget();
  const int i = IndexOf(name, nullptr);
  return i >= 0 && std::find(stack_.begin(), stack_.end(), i) != stack_.end();
}

std::string_view ScreenStack::top() const {
  Forget();
  return stack_.empty() ? std::string_view() : screens_[static_cast<std::size_t>(stack_.back())].name; }

std::vector<std::string> ScreenStack::names() const {
  Forget();
  std::vector<std::string> out;
  for (int i : stack_) out.push_back(screens_[static_cast<std::size_t>(i)].name);
  return out;
}

void ScreenStack::Hide(int screen) {
  if (Object* o = screens_[static_cast<std::size_t>(screen)].root.get()) o->SetActive(false);
}

// From the top down: shown until a screen that covers what is under it.
void ScreenStack::ShowTop() {
  bool covered = false;
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    const ScreenDesc& s = screens_[static_cast<std::size_t>(*it)];
    if (Object* o = s.root.get()) o->SetActive(!covered);
    covered = covered || s.covers;
  }
}

bool ScreenStack::Show(std::string_view name) {
  const int i = IndexOf(name, "asked to show");
  if (i < 0) return false;
  Forget();
  if (const auto at = std::find(stack_.begin(), stack_.end(), i); at != stack_.end()) {
    for (auto above = at + 1; above != stack_.end(); ++above) Hide(*above);
    stack_.erase(at + 1, stack_.end());
  } else {
    stack_.push_back(i);
  }
  ShowTop();
  return true;
}

bool ScreenStack::Replace(std::string_view name) {
  const int i = IndexOf(name, "asked to put in place");
  if (i < 0) return false;
  Forget();
  if (!stack_.empty() && stack_.back() != i) {
    Hide(stack_.back());
    stack_.pop_back();
  }
  return Show(name);
}

bool ScreenStack::Reset(std::string_view name) {
  const int i = IndexOf(name, "asked to reset to");
  if (i < 0) return false;
  for (int s = 0; s < static_cast<int>(screens_.size()); ++s)
    if (s != i) Hide(s);
  stack_.assign(1, i);
  ShowTop();
  return true;
}

bool ScreenStack::Close(std::string_view name) {
  const int i = IndexOf(name, "asked to close");
  if (i < 0) return false;
  Forget();
  const auto at = std::find(stack_.begin(), stack_.end(), i);
  if (at == stack_.end()) {
    Hide(i);  // switched on outside the stack: closing still takes it away
    return false;
  }
  for (auto s = at; s != stack_.end(); ++s) Hide(*s);
  stack_.erase(at, stack_.end());
  ShowTop();
  return true;
}

bool ScreenStack::Back() {
  Forget();
  ModalLayer* modal = ModalLayer::Topmost();
  const int top = stack_.empty() ? -1 : stack_.back();
  const ScreenDesc* screen = top >= 0 ? &screens_[static_cast<std::size_t>(top)] : nullptr;
  const bool modalIsTop = modal != nullptr && screen != nullptr && screen->root.get() == &modal->object();
  // A layer over the screens (settings, a question) is closed first, as it allows.
  if (modal != nullptr && !modalIsTop) return ModalLayer::CloseTopmost();
  if (screen == nullptr || screen->backPasses) return false;
  if (screen->onBack) {
    const auto action = screen->onBack;  // a copy: the action may change the stack
    action();
    return true;
  }
  if (!screen->backCloses) return true;  // Back leads nowhere here; the screen's own buttons do
  if (modalIsTop) {
    // Its own closing runs, which may refuse (a purchase under way); the stack follows.
    const std::string name = screen->name;
    modal->Close();
    if (Object* root = screen->root.get(); root == nullptr || !root->activeSelf()) Close(name);
    return true;
  }
  if (stack_.size() < 2) return false;  // the bottom screen: nothing to go back to
  Close(screen->name);
  return true;
}

}  // namespace platform::ui
