/*
 * Decides whether held keys amount to a shortcut, for two callers with different views of the
 * keyboard. The hook's path builds modifiers from its own key table and judges a single press; the
 * poller's path asks the system and compares with the previous poll. Both end in
 * hotkey_matches_with, so the exact-modifier rule and the media aliases are the same for each.
 */
#include "hook/shortcuts.h"

namespace pentilay {

// The alias works one way: a shortcut on F8 accepts 179, but a shortcut set on 179 does not accept
// F8.
std::optional<VirtualKey> media_key_alias(VirtualKey key) {
    switch (key) {
    case 118: return 177; // F7: previous track
    case 119: return 179; // F8: play/pause
    case 120: return 176; // F9: next track
    case 121: return 173; // F10: volume mute
    case 122: return 174; // F11: volume down
    case 123: return 175; // F12: volume up
    default: return std::nullopt;
    }
}

bool hotkey_matches(const Hotkey& hotkey, VirtualKey key, PackedModifiers state, const Platform& platform) {
    return hotkey_matches_with(hotkey, key, state, [&](VirtualKey extra) { return platform.is_key_down(extra); });
}

ModifierState table_modifiers(const KeyTable& down) {
    const auto has = [&](VirtualKey key) { return table_has(down, key); };
    // With AltGr, left Ctrl and right Alt are both down and the result is Alt alone, so a Ctrl+Alt
    // shortcut stays silent. Right Ctrl counts even then.
    return {
        has(vk::ctrl) || has(vk::right_ctrl) || (has(vk::left_ctrl) && !has(vk::right_alt)),
        has(vk::alt) || has(vk::left_alt) || has(vk::right_alt),
        has(vk::shift) || has(vk::left_shift) || has(vk::right_shift),
        has(vk::left_windows) || has(vk::right_windows),
    };
}

ShortcutDecision decide_shortcut(const Hotkeys& hotkeys, VirtualKey key, ModifierState modifiers,
                                 bool point_capture_armed, KeyTables tables, const Platform& platform) {
    const PackedModifiers state = modifiers.packed();
    const auto hits = [&](const Hotkey& hotkey) {
        return hotkey_matches_with(hotkey, key, state,
                                   [&](VirtualKey extra) { return modifier_down(tables, platform, extra); });
    };
    // The order settles shortcuts that share the same keys: the earlier one wins. An unarmed
    // capture shortcut is skipped, leaving its keys free to hit one of the others.
    ShortcutHit hit = ShortcutHit::None;
    if (point_capture_armed && hits(hotkeys.capture)) {
        hit = ShortcutHit::Capture;
    } else if (hits(hotkeys.record)) {
        hit = ShortcutHit::Record;
    } else if (hits(hotkeys.play)) {
        hit = ShortcutHit::Play;
    } else if (hits(hotkeys.stop)) {
        hit = ShortcutHit::Stop;
    }
    return {hit, hit != ShortcutHit::None && modifiers.alt_or_win()};
}

ModifierState polled_modifiers(const Platform& platform) {
    const auto down = [&](VirtualKey key) { return platform.is_key_down(key); };
    return {
        down(vk::right_ctrl) || (down(vk::left_ctrl) && !down(vk::right_alt)),
        down(vk::left_alt) || down(vk::right_alt),
        down(vk::left_shift) || down(vk::right_shift),
        down(vk::left_windows) || down(vk::right_windows),
    };
}

PollerFires ShortcutPollerEdges::poll(const Hotkeys& hotkeys, bool quiet, const Platform& platform) {
    const PackedModifiers state = polled_modifiers(platform).packed();
    // This order ties each shortcut to its slot in `matched_` and to the fields returned at the
    // end; all three must change together.
    const std::array<const Hotkey*, 3> polled{&hotkeys.record, &hotkeys.play, &hotkeys.stop};
    std::array<bool, 3> fires{};
    for (std::size_t i = 0; i < polled.size(); ++i) {
        const Hotkey& hotkey = *polled[i];
        const std::optional<VirtualKey> alias = media_key_alias(hotkey.vk);
        const bool key_down = platform.is_key_down(hotkey.vk) || (alias && platform.is_key_down(*alias));
        const bool matched = key_down && hotkey_matches(hotkey, hotkey.vk, state, platform);
        // A shortcut held over three polls fires at the first only. As modifiers must match
        // exactly, adding Shift during the hold ends the match, and releasing it makes a new edge.
        fires[i] = matched && !matched_[i] && !quiet;
        matched_[i] = matched;
    }
    return {fires[0], fires[1], fires[2]};
}

} // namespace pentilay
