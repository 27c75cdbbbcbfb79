/*
 * Supplies the fixed tables of theme presets and shortcut names, and decides whether shortcuts
 * collide. shortcuts_clash tests pairs with same_shortcut, which compares the sorted lists from
 * shortcut_keys and then the modifier flags. Nothing here changes shared state.
 */
#include "app/dialogs/settings_rules.h"

#include "lang/tr.h"

#include <algorithm>
#include <cassert>

namespace pentilay {

const std::array<ThemePreset, 3>& theme_presets() {
    static const std::array<ThemePreset, 3> presets{{
        {tr_noop("Light"), Rgb{0xF3, 0xF4, 0xF6}},
        {tr_noop("Dark"), Rgb{0x20, 0x21, 0x25}},
        {tr_noop("Black"), Rgb{0x00, 0x00, 0x00}},
    }};
    return presets;
}

std::string_view shortcut_row_name(std::size_t slot) {
    static constexpr std::array<std::string_view, shortcut_count> names{
        tr_noop("Start / stop recording"),
        tr_noop("Play the macro"),
        tr_noop("Stop everything"),
        tr_noop("Capture the cursor position"),
    };
    assert(slot < names.size() && "a shortcut slot is 0 to 3");
    return names[slot];
}

KeyList shortcut_keys(const Hotkey& hotkey) {
    KeyList keys;
    for (const VirtualKey extra : hotkey.extra) {
        if (extra != 0) keys.push_back(extra);
    }
    keys.push_back(hotkey.vk);
    // Sorting makes the order of the keys irrelevant: main key 66 with extra 65 and main key 65
    // with extra 66 both give {65, 66}.
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool same_shortcut(const Hotkey& a, const Hotkey& b) {
    // A disabled shortcut equals nothing, not even itself.
    return a.enabled && b.enabled && shortcut_keys(a) == shortcut_keys(b) && a.ctrl == b.ctrl && a.alt == b.alt &&
           a.shift == b.shift && a.win == b.win;
}

bool shortcuts_clash(const Hotkeys& hotkeys) {
    return same_shortcut(hotkeys.record, hotkeys.play) || same_shortcut(hotkeys.record, hotkeys.stop) ||
           same_shortcut(hotkeys.play, hotkeys.stop);
}

Hotkeys default_shortcuts() {
    Hotkeys defaults;
    // 119, 120 and 121 are the virtual-key codes of F8, F9 and F10, and 67 is C. The third value
    // is Alt, the sixth `enabled`.
    defaults.record = Hotkey{119, false, false, false, false, true, {}};
    defaults.play = Hotkey{120, false, false, false, false, true, {}};
    defaults.stop = Hotkey{121, false, false, false, false, true, {}};
    defaults.capture = Hotkey{67, false, true, false, false, true, {}};
    return defaults;
}

} // namespace pentilay
