#include "app/history.h"

#include "lang/tr.h"

#include <utility>

namespace pentilay {

void History::reset(const Guarded<ActionList>& actions) {
    undo_stack_.clear();
    redo_stack_.clear();
    actions.with_locked([&](const ActionList& list) {
        baseline_ = SharedActionList::copy_of(list);
        checked_revision_ = actions.revision();
    });
}

HistoryCheck History::record(const Guarded<ActionList>& actions, const HistoryFlags& flags) {
    if (flags.key_edit != key_edit_seen_) {
        key_edit_seen_ = flags.key_edit;
        reset(actions);
        return HistoryCheck::Reset;
    }
    if (flags.recording) return HistoryCheck::NotChecked;

    // Only the comparison and the copy of what changed run under the lock; old entries
    // are dropped after it.
    std::optional<SharedActionList> next = actions.with_locked([&](const ActionList& list) {
        const std::uint64_t revision = actions.revision();
        if (checked_revision_ == revision) return std::optional<SharedActionList>();
        checked_revision_ = revision;
        return baseline_.derive(list);
    });
    if (!next) return HistoryCheck::Unchanged;

    undo_stack_.push_back(std::exchange(baseline_, std::move(*next)));
    if (undo_stack_.size() > kMaxSteps) undo_stack_.pop_front();
    redo_stack_.clear();
    return HistoryCheck::Recorded;
}

std::optional<std::string_view> History::undo_redo(Guarded<ActionList>& actions, UndoOrRedo direction,
                                                   const HistoryFlags& flags, std::optional<std::size_t>& selected) {
    if (flags.recording || flags.playing) return std::nullopt;
    // A change made in this very frame becomes a step of its own before it is undone.
    record(actions, flags);

    const bool undo = direction == UndoOrRedo::Undo;
    if (undo ? undo_stack_.empty() : redo_stack_.empty()) return std::nullopt;
    SharedActionList taken;
    if (undo) {
        taken = std::move(undo_stack_.back());
        undo_stack_.pop_back();
        redo_stack_.push_back(std::exchange(baseline_, std::move(taken)));
    } else {
        taken = std::move(redo_stack_.back());
        redo_stack_.pop_back();
        undo_stack_.push_back(std::exchange(baseline_, std::move(taken)));
    }

    ActionList restored = baseline_.to_list();
    actions.with_locked([&](ActionList& list) {
        list.swap(restored);
        // The list is the baseline now: the next check has nothing to compare.
        checked_revision_ = actions.revision();
    });
    if (selected && *selected >= baseline_.size()) selected.reset();
    return undo ? tr("Undone") : tr("Redone");
}

} // namespace pentilay
