/*
 * Checks the undo history of the action list. History is not told about edits: each frame calls
 * record, which compares the guarded list with the state it last knew and stores a step when they
 * differ, and undo_redo then puts stored lists back. The flags passed along decide whether that
 * may happen: recording puts the check off, a busy state refuses undo, and a switch of key_edit
 * starts over. The fixture holds the list, flags and selection that its helpers pass on.
 */
#include "app/history.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

namespace pentilay {
namespace {

Action wait(std::uint64_t ms) { return {Action::Wait{ms, 0}}; }

// The png text is only compared here, so it need not be a whole picture. The threshold is what
// matters: it carries the float values that are awkward to compare.
Action picture(std::string png, float threshold) {
    Action::Image image;
    image.png = std::move(png);
    image.w = 2;
    image.h = 2;
    image.threshold = threshold;
    return {image};
}

// Each wait differs from its neighbours, so a lost or moved action shows: waits(0, 3) gives waits
// of 0, 1 and 2 ms.
ActionList waits(std::uint64_t first, std::size_t count) {
    ActionList list;
    for (std::size_t i = 0; i < count; ++i) list.push_back(wait(first + i));
    return list;
}

class HistoryTest : public ::testing::Test {
protected:
    void start_with(ActionList list) {
        // The list goes in before the reset, which takes it as the state later checks compare
        // with; the other way round, the first check would find a difference.
        actions.set(std::move(list));
        history.reset(actions);
    }
    // An edit as the frame sees it: the list changes, then the frame's check runs.
    HistoryCheck edit(const std::function<void(ActionList&)>& change) {
        // The lock is held for the change only; record is handed the Guarded itself afterwards.
        actions.with_locked([&](ActionList& list) { change(list); });
        return history.record(actions, flags);
    }
    std::optional<std::string_view> undo() { return history.undo_redo(actions, UndoOrRedo::Undo, flags, selected); }
    std::optional<std::string_view> redo() { return history.undo_redo(actions, UndoOrRedo::Redo, flags, selected); }
    ActionList list() const { return actions.get(); }
    bool list_is(const ActionList& expected) const { return actions_identical(list(), expected); }

    Guarded<ActionList> actions;
    History history;
    HistoryFlags flags;
    // Handed to undo and redo, which may clear it when the restored list is shorter.
    std::optional<std::size_t> selected;
};

TEST_F(HistoryTest, KeepsTheNewestHundredSteps) {
    start_with({wait(0)});
    // The 101 edits leave behind the states 0 to 100. The stack holds one hundred, so state 0
    // drops out and a hundred undos from 101 end at 1.
    for (std::uint64_t i = 1; i <= 101; ++i)
        EXPECT_EQ(edit([&](ActionList& l) { l[0] = wait(i); }), HistoryCheck::Recorded);
    EXPECT_EQ(history.undo_steps(), 100u);

    for (int i = 0; i < 100; ++i) ASSERT_TRUE(undo());
    EXPECT_TRUE(list_is({wait(1)})) << "the state before the first edit is gone";
    EXPECT_EQ(undo(), std::nullopt);
    EXPECT_TRUE(list_is({wait(1)}));
    EXPECT_EQ(history.redo_steps(), 100u);
}

TEST_F(HistoryTest, UndoThenRedoGivesBackTheExactLists) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A plain == would judge these thresholds wrongly: -0.0f equals 0.0f, so a lost sign would go
    // unseen, and the NaN would never match. Hence the comparisons with actions_identical.
    const ActionList before = {picture("iVBORw0KGgo=", nan), wait(5), picture("AAAA", -0.0f)};
    start_with(before);
    edit([](ActionList& l) { l.insert(l.begin() + 1, wait(7)); });
    const ActionList after = list();

    EXPECT_EQ(undo(), "Undone");
    EXPECT_TRUE(actions_identical(list(), before));
    EXPECT_EQ(redo(), "Redone");
    EXPECT_TRUE(actions_identical(list(), after));
    // Redo must also move the state the check compares with. Otherwise this frame would take the
    // redone list for a new edit and record it.
    EXPECT_EQ(history.record(actions, flags), HistoryCheck::Unchanged);
    EXPECT_EQ(undo(), "Undone");
    EXPECT_TRUE(actions_identical(list(), before));
}

TEST_F(HistoryTest, AnEditAfterUndoEmptiesRedo) {
    start_with({wait(1)});
    edit([](ActionList& l) { l.push_back(wait(2)); });
    edit([](ActionList& l) { l.push_back(wait(3)); });
    ASSERT_TRUE(undo());
    ASSERT_EQ(history.redo_steps(), 1u);

    // Frames that change nothing keep the redo step.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(history.record(actions, flags), HistoryCheck::Unchanged);
    EXPECT_EQ(history.redo_steps(), 1u);

    // The list is back at 1, 2 here. Once it becomes 9, 2, the undone state 1, 2, 3 no longer
    // follows from it, so the redo step has to go.
    EXPECT_EQ(edit([](ActionList& l) { l[0] = wait(9); }), HistoryCheck::Recorded);
    EXPECT_EQ(history.redo_steps(), 0u);
    EXPECT_EQ(redo(), std::nullopt);
    EXPECT_TRUE(list_is({wait(9), wait(2)}));
}

TEST_F(HistoryTest, ARecordingIsOneStep) {
    start_with(waits(0, 3));
    flags.recording = true;
    // The actions go in after the first one, at positions 1 to 20, as when recording into the
    // middle of a macro: 3 + 20 = 23 at the end.
    for (std::uint64_t i = 0; i < 20; ++i)
        EXPECT_EQ(edit([&](ActionList& l) { l.insert(l.begin() + 1 + static_cast<std::ptrdiff_t>(i), wait(100 + i)); }),
                  HistoryCheck::NotChecked);
    EXPECT_EQ(undo(), std::nullopt) << "no undo while recording";
    EXPECT_EQ(list().size(), 23u);

    flags.recording = false;
    // The first check after the recording compares with the list from before it, so twenty
    // insertions become a single step.
    EXPECT_EQ(history.record(actions, flags), HistoryCheck::Recorded);
    EXPECT_EQ(history.undo_steps(), 1u);
    EXPECT_EQ(undo(), "Undone");
    EXPECT_TRUE(actions_identical(list(), waits(0, 3)));
}

// A NaN is unequal to itself: a history comparing with == would record a step every
// frame and wipe the redo stack.
TEST_F(HistoryTest, AListHoldingANanIsUnchangedWhenNobodyEditsIt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    start_with({picture("AAAA", nan)});
    edit([](ActionList& l) { l.push_back(wait(1)); });
    ASSERT_TRUE(undo());
    // Lent out for writing but not changed: compared, and still found unchanged.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(edit([](ActionList&) {}), HistoryCheck::Unchanged);
    EXPECT_EQ(history.undo_steps(), 0u);
    EXPECT_EQ(history.redo_steps(), 1u);
}

TEST_F(HistoryTest, NothingHappensWhileBusyOrWithAnEmptyStack) {
    start_with({wait(1)});
    EXPECT_EQ(undo(), std::nullopt);
    EXPECT_EQ(redo(), std::nullopt);
    // This leaves a step to undo, so the refusals below come from the flags and not from an empty
    // stack.
    edit([](ActionList& l) { l.clear(); });

    for (HistoryFlags busy : {HistoryFlags{false, true, false}, HistoryFlags{false, false, true}}) {
        flags = busy;
        EXPECT_EQ(undo(), std::nullopt);
        EXPECT_TRUE(list().empty());
    }
    flags = {};
    // The refused attempts did not use up the step.
    EXPECT_EQ(undo(), "Undone");
}

TEST_F(HistoryTest, AChangeOfTheSameFrameIsUndoneOnItsOwn) {
    start_with({wait(1)});
    edit([](ActionList& l) { l.push_back(wait(2)); });
    // Changed, and undone before the next frame's check.
    actions.with_locked([](ActionList& l) { l.push_back(wait(3)); });
    // Undo has to record the pending change before it steps back. Without that it would go from 1,
    // 2, 3 straight to 1 and lose two edits at once.
    EXPECT_EQ(undo(), "Undone");
    EXPECT_TRUE(list_is({wait(1), wait(2)}));
}

TEST_F(HistoryTest, SelectionSurvivesOnlyInsideTheRestoredList) {
    struct Row {
        std::optional<std::size_t> selected;
        std::optional<std::size_t> expected;
    };
    // The restored list has five actions, so 4 is the last index that survives and 5 the first
    // that does not. All of them were valid in the edited list of ten.
    const Row rows[] = {{std::nullopt, std::nullopt}, {0, 0}, {4, 4}, {5, std::nullopt}, {9, std::nullopt}};
    for (const Row& row : rows) {
        start_with(waits(0, 5));
        edit([](ActionList& l) { l.resize(10, wait(7)); });
        selected = row.selected;
        ASSERT_TRUE(undo());
        EXPECT_EQ(selected, row.expected) << (row.selected ? *row.selected : 99);
    }
}

TEST_F(HistoryTest, EnteringAndLeavingKeyEditStartAFreshHistory) {
    start_with({wait(1)});
    edit([](ActionList& l) { l.push_back(wait(2)); });
    ASSERT_EQ(history.undo_steps(), 1u);

    // The key's macro replaces the list; the switch is no step.
    actions.set({wait(50)});
    flags.key_edit = true;
    // If the old steps stayed, an undo in this mode would put the user's own list in place of the
    // key's macro.
    EXPECT_EQ(history.record(actions, flags), HistoryCheck::Reset);
    EXPECT_EQ(history.undo_steps(), 0u);
    EXPECT_EQ(history.record(actions, flags), HistoryCheck::Unchanged);
    edit([](ActionList& l) { l.push_back(wait(51)); });
    ASSERT_TRUE(undo());
    EXPECT_EQ(history.redo_steps(), 1u);

    actions.set({wait(1), wait(2)});
    flags.key_edit = false;
    // The same holds on the way back: the redo step left from the key's macro must not reach the
    // user's list.
    EXPECT_EQ(history.record(actions, flags), HistoryCheck::Reset);
    EXPECT_EQ(history.redo_steps(), 0u);
    EXPECT_EQ(undo(), std::nullopt);
    EXPECT_TRUE(list_is({wait(1), wait(2)}));
}

} // namespace
} // namespace pentilay
