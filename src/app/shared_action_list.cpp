/*
 * Keeps a list of actions as a row of slices over immutable, reference-counted blocks, so that
 * lists derived from one another can hold the same memory. Building a list goes through
 * append_slice, which keeps size_ in step with the row and joins touching ranges. derive compares
 * the old row with the edited list from both ends, shares the matching ends, copies or reorders
 * what lies between, and lastly lets merge_short_slices shorten a row that has become too cut up.
 * Existing blocks are only read, so a derived list leaves its source unchanged.
 */
#include "app/shared_action_list.h"

#include <algorithm>
#include <utility>

namespace pentilay {
namespace {

// When the row holds more slices than `slice_allowance`, every run of neighbouring
// slices shorter than kShortSlice is copied into one block (up to kMergedBlock actions).
// Afterwards a short slice has only long neighbours, so at most 2 x length / 256 + 1
// slices remain. Small edits copy nothing more until the row is that cut up.
constexpr std::size_t kShortSlice = 256;
// A run that stops at this limit already holds at least 770 actions, since the slice that did not
// fit has at most 255.
constexpr std::size_t kMergedBlock = 1024;

// The constant 8 lets short lists be cut up a little without copying: 1,000 actions allow 8 + 2000
// / 256 = 15 slices.
constexpr std::size_t slice_allowance(std::size_t length) { return 8 + 2 * length / kShortSlice; }

} // namespace

SharedActionList SharedActionList::copy_of(std::span<const Action> actions) {
    SharedActionList list;
    list.append_copy(actions);
    return list;
}

// Visits [from, to) in order until `f` answers false, which ends the whole walk and not just the
// current slice. A range past the end of the row is cut off silently, so callers check the bounds
// themselves.
template <typename F> void SharedActionList::for_each_in(std::size_t from, std::size_t to, F&& f) const {
    std::size_t start = 0;
    for (const Slice& slice : slices_) {
        const std::size_t end = start + slice.count;
        if (end > from && start < to) {
            const std::size_t first = std::max(from, start) - start;
            const std::size_t last = std::min(to, end) - start;
            for (std::size_t i = first; i < last; ++i)
                if (!f((*slice.block)[slice.begin + i])) return;
        }
        if (end >= to) return;
        start = end;
    }
}

bool SharedActionList::range_identical(std::size_t from, std::span<const Action> actions) const {
    // Without this check the walk would stop at the end of the row and a list that is too long
    // would pass as identical.
    if (from + actions.size() > size_) return false;
    std::size_t i = 0;
    bool same = true;
    for_each_in(from, from + actions.size(), [&](const Action& action) {
        same = identical(action, actions[i++]);
        return same;
    });
    return same;
}

bool SharedActionList::identical_to(std::span<const Action> actions) const {
    return actions.size() == size_ && range_identical(0, actions);
}

std::optional<SharedActionList> SharedActionList::derive(std::span<const Action> actions) const {
    const std::size_t n = actions.size();
    const std::size_t m = size_;
    const std::size_t limit = std::min(n, m);

    std::size_t prefix = 0;
    for_each_in(0, limit, [&](const Action& action) {
        if (!identical(action, actions[prefix])) return false;
        ++prefix;
        return true;
    });
    // Both lengths must match: a prefix that covers only the shorter list means that actions were
    // added or removed at the end.
    if (prefix == n && prefix == m) return std::nullopt;

    // The common end, walked backwards and never overlapping the common start.
    std::size_t suffix = 0;
    // Capping the suffix at limit - prefix keeps repeated actions from being counted twice. From A
    // A to A A A the prefix is 2 and the suffix 0, so exactly one A is inserted.
    for (auto slice = slices_.rbegin(); slice != slices_.rend() && suffix < limit - prefix; ++slice) {
        std::size_t i = slice->count;
        while (i > 0 && suffix < limit - prefix &&
               identical((*slice->block)[slice->begin + i - 1], actions[n - 1 - suffix])) {
            --i;
            ++suffix;
        }
        if (i > 0) break;
    }

    SharedActionList next;
    next.append_shared(*this, 0, prefix);
    const std::span<const Action> inserted = actions.subspan(prefix, n - suffix - prefix);
    // The old actions [prefix, old_end) are the ones that `inserted` replaces; either range may be
    // empty.
    const std::size_t old_end = m - suffix;
    const std::size_t length = inserted.size();
    bool moved = false;
    if (length >= 2 && length == old_end - prefix) {
        // One action taken out at one end of the changed range and put in at the other.
        SharedActionList first;
        first.append_shared(*this, prefix, prefix + 1);
        SharedActionList last;
        last.append_shared(*this, old_end - 1, old_end);
        // From A B C D to A C D B the prefix is 1 and `inserted` is C D B. The old B equals its
        // last action and the old C D its start, so the row becomes A, C D, B from existing
        // blocks. The other branch handles the opposite direction.
        if (first.identical_to(inserted.last(1)) && range_identical(prefix + 1, inserted.first(length - 1))) {
            next.append_shared(*this, prefix + 1, old_end);
            next.append_shared(*this, prefix, prefix + 1);
            moved = true;
        } else if (last.identical_to(inserted.first(1)) && range_identical(prefix, inserted.subspan(1))) {
            next.append_shared(*this, old_end - 1, old_end);
            next.append_shared(*this, prefix, old_end - 1);
            moved = true;
        }
    }
    if (!moved) next.append_copy(inserted);
    next.append_shared(*this, old_end, m);
    next.merge_short_slices();
    return next;
}

ActionList SharedActionList::to_list() const {
    ActionList list;
    list.reserve(size_);
    for (const Slice& slice : slices_) {
        const auto begin = slice.block->begin() + static_cast<std::ptrdiff_t>(slice.begin);
        list.insert(list.end(), begin, begin + static_cast<std::ptrdiff_t>(slice.count));
    }
    return list;
}

// Counts whole blocks, each once, because even a slice of 3 actions keeps its entire block in
// memory.
std::size_t SharedActionList::actions_not_shared_with(const SharedActionList& older) const {
    std::vector<const ActionList*> old_blocks;
    for (const Slice& slice : older.slices_) old_blocks.push_back(slice.block.get());
    std::sort(old_blocks.begin(), old_blocks.end());
    std::vector<const ActionList*> counted;
    std::size_t total = 0;
    for (const Slice& slice : slices_) {
        const ActionList* block = slice.block.get();
        if (std::binary_search(old_blocks.begin(), old_blocks.end(), block)) continue;
        if (std::find(counted.begin(), counted.end(), block) != counted.end()) continue;
        counted.push_back(block);
        total += block->size();
    }
    return total;
}

// Every append ends here, so size_ grows only in this place. Ranges that touch in the same block,
// such as [0, 5) and [5, 8), become one slice.
void SharedActionList::append_slice(Slice slice) {
    if (slice.count == 0) return;
    size_ += slice.count;
    if (!slices_.empty()) {
        Slice& previous = slices_.back();
        if (previous.block == slice.block && previous.begin + previous.count == slice.begin) {
            previous.count += slice.count;
            return;
        }
    }
    slices_.push_back(std::move(slice));
}

void SharedActionList::append_shared(const SharedActionList& source, std::size_t from, std::size_t to) {
    std::size_t start = 0;
    for (const Slice& slice : source.slices_) {
        const std::size_t end = start + slice.count;
        if (end > from && start < to) {
            const std::size_t first = std::max(from, start) - start;
            const std::size_t last = std::min(to, end) - start;
            append_slice({slice.block, slice.begin + first, last - first});
        }
        if (end >= to) return;
        start = end;
    }
}

void SharedActionList::append_copy(std::span<const Action> actions) {
    if (actions.empty()) return;
    append_slice({std::make_shared<const ActionList>(actions.begin(), actions.end()), 0, actions.size()});
}

void SharedActionList::merge_short_slices() {
    if (slices_.size() <= slice_allowance(size_)) return;
    std::vector<Slice> merged;
    merged.reserve(slices_.size());
    std::size_t i = 0;
    while (i < slices_.size()) {
        std::size_t j = i;
        std::size_t total = 0;
        while (j < slices_.size() && slices_[j].count < kShortSlice && total + slices_[j].count <= kMergedBlock)
            total += slices_[j++].count;
        // Zero means a long slice and one a short slice with nothing to join; both are kept
        // without copying, and `i` still moves on.
        if (j - i < 2) {
            merged.push_back(std::move(slices_[i]));
            ++i;
            continue;
        }
        ActionList block;
        block.reserve(total);
        for (std::size_t k = i; k < j; ++k) {
            const auto begin = slices_[k].block->begin() + static_cast<std::ptrdiff_t>(slices_[k].begin);
            block.insert(block.end(), begin, begin + static_cast<std::ptrdiff_t>(slices_[k].count));
        }
        merged.push_back({std::make_shared<const ActionList>(std::move(block)), 0, total});
        i = j;
    }
    // size_ stays as it is, since merging changes the blocks but not the actions or their order.
    slices_ = std::move(merged);
}

} // namespace pentilay
