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
//
// `revision` counts the lendings that could have changed the value: every mutable
// `with_locked` (and so `set` and `exchange`), whether or not the function wrote. A
// reader that lends through a const reference (`std::as_const(guarded).with_locked`,
// `get`) leaves it alone. Whoever keeps a copy can then skip comparing it with the value
// while the revision stands still (the undo history does this once per frame). Read it
// inside a lending to pair it with the value seen there.
//
// A second lending on the thread that already holds the lock (a command carried out
// from inside a drawing that lends the value) would wait on the mutex for ever; debug
// builds stop at it with an assertion instead, so a test that makes one fails at once.

#include <atomic>
#include <cassert>
#include <cstdint>
#include <mutex>
#include <thread>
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
        const Lock lock(*this);
        revision_.fetch_add(1, std::memory_order_relaxed);
        return std::forward<F>(f)(value_);
    }
    template <typename F> auto with_locked(F&& f) const noexcept -> std::invoke_result_t<F, const T&> {
        static_assert(!std::is_reference_v<std::invoke_result_t<F, const T&>> &&
                          !std::is_pointer_v<std::invoke_result_t<F, const T&>>,
                      "with_locked hands out copies only");
        const Lock lock(*this);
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

    std::uint64_t revision() const { return revision_.load(std::memory_order_relaxed); }

private:
    // The mutex for one lending, and in debug builds the thread that holds it.
    class Lock {
    public:
        explicit Lock(const Guarded& guarded) : guarded_(guarded) {
#ifndef NDEBUG
            assert(guarded_.holder_.load(std::memory_order_relaxed) != std::this_thread::get_id() &&
                   "a second lending of one Guarded on the thread that holds it");
#endif
            guarded_.mutex_.lock();
#ifndef NDEBUG
            guarded_.holder_.store(std::this_thread::get_id(), std::memory_order_relaxed);
#endif
        }
        ~Lock() {
#ifndef NDEBUG
            guarded_.holder_.store(std::thread::id(), std::memory_order_relaxed);
#endif
            guarded_.mutex_.unlock();
        }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        const Guarded& guarded_;
    };

    mutable std::mutex mutex_;
#ifndef NDEBUG
    mutable std::atomic<std::thread::id> holder_{};
#endif
    T value_{};
    // Written only under the lock; atomic so that a read outside a lending is no race.
    std::atomic<std::uint64_t> revision_{0};
};

} // namespace pentilay
