#pragma once
// A value that several threads share, behind a lock of its own.
//
// The value is only ever lent to a function that runs while the lock is held
// (`with_locked`), so no access forgets the lock, and nothing that refers into the
// value can leave it: a function that returns a reference or a pointer does not
// compile. Hold the lock only for a copy or a short update; call out (repaint,
// inject, wait) after `with_locked` has returned.
//
//   Guarded<std::string> status{"Ready"};
//   status.with_locked([&](std::string& text) { text = next; });
//   const std::string shown = status.get();
//
// A function that throws while it holds the lock ends the process (the value may be
// half updated, and every other thread would go on with it): `with_locked` is
// noexcept.

#include <mutex>
#include <type_traits>
#include <utility>

namespace pentilay {

template <typename T> class Guarded {
public:
    Guarded() = default;
    explicit Guarded(T value) : value_(std::move(value)) {}
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    template <typename F> auto with_locked(F&& f) noexcept -> std::invoke_result_t<F, T&> {
        static_assert(!std::is_reference_v<std::invoke_result_t<F, T&>> &&
                          !std::is_pointer_v<std::invoke_result_t<F, T&>>,
                      "with_locked hands out copies only");
        std::lock_guard lock(mutex_);
        return std::forward<F>(f)(value_);
    }
    template <typename F> auto with_locked(F&& f) const noexcept -> std::invoke_result_t<F, const T&> {
        static_assert(!std::is_reference_v<std::invoke_result_t<F, const T&>> &&
                          !std::is_pointer_v<std::invoke_result_t<F, const T&>>,
                      "with_locked hands out copies only");
        std::lock_guard lock(mutex_);
        return std::forward<F>(f)(value_);
    }

    // A copy, taken under the lock.
    T get() const {
        return with_locked([](const T& value) { return value; });
    }
    void set(T value) {
        with_locked([&](T& held) { held = std::move(value); });
    }
    // The old value out, `value` in, in one step.
    T exchange(T value) {
        return with_locked([&](T& held) { return std::exchange(held, std::move(value)); });
    }

private:
    mutable std::mutex mutex_;
    T value_{};
};

} // namespace pentilay
