/*
 * Checks two ways of taking keys from the keyboard: turning a finished capture into a shortcut,
 * and polling the keys that are down to build a picked set. The first is one call on a complete
 * list. The second carries state from poll to poll: keys not held before are added to the picked
 * set, or start a new one if nothing was held. While picking is off, a poll empties the held keys
 * but keeps the picked ones.
 */
#include "app/key_picking.h"

#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <vector>

namespace pentilay {
namespace {

constexpr VirtualKey kF5 = 116, kEscape = 27;

// The hotkey is built enabled, as a newly assigned shortcut is expected to be.
Hotkey hotkey(VirtualKey key, bool ctrl, bool alt, bool shift, bool win, std::array<std::uint16_t, 3> extra = {}) {
    return {key, ctrl, alt, shift, win, true, extra};
}

// Modifiers of either side become flags, and the last other key becomes the main key. Earlier ones
// become extras in their order, without repeats of the main key and up to three.
TEST(ShortcutAssignment, CapturedKeysBecomeTheShortcut) {
    struct Row {
        const char* name;
        KeyList captured;
        AssignmentOutcome outcome;
        Hotkey expected;
    };
    // From A, B, C, D, E the main key is E and the extras are A, B and C, so D is dropped. From E,
    // A, E only A is left as an extra.
    const Row rows[] = {
        {"Ctrl+Shift+F5", {vk::left_ctrl, vk::left_shift, kF5}, AssignmentOutcome::Assigned,
         hotkey(kF5, true, false, true, false)},
        {"right-hand modifiers and Win", {vk::right_ctrl, vk::right_alt, vk::right_windows, 'K'},
         AssignmentOutcome::Assigned, hotkey('K', true, true, false, true)},
        {"generic codes", {vk::ctrl, vk::alt, vk::shift, 'Q'}, AssignmentOutcome::Assigned,
         hotkey('Q', true, true, true, false)},
        {"the last non-modifier is the main key", {'A', vk::left_shift, 'B'}, AssignmentOutcome::Assigned,
         hotkey('B', false, false, true, false, {'A', 0, 0})},
        {"three extra keys at most, in order", {'A', 'B', 'C', 'D', 'E'}, AssignmentOutcome::Assigned,
         hotkey('E', false, false, false, false, {'A', 'B', 'C'})},
        {"a repeat of the main key is no extra", {'E', 'A', 'E'}, AssignmentOutcome::Assigned,
         hotkey('E', false, false, false, false, {'A', 0, 0})},
        {"Escape with a modifier is a key", {vk::left_ctrl, kEscape}, AssignmentOutcome::Assigned,
         hotkey(kEscape, true, false, false, false)},
        {"Escape alone cancels", {kEscape}, AssignmentOutcome::Cancelled, {}},
        {"only Ctrl+Shift", {vk::left_ctrl, vk::left_shift}, AssignmentOutcome::OnlyModifiers, {}},
        {"only Win", {vk::left_windows}, AssignmentOutcome::OnlyModifiers, {}},
        {"nothing", {}, AssignmentOutcome::OnlyModifiers, {}},
    };
    for (const Row& row : rows) {
        const FinishedAssignment finished = finish_shortcut_assignment(row.captured);
        EXPECT_EQ(finished.outcome, row.outcome) << row.name;
        // A cancelled or modifiers-only capture has no shortcut to compare, so its empty expected
        // value is not looked at.
        if (row.outcome == AssignmentOutcome::Assigned) EXPECT_EQ(finished.hotkey, row.expected) << row.name;
    }
    EXPECT_EQ(only_modifiers_hint(), "Choose a key (not only Ctrl, Alt or Shift).");
}

TEST(ShortcutAssignment, IndexNamesTheShortcut) {
    Hotkeys hotkeys;
    // The call returns a reference into hotkeys, so writing through it changes the shortcut
    // itself. Four different values would show two indexes leading to the same one.
    assigned_shortcut(hotkeys, 0).vk = 1;
    assigned_shortcut(hotkeys, 1).vk = 2;
    assigned_shortcut(hotkeys, 2).vk = 3;
    assigned_shortcut(hotkeys, 3).vk = 4;
    // The outer brackets keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ((std::array{hotkeys.record.vk, hotkeys.play.vk, hotkeys.stop.vk, hotkeys.capture.vk}),
              (std::array<std::uint16_t, 4>{1, 2, 3, 4}));
}

class KeyPickTest : public ::testing::Test {
protected:
    KeyPickPoll poll() { return poll_key_pick(state, picking, platform); }
    void press(VirtualKey key) { platform.set_key_down(key, true); }
    void release(VirtualKey key) { platform.set_key_down(key, false); }

    testing::FakePlatform platform;
    KeyPickState state;
    // Both must be true for picking to run; an open key edit or text focus, left out here, would
    // stop it.
    KeyPickConditions picking{.key_macros_on = true, .own_window_foreground = true};
};

TEST_F(KeyPickTest, KeysPressedTogetherFormOneSetAndANewPressStartsAnother) {
    press(vk::left_ctrl);
    EXPECT_EQ(poll(), KeyPickPoll::NewKeys);
    press('A');
    EXPECT_EQ(poll(), KeyPickPoll::NewKeys);
    // A release is not news and takes nothing out of the picked set. Ctrl is still held, so B
    // joins the same set and A stays in it.
    release('A');
    EXPECT_EQ(poll(), KeyPickPoll::Polled);
    press('B');
    EXPECT_EQ(poll(), KeyPickPoll::NewKeys);
    EXPECT_EQ(state.picked, (KeyList{vk::ctrl, 'A', 'B'}));

    release(vk::left_ctrl);
    release('B');
    // This poll sees that nothing is held any more, which is why C starts a new set instead of
    // joining the old one.
    EXPECT_EQ(poll(), KeyPickPoll::Polled);
    press('C');
    EXPECT_EQ(poll(), KeyPickPoll::NewKeys);
    EXPECT_EQ(state.picked, (KeyList{'C'}));
}

// AltGr drops the left Ctrl reported with it, and two sides of one modifier give a single entry.
// Generic codes are passed over, so holding only those picks nothing.
TEST_F(KeyPickTest, SidesAreMappedAndSkippedKeysIgnored) {
    struct Row {
        const char* name;
        KeyList down;
        KeyList picked;
    };
    const Row rows[] = {
        {"right Shift is Shift", {vk::right_shift}, {vk::shift}},
        {"left Alt is Alt", {vk::left_alt}, {vk::alt}},
        {"right Alt stays", {vk::right_alt}, {vk::right_alt}},
        {"AltGr reports left Ctrl too", {vk::left_ctrl, vk::right_alt}, {vk::right_alt}},
        {"both Alts are one key", {vk::left_alt, vk::right_alt}, {vk::alt}},
        {"both Shifts are one key", {vk::left_shift, vk::right_shift}, {vk::shift}},
        {"Escape, input-method keys and 229 are skipped", {kEscape, 21, 229, 252, 'X'}, {'X'}},
        {"the generic codes are never polled", {vk::shift, vk::ctrl, vk::alt}, {}},
    };
    for (const Row& row : rows) {
        // A new state and platform for each row, or keys still held from the row before would join
        // its set.
        KeyPickState fresh;
        testing::FakePlatform keys;
        for (VirtualKey key : row.down) keys.set_key_down(key, true);
        poll_key_pick(fresh, picking, keys);
        EXPECT_EQ(fresh.picked, row.picked) << row.name;
    }
}

TEST_F(KeyPickTest, PickingPausesAndStartsAgainWithANewSet) {
    press('A');
    poll();
    const KeyPickConditions off[] = {
        {.key_macros_on = false, .own_window_foreground = true},
        {.key_macros_on = true, .key_edit_open = true, .own_window_foreground = true},
        {.key_macros_on = true, .text_focus = true, .own_window_foreground = true},
        {.key_macros_on = true, .own_window_foreground = false},
    };
    for (const KeyPickConditions& conditions : off) {
        // Every round starts with A held and picked, since the round before leaves both A and B in
        // the state.
        state = {{'A'}, {'A'}};
        press('B');
        EXPECT_EQ(poll_key_pick(state, conditions, platform), KeyPickPoll::Off);
        EXPECT_TRUE(state.held.empty());
        EXPECT_EQ(state.picked, (KeyList{'A'}));
        // Back on with A and B still down: both are new, and they start a new set.
        EXPECT_EQ(poll(), KeyPickPoll::NewKeys);
        EXPECT_EQ(state.picked, (KeyList{'A', 'B'}));
        // A stays down throughout; only B is let go, so that it can be pressed again in the next
        // round.
        release('B');
    }
}

} // namespace
} // namespace pentilay
