#pragma once
// What the action table decides, apart from painting: the block depth of each row,
// which rows are visible and where to scroll, the playing row, what a click or a drag
// on a row does, and where a dragged row lands.
//
// Rows are `action_row_height` points high with no space between them, so row i spans
// [34 i, 34 (i + 1)) of the scrolled content. Indices are 0-based list positions.
//
// Drag and drop, as a state table (drag_row / drop_row are the App's optional rows):
//
//   state      event                               next
//   idle       drag starts on row s (not busy)     dragging: drag_row = drop_row = s
//   dragging   pointer over row i, button down     drop_row = i
//   dragging   button released                     drop_move applied if any; idle
//
// A drag started before a run began still ends with its drop.

#include "model/action.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pentilay {

inline constexpr float action_row_height = 34.0f;

// ---------------------------------------------------------------------------------
// Depths

// `depths`[i] := how many blocks enclose row i. Walking with a depth d from 0: a LoopEnd
// first steps out (d = max(d - 1, 0)) and takes the new d; any other action takes d and
// then, when it opens a block (`Action::opens_block`), steps in. So an unmatched LoopEnd
// sits at depth 0 and a block left open indents everything after it. `depths` keeps its
// capacity, for a list walked every frame.
void compute_row_depths(std::span<const Action> actions, std::vector<std::uint32_t>& depths);

// The depths of the Engine's list from frame to frame: walked again only when the list's
// revision (Guarded::revision, read in the same lending as the list) has moved since the
// last call, so that an unchanged 100,000-action macro costs nothing per frame.
class RowDepthCache {
public:
    std::span<const std::uint32_t> depths(std::span<const Action> actions, std::uint64_t revision);

private:
    std::optional<std::uint64_t> revision_;
    std::vector<std::uint32_t> depths_;
};

// ---------------------------------------------------------------------------------
// Scrolling

// A half-open range of rows [first, end).
struct RowRange {
    std::size_t first = 0;
    std::size_t end = 0;
    friend bool operator==(const RowRange&, const RowRange&) = default;
};

// The rows to lay out for a viewport that shows content y from `viewport_top` to
// `viewport_bottom`: from floor(top / 34) to ceil(bottom / 34) + 1 (one spare row), cut
// to the list. Empty when the viewport lies past the last row.
RowRange visible_rows(float viewport_top, float viewport_bottom, std::size_t row_count);

// The row to bring into view this frame: the playing row when there is one (every
// frame, so the view follows the run), else the selected row when `scroll_to_selected`
// is set, else none.
std::optional<std::size_t> scroll_target(std::optional<std::size_t> playing_row,
                                         std::optional<std::size_t> selected, bool scroll_to_selected);

// The scroll offset that puts `row` about in the middle of a viewport `viewport_height`
// high: max(0, (row + 1) x 34 - height / 2).
float scroll_offset_for_row(std::size_t row, float viewport_height);

// The scroll change for one frame of a drag with the pointer at `pointer_y`, for a
// visible body from `body_top` to `body_bottom`: within 40 points of the top edge (or
// above it) -0.35 x how far the pointer is into that zone, at most 40, so at most 14
// points up; the same downwards at the bottom edge; 0 elsewhere. The top zone wins when
// the body is too short for both.
float edge_scroll_step(float pointer_y, float body_top, float body_bottom);

// ---------------------------------------------------------------------------------
// Rows

// The row of the main macro being played: `current_action` while `playing`, unless a
// key macro plays (`playing_key_macro` is its index + 1, 0 for none), and only when it
// is a row of the list (the player may run ahead of a list the user just shortened).
std::optional<std::size_t> playing_row(bool playing, std::int64_t current_action,
                                       std::uint64_t playing_key_macro, std::size_t row_count);

// A row's fill, the first that applies in this order.
enum class RowFill : std::uint8_t { Dragged, Playing, Selected, Hovered, Plain };
struct RowLook {
    bool dragged = false;
    bool playing = false;
    bool selected = false;
    bool hovered = false;
};
RowFill row_fill(const RowLook& look);

// LoopEnd and Comment rows show their summary in the secondary text colour.
bool summary_is_secondary(ActionKind kind);

// The remove button shows on the selected row while nothing runs.
bool shows_remove_button(bool selected, bool busy);

// What the pointer did to one row this frame, and what the table does about it.
struct RowEvents {
    bool clicked = false;
    bool double_clicked = false;
    bool drag_started = false;
    bool secondary_clicked = false;
};
struct RowOutcome {
    bool select = false;            // `selected` := this row
    bool edit = false;              // request (edit this row)
    bool start_drag = false;        // drag_row = drop_row = this row
    bool open_context_menu = false; // also selects the row
    friend bool operator==(const RowOutcome&, const RowOutcome&) = default;
};
// A click, a double click or the start of a drag selects; while busy (recording or
// playing) that is all: no editing, dragging or context menu.
RowOutcome row_outcome(const RowEvents& events, bool busy);

// The context menu's items by the number that goes back to the frame with the row.
enum class RowMenuItem : std::uint8_t { Edit = 0, Duplicate = 1, MoveUp = 2, MoveDown = 3, Delete = 4 };

// ---------------------------------------------------------------------------------
// Drop

// The move a released drag makes: from `drag_row` to `drop_row` when both are set,
// differ and are rows of the list (which may have changed during the drag).
struct RowMove {
    std::size_t from = 0;
    std::size_t to = 0;
    friend bool operator==(const RowMove&, const RowMove&) = default;
};
std::optional<RowMove> drop_move(std::optional<std::size_t> drag_row, std::optional<std::size_t> drop_row,
                                 std::size_t row_count);

// Takes the action out at `move.from` and puts it back so that it ends at index
// `move.to` (the drop row), the others keeping their order; the caller selects `to`.
// Both indices must be rows of `actions`.
void apply_row_move(ActionList& actions, RowMove move);

// Where the drop line goes on the current drop row `row` while row `drag_row` is
// dragged: under the row when moving down, over it when moving up, none on itself.
enum class DropLine : std::uint8_t { None, Below, Above };
DropLine drop_line(std::size_t drag_row, std::size_t row);

// ---------------------------------------------------------------------------------
// Columns (x offsets in points)

// The value column starts at left + min(0.32 x width, 300) of the table.
float value_column_x(float table_left, float table_width);

// Where the block guides, the icon and the kind name of a row at `depth` start, from
// the row's left edge: the indented area begins at 51 + 18 x depth.
float row_indent(std::uint32_t depth);

// The widest a summary starting at `summary_left` may be in a row ending at
// `row_right`: max(row_right - 44 - summary_left, 20) (room for the remove button).
float summary_max_width(float row_right, float summary_left);

} // namespace pentilay
