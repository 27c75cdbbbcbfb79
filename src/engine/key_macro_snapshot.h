#pragma once
// The published summary of the key-macro list that the keyboard hook reads.
//
// The hook must never wait for the key-macro list's lock, which the window holds while
// it edits or copies whole macros. Whoever changes the list builds a new, immutable
// `KeyMacroIndex` (hook/key_macro_match.h) outside that lock and swaps it in here; the
// lock below is held only to copy or swap the pointer. No index yet means no key
// macros.

#include <memory>
#include <mutex>
#include <utility>

namespace pentilay {

class KeyMacroIndex;

class KeyMacroSnapshot {
public:
    void publish(std::shared_ptr<const KeyMacroIndex> index) {
        std::shared_ptr<const KeyMacroIndex> old;
        {
            std::lock_guard lock(mutex_);
            old = std::exchange(current_, std::move(index));
        }
        // `old` goes here, outside the lock (unless the hook still holds it).
    }
    std::shared_ptr<const KeyMacroIndex> current() const {
        std::lock_guard lock(mutex_);
        return current_;
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const KeyMacroIndex> current_;
};

} // namespace pentilay
