/*
 * Checks how a batch of key presses becomes a list of window commands, and how Up and Down move a
 * list selection. Small helpers build the presses, route_window_shortcuts takes them with a
 * ShortcutBlockers state, and its result is compared whole, so order, repeats and extra commands
 * all count. The selection functions are checked apart from the routing: they map an index and a
 * list length to a new index.
 */
#include "app/window_shortcuts.h"

#include <gtest/gtest.h>

#include <vector>

namespace pentilay {
namespace {

using Command = WindowCommand;

// The flags after the key are Ctrl, Shift and Alt, filled by position here and in the row that
// spells out a KeyPress, so reordering the members would silently change what the rows press.
KeyPress plain(VirtualKey key) { return {key, false, false, false}; }
KeyPress ctrl(VirtualKey key) { return {key, true, false, false}; }
KeyPress ctrl_shift(VirtualKey key) { return {key, true, true, false}; }
KeyPress ctrl_alt(VirtualKey key) { return {key, true, false, true}; }
KeyPress shift(VirtualKey key) { return {key, false, true, false}; }

constexpr VirtualKey kEnter = 13, kUp = 38, kDown = 40, kDelete = 46;

TEST(WindowShortcuts, EachPressAsksForItsCommand) {
    struct Row {
        const char* name;
        std::vector<KeyPress> presses;
        std::vector<Command> expected;
    };
    // Commands come in a fixed order, whatever the order of the presses: the last row presses
    // Ctrl+N first and gets NewMacro last. A command also appears once however many presses ask
    // for it, as with two Downs giving one SelectDown.
    const Row rows[] = {
        {"Ctrl+Z undoes", {ctrl('Z')}, {Command::Undo}},
        {"Ctrl+Shift+Z redoes and does not undo", {ctrl_shift('Z')}, {Command::Redo}},
        {"Ctrl+Y redoes", {ctrl('Y')}, {Command::Redo}},
        {"Ctrl+Shift+Z and Ctrl+Y redo once", {ctrl_shift('Z'), ctrl('Y')}, {Command::Redo}},
        {"Ctrl+Shift+S saves as and does not save", {ctrl_shift('S')}, {Command::SaveAs}},
        {"Ctrl+Alt+S saves (Alt tolerated)", {ctrl_alt('S')}, {Command::Save}},
        {"Ctrl+Alt+Z undoes", {ctrl_alt('Z')}, {Command::Undo}},
        {"Ctrl+Alt+Shift+Z redoes", {{'Z', true, true, true}}, {Command::Redo}},
        {"Ctrl+O opens", {ctrl('O')}, {Command::Open}},
        {"Ctrl+N starts a new macro", {ctrl('N')}, {Command::NewMacro}},
        {"Ctrl+D duplicates", {ctrl('D')}, {Command::DuplicateSelected}},
        {"Delete deletes", {plain(kDelete)}, {Command::DeleteSelected}},
        {"Shift+Delete deletes", {shift(kDelete)}, {Command::DeleteSelected}},
        {"Enter edits", {plain(kEnter)}, {Command::EditSelected}},
        {"Ctrl+Delete is refused", {ctrl(kDelete)}, {}},
        {"Ctrl+Enter is refused", {ctrl(kEnter)}, {}},
        {"Ctrl+Up and Ctrl+Down are refused", {ctrl(kUp), ctrl(kDown)}, {}},
        {"Z alone is nothing", {plain('Z')}, {}},
        {"S alone is nothing", {plain('S'), shift('S')}, {}},
        {"auto-repeated Down moves", {plain(kDown), plain(kDown)}, {Command::SelectDown}},
        {"commands come in the order they are carried out",
         {ctrl('N'), plain(kDown), plain(kUp), plain(kEnter), ctrl('D'), plain(kDelete), ctrl_shift('S'), ctrl('Y'),
          ctrl('Z'), ctrl('S'), ctrl('O')},
         {Command::Undo, Command::Redo, Command::SaveAs, Command::DeleteSelected, Command::DuplicateSelected,
          Command::EditSelected, Command::SelectUp, Command::SelectDown, Command::Save, Command::Open,
          Command::NewMacro}},
    };
    for (const Row& row : rows) EXPECT_EQ(route_window_shortcuts(row.presses, {}), row.expected) << row.name;
}

TEST(WindowShortcuts, EachBlockerTurnsThemOff) {
    const std::vector<KeyPress> presses = {ctrl('Z'), plain(kDelete), plain(kDown)};
    // Without this check the emptiness test below could pass merely because these presses never
    // gave a command.
    ASSERT_EQ(route_window_shortcuts(presses, {}).size(), 3u);
    // Pointers to members let one loop raise each flag alone. A flag added to ShortcutBlockers
    // must be added here by hand, as the compiler will not ask for it.
    bool ShortcutBlockers::*const blockers[] = {
        &ShortcutBlockers::recording,   &ShortcutBlockers::playing,     &ShortcutBlockers::text_focus,
        &ShortcutBlockers::editor_open, &ShortcutBlockers::window_open, &ShortcutBlockers::notice_shown,
        &ShortcutBlockers::gate_due,
    };
    for (bool ShortcutBlockers::*blocker : blockers) {
        ShortcutBlockers state;
        state.*blocker = true;
        EXPECT_FALSE(window_shortcuts_on(state));
        EXPECT_TRUE(route_window_shortcuts(presses, state).empty());
    }
}

TEST(WindowShortcuts, ArrowsMoveTheSelectionWithinTheList) {
    struct Row {
        std::optional<std::size_t> selected;
        std::size_t length;
        std::optional<std::size_t> up;
        std::optional<std::size_t> down;
    };
    // With nothing selected, either arrow picks the first item. At the ends the selection stays
    // put instead of wrapping: in a list of 5, Up keeps 0 and Down keeps 4.
    const Row rows[] = {
        {std::nullopt, 5, 0, 0},
        {0, 5, 0, 1},
        {2, 5, 1, 3},
        {4, 5, 3, 4},
        {std::nullopt, 0, std::nullopt, std::nullopt},
        {3, 0, 3, 3}, // an empty list leaves the selection to the frame's own check
    };
    for (const Row& row : rows) {
        EXPECT_EQ(selection_after_up(row.selected, row.length), row.up);
        EXPECT_EQ(selection_after_down(row.selected, row.length), row.down);
    }
}

} // namespace
} // namespace pentilay
