/*
 * Checks how a key event is matched to a configured hotkey, and how the hook's decision and the
 * poller use such a match. The tests share the fixture's state: `platform` answers for the system,
 * while `down` and `swallowed` are the hook's own tables. hold() adds keys to those already held,
 * so a test builds up its situation step by step until release_all(). The hook tests ask for one
 * decision per event, whereas the poller must be asked again and again, since it compares each
 * poll with the one before.
 */
#include "hook/shortcuts.h"

#include "hook_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pentilay {
namespace {

using Shortcuts = testing::HookKeys;

// The fields are filled by position, so this order must follow Hotkey's members. An extra slot of
// 0 asks for no key: {65, 0, 0} is met by A alone.
Hotkey shortcut(VirtualKey key, ModifierState modifiers, std::array<VirtualKey, 3> extra = {}) {
    return {key, modifiers.ctrl, modifiers.alt, modifiers.shift, modifiers.win, true, extra};
}
// The flags are positional too: Ctrl, Alt, Shift, then Windows, which stays false in this file.
constexpr ModifierState none{};
constexpr ModifierState ctrl{true, false, false, false};
constexpr ModifierState alt{false, true, false, false};
constexpr ModifierState ctrl_alt{true, true, false, false};
constexpr ModifierState ctrl_shift{true, false, true, false};

TEST_F(Shortcuts, MatchNeedsTheKeyOrItsMediaAliasTheExactModifiersAndTheExtraKeys) {
    struct Row {
        const char* name;
        Hotkey hotkey;
        VirtualKey key;
        ModifierState modifiers;
        std::vector<VirtualKey> held; // for the extra keys
        bool matches;
    };
    // Shares key and modifiers with the first row, so only the enabled flag can make its row fail.
    Hotkey disabled = shortcut(119, none);
    disabled.enabled = false;
    const Row rows[] = {
        {"F8 by F8", shortcut(119, none), 119, none, {}, true},
        {"F8 by play/pause", shortcut(119, none), 179, none, {}, true},
        {"F9 by next track", shortcut(120, none), 176, none, {}, true},
        {"F8 not by next track", shortcut(119, none), 176, none, {}, false},
        {"no alias outside F7 to F12", shortcut(65, none), 179, none, {}, false},
        {"disabled never", disabled, 119, none, {}, false},
        {"Ctrl+F9 not by F9 alone", shortcut(120, ctrl), 120, none, {}, false},
        {"Ctrl+F9 not by Ctrl+Shift+F9", shortcut(120, ctrl), 120, ctrl_shift, {}, false},
        {"Ctrl+F9 by Ctrl+F9", shortcut(120, ctrl), 120, ctrl, {}, true},
        {"extra key A held", shortcut(120, none, {65, 0, 0}), 120, none, {65}, true},
        {"extra key A not held", shortcut(120, none, {65, 0, 0}), 120, none, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this, A from the "held" row would still be down in the "not held" row and make
        // it match.
        release_all();
        for (const VirtualKey key : row.held) hold({key});
        EXPECT_EQ(hotkey_matches(row.hotkey, row.key, row.modifiers.packed(), platform), row.matches);
    }
}

// Windows reports AltGr as right Alt plus left Ctrl, so a left Ctrl beside right Alt must not
// count as Ctrl.
TEST_F(Shortcuts, TableModifiersTellAltGrFromCtrlAlt) {
    hold({vk::right_alt, vk::left_ctrl}); // AltGr
    const ModifierState alt_gr = table_modifiers(down);
    EXPECT_EQ(alt_gr.packed(), alt.packed());
    EXPECT_TRUE(hotkey_matches(shortcut(88, alt), 88, alt_gr.packed(), platform));
    EXPECT_FALSE(hotkey_matches(shortcut(88, ctrl_alt), 88, alt_gr.packed(), platform));
    // Right Ctrl is not part of the AltGr pair. With the first two keys still held, the same table
    // now reads as Ctrl+Alt.
    hold({vk::right_ctrl});
    EXPECT_TRUE(hotkey_matches(shortcut(88, ctrl_alt), 88, table_modifiers(down).packed(), platform));
    EXPECT_EQ(polled_modifiers(platform).packed(), ctrl_alt.packed());
}

// On Windows, Alt pressed and released with no other key seen between can open a window's menu,
// which is why a hit with Alt asks for the mask key. Without a hit there is no tap, even with Alt
// down and capture armed.
TEST_F(Shortcuts, HookDecisionTakesCaptureFirstWhenArmedThenRecordPlayStopAndTapsTheMaskKeyForAltOrWin) {
    Hotkeys hotkeys;                              // F8, F9, F10, Alt+C
    hotkeys.stop = shortcut(121, alt);            // Alt+F10
    struct Row {
        const char* name;
        VirtualKey key;
        ModifierState modifiers;
        bool armed;
        ShortcutDecision decision;
    };
    const Row rows[] = {
        {"record", 119, none, false, {ShortcutHit::Record, false}},
        {"play", 120, none, false, {ShortcutHit::Play, false}},
        {"stop with Alt taps the mask key", 121, alt, false, {ShortcutHit::Stop, true}},
        {"capture when armed taps the mask key", 67, alt, true, {ShortcutHit::Capture, true}},
        {"capture not armed is no shortcut", 67, alt, false, {ShortcutHit::None, false}},
        {"a plain key", 65, alt, true, {ShortcutHit::None, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ShortcutDecision decision = decide_shortcut(hotkeys, row.key, row.modifiers, row.armed, tables(), platform);
        EXPECT_EQ(decision.hit, row.decision.hit);
        EXPECT_EQ(decision.tap_mask_key, row.decision.tap_mask_key);
    }
    // Record wins over play when both are the same key.
    hotkeys.play = hotkeys.record;
    EXPECT_EQ(decide_shortcut(hotkeys, 119, none, false, tables(), platform).hit, ShortcutHit::Record);
}

// An extra key that is down in the hook's table counts only if the system agrees or the program
// swallowed it.
TEST_F(Shortcuts, HookExtraKeysCountWhenSwallowedButNotWhenTheirReleaseWasLost) {
    const Hotkeys hotkeys{shortcut(119, none, {65, 0, 0}), {}, {}, {}};
    // Set in the table alone, because hold() would press A on the platform too and there would be
    // no lost release to detect.
    down[65] = 1; // the hook saw A go down, the system says it is up: a lost release
    EXPECT_EQ(decide_shortcut(hotkeys, 119, none, false, tables(), platform).hit, ShortcutHit::None);
    swallowed[65] = 1; // the program swallowed A, so the system never saw it
    EXPECT_EQ(decide_shortcut(hotkeys, 119, none, false, tables(), platform).hit, ShortcutHit::Record);
}

TEST_F(Shortcuts, PollerFiresOncePerPressAndStaysQuietAfterTheHook) {
    const Hotkeys hotkeys;
    // Remembers what was pressed at the last poll, so one object has to serve the whole sequence.
    ShortcutPollerEdges edges;
    const PollerFires nothing{};
    const PollerFires play{false, true, false};
    EXPECT_EQ(edges.poll(hotkeys, false, platform), nothing);
    hold({120});
    EXPECT_EQ(edges.poll(hotkeys, false, platform), play);
    EXPECT_EQ(edges.poll(hotkeys, false, platform), nothing) << "held: no second fire";
    release_all();
    // This poll has to see the key up; otherwise the next hold would look like the same long
    // press.
    EXPECT_EQ(edges.poll(hotkeys, false, platform), nothing);
    hold({120});
    // A quiet poll fires nothing but still notes the press, so the poll after it does not fire
    // late.
    EXPECT_EQ(edges.poll(hotkeys, true, platform), nothing) << "quiet: the hook handled it";
    EXPECT_EQ(edges.poll(hotkeys, false, platform), nothing) << "the same press, after the quiet time";
    release_all();
    EXPECT_EQ(edges.poll(hotkeys, false, platform), nothing);
    hold({176}); // next track, F9's alias
    EXPECT_EQ(edges.poll(hotkeys, false, platform), play);
    edges.clear();
    EXPECT_EQ(edges.poll(hotkeys, false, platform), play) << "cleared edges fire again";
    release_all();
    hold({vk::left_ctrl, 120});
    EXPECT_EQ(edges.poll(hotkeys, false, platform), nothing) << "Ctrl+F9 is not F9";
}

TEST_F(Shortcuts, ModifierDownFollowsTheAltGrRule) {
    hold({vk::right_alt, vk::left_ctrl});
    EXPECT_FALSE(modifier_down(tables(), platform, vk::ctrl));
    EXPECT_TRUE(modifier_down(tables(), platform, vk::alt));
    hold({vk::right_ctrl});
    EXPECT_TRUE(modifier_down(tables(), platform, vk::ctrl));
    // Asking for the left Windows key is also answered by the right one.
    hold({vk::right_windows});
    EXPECT_TRUE(modifier_down(tables(), platform, vk::left_windows));
}

} // namespace
} // namespace pentilay
