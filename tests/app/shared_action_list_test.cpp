/*
 * Checks that an immutable action list can be derived from an earlier one while sharing the
 * actions both contain. A plain ActionList is edited as the reference, derive turns it into a new
 * shared list, and to_list brings it back for an exact comparison. The tests cover single edits
 * and what they add, the empty answer for an unchanged list, and long chains where each result is
 * the base of the next.
 */
#include "app/shared_action_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>
#include <string>

namespace pentilay {
namespace {

Action wait(std::uint64_t ms) { return {Action::Wait{ms, 0}}; }

// Every action waits a different time, 0 up to count - 1, so one that is lost or out of place
// shows up in a comparison.
ActionList waits(std::size_t count) {
    ActionList list;
    for (std::size_t i = 0; i < count; ++i) list.push_back(wait(i));
    return list;
}

// The target index counts in the list after the removal, so it is where the action ends up: moving
// 400 to 401 swaps two neighbours. The action is copied first because erasing shifts others into
// its place.
void move(ActionList& list, std::size_t from, std::size_t to) {
    Action moved = list[from];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), moved);
}

// Each edit of a 1,000-action list gives back the edited list exactly and adds to the
// memory held only the actions it put in.
TEST(SharedActionList, DerivedListIsTheEditedListAndSharesTheRest) {
    struct Row {
        const char* name;
        std::function<void(ActionList&)> edit;
        std::size_t added;
    };
    // Moves add 0 because the base already holds the moved action. An inserted copy adds 1 even
    // though it equals its neighbour, and twenty equal ones add 20.
    const Row rows[] = {
        {"change one", [](ActionList& l) { l[500] = wait(9999); }, 1},
        {"change the first", [](ActionList& l) { l[0] = wait(9999); }, 1},
        {"change the last", [](ActionList& l) { l.back() = wait(9999); }, 1},
        {"insert in the middle", [](ActionList& l) { l.insert(l.begin() + 300, wait(9999)); }, 1},
        {"insert a copy of its neighbour", [](ActionList& l) { l.insert(l.begin() + 300, l[300]); }, 1},
        {"append", [](ActionList& l) { l.push_back(wait(9999)); }, 1},
        {"delete one", [](ActionList& l) { l.erase(l.begin() + 700); }, 0},
        {"delete the first", [](ActionList& l) { l.erase(l.begin()); }, 0},
        {"move down", [](ActionList& l) { move(l, 10, 900); }, 0},
        {"move up", [](ActionList& l) { move(l, 900, 10); }, 0},
        {"swap neighbours", [](ActionList& l) { move(l, 400, 401); }, 0},
        {"insert twenty", [](ActionList& l) { l.insert(l.begin() + 5, 20, wait(9999)); }, 20},
        {"clear", [](ActionList& l) { l.clear(); }, 0},
        {"replace all", [](ActionList& l) { l = {wait(1), wait(2)}; }, 2},
    };
    const ActionList original = waits(1000);
    const SharedActionList base = SharedActionList::copy_of(original);
    for (const Row& row : rows) {
        // Every row starts from the same original and derives from the same base, so no edit
        // builds on another.
        ActionList edited = original;
        row.edit(edited);
        const std::optional<SharedActionList> next = base.derive(edited);
        ASSERT_TRUE(next) << row.name;
        EXPECT_TRUE(actions_identical(next->to_list(), edited)) << row.name;
        EXPECT_EQ(next->size(), edited.size()) << row.name;
        EXPECT_EQ(next->actions_not_shared_with(base), row.added) << row.name;
        EXPECT_TRUE(actions_identical(base.to_list(), original)) << row.name << ": the old list is untouched";
    }
}

TEST(SharedActionList, IdenticalListDerivesNothingWhateverItsFloatsHold) {
    Action::Sound sound;
    // NaN does not equal itself, so comparing floats with == would report a change in an untouched
    // list. Negative zero is the opposite case: == would miss its change to 0.
    sound.level = std::numeric_limits<float>::quiet_NaN();
    sound.match_level = -0.0f;
    const ActionList list = {{sound}, wait(3)};
    const SharedActionList shared = SharedActionList::copy_of(list);
    EXPECT_EQ(shared.derive(list), std::nullopt);
    EXPECT_TRUE(shared.identical_to(list));

    ActionList positive_zero = list;
    std::get<Action::Sound>(positive_zero[0].value).match_level = 0.0f;
    EXPECT_TRUE(shared.derive(positive_zero)) << "0 and -0 are written differently";
}

// Long chains of edits, each derived from the previous list, as a session of editing
// builds them: every list comes back exactly and the slice row stays short.
TEST(SharedActionList, LongChainsOfRandomEditsStayExactAndCompact) {
    // A fixed seed makes the same edits on every run, so a failing step can be reproduced.
    std::mt19937 random(17);
    ActionList current = waits(1000);
    SharedActionList shared = SharedActionList::copy_of(current);
    // Starts far above the 0 to 999 of the first list, so a new action never equals an original
    // one.
    std::uint64_t fresh = 100000;
    for (int step = 0; step < 600; ++step) {
        const std::size_t n = current.size();
        // An empty list has no index to draw, and a remainder by zero is undefined; 0 is still a
        // valid place to insert.
        const std::size_t at = n == 0 ? 0 : random() % n;
        switch (random() % 5) {
        case 0: if (n > 0) current[at] = wait(fresh++); break;
        case 1: current.insert(current.begin() + static_cast<std::ptrdiff_t>(at), wait(fresh++)); break;
        case 2: if (n > 0) current.erase(current.begin() + static_cast<std::ptrdiff_t>(at)); break;
        // Any target below n is valid: once the action is taken out, n - 1 is the end of the list.
        // Source and target may coincide, which changes nothing.
        case 3: if (n > 1) move(current, at, random() % n); break;
        // Inserts 1 to 40 equal actions, giving runs in which neighbours cannot be told apart by
        // value.
        case 4: current.insert(current.begin() + static_cast<std::ptrdiff_t>(at), 1 + random() % 40, wait(fresh++)); break;
        }
        // No result means the edit left the list as it was, so the previous one still matches and
        // is kept.
        if (std::optional<SharedActionList> next = shared.derive(current)) shared = std::move(*next);
        ASSERT_EQ(shared.size(), current.size()) << "step " << step;
        // The limit grows with the list: 1,000 actions allow 8 + 7 = 15 slices, an empty list 8.
        // It does not grow with the number of edits made.
        ASSERT_LE(shared.slice_count(), 8 + 2 * current.size() / 256) << "step " << step;
        // The full comparison runs on every fiftieth step only; size and slice count are checked
        // on each, and the last list is compared after the loop.
        if (step % 50 == 0) ASSERT_TRUE(actions_identical(shared.to_list(), current)) << "step " << step;
    }
    EXPECT_TRUE(actions_identical(shared.to_list(), current));
}

} // namespace
} // namespace pentilay
