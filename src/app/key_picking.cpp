/*
 * Turns pressed keys into choices in two separate ways. A finished capture becomes one Hotkey in a
 * single call that keeps no state. The key-macros pick is polled instead: each call compares the
 * keys down now with those in KeyPickState from the call before, so the caller must pass the same
 * state every time.
 */
#include "app/key_picking.h"

#include "engine/key_poll.h"
#include "lang/tr.h"

#include <algorithm>
#include <cassert>

namespace pentilay {
namespace {

constexpr VirtualKey kEscape = 27;

bool holds_any(std::span<const VirtualKey> keys, std::initializer_list<VirtualKey> wanted) {
    return std::any_of(keys.begin(), keys.end(), [&](VirtualKey key) {
        return std::find(wanted.begin(), wanted.end(), key) != wanted.end();
    });
}

} // namespace

FinishedAssignment finish_shortcut_assignment(std::span<const VirtualKey> captured) {
    // Escape cancels only when it is alone; together with other keys it is treated like any other
    // main key.
    if (captured.size() == 1 && captured[0] == kEscape) return {AssignmentOutcome::Cancelled, {}};
    // Searches from the back: for 17, 65, 66 the main key is 66, 65 becomes an extra key and Ctrl
    // is set.
    const auto main = std::find_if(captured.rbegin(), captured.rend(), [](VirtualKey key) { return !is_modifier_key(key); });
    if (main == captured.rend()) return {AssignmentOutcome::OnlyModifiers, {}};

    Hotkey hotkey;
    hotkey.vk = *main;
    std::size_t extras = 0;
    // Runs forward so the extra keys keep their press order; once `extra` is full, further keys
    // are dropped.
    for (VirtualKey key : captured) {
        if (extras == hotkey.extra.size()) break;
        if (!is_modifier_key(key) && key != hotkey.vk) hotkey.extra[extras++] = key;
    }
    hotkey.ctrl = holds_any(captured, {vk::ctrl, vk::left_ctrl, vk::right_ctrl});
    hotkey.alt = holds_any(captured, {vk::alt, vk::left_alt, vk::right_alt});
    hotkey.shift = holds_any(captured, {vk::shift, vk::left_shift, vk::right_shift});
    hotkey.win = holds_any(captured, {vk::left_windows, vk::right_windows});
    hotkey.enabled = true;
    return {AssignmentOutcome::Assigned, hotkey};
}

std::string_view only_modifiers_hint() { return tr("Choose a key (not only Ctrl, Alt or Shift)."); }

Hotkey& assigned_shortcut(Hotkeys& hotkeys, std::size_t index) {
    // Without asserts, an index above 3 falls to the default case and gives the capture shortcut.
    assert(index < 4 && "a shortcut assignment names one of the four shortcuts");
    switch (index) {
    case 0: return hotkeys.record;
    case 1: return hotkeys.play;
    case 2: return hotkeys.stop;
    default: return hotkeys.capture;
    }
}

KeyPickPoll poll_key_pick(KeyPickState& state, const KeyPickConditions& conditions, const Platform& platform) {
    if (!conditions.key_macros_on || conditions.key_edit_open || conditions.text_focus ||
        !conditions.own_window_foreground) {
        // `picked` is kept, so the window still shows the set. Keys still down when picking
        // resumes count as new and start another set.
        state.held.clear();
        return KeyPickPoll::Off;
    }
    const AltGr alt_gr = platform.is_key_down(vk::right_alt) ? AltGr::Down : AltGr::Up;
    KeyList held;
    for (VirtualKey key = 8; key <= 254; ++key)
        if (is_recordable_key_down(platform, alt_gr, key)) held.push_back(key);

    KeyList fresh;
    for (VirtualKey key : held)
        if (std::find(state.held.begin(), state.held.end(), key) == state.held.end()) fresh.push_back(key);
    const bool new_keys = !fresh.empty();
    if (new_keys) {
        // Reads the previous poll's `held`, so it must run before the update below. Ctrl, then F8
        // with Ctrl still down, gives 17 and 119; F9 after a poll with all keys up gives 120
        // alone.
        if (state.held.empty()) state.picked.clear();
        for (VirtualKey key : fresh) {
            // Right Alt stays itself: it is AltGr on many layouts, a key of its own in a set.
            const VirtualKey code = normalize_lr_modifier(key);
            const bool known = std::any_of(state.picked.begin(), state.picked.end(), [&](VirtualKey picked) {
                return normalize_vk(picked) == normalize_vk(code);
            });
            if (!known) state.picked.push_back(code);
        }
    }
    // Updated even without new keys, so that releases are noticed and a later press of the same
    // key counts as new.
    state.held = std::move(held);
    return new_keys ? KeyPickPoll::NewKeys : KeyPickPoll::Polled;
}

} // namespace pentilay
