/*
 * Drives the four edits of an action list (put, delete, duplicate, move) from tables of cases. Two
 * results are checked for a case: the list, which the edit changes in place, and the returned
 * RowChange, which says what becomes of the table's selection and scrolling. Two check functions
 * run the put, delete and duplicate tables; the move test loops by itself because its operation
 * also takes a direction. The rule behind many cases is that a block's opener and its end come and
 * go together.
 */
#include "app/action_list_edit.h"

#include "support/action_builders.h"

#include <gtest/gtest.h>

#include <limits>

namespace pentilay {
namespace {

using testing::end;
using testing::image;
using testing::loop;
using testing::wait;

// A plain action that neither opens nor closes a block; its text tells it apart when two lists are
// compared.
Action note(const char* text) { return {Action::Comment{text}}; }

RowChange selects(std::size_t row, bool scroll) { return RowChange::select(row, scroll); }
// For an edit that finds no row to work on but still asks for a scroll. The 0 selects nothing,
// since the selection is Unchanged.
const RowChange only_scroll{RowChange::Selection::Unchanged, 0, true};
const RowChange nothing{};
// For an edit that leaves the list empty, so that no row remains to be selected.
const RowChange cleared{RowChange::Selection::Cleared, 0, false};

// With is_edit false, index is the place to insert at; with true, it is the row that the actions
// replace.
struct PutRow {
    const char* why;
    ActionList list;
    bool is_edit;
    std::size_t index;
    ActionList actions;
    ActionList after;
    RowChange change;
};

// Taking the array by reference keeps its length, so N is deduced and a table can grow without a
// count to maintain.
template <std::size_t N> void check_puts(const PutRow (&rows)[N]) {
    for (const PutRow& row : rows) {
        // The edit works in place on a const table's list, so it gets a copy. A failed expectation
        // does not end the loop, and the why text names the case.
        ActionList list = row.list;
        EXPECT_EQ(put_editor_actions(list, row.is_edit, row.index, row.actions), row.change) << row.why;
        EXPECT_EQ(list, row.after) << row.why;
    }
}

// The selection goes to the last of the given actions, not to an end added for them: loop(5) put
// at 2 brings its end to 3, and row 2 is selected. Index 9 in a list of one is brought down to 1.
TEST(PutEditorActions, InsertsNewActionsAndClosesNewBlocks) {
    const PutRow rows[] = {
        {"a new loop at 2 of 4 gets its end", {note("a"), note("b"), note("c"), note("d")}, false, 2, {loop(5)},
         {note("a"), note("b"), loop(5), end(), note("c"), note("d")}, selects(2, true)},
        {"a new image with Block is an opener", {note("a")}, false, 1, {image(OnFound::Block)},
         {note("a"), image(OnFound::Block), end()}, selects(1, true)},
        {"a text search with Block is not", {}, false, 0, {testing::find_text(OnFound::Block)},
         {testing::find_text(OnFound::Block)}, selects(0, true)},
        {"past the end goes at the end", {note("a")}, false, 9, {wait(1)}, {note("a"), wait(1)}, selects(1, true)},
        {"several clicks: the last one is selected", {note("a")}, false, 0, {note("L"), note("R")},
         {note("L"), note("R"), note("a")}, selects(1, true)},
    };
    check_puts(rows);
}

// What happens to the end depends on whether the old row and the new ones open a block. When two
// notes replace the loop at 1, the end that stood at 3 has moved to 4; removing at the old index
// would take the note "in" instead.
TEST(PutEditorActions, ReplacingAddsOrRemovesTheEndOfABlock) {
    const PutRow rows[] = {
        {"plain for plain", {note("a"), note("b")}, true, 1, {wait(5)}, {note("a"), wait(5)}, selects(1, true)},
        {"an image turning into a block gets an end right after it", {note("a"), image(OnFound::Click), note("b")},
         true, 1, {image(OnFound::Block)}, {note("a"), image(OnFound::Block), end(), note("b")}, selects(1, true)},
        {"a block image turning into a click loses its end",
         {image(OnFound::Block), note("in"), end(), note("after")}, true, 0, {image(OnFound::Click)},
         {image(OnFound::Click), note("in"), note("after")}, selects(0, true)},
        {"an opener for two actions: the old end moved by one",
         {note("a"), loop(3), note("in"), end(), note("z")}, true, 1, {note("L"), note("R")},
         {note("a"), note("L"), note("R"), note("in"), note("z")}, selects(2, true)},
        {"an opener for an opener keeps its end", {loop(3), note("in"), end()}, true, 0, {image(OnFound::Block)},
         {image(OnFound::Block), note("in"), end()}, selects(0, true)},
        {"the nested end is the one that goes", {loop(2), loop(3), note("in"), end(), end()}, true, 1, {note("x")},
         {loop(2), note("x"), note("in"), end()}, selects(1, true)},
        {"an opener without an end removes nothing", {note("a"), loop(3), note("in")}, true, 1, {note("x")},
         {note("a"), note("x"), note("in")}, selects(1, true)},
        {"an edited row that is gone: nothing changes, the table only scrolls", {note("a")}, true, 1, {note("x")},
         {note("a")}, only_scroll},
    };
    check_puts(rows);
}

struct RowOperation {
    const char* why;
    ActionList list;
    std::size_t index;
    ActionList after;
    RowChange change;
};

// Fits edits that need only the list and a row, so the delete and duplicate tests can share it
// through the function pointer.
template <std::size_t N>
void check_operations(const RowOperation (&rows)[N], RowChange (*operation)(ActionList&, std::size_t)) {
    for (const RowOperation& row : rows) {
        ActionList list = row.list;
        EXPECT_EQ(operation(list, row.index), row.change) << row.why;
        EXPECT_EQ(list, row.after) << row.why;
    }
}

// The selection goes to the row that followed the deleted one, counted after the partner is gone
// too: deleting the end at 3 also takes the loop at 1, so "z" moves from 4 to 2. Without a
// successor the new last row is selected. No delete asks for a scroll.
TEST(DeleteAction, TakesTheBlockPartnerAlong) {
    const RowOperation rows[] = {
        {"a plain row; its successor is selected", {note("a"), note("b"), note("c")}, 1, {note("a"), note("c")},
         selects(1, false)},
        {"the last row: the new last is selected", {note("a"), note("b")}, 1, {note("a")}, selects(0, false)},
        {"an end takes its loop", {note("a"), loop(2), note("in"), end(), note("z")}, 3,
         {note("a"), note("in"), note("z")}, selects(2, false)},
        {"a loop takes its end", {note("a"), loop(2), note("in"), end(), note("z")}, 1,
         {note("a"), note("in"), note("z")}, selects(1, false)},
        {"a block image takes its end", {image(OnFound::Block), end()}, 0, {}, cleared},
        {"an unclosed loop goes alone", {loop(2), note("in")}, 0, {note("in")}, selects(0, false)},
        {"the only row clears the selection", {note("a")}, 0, {}, cleared},
        {"outside the list nothing happens", {note("a")}, 1, {note("a")}, nothing},
    };
    check_operations(rows, delete_action);
}

// The copy lands right after its original and is selected. A copied opener or end would have no
// partner, so those rows leave the list as it is.
TEST(DuplicateAction, CopiesPlainRowsOnly) {
    const RowOperation rows[] = {
        {"a plain row", {note("a"), wait(3)}, 1, {note("a"), wait(3), wait(3)}, selects(2, true)},
        {"a loop is not copied", {loop(2), end()}, 0, {loop(2), end()}, nothing},
        {"an end is not copied", {loop(2), end()}, 1, {loop(2), end()}, nothing},
        {"a block image is not copied", {image(OnFound::Block), end()}, 0, {image(OnFound::Block), end()}, nothing},
        {"a clicking image is", {image(OnFound::Click)}, 0, {image(OnFound::Click), image(OnFound::Click)},
         selects(1, true)},
        {"outside the list", {note("a")}, 5, {note("a")}, nothing},
    };
    check_operations(rows, duplicate_action);
}

TEST(MoveAction, SwapsWithTheNeighbourAndAlwaysScrolls) {
    // The largest index makes index + 1 wrap to 0, so a bounds check written that way would accept
    // it; the move down must still be refused.
    constexpr std::size_t far = std::numeric_limits<std::size_t>::max();
    struct Row {
        const char* why;
        std::size_t index;
        MoveDirection direction;
        ActionList after;
        RowChange change;
    };
    // The start of each case, and also the expected result of the refused moves.
    const ActionList list = {note("a"), loop(2), end()};
    const Row rows[] = {
        {"up", 2, MoveDirection::Up, {note("a"), end(), loop(2)}, selects(1, true)}, // blocks are not looked at
        {"down", 0, MoveDirection::Down, {loop(2), note("a"), end()}, selects(1, true)},
        {"the top row up", 0, MoveDirection::Up, list, only_scroll},
        {"the last row down", 2, MoveDirection::Down, list, only_scroll},
        {"outside the list, up", 3, MoveDirection::Up, list, only_scroll},
        {"outside the list, down", far, MoveDirection::Down, list, only_scroll},
    };
    for (const Row& row : rows) {
        ActionList moved = list;
        EXPECT_EQ(move_action(moved, row.index, row.direction), row.change) << row.why;
        EXPECT_EQ(moved, row.after) << row.why;
    }
}

} // namespace
} // namespace pentilay
