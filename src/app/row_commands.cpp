// The row operations that the table, its context menu and the keyboard ask for
// (action_list_edit.h): each one whole change inside the action-list lock, and then
// the selection it leaves.

#include "app/action_list_edit.h"
#include "app/app.h"

#include <utility>

namespace pentilay {

void App::edit_action(std::size_t index) {
    std::optional<EditorState> state = std::as_const(engine->actions).with_locked(
        [&](const ActionList& actions) { return editor_state_at(actions, index); });
    if (state) open_editor(true, index, std::move(*state));
}

void App::delete_action(std::size_t index) {
    const RowChange change =
        engine->actions.with_locked([&](ActionList& actions) { return pentilay::delete_action(actions, index); });
    follow_row_change(change, selected, scroll_to_selected);
}

void App::duplicate_action(std::size_t index) {
    const RowChange change =
        engine->actions.with_locked([&](ActionList& actions) { return pentilay::duplicate_action(actions, index); });
    follow_row_change(change, selected, scroll_to_selected);
}

void App::move_action(std::size_t index, bool up) {
    const MoveDirection direction = up ? MoveDirection::Up : MoveDirection::Down;
    const RowChange change = engine->actions.with_locked(
        [&](ActionList& actions) { return pentilay::move_action(actions, index, direction); });
    follow_row_change(change, selected, scroll_to_selected);
}

} // namespace pentilay
