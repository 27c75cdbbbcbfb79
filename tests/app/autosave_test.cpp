/*
 * Checks how the state gets from the Engine to the saved text. StateSnapshot::take collects the
 * state as StateParts, sharing what has not changed since the last take, and Autosaver::offer
 * passes them on to be turned into text and compared with the last one. Only a different text
 * reaches the Writer, which here collects the texts in memory. The saver works on a thread of its
 * own, so a test calls wait_until_idle() after an offer and before it looks at the result.
 */
#include "app/autosave.h"

#include "model/invalid_path.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace pentilay {
namespace {

class AutosaveTest : public testing::EngineFixture {
protected:
    Autosaver::Writer recorder() {
        // Runs on the saver's thread while the test reads from its own, hence the lock. It
        // captures the fixture, which outlives the savers because they are local to the test
        // bodies.
        return [this](std::string_view text) {
            std::lock_guard lock(mutex_);
            written_.emplace_back(text);
        };
    }
    std::vector<std::string> written() {
        std::lock_guard lock(mutex_);
        // Returns a copy made under the lock, so the caller can keep using it while more texts
        // arrive.
        return written_;
    }
    static void add_wait(Engine& engine, std::uint64_t ms) {
        engine.actions.with_locked([&](ActionList& actions) { actions.push_back(Action{Action::Wait{ms, 0}}); });
    }

private:
    std::mutex mutex_;
    std::vector<std::string> written_;
};

TEST_F(AutosaveTest, OnlyATextThatDiffersFromTheLastOneIsWritten) {
    const auto engine = make();
    StateSnapshot snapshot;
    // The snapshot given here counts as already saved. It is the text that the first offer is
    // compared with.
    Autosaver saver(recorder(), snapshot.take(*engine));

    saver.offer(snapshot.take(*engine));
    saver.wait_until_idle();
    EXPECT_TRUE(written().empty()) << "the loaded state, unchanged";

    add_wait(*engine, 100);
    saver.offer(snapshot.take(*engine));
    saver.wait_until_idle();
    ASSERT_EQ(written().size(), 1u);
    EXPECT_EQ(written()[0], *engine->snapshot().to_json());
    EXPECT_EQ(saver.last_text(), written()[0]);

    saver.offer(snapshot.take(*engine));
    saver.wait_until_idle();
    EXPECT_EQ(written().size(), 1u) << "the same text again";

    engine->actions.with_locked([](ActionList& actions) { actions.clear(); });
    saver.offer(snapshot.take(*engine));
    saver.wait_until_idle();
    EXPECT_EQ(written().size(), 2u) << "back to the loaded state is a change too";
}

TEST_F(AutosaveTest, AStateThatCannotBeWrittenAsTextIsNeverWritten) {
    const auto engine = make();
    StateSnapshot snapshot;
    Autosaver saver(recorder(), snapshot.take(*engine));
    // A path that is not valid Unicode has no JSON form, so the whole state yields no text. The
    // saver then skips the write and keeps its last text.
    engine->current_file.set(testing::invalid_unicode_path());
    saver.offer(snapshot.take(*engine));
    saver.wait_until_idle();
    EXPECT_TRUE(written().empty());
    EXPECT_EQ(saver.last_text(), *State{}.to_json()) << "the last good text stays the one compared";
}

TEST_F(AutosaveTest, TheSnapshotCopiesOnlyWhatChangedSinceTheLastTake) {
    State state;
    state.actions = {Action{Action::Wait{1, 0}}, Action{Action::Wait{2, 0}}};
    add_to_key_macro(state.key_macros.list, KeyList{65}, "Macro 1", {Action{Action::Wait{3, 0}}});
    const auto engine = make(state);
    StateSnapshot snapshot;
    const StateParts first = snapshot.take(*engine);
    EXPECT_EQ(first.to_state(), engine->snapshot());

    const StateParts unchanged = snapshot.take(*engine);
    EXPECT_EQ(unchanged.key_macros, first.key_macros) << "the same copy, not a new one";
    // Counts the actions that are separate copies. Zero means that both snapshots hold the very
    // same ones.
    EXPECT_EQ(unchanged.actions.actions_not_shared_with(first.actions), 0u);

    add_wait(*engine, 4);
    // The list and the settings change while the key macros do not, so the new snapshot must still
    // share the macros. Of its three actions, two are shared with the first snapshot and one is
    // new.
    engine->settings.with_locked([](Settings& settings) { settings.repeat = 3; });
    const StateParts changed = snapshot.take(*engine);
    EXPECT_EQ(changed.to_state(), engine->snapshot());
    EXPECT_EQ(changed.key_macros, first.key_macros);
    EXPECT_EQ(changed.actions.actions_not_shared_with(first.actions), 1u) << "only the new action was copied";
}

TEST_F(AutosaveTest, AListTheUndoCheckHasJustComparedIsSharedFromItsBaseline) {
    State state;
    state.actions = {Action{Action::Wait{1, 0}}, Action{Action::Wait{2, 0}}};
    const auto engine = make(state);
    History history;
    history.reset(engine->actions);
    StateSnapshot snapshot;
    snapshot.take(*engine, &history);

    add_wait(*engine, 3);
    // The check moves the changed list into the history's baseline. The take that follows can
    // share all three actions from there, without comparing or copying the list again.
    history.record(engine->actions, {});
    const StateParts parts = snapshot.take(*engine, &history);
    EXPECT_EQ(parts.actions.actions_not_shared_with(history.baseline()), 0u);
    EXPECT_EQ(parts.to_state(), engine->snapshot());

    add_wait(*engine, 4); // not checked by the history yet: compared here
    const StateParts later = snapshot.take(*engine, &history);
    EXPECT_EQ(later.to_state(), engine->snapshot());
}

TEST_F(AutosaveTest, StoppingFinishesTheComparisonUnderWayAndTakesNoMore) {
    const auto engine = make();
    StateSnapshot snapshot;
    Autosaver saver(recorder(), snapshot.take(*engine));
    add_wait(*engine, 5);
    saver.offer(snapshot.take(*engine));
    saver.wait_until_idle();
    // From here on an offer is ignored, and waiting still returns at once instead of hanging. The
    // one text written is the one with the first added action.
    saver.stop();
    add_wait(*engine, 6);
    saver.offer(snapshot.take(*engine));
    saver.wait_until_idle();
    EXPECT_EQ(written().size(), 1u);
}

} // namespace
} // namespace pentilay
