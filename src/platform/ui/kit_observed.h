#pragma once
// A value that says when it changes, for what shows it (a declared screen's text, say): the
// shower subscribes once and is told of every change, so nothing polls the value each frame.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform::ui {

// Ends a subscription when it goes (or on Cancel).
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Cancel();
      cancel_ = std::exchange(o.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Cancel(); }
  void Cancel() {
    if (auto c = std::exchange(cancel_, nullptr)) c();
  }

 private:
  std::function<void()> cancel_;
};

// A value that tells its subscribers when it changes. A subscriber outliving the value, or the
// value outliving a subscriber, is safe either way.
template <class T>
class Observed {
 public:
  Observed() = default;
  explicit Observed(T value) { state_->value = std::move(value); }
  Observed(const Observed&) = delete;
  Observed& operator=(const Observed&) = delete;

  const T& get() const { return state_->value; }
  // Subscribers hear of it only when it changes.
  void Set(T value) {
    if (value == state_->value) return;
    state_->value = std::move(value);
    // A listener may subscribe or cancel while it is told: tell the ones there now.
    const auto listeners = state_->listeners;
    for (const auto& [id, listener] : listeners) listener(state_->value);
  }
  // Calls `listener` with the value now, then on every change while the handle lives.
  [[nodiscard]] Subscription Subscribe(std::function<void(const T&)> listener) const {
    listener(state_->value);
    const int id = state_->next++;
    state_->listeners.emplace_back(id, std::move(listener));
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, id] {
      if (auto s = weak.lock()) std::erase_if(s->listeners, [id](const auto& l) { return l.first == id; });
    });
  }

 private:
  struct State {
    T value{};
    std::vector<std::pair<int, std::function<void(const T&)>>> listeners;
    int next = 0;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace platform::ui
