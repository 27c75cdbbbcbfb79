#pragma once
// Undo and redo of the macro's action list.
//
// The frame checks the list once per frame and records a step whenever it changed,
// whoever changed it (an editor, a ribbon command, a drag in the table, a recording).
// Undo and redo put whole lists back. The App owns one `History` and calls, on the UI
// thread:
//
//   reset(actions)                 App::new, opening a file
//   record(actions, flags)         every frame, after the new recorded range is taken
//   undo_redo(actions, ..., flags) Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z and the ribbon's buttons
//
// `flags` are read just before the call: whether the Engine holds a KeyEdit (under its
// lock), and the `recording` and `playing` flags. Entering or leaving key-edit mode
// resets the history by itself at the next check, so undo never carries one macro's
// list into the other. No step is recorded while a recording runs, so the actions it
// adds become one step when it ends.
//
// The check is cheap when nothing changed: the list's `Guarded::revision` stands still
// unless someone lent the list out for writing, and only then is it compared with the
// last recorded one. Read the list through a const lending (`std::as_const`) where you
// only read it, or every such frame pays for a comparison. Entries share every action
// an edit did not touch (shared_action_list.h), so 100 steps of small edits of a large
// macro cost little more than one copy of it. A list is compared with `identical`, so a
// NaN in some float does not make every frame look like an edit.

#include "app/shared_action_list.h"
#include "engine/guarded.h"
#include "model/action.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

namespace pentilay {

struct HistoryFlags {
    bool key_edit = false; // the Engine holds a KeyEdit
    bool recording = false;
    bool playing = false;
};

enum class HistoryCheck : std::uint8_t {
    Unchanged,
    Recorded,   // a step was pushed and the redo stack emptied
    Reset,      // key-edit mode was entered or left: both stacks emptied
    NotChecked, // a recording runs
};

enum class UndoOrRedo : std::uint8_t { Undo, Redo };

class History {
public:
    static constexpr std::size_t kMaxSteps = 100;

    // Empty stacks and an empty baseline; call `reset` with the macro's list before use.
    History() = default;

    // Empties both stacks; a copy of the current list becomes the baseline.
    void reset(const Guarded<ActionList>& actions);

    HistoryCheck record(const Guarded<ActionList>& actions, const HistoryFlags& flags);

    // One step back or forward. Nothing while a recording or a run is active or when the
    // stack is empty; otherwise the list is replaced, the selection cleared when it no
    // longer points into the list, and the translated status "Undone" or "Redone" given
    // back for the status line.
    std::optional<std::string_view> undo_redo(Guarded<ActionList>& actions, UndoOrRedo direction,
                                              const HistoryFlags& flags, std::optional<std::size_t>& selected);

    std::size_t undo_steps() const { return undo_stack_.size(); }
    std::size_t redo_steps() const { return redo_stack_.size(); }
    const SharedActionList& baseline() const { return baseline_; }
    // Whether the baseline is known to be identical to the list at `revision` (its
    // Guarded::revision): the list was checked at that revision, or made from the
    // baseline then. The autosave then shares the baseline instead of comparing again.
    bool baseline_matches(std::uint64_t revision) const { return checked_revision_ == revision; }

private:
    std::deque<SharedActionList> undo_stack_; // oldest first
    std::vector<SharedActionList> redo_stack_; // most recently undone last
    SharedActionList baseline_;
    bool key_edit_seen_ = false;
    // The list's revision when it was last found identical to the baseline.
    std::optional<std::uint64_t> checked_revision_;
};

} // namespace pentilay
