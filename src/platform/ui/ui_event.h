#pragma once
// Listener lists for widget events (a click, a changed value).

#include <functional>
#include <vector>

namespace platform::ui {

template <class... Args>
class UiEvent {
 public:
  void AddListener(std::function<void(Args...)> f) { listeners_.push_back(std::move(f)); }
  void RemoveAllListeners() { listeners_.clear(); }
  // Copies the list first: a listener may add or remove listeners (or destroy the widget).
  void Invoke(Args... args) const {
    const auto copy = listeners_;
    for (const auto& f : copy) f(args...);
  }
  size_t listenerCount() const { return listeners_.size(); }

 private:
  std::vector<std::function<void(Args...)>> listeners_;
};

}  // namespace platform::ui
