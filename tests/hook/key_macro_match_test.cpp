/*
 * Checks which key macro a key press selects and what is then done about it. Lists of key macros
 * are built into an index, the fixture holds keys down in the hook's table and the fake system
 * alike, and match returns the winner's list position with its pass-through flag. Publishing puts
 * a new index in place of the old one without touching an index somebody still holds. The last
 * test takes such a hit together with the state of playback and decides between playing, stopping
 * and leaving the key alone.
 */
#include "hook/key_macro_match.h"

#include "hook_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace pentilay {
namespace {

using KeyMacroMatching = testing::HookKeys;

KeyMacro bound(KeyList keys, bool pass_through = false) {
    KeyMacro key_macro;
    key_macro.keys = std::move(keys);
    key_macro.pass_through = pass_through;
    return key_macro;
}

TEST_F(KeyMacroMatching, MostKeysWinThenTheLaterOneAndForeignModifiersExcept) {
    // The numbers are list positions, the same ones a hit reports. The order matters: 4 and 5 have
    // equal keys, and the later one must win.
    const KeyMacros key_macros{true,
                               {bound({vk::ctrl, 49}),                     // 0: Ctrl+1
                                bound({vk::ctrl, vk::shift, 49}),          // 1: Ctrl+Shift+1
                                bound({49}, true),                         // 2: 1
                                bound({vk::left_ctrl, 50}),                // 3: left Ctrl+2
                                bound({51}),                               // 4: 3
                                bound({51}),                               // 5: 3 again
                                bound({vk::alt, 52, 52})}};                // 6: Alt+4, a repeated key
    const KeyMacroIndex index(key_macros);
    struct Row {
        const char* name;
        std::vector<VirtualKey> held; // besides the pressed key
        VirtualKey pressed;
        std::optional<KeyMacroHit> hit;
    };
    // Left and right count as the same modifier, even where a key macro names one side. Naming 52
    // twice asks for nothing more than 52 once. An Alt that the key macro does not name rules it
    // out, while an extra Shift does not.
    const Row rows[] = {
        {"Ctrl+Shift+1 plays the one with more keys", {vk::left_ctrl, vk::left_shift}, 49, KeyMacroHit{1, false}},
        {"Ctrl+1", {vk::right_ctrl}, 49, KeyMacroHit{0, false}},
        {"1 alone", {}, 49, KeyMacroHit{2, true}},
        {"Shift+1 still plays 1: Shift is not checked", {vk::left_shift}, 49, KeyMacroHit{2, true}},
        {"Alt+1 plays nothing: Alt is foreign", {vk::left_alt}, 49, std::nullopt},
        {"left Ctrl's macro by right Ctrl", {vk::right_ctrl}, 50, KeyMacroHit{3, false}},
        {"2 without Ctrl", {}, 50, std::nullopt},
        {"equal counts: the later one", {}, 51, KeyMacroHit{5, false}},
        {"Alt+4 by right Alt", {vk::right_alt}, 52, KeyMacroHit{6, false}},
        {"pressing the modifier last also matches", {49}, vk::right_ctrl, KeyMacroHit{0, false}},
        {"an unbound key", {}, 65, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Keys stay held from row to row unless they are let go here.
        release_all();
        for (const VirtualKey key : row.held) hold({key});
        // The pressed key is already down in the tables when the match is made.
        hold({row.pressed});
        EXPECT_EQ(index.match(row.pressed, tables(), platform), row.hit);
    }
}

TEST_F(KeyMacroMatching, ManyKeyMacrosOnOneKeyFindTheSameWinner) {
    KeyMacros key_macros{true, {}};
    // Positions 0 to 9 pair 49 with 65 to 74, so position 5 is 49 with 70.
    for (VirtualKey other = 65; other < 75; ++other) key_macros.list.push_back(bound({49, other}));
    key_macros.list.push_back(bound({vk::ctrl, 49, 70}));  // 10
    key_macros.list.push_back(bound({vk::ctrl, 49, 71}));  // 11: needs G
    const KeyMacroIndex index(key_macros);
    hold({vk::left_ctrl, 70, 49});
    // Both 5 and 10 have all their keys down; 10 wins with three keys against two. 11 lacks 71.
    EXPECT_EQ(index.match(49, tables(), platform), (KeyMacroHit{10, false}));
    release_all();
    hold({70, 49});
    EXPECT_EQ(index.match(49, tables(), platform), (KeyMacroHit{5, false}));
    // These join 70 and 49, which are still held. Without a Ctrl, 10 is out, and the Alt rules out
    // 5.
    hold({vk::right_alt, vk::left_ctrl}); // AltGr is no Ctrl, and Alt is foreign to all
    EXPECT_EQ(index.match(49, tables(), platform), std::nullopt);

    key_macros.list.push_back(bound({49, 65, 66, 67, 68, 69, 70, 71, 72})); // 12: nine keys
    // A new index is needed, since the first one was built before the addition. With these nine
    // keys down, 0 to 7 match as well, but with two keys each.
    const KeyMacroIndex wide(key_macros);
    release_all();
    hold({65, 66, 67, 68, 69, 70, 71, 72, 49});
    EXPECT_EQ(wide.match(49, tables(), platform), (KeyMacroHit{12, false}));
    hold({73, 74, 75}); // more keys down than the look-up takes: the plain scan decides
    EXPECT_EQ(wide.match(49, tables(), platform), (KeyMacroHit{12, false}));
}

TEST_F(KeyMacroMatching, TheSwitchOffMatchesNothingAndPublishingSwapsTheIndex) {
    KeyMacros key_macros{false, {bound({49})}};
    KeyMacroSnapshot snapshot;
    EXPECT_EQ(snapshot.current(), nullptr) << "nothing before publishing";
    publish_key_macro_index(snapshot, key_macros);
    // Kept while another index is published below, as a reader in the middle of a match would keep
    // it. The switch is part of the index, so turning it on later does not reach this one.
    const auto off = snapshot.current();
    EXPECT_EQ(off->match(49, tables(), platform), std::nullopt);
    key_macros.enabled = true;
    publish_key_macro_index(snapshot, key_macros);
    EXPECT_EQ(snapshot.current()->match(49, tables(), platform), (KeyMacroHit{0, false}));
    EXPECT_EQ(off->match(49, tables(), platform), std::nullopt) << "a held index never changes";
}

TEST(KeyMacroDecisions, PlayStopPassAndNothingOnAutoRepeat) {
    struct Row {
        const char* name;
        KeyMacroHit hit;
        bool playing;
        std::uint64_t playing_key_macro;
        bool auto_repeat;
        KeyMacroDecision decision;
    };
    // playing_key_macro is the position plus one, so hit 2 belongs to run 3, and hit 0 is not
    // mistaken for the main macro, which is 0. A repeat during its own run sends nothing: the key
    // that started the run is often still held, and would stop it at once.
    const Row rows[] = {
        {"idle: play and swallow", {2, false}, false, 0, false, {KeyMacroCommand::Play, true}},
        {"pass-through plays and passes", {2, true}, false, 0, false, {KeyMacroCommand::Play, false}},
        {"auto-repeat: swallowed, nothing sent", {2, false}, false, 0, true, {KeyMacroCommand::None, true}},
        {"its own run plays: stop", {2, false}, true, 3, false, {KeyMacroCommand::Stop, true}},
        {"its own run, auto-repeat", {2, false}, true, 3, true, {KeyMacroCommand::None, true}},
        {"another key macro plays: pass on", {2, false}, true, 1, false, {KeyMacroCommand::None, false}},
        {"the main macro plays: pass on", {0, false}, true, 0, false, {KeyMacroCommand::None, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(decide_key_macro(row.hit, row.playing, row.playing_key_macro, row.auto_repeat), row.decision);
    }
}

} // namespace
} // namespace pentilay
