#pragma once
// An action list that the undo history keeps: immutable, and sharing every run of
// actions that did not change with the lists it was derived from.
//
// The list is a row of slices, each a range of a shared block of actions that nobody
// writes again. `derive` builds the list that follows an edit: it finds the common
// start and end of the old and the new list and makes a new block only for what lies
// between, so one edit of a 100,000-action macro costs a few slices and a copy of the
// actions it touched, not a copy of the macro. A single action moved from one place to
// another (a drag in the table) is recognised and costs no copy at all.
//
//   copy_of(list)        a first list: one block holding a copy of `list`
//   derive(list)         the list after an edit; none when `list` is identical to this one
//   to_list()            a plain copy, for giving a list back to the macro
//
// Comparisons use `identical` (model/action.h), so a list holding a NaN is still
// identical to an unchanged copy of itself. Once edits have cut the row into more than
// about 2 x length / 256 slices, neighbouring short slices are copied into blocks of
// their own, so the row stays short.

#include "model/action.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace pentilay {

class SharedActionList {
public:
    SharedActionList() = default;

    static SharedActionList copy_of(std::span<const Action> actions);

    // The list `actions`, sharing with this list every action that the edit left in
    // place; none when `actions` is identical to this list.
    std::optional<SharedActionList> derive(std::span<const Action> actions) const;

    ActionList to_list() const;
    std::size_t size() const { return size_; }
    bool identical_to(std::span<const Action> actions) const;

    // For tests and benchmarks: how many slices make up the list, and how many actions
    // it holds in blocks that `older` does not use (what it adds to the memory held).
    std::size_t slice_count() const { return slices_.size(); }
    std::size_t actions_not_shared_with(const SharedActionList& older) const;

private:
    struct Slice {
        std::shared_ptr<const ActionList> block;
        std::size_t begin = 0;
        std::size_t count = 0;
    };

    // Appends the actions [from, to) of `source` as slices of its own blocks.
    void append_shared(const SharedActionList& source, std::size_t from, std::size_t to);
    void append_copy(std::span<const Action> actions);
    void append_slice(Slice slice);
    // Copies runs of neighbouring short slices into blocks of their own, when the row
    // has grown too long.
    void merge_short_slices();

    template <typename F> void for_each_in(std::size_t from, std::size_t to, F&& f) const;
    bool range_identical(std::size_t from, std::span<const Action> actions) const;

    std::vector<Slice> slices_;
    std::size_t size_ = 0;
};

} // namespace pentilay
