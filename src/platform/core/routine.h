#pragma once
// Timed routines as C++20 coroutines. A routine belongs to the component that started it and
// never outlives it: it ends when it returns, when its owner is destroyed or its object is
// deactivated, on StopAllRoutines and on scene reload.
//
//   platform::Routine Player::Celebrate() {
//     co_await platform::Wait(0.5f);          // scaled time
//     co_await platform::NextFrame();
//     co_await OtherRoutine();                // runs it to the end, owned by the same component
//   }
//   StartRoutine(Celebrate());

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

class Component;

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    enum class Wait : uint8_t { Ready, NextFrame, Scaled, Realtime, EndOfFrame, Until, Child };
    Wait wait = Wait::Ready;
    bool suspendedAtEndOfFrame = false;
    uint64_t frameSuspended = 0;
    double wakeTime = 0;
    bool executing = false;
    bool cancelled = false;  // stopped while running: ends at its next wait
    std::function<bool()> predicate;
    // Scheduling state lives in the coroutine frame itself, so the per-frame walk touches one
    // block of memory per routine. Set by the scheduler when started.
    Component* owner = nullptr;
    promise_type* parent = nullptr;  // waiting for this one to end
    uint32_t children = 0;           // routines this one waits on (0 or 1), so a stop need not search
    uint64_t id = 0;
    uint32_t slot = 0;  // index in the scheduler's list

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_;
};

// co_await on a routine runs it as a child with the same owner and resumes when it ends.
struct ChildAwaiter {
  Routine child;
  bool await_ready() const noexcept { return !child; }
  bool await_suspend(Routine::Handle parent);
  void await_resume() const noexcept {}
};
inline ChildAwaiter operator co_await(Routine&& r) { return ChildAwaiter{std::move(r)}; }

namespace detail {
struct WaitAwaiter {
  Routine::promise_type::Wait kind;
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct UntilAwaiter {
  std::function<bool()> predicate;
  bool await_ready() const { return !predicate || predicate(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
}  // namespace detail

// Scaled game time: frozen while the time scale is 0. Always lasts at least one frame.
inline detail::WaitAwaiter Wait(double seconds) { return {Routine::promise_type::Wait::Scaled, seconds}; }
// Real time, unaffected by the time scale. Always lasts at least one frame.
inline detail::WaitAwaiter WaitRealtime(double seconds) { return {Routine::promise_type::Wait::Realtime, seconds}; }
inline detail::WaitAwaiter NextFrame() { return {Routine::promise_type::Wait::NextFrame, 0}; }
// After this frame's logic, tweens and routines, before destruction and drawing.
inline detail::WaitAwaiter EndOfFrame() { return {Routine::promise_type::Wait::EndOfFrame, 0}; }
// Checked once a frame in the routine phase; does not wait when already true.
inline detail::UntilAwaiter Until(std::function<bool()> predicate) { return {std::move(predicate)}; }

using RoutineId = uint64_t;

}  // namespace platform
