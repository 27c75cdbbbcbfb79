/*
 * Works out the action table's geometry and decisions from plain values: row indices, points and
 * flags. Only RowDepthCache keeps anything between calls, and only apply_row_move changes the
 * list. A drag passes through row_outcome, which lets it start, then edge_scroll_step and
 * drop_line while it lasts, and on release drop_move, whose result is fit to hand to
 * apply_row_move as long as the list keeps its size in between.
 */
#include "app/table_layout.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>

namespace pentilay {

namespace {

constexpr float edge_zone = 40.0f;
constexpr float edge_speed = 0.35f;

} // namespace

// An opener, a plain action and a LoopEnd get depths 0, 1 and 0, so both ends of a block line up.
void compute_row_depths(std::span<const Action> actions, std::vector<std::uint32_t>& depths) {
    depths.resize(actions.size());
    std::uint32_t depth = 0;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (actions[i].kind() == ActionKind::LoopEnd) {
            // The depth is unsigned, so stepping out of 0 would wrap to a huge indent.
            depth = depth == 0 ? 0 : depth - 1;
            depths[i] = depth;
        } else {
            depths[i] = depth;
            if (actions[i].opens_block()) ++depth;
        }
    }
}

std::span<const std::uint32_t> RowDepthCache::depths(std::span<const Action> actions, std::uint64_t revision) {
    // The empty `revision_` of a new cache equals no number, so the first call walks the list. The
    // returned span views `depths_` and may dangle once a later call walks again.
    if (revision_ != revision || depths_.size() != actions.size()) {
        compute_row_depths(actions, depths_);
        revision_ = revision;
    }
    return depths_;
}

RowRange visible_rows(float viewport_top, float viewport_bottom, std::size_t row_count) {
    const auto row_at = [row_count](double y) {
        if (!(y > 0)) return std::size_t{0}; // also NaN
        // Cut while still a double, because converting a value too large for size_t is undefined.
        const double row = std::min(y, static_cast<double>(row_count));
        return static_cast<std::size_t>(row);
    };
    // With the top at 100 and the bottom at 300 this gives floor(2.94) = 2 and ceil(8.82) + 1 =
    // 10, so rows 2 to 9 are laid out.
    const std::size_t first = row_at(std::floor(viewport_top / action_row_height));
    const std::size_t end = row_at(std::ceil(viewport_bottom / action_row_height) + 1.0);
    // The min keeps `first` from passing `end` even when the bottom lies above the top.
    return {std::min(first, end), end};
}

std::optional<std::size_t> scroll_target(std::optional<std::size_t> playing_row,
                                         std::optional<std::size_t> selected, bool scroll_to_selected) {
    if (playing_row) return playing_row;
    if (scroll_to_selected) return selected;
    return std::nullopt;
}

float scroll_offset_for_row(std::size_t row, float viewport_height) {
    // Row 20 in a viewport 400 high gives 21 x 34 - 200 = 514; row 0 would give -166 and stays at
    // 0. The far end of the content is not clamped here.
    const double offset = (static_cast<double>(row) + 1.0) * action_row_height - viewport_height / 2.0;
    return static_cast<float>(std::max(0.0, offset));
}

float edge_scroll_step(float pointer_y, float body_top, float body_bottom) {
    // A pointer 10 points below the top edge is 30 into the zone and scrolls by -10.5.
    if (pointer_y < body_top + edge_zone) return -edge_speed * std::min(body_top + edge_zone - pointer_y, edge_zone);
    if (pointer_y > body_bottom - edge_zone) {
        return edge_speed * std::min(pointer_y - (body_bottom - edge_zone), edge_zone);
    }
    return 0.0f;
}

std::optional<std::size_t> playing_row(bool playing, std::int64_t current_action,
                                       std::uint64_t playing_key_macro, std::size_t row_count) {
    // The negative check must come before the unsigned cast below, which would turn -1 into a huge
    // index.
    if (!playing || playing_key_macro != 0 || current_action < 0) return std::nullopt;
    if (static_cast<std::uint64_t>(current_action) >= row_count) return std::nullopt;
    return static_cast<std::size_t>(current_action);
}

RowFill row_fill(const RowLook& look) {
    if (look.dragged) return RowFill::Dragged;
    if (look.playing) return RowFill::Playing;
    if (look.selected) return RowFill::Selected;
    if (look.hovered) return RowFill::Hovered;
    return RowFill::Plain;
}

bool summary_is_secondary(ActionKind kind) { return kind == ActionKind::LoopEnd || kind == ActionKind::Comment; }

bool shows_remove_button(bool selected, bool busy) { return selected && !busy; }

RowOutcome row_outcome(const RowEvents& events, bool busy) {
    RowOutcome outcome;
    outcome.select = events.clicked || events.double_clicked || events.drag_started;
    // While busy a secondary click does not even select, since its selection is added only after
    // this return.
    if (busy) return outcome;
    outcome.edit = events.double_clicked;
    outcome.start_drag = events.drag_started;
    outcome.open_context_menu = events.secondary_clicked;
    outcome.select = outcome.select || events.secondary_clicked;
    return outcome;
}

std::optional<RowMove> drop_move(std::optional<std::size_t> drag_row, std::optional<std::size_t> drop_row,
                                 std::size_t row_count) {
    // Dropping a row on itself is no move, so a drag that never left its row changes nothing.
    if (!drag_row || !drop_row || *drag_row == *drop_row) return std::nullopt;
    if (*drag_row >= row_count || *drop_row >= row_count) return std::nullopt;
    return RowMove{*drag_row, *drop_row};
}

void apply_row_move(ActionList& actions, RowMove move) {
    assert(move.from < actions.size() && move.to < actions.size() && "apply_row_move: rows of the list");
    const auto from = actions.begin() + static_cast<std::ptrdiff_t>(move.from);
    // With A B C D, moving 0 to 2 rotates the first three into B C A D; moving 3 to 1 rotates the
    // last three into A D B C. Equal indices take the second branch, which then leaves the list as
    // it is.
    const auto to = actions.begin() + static_cast<std::ptrdiff_t>(move.to);
    // A rotation moves the one action without copying the others' texts and pictures.
    if (move.from < move.to) std::rotate(from, std::next(from), std::next(to));
    else std::rotate(to, from, std::next(from));
}

// Agrees with apply_row_move: an action coming from above ends after the row it is dropped on, one
// from below ends before it.
DropLine drop_line(std::size_t drag_row, std::size_t row) {
    if (drag_row < row) return DropLine::Below;
    if (drag_row > row) return DropLine::Above;
    return DropLine::None;
}

float value_column_x(float table_left, float table_width) {
    // A table 600 wide puts the column 192 from its left; from 937.5 on the offset stays at 300.
    return table_left + std::min(0.32f * table_width, 300.0f);
}

float row_indent(std::uint32_t depth) { return 51.0f + 18.0f * static_cast<float>(depth); }

float summary_max_width(float row_right, float summary_left) { return std::max(row_right - 44.0f - summary_left, 20.0f); }

} // namespace pentilay
