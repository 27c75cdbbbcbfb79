/*
 * Checks the rules for theme presets and shortcuts as plain functions, with no App and no drawn
 * frame. Each background is held against all the presets, and each pair of shortcuts is put into a
 * full default set before the clash rule judges it. The clash tests rely on the defaults being
 * free of clashes, which is checked too, and the last test pins those defaults key by key.
 */
#include "app/dialogs/settings_rules.h"

#include <gtest/gtest.h>

namespace pentilay {
namespace {

// An enabled shortcut with Alt, Shift and Windows off. A zero in extra is an unused place, so
// key(119) is F8 alone.
Hotkey key(std::uint16_t vk, bool ctrl = false, std::array<std::uint16_t, 3> extra = {}) {
    return Hotkey{vk, ctrl, false, false, false, true, extra};
}

TEST(ThemePresets, AreSelectedOnlyByTheirExactBackground) {
    struct Case {
        Rgb background;
        const char* selected; // none: ""
    };
    // The second row of cases misses each preset by one step in the last channel, 246 against 247
    // for Light, so a tolerance of any size would fail.
    const Case cases[] = {
        {{0xF3, 0xF4, 0xF6}, "Light"}, {{0x20, 0x21, 0x25}, "Dark"}, {{0, 0, 0}, "Black"},
        {{0xF3, 0xF4, 0xF7}, ""},      {{0x20, 0x21, 0x24}, ""},     {{0, 0, 1}, ""},
    };
    for (const Case& row : cases) {
        // Collects the names of all matching presets, so two matches for one background fail as
        // well as a wrong one.
        std::string selected;
        for (const ThemePreset& preset : theme_presets()) {
            if (preset_selected(preset, row.background)) selected += preset.name;
        }
        // The channels are turned into int because a byte sent to a stream prints as a character.
        EXPECT_EQ(selected, row.selected) << int(row.background[0]) << "," << int(row.background[1]) << ","
                                          << int(row.background[2]);
    }
}

TEST(ShortcutClash, NeedsBothEnabledTheSameKeysAndTheSameFourFlags) {
    struct Case {
        const char* name;
        Hotkey record, play;
        bool clash;
    };
    // key() can set only the Ctrl flag, so the variants that differ in another flag or are
    // disabled are changed by hand.
    Hotkey disabled = key(119);
    disabled.enabled = false;
    Hotkey with_alt = key(119), with_shift = key(119), with_win = key(119);
    with_alt.alt = true;
    with_shift.shift = true;
    with_win.win = true;
    // Keys are compared as a set: 67 with 65 and 66 equals 66 with 67 and 65, wherever the zeros
    // stand. Flags are compared apart from the keys, so 162, left Ctrl as an extra key, does not
    // equal the Ctrl flag.
    const Case cases[] = {
        {"F8 and F8", key(119), key(119), true},
        {"one of them disabled", key(119), disabled, false},
        {"Ctrl+F8 against F8", key(119, true), key(119), false},
        {"Alt differs", key(119), with_alt, false},
        {"Shift differs", key(119), with_shift, false},
        {"Windows differs", key(119), with_win, false},
        {"Ctrl+F8 twice", key(119, true), key(119, true), true},
        {"the same keys in other places", key(67, false, {65, 66, 0}), key(66, false, {0, 67, 65}), true},
        {"an extra key more", key(67, false, {65, 0, 0}), key(67), false},
        {"left Ctrl as a key is not the Ctrl flag", key(119, false, {162, 0, 0}), key(119, true), false},
    };
    for (const Case& row : cases) {
        // The stop shortcut stays at its default F10, which no row uses, so a clash can only come
        // from the record and play pair under test.
        Hotkeys hotkeys = default_shortcuts();
        hotkeys.record = row.record;
        hotkeys.play = row.play;
        EXPECT_EQ(shortcuts_clash(hotkeys), row.clash) << row.name;
    }
}

TEST(ShortcutClash, ComparesTheThreePairsButNeverTheCaptureShortcut) {
    Hotkeys hotkeys = default_shortcuts();
    EXPECT_FALSE(shortcuts_clash(hotkeys));
    hotkeys.capture = key(119); // the record shortcut's F8
    EXPECT_FALSE(shortcuts_clash(hotkeys));
    hotkeys.stop = key(119);
    EXPECT_TRUE(shortcuts_clash(hotkeys)) << "record and stop";
    // Record moves to F7 (118) so that play and stop, both F8, are the one clashing pair;
    // otherwise the record and stop clash above would hide a missing comparison.
    hotkeys.record = key(118);
    hotkeys.play = key(119);
    EXPECT_TRUE(shortcuts_clash(hotkeys)) << "play and stop";
}

TEST(DefaultShortcuts, AreF8F9F10AndAltCAllEnabled) {
    const Hotkeys defaults = default_shortcuts();
    EXPECT_EQ(defaults.record, key(119));
    EXPECT_EQ(defaults.play, key(120));
    EXPECT_EQ(defaults.stop, key(121));
    // Written out in full because key() has no parameter for Alt.
    EXPECT_EQ(defaults.capture, (Hotkey{67, false, true, false, false, true, {}}));
    EXPECT_EQ(defaults, Hotkeys{}) << "a new state starts with the same shortcuts";
}

} // namespace
} // namespace pentilay
