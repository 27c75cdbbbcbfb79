#pragma once
// Changes to the action list that keep its blocks closed: putting the editor's actions
// in, and the table's row operations (delete, duplicate, move up or down).
//
// Each function is one whole change. The caller runs it inside the Engine's action-list
// lock, so that a recording ending on the controller thread cannot insert between its
// steps, and then carries out the returned `RowChange` on the window's selection:
//
//   const RowChange change = engine.actions.with_locked(
//       [&](ActionList& list) { return delete_action(list, row); });
//
// Blocks: a LoopStart, or an Image whose on_found is Block, opens a block that a LoopEnd
// closes (`Action::opens_block`, `find_block_partner`). A new opener always comes with
// its own LoopEnd; turning an opener into something else removes its LoopEnd, turning
// something else into an opener adds one. Moving a row does not look at blocks.

#include "model/action.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace pentilay {

// What a change does to the window's selected row and whether the table scrolls to it.
struct RowChange {
    enum class Selection : std::uint8_t { Unchanged, Cleared, Row };
    Selection selection = Selection::Unchanged;
    std::size_t row = 0; // the row to select, for Selection::Row
    bool scroll_to_selected = false;

    static RowChange select(std::size_t row, bool scroll) { return {Selection::Row, row, scroll}; }
    friend bool operator==(const RowChange&, const RowChange&) = default;
};

// Carries a change out on the window's selection.
void follow_row_change(const RowChange& change, std::optional<std::size_t>& selected, bool& scroll_to_selected);

// Puts the editor's actions (at least one) into the list and selects the last of them:
// a new action is inserted at `index` (the end when past it); an edit replaces the
// action at `index`, or, when that row no longer exists, drops `actions` and only
// scrolls. A block opener that arrives first among `actions` gets its LoopEnd right
// after them.
RowChange put_editor_actions(ActionList& list, bool is_edit, std::size_t index, ActionList actions);

// Removes the row, together with its block partner when it has one, and selects the row
// now in its place (the last row when it was the last; nothing when the list is empty).
// Nothing for a row outside the list.
RowChange delete_action(ActionList& list, std::size_t index);

// Inserts a copy of the row after it and selects the copy. Nothing for a block opener,
// a LoopEnd or a row outside the list.
RowChange duplicate_action(ActionList& list, std::size_t index);

enum class MoveDirection : std::uint8_t { Up, Down };
// Swaps the row with its neighbour and selects it in its new place; at the top or the
// bottom it only scrolls. It always scrolls.
RowChange move_action(ActionList& list, std::size_t index, MoveDirection direction);

} // namespace pentilay
