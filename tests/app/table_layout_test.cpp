/*
 * Checks the arithmetic and decisions behind the action table: indentation, the visible rows,
 * scrolling, row colours, what a click or drag leads to, and the column widths. Nothing is drawn;
 * the tests pass plain numbers, flags and action lists and compare the results. Rows are 34 points
 * high, which the scroll and visibility figures build on. For a drag, drop_move first decides
 * whether a move is valid, and apply_row_move then carries it out.
 */
#include "app/table_layout.h"

#include "support/action_builders.h"

#include <gtest/gtest.h>

namespace pentilay {
namespace {

using testing::end;
using testing::find_text;
using testing::image;
using testing::loop;
using testing::wait;

// In the nested case the inner end goes back from 2 to 1 before its own depth is noted, so it
// lines up with the loop that opened it. An end with nothing open cannot take the depth below 0.
TEST(RowDepths, AnEndStepsOutBeforeItsRowAndAnOpenerStepsInAfter) {
    struct Row {
        const char* why;
        ActionList actions;
        std::vector<std::uint32_t> depths;
    };
    const Row rows[] = {
        {"empty", {}, {}},
        {"one block", {loop(2), wait(1), end()}, {0, 1, 0}},
        {"nested", {loop(2), loop(3), wait(1), end(), wait(1), end()}, {0, 1, 2, 1, 1, 0}},
        {"an unmatched end stays at 0", {end(), wait(1), end()}, {0, 0, 0}},
        {"a block left open indents the rest", {wait(1), loop(0), wait(1), wait(1)}, {0, 0, 1, 1}},
        {"an image block indents like a loop", {image(OnFound::Block), wait(1), end()}, {0, 1, 0}},
        {"other images do not", {image(OnFound::Click), wait(1)}, {0, 0}},
        {"nor does a text wait with Block", {find_text(OnFound::Block), wait(1)}, {0, 0}},
    };
    // Starts longer than any of the lists and filled with 7s, so entries that are not overwritten
    // or cut off would show up as a wrong result.
    std::vector<std::uint32_t> depths{7, 7, 7, 7, 7, 7, 7, 7, 7}; // reused across rows, as across frames
    for (const Row& row : rows) {
        compute_row_depths(row.actions, depths);
        EXPECT_EQ(depths, row.depths) << row.why;
    }
}

TEST(VisibleRows, CoverTheViewportWithOneSpareRowCutToTheList) {
    struct Row {
        const char* why;
        float top, bottom;
        std::size_t count;
        RowRange range;
    };
    // The range's end is exclusive. From 50 to 100 the first row is 50 / 34 = 1 rounded down; the
    // end is 100 / 34 = 3 rounded up, plus the spare row, 4. The figures of the long list are
    // still exact, because a float holds whole numbers up to 16,777,216.
    const Row rows[] = {
        {"top of a long list", 0, 340, 1000, {0, 11}},
        {"part rows at both ends", 50, 100, 1000, {1, 4}},
        {"row boundary", 68, 136, 1000, {2, 5}},
        {"cut to a short list", 0, 340, 3, {0, 3}},
        {"empty list", 0, 340, 0, {0, 0}},
        {"far down a 100,000-row list", 3'399'660, 3'400'000, 100'000, {99'990, 100'000}},
        {"past the end", 5000, 5340, 10, {10, 10}},
        {"a negative top counts from row 0", -20, 30, 10, {0, 2}},
    };
    for (const Row& row : rows) EXPECT_EQ(visible_rows(row.top, row.bottom, row.count), row.range) << row.why;
}

TEST(ScrollIntoView, ThePlayingRowWinsAndLandsMidViewport) {
    // The selected row 9 counts only if no row is playing and the flag is set.
    EXPECT_EQ(scroll_target(4, 9, true), 4u);
    EXPECT_EQ(scroll_target(std::nullopt, 9, true), 9u);
    EXPECT_EQ(scroll_target(std::nullopt, 9, false), std::nullopt);
    EXPECT_EQ(scroll_target(std::nullopt, std::nullopt, true), std::nullopt);

    EXPECT_FLOAT_EQ(scroll_offset_for_row(0, 400), 0);     // never above the top
    EXPECT_FLOAT_EQ(scroll_offset_for_row(5, 400), 4);     // 6 x 34 - 200
    // 100,000 x 34 - 200. The function is not told the length of the list, so it sets no lower
    // limit to the scrolling.
    EXPECT_FLOAT_EQ(scroll_offset_for_row(99'999, 400), 3'399'800);
}

TEST(EdgeScroll, SpeedsUpIntoFortyPointZonesUpToFourteenPointsAFrame) {
    struct Row {
        const char* why;
        float pointer;
        float step;
    };
    // A body from y = 100 to y = 500.
    const Row rows[] = {
        {"middle", 300, 0},
        {"just outside the top zone", 140, 0},
        {"into the top zone", 130, -3.5f},
        {"at the top edge", 100, -14},
        {"above the body, capped", 20, -14},
        {"into the bottom zone", 470, 3.5f},
        {"below the body, capped", 700, 14},
    };
    // The step grows evenly with the depth into the zone: at y = 130 the pointer is 10 of 40
    // points in, so 14 x 10 / 40 = 3.5. Negative steps scroll up.
    for (const Row& row : rows) EXPECT_FLOAT_EQ(edge_scroll_step(row.pointer, 100, 500), row.step) << row.why;
}

TEST(PlayingRow, OnlyTheMainMacrosRowInsideTheList) {
    // The row index is signed, as -1 stands for a run that has not reached an action. It must also
    // be checked against the present length, since row 10 of a list of 10 does not exist.
    EXPECT_EQ(playing_row(true, 3, 0, 10), 3u);
    EXPECT_EQ(playing_row(false, 3, 0, 10), std::nullopt) << "not playing";
    EXPECT_EQ(playing_row(true, 3, 2, 10), std::nullopt) << "a key macro plays";
    EXPECT_EQ(playing_row(true, -1, 0, 10), std::nullopt) << "before the first action";
    EXPECT_EQ(playing_row(true, 10, 0, 10), std::nullopt) << "the list was shortened meanwhile";
}

TEST(RowFill, TheFirstMatchingStateColoursTheRow) {
    // The flags are given by position, in order of rank. Clearing them one after another from the
    // front shows that each state wins over those behind it.
    EXPECT_EQ(row_fill({true, true, true, true}), RowFill::Dragged);
    EXPECT_EQ(row_fill({false, true, true, true}), RowFill::Playing);
    EXPECT_EQ(row_fill({false, false, true, true}), RowFill::Selected);
    EXPECT_EQ(row_fill({false, false, false, true}), RowFill::Hovered);
    EXPECT_EQ(row_fill({}), RowFill::Plain);

    EXPECT_TRUE(summary_is_secondary(ActionKind::LoopEnd));
    EXPECT_TRUE(summary_is_secondary(ActionKind::Comment));
    EXPECT_FALSE(summary_is_secondary(ActionKind::LoopStart));
    EXPECT_TRUE(shows_remove_button(true, false));
    EXPECT_FALSE(shows_remove_button(true, true));
    EXPECT_FALSE(shows_remove_button(false, false));
}

TEST(RowOutcome, WhileBusyARowCanOnlyBeSelected) {
    struct Row {
        const char* why;
        RowEvents events;
        bool busy;
        RowOutcome outcome;
    };
    // Each outcome is compared as a whole, so an action that should not happen fails the row too.
    // While busy, clicks and drags still select, but a secondary click does nothing at all, not
    // even that.
    const Row rows[] = {
        {"click", {.clicked = true}, false, {.select = true}},
        {"double click edits", {.clicked = true, .double_clicked = true}, false, {.select = true, .edit = true}},
        {"double click while recording only selects", {.double_clicked = true}, true, {.select = true}},
        {"drag", {.drag_started = true}, false, {.select = true, .start_drag = true}},
        {"drag while playing only selects", {.drag_started = true}, true, {.select = true}},
        {"context menu selects", {.secondary_clicked = true}, false, {.select = true, .open_context_menu = true}},
        {"no context menu while busy", {.secondary_clicked = true}, true, {}},
        {"nothing", {}, false, {}},
    };
    for (const Row& row : rows) EXPECT_EQ(row_outcome(row.events, row.busy), row.outcome) << row.why;
}

TEST(Drop, TheDraggedActionEndsAtTheDropRow) {
    struct Row {
        const char* why;
        std::size_t from, to;
        std::vector<std::uint64_t> order; // the Wait times after the move
    };
    const Row rows[] = {
        {"down: row 2 onto row 5", 2, 5, {0, 1, 3, 4, 5, 2, 6}},
        {"up: row 5 onto row 1", 5, 1, {0, 5, 1, 2, 3, 4, 6}},
        {"to the last row", 0, 6, {1, 2, 3, 4, 5, 6, 0}},
        {"to the first row", 6, 0, {6, 0, 1, 2, 3, 4, 5}},
    };
    for (const Row& row : rows) {
        ActionList actions;
        // Each wait's time is its original row, so the times read back after the move show where
        // every action went.
        for (std::uint64_t i = 0; i < 7; ++i) actions.push_back(wait(i));
        // The target is the row where the action ends up, not a gap between rows: moving 2 to 5
        // puts it at index 5 and shifts rows 3 to 5 up by one.
        const std::optional<RowMove> move = drop_move(row.from, row.to, actions.size());
        // The extra brackets are needed because the comma inside the braces would otherwise split
        // the macro's arguments.
        ASSERT_EQ(move, (RowMove{row.from, row.to})) << row.why;
        apply_row_move(actions, *move);
        std::vector<std::uint64_t> order;
        for (const Action& action : actions) order.push_back(std::get<Action::Wait>(action.value).ms);
        EXPECT_EQ(order, row.order) << row.why;
        EXPECT_EQ(std::get<Action::Wait>(actions[row.to].value).ms, row.from) << row.why;
    }
}

TEST(Drop, NothingMovesOnItsOwnRowOrOutsideTheList) {
    // The same row gives no move at all, so a drag that ends where it began does not count as an
    // edit.
    EXPECT_EQ(drop_move(3, 3, 10), std::nullopt) << "released on the same row";
    EXPECT_EQ(drop_move(3, std::nullopt, 10), std::nullopt);
    EXPECT_EQ(drop_move(std::nullopt, 3, 10), std::nullopt);
    EXPECT_EQ(drop_move(3, 10, 10), std::nullopt) << "the list shrank during the drag";
    EXPECT_EQ(drop_move(12, 3, 10), std::nullopt);

    // Dragging down pushes the target row up, so the action lands below it; dragging up lands it
    // above.
    EXPECT_EQ(drop_line(2, 5), DropLine::Below);
    EXPECT_EQ(drop_line(5, 2), DropLine::Above);
    EXPECT_EQ(drop_line(4, 4), DropLine::None);
}

TEST(Columns, ValueColumnAndSummaryWidthKeepTheirBounds) {
    // The column starts at the left edge plus 0.32 of the width: 10 + 160 = 170. For a width of
    // 1200 that share would be 384, so the limit of 300 applies.
    EXPECT_FLOAT_EQ(value_column_x(10, 500), 170);   // 0.32 x 500
    EXPECT_FLOAT_EQ(value_column_x(10, 1200), 310);  // at most 300 in
    EXPECT_FLOAT_EQ(row_indent(0), 51);
    // Each level adds 18: 51 + 3 x 18 = 105.
    EXPECT_FLOAT_EQ(row_indent(3), 105);
    // 1000 - 300 leaves 700, of which 44 are kept free. The next case would give -24 and is raised
    // to 20.
    EXPECT_FLOAT_EQ(summary_max_width(1000, 300), 656);
    EXPECT_FLOAT_EQ(summary_max_width(320, 300), 20); // never less than 20
}

} // namespace
} // namespace pentilay
