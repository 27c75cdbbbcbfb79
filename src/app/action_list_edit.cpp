/*
 * Edits an action list in place and reports, as a RowChange, what the selection should do next.
 * Inserts and erases shift the rows behind them, so a position used after such a step has to allow
 * for how far the row moved. follow_row_change applies the report afterwards and touches only the
 * selection and scroll flag, so the list work needs no window state.
 */
#include "app/action_list_edit.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <optional>

namespace pentilay {

namespace {

void insert_at(ActionList& list, std::size_t index, ActionList&& actions) {
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::make_move_iterator(actions.begin()),
                std::make_move_iterator(actions.end()));
}

void insert_one(ActionList& list, std::size_t index, Action action) {
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(action));
}

// index must name an existing row, whereas the two inserts above also accept list.size() as the
// end.
void erase_at(ActionList& list, std::size_t index) { list.erase(list.begin() + static_cast<std::ptrdiff_t>(index)); }

} // namespace

void follow_row_change(const RowChange& change, std::optional<std::size_t>& selected, bool& scroll_to_selected) {
    switch (change.selection) {
    case RowChange::Selection::Unchanged: break;
    case RowChange::Selection::Cleared: selected.reset(); break;
    case RowChange::Selection::Row: selected = change.row; break;
    }
    // Sets the flag but does not clear it, so a scroll requested earlier survives a change that
    // asks for none.
    if (change.scroll_to_selected) scroll_to_selected = true;
}

RowChange put_editor_actions(ActionList& list, bool is_edit, std::size_t index, ActionList actions) {
    assert(!actions.empty() && "an applied editor gives at least one action");
    const std::size_t n = actions.size();
    const bool new_opens = actions.front().opens_block();
    std::size_t i = index;
    if (is_edit) {
        if (i >= list.size()) return RowChange{RowChange::Selection::Unchanged, 0, true};
        const bool old_opens = list[i].opens_block();
        // Found while the old opener is still in the list. With the opener at 2, its LoopEnd at 5
        // and three plain replacements, the erase leaves the LoopEnd at 4 and the insert puts it
        // at 7, which is 5 + 3 - 1.
        const std::optional<std::size_t> old_partner = old_opens ? find_block_partner(list, i) : std::nullopt;
        erase_at(list, i);
        insert_at(list, i, std::move(actions));
        if (new_opens && !old_opens) insert_one(list, i + n, Action{Action::LoopEnd{}});
        // The old LoopEnd came after the old opener, so the replacement moved it by n - 1.
        if (!new_opens && old_partner) erase_at(list, *old_partner + n - 1);
    } else {
        i = std::min(i, list.size());
        insert_at(list, i, std::move(actions));
        if (new_opens) insert_one(list, i + n, Action{Action::LoopEnd{}});
    }
    return RowChange::select(i + n - 1, true);
}

RowChange delete_action(ActionList& list, std::size_t index) {
    if (index >= list.size()) return {};
    if (const std::optional<std::size_t> partner = find_block_partner(list, index)) {
        // The later row goes first so that the earlier index still holds; index may be either end
        // of the block.
        erase_at(list, std::max(index, *partner));
        erase_at(list, std::min(index, *partner));
    } else {
        erase_at(list, index);
    }
    if (list.empty()) return RowChange{RowChange::Selection::Cleared, 0, false};
    return RowChange::select(std::min(index, list.size() - 1), false);
}

RowChange duplicate_action(ActionList& list, std::size_t index) {
    if (index >= list.size()) return {};
    const Action& action = list[index];
    if (action.opens_block() || action.kind() == ActionKind::LoopEnd) return {};
    // clone() finishes before the insert, which may reallocate the list and leave the action
    // reference dangling.
    insert_one(list, index + 1, action.clone());
    return RowChange::select(index + 1, true);
}

RowChange move_action(ActionList& list, std::size_t index, MoveDirection direction) {
    const RowChange only_scroll{RowChange::Selection::Unchanged, 0, true};
    switch (direction) {
    case MoveDirection::Up:
        if (index == 0 || index >= list.size()) return only_scroll;
        std::swap(list[index], list[index - 1]);
        return RowChange::select(index - 1, true);
    case MoveDirection::Down:
        // The first test also keeps index + 1 from wrapping to 0 for the largest index.
        if (index >= list.size() || index + 1 >= list.size()) return only_scroll;
        std::swap(list[index], list[index + 1]);
        return RowChange::select(index + 1, true);
    }
    return only_scroll;
}

} // namespace pentilay
