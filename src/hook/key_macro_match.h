#pragma once
// Key macros at run time: which key macro a key press sets off, and what the keyboard
// hook then does.
//
// The hook never scans the live key-macro list: the window holds that list's lock
// while it edits or copies whole macros, and a low-level hook that waits is removed by
// the system. Instead the hook reads a `KeyMacroIndex`, an immutable summary of the
// keys (no actions) built outside any lock the hook takes and published by swapping
// one pointer (engine/key_macro_snapshot.h); the hook's lock is held only for that pointer copy.
// Whoever changes the live list publishes it again.
//
// A key macro matches a press of v (normalised) when its keys hold v, every other of
// its keys is held (`modifier_down`), and no Ctrl, Alt or Win is held that is not one
// of its keys (Shift is not checked). The one with the most keys wins (repeats
// counted); among equals the later one. The index keeps, per normalised key, the key
// macros that hold it, so a press looks only at those, and with many of them looks up
// the key sets that the keys down at that moment can form instead.

#include "keys/key_codes.h"
#include "engine/key_macro_snapshot.h"
#include "engine/key_tables.h"
#include "model/key_macros.h"
#include "platform/platform.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace pentilay {

struct KeyMacroHit {
    std::size_t index = 0; // in the key-macro list
    bool pass_through = false;
    friend bool operator==(const KeyMacroHit&, const KeyMacroHit&) = default;
};

class KeyMacroIndex {
public:
    explicit KeyMacroIndex(const KeyMacros& key_macros);

    // The winning key macro for a press of `key`; none when the switch is off or
    // nothing matches. Allocates nothing.
    std::optional<KeyMacroHit> match(VirtualKey key, KeyTables tables, const Platform& platform) const;

private:
    // Offers `consider` every entry whose key set the keys down now can form with the
    // pressed key; false (nothing offered) when too many keys are down for that.
    template <typename Consider>
    bool look_up_key_sets(VirtualKey pressed, KeyTables tables, const Consider& consider) const;

    // The Ctrl, Alt and Win bits of a key set.
    using ModifierBits = std::uint8_t;

    struct Entry {
        std::vector<VirtualKey> keys; // normalised, repeats kept
        std::size_t count = 0;        // entries of the key list, repeats counted
        ModifierBits modifiers = 0;
        bool pass_through = false;
    };

    bool enabled_ = false;
    std::vector<Entry> entries_; // in list order
    // For presses with many candidates: the entries by their key set (up to eight
    // distinct keys, packed one byte each in ascending order), sorted. A key macro can
    // match only when all its keys are down in the hook's table, so such a press looks
    // up each set of down keys that holds the pressed key instead of every candidate.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> by_key_set_;
    // Entries of more than eight distinct keys, in list order (always looked at).
    std::vector<std::uint32_t> wide_;
    // For each normalised key below 256, the entries that hold it, in list order.
    std::array<std::vector<std::uint32_t>, 256> holding_{};
};

// Builds the index of `key_macros` and publishes it (outside any lock of the list's:
// the caller passes a copy or holds the list's lock itself).
void publish_key_macro_index(KeyMacroSnapshot& snapshot, const KeyMacros& key_macros);

enum class KeyMacroCommand : std::uint8_t { None, Play, Stop };

struct KeyMacroDecision {
    KeyMacroCommand command = KeyMacroCommand::None; // queued only on a fresh press
    bool swallow = false;                             // the press (and so its release)
    friend bool operator==(const KeyMacroDecision&, const KeyMacroDecision&) = default;
};

// What the hook does with a match. While a run plays, pressing the playing key macro's
// keys again stops it; another key macro's keys pass on untouched and start nothing.
// `playing_key_macro` is the playing key macro's index + 1 (0: the main macro).
KeyMacroDecision decide_key_macro(KeyMacroHit hit, bool playing, std::uint64_t playing_key_macro,
                                  bool auto_repeat);

} // namespace pentilay
