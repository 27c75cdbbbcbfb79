/*
 * Checks the mode in which the table edits a key's macro instead of the user's own. enter_key_edit
 * puts the user's list and file aside in engine.key_edit and loads a copy of the chosen slot, or
 * an empty list; end_key_edit applies or cancels and brings the user's macro back. Both answer
 * with KeyEditEffects for the window to carry out, and empty effects mean that nothing happened.
 * The later tests cover the key-macros window, which edits a copy that write_back_key_macros
 * stores and makes live.
 */
#include "app/key_edit.h"

#include "app/key_macros_rules.h"
#include "engine/run_claim.h"
#include "hook/key_macro_match.h"
#include "hook/run_control.h"
#include "model/macro_file.h"
#include "model/temp_folder.h"
#include "support/engine_fixture.h"
#include "support/key_macro_builders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace pentilay {
namespace {

// Windows virtual-key codes: the function keys count up from F1 = 112, so F6 is 117.
constexpr VirtualKey f6 = 117;
constexpr VirtualKey f7 = 118;
constexpr VirtualKey key_a = 65;

using testing::key_macro;
using testing::waits;

// Answers the Cancel question and remembers what was asked.
struct Questions {
    bool answer = true;
    std::vector<std::string> asked;
    // The callback holds a pointer to this object, which must outlive it. The answer is read when
    // the question comes, so a test can change it between calls.
    AskYesNo ask() {
        return [this](std::string_view question) {
            asked.emplace_back(question);
            return answer;
        };
    }
};

class KeyEditMode : public testing::EngineFixture {
protected:
    // The user's own macro: 12 unsaved actions of a file, and F6 bound to two macros.
    std::shared_ptr<Engine> make_with_macro() {
        State state;
        state.actions = own_actions;
        state.file = own_file;
        state.key_macros.list = {key_macro({f6}, {{"first", waits(2, 500)}, {"second", waits(3, 600)}})};
        auto engine = make(std::move(state));
        // Key presses are matched against an index kept apart from the list. It is published once
        // here; after that the tested code has to keep the two in step.
        publish_key_macros(*engine);
        return engine;
    }
    const KeyMacro* live_key_macro(Engine& engine, KeyList keys) {
        // Copied under the lock into found, because a pointer into the live list could go stale
        // once the lock is released. The next call overwrites the copy, so a returned pointer is
        // good only until then.
        found = engine.key_macros.with_locked([&](const KeyMacros& key_macros) {
            const KeyMacro* key_macro = find_key_macro(key_macros.list, keys);
            return key_macro != nullptr ? std::optional<KeyMacro>(*key_macro) : std::nullopt;
        });
        return found ? &*found : nullptr;
    }
    std::optional<std::size_t> played_index(Engine& engine, VirtualKey key) {
        // Asks the live index which key macro a press of this key would play now, given the keys
        // the engine and the platform hold as down. Empty when there is no index or no match.
        const auto index = engine.key_macro_index.current();
        if (!index) return std::nullopt;
        const auto hit = index->match(key, {engine.key_down, engine.key_swallowed}, platform);
        return hit ? std::optional(hit->index) : std::nullopt;
    }

    // Twelve actions, a length that none of the key's macros has, so a mix-up of the two lists
    // shows at once.
    const ActionList own_actions = waits(12, 100);
    const std::filesystem::path own_file = std::filesystem::path("macros") / "login.ptl";
    std::optional<KeyMacro> found;
    Questions questions;
};

// The effects expected when the mode starts. Leaving it must not touch the record tab or the
// key-macros window, so left has neither flag.
const KeyEditEffects entered{.changed = true,
                             .clear_selection = true,
                             .show_record_tab = true,
                             .close_key_macros = true,
                             .reset_history = true};
const KeyEditEffects left{.changed = true, .clear_selection = true, .reset_history = true};

TEST_F(KeyEditMode, EnteringPutsTheOwnMacroAsideAndCancelBringsItBack) {
    auto engine = make_with_macro();
    // Slots count from 0, so 1 is the macro named second, with three waits from 600 ms.
    EXPECT_EQ(enter_key_edit(*engine, {{f6}, 1}), entered);
    EXPECT_EQ(engine->actions.get(), waits(3, 600)) << "the table shows a copy of the slot's macro";
    EXPECT_EQ(engine->current_file.get(), std::nullopt) << "saving asks for a new name";
    const std::optional<KeyEdit> edit = engine->key_edit.get();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->keys, KeyList{f6});
    EXPECT_EQ(edit->slot, 1u);
    EXPECT_EQ(edit->main_actions, own_actions);
    EXPECT_EQ(edit->main_file, own_file);
    EXPECT_EQ(engine->status.get(), "Macro of F6: record it or add actions, then click Apply.");

    // A second entry carried out now would put the key's list aside as if it were the user's own,
    // and that one would be lost.
    EXPECT_EQ(enter_key_edit(*engine, {{f7}, std::nullopt}), KeyEditEffects{}) << "a second open is ignored";
    EXPECT_EQ(engine->key_edit.get(), edit);

    questions.answer = false;
    // A No gives empty effects, just like a transition that is not allowed.
    EXPECT_EQ(end_key_edit(*engine, KeyEditEnd::Cancel, questions.ask()), KeyEditEffects{});
    EXPECT_EQ(questions.asked, std::vector<std::string>{"Cancel? The changes made to this key's macro will be lost."});
    EXPECT_TRUE(engine->key_edit.get()) << "No keeps the mode on";

    questions.answer = true;
    EXPECT_EQ(end_key_edit(*engine, KeyEditEnd::Cancel, questions.ask()), left);
    EXPECT_EQ(engine->actions.get(), own_actions);
    EXPECT_EQ(engine->current_file.get(), own_file);
    EXPECT_EQ(engine->key_edit.get(), std::nullopt);
    EXPECT_EQ(engine->status.get(), "Cancelled: your macro is back");
    EXPECT_EQ(live_key_macro(*engine, {f6})->macros[1].actions, waits(3, 600)) << "the key's macro is unchanged";
}

TEST_F(KeyEditMode, CancelOnAnEmptyListAsksNothing) {
    auto engine = make_with_macro();
    // No slot means a new macro. Its list starts empty, so Cancel has nothing to lose and no
    // reason to ask.
    ASSERT_EQ(enter_key_edit(*engine, {{f6}, std::nullopt}), entered);
    EXPECT_TRUE(engine->actions.get().empty()) << "a new macro starts empty";
    EXPECT_EQ(end_key_edit(*engine, KeyEditEnd::Cancel, questions.ask()), left);
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_EQ(engine->actions.get(), own_actions);
}

TEST_F(KeyEditMode, ApplyNamesNewMacrosByTheirNumberAndKeepsAnEditedSlotsName) {
    auto engine = make_with_macro();
    struct Row {
        const char* why;
        KeyEditRequest request;
        ActionList edited;
        KeyList keys;
        std::vector<std::string> names;
        std::string status;
    };
    // The rows run in order on one engine and build on each other: the second finds the key macro
    // that the first created. Right Ctrl + A in another order counts as the same keys as Ctrl + A,
    // yet the status names the keys as they were asked for. A new macro's number is the count
    // before it plus one, so F6 with two macros gets Macro 3.
    const Row rows[] = {
        {"a key with no key macro yet gets one, Macro 1", {{vk::ctrl, key_a}, std::nullopt}, waits(3, 10),
         {vk::ctrl, key_a}, {"Macro 1"}, "Macro applied to the key Ctrl + A: 3 action(s)"},
        {"a second new macro for it is Macro 2", {{key_a, vk::right_ctrl}, std::nullopt}, waits(1, 20),
         {vk::ctrl, key_a}, {"Macro 1", "Macro 2"}, "Macro applied to the key Right Ctrl + A: 1 action(s)"},
        {"an edited slot keeps its name", {{f6}, 0}, waits(4, 30), {f6}, {"first", "second"},
         "Macro applied to the key F6: 4 action(s)"},
        {"a slot out of range is added as new", {{f6}, 5}, waits(2, 40), {f6}, {"first", "second", "Macro 3"},
         "Macro applied to the key F6: 2 action(s)"},
    };
    for (const Row& row : rows) {
        ASSERT_EQ(enter_key_edit(*engine, row.request), entered) << row.why;
        // Takes the place of the recording or table edit that would happen between entering and
        // applying.
        engine->actions.set(row.edited); // recorded or edited in the table
        EXPECT_EQ(end_key_edit(*engine, KeyEditEnd::Apply, questions.ask()), left) << row.why;
        EXPECT_EQ(engine->status.get(), row.status) << row.why;
        EXPECT_EQ(engine->actions.get(), own_actions) << row.why;
        EXPECT_EQ(engine->current_file.get(), own_file) << row.why;
        const KeyMacro* key_macro = live_key_macro(*engine, row.keys);
        ASSERT_NE(key_macro, nullptr) << row.why;
        // Holds for the key macro that Apply creates as well as for F6's existing one.
        EXPECT_EQ(key_macro->mode, KeyMacroMode::Next) << row.why;
        std::vector<std::string> names;
        for (const NamedMacro& macro : key_macro->macros) names.push_back(macro.name);
        EXPECT_EQ(names, row.names) << row.why;
        // Looks for the macro by its actions: the rows' lists all differ, so a hit can only be
        // this row's edit.
        const auto stored = std::find_if(key_macro->macros.begin(), key_macro->macros.end(),
                                         [&](const NamedMacro& macro) { return macro.actions == row.edited; });
        EXPECT_NE(stored, key_macro->macros.end()) << row.why;
    }
    EXPECT_TRUE(questions.asked.empty()) << "Apply asks nothing";
    EXPECT_EQ(live_key_macro(*engine, {f6})->macros[1].actions, waits(3, 600)) << "only the edited slot changed";
    EXPECT_EQ(played_index(*engine, key_a), std::nullopt) << "Ctrl is not held";
    // Ctrl is set both in the engine's table and on the platform, since the match is given both.
    engine->key_down[vk::ctrl] = 1;
    platform.set_key_down(vk::ctrl, true);
    EXPECT_EQ(played_index(*engine, key_a), 1u) << "the new key macro is live at once (after F6: more keys)";
}

TEST_F(KeyEditMode, ApplyWithAnEmptyListChangesNoKeyMacro) {
    auto engine = make_with_macro();
    // The whole set is kept for comparison, because an empty list must neither clear the edited
    // slot nor remove it.
    const KeyMacros before = engine->key_macros.get();
    ASSERT_EQ(enter_key_edit(*engine, {{f6}, 0}), entered);
    engine->actions.set({});
    EXPECT_EQ(end_key_edit(*engine, KeyEditEnd::Apply, questions.ask()), left);
    EXPECT_EQ(engine->status.get(), "Nothing applied to the key F6: the list was empty");
    EXPECT_EQ(engine->key_macros.get(), before);
    EXPECT_EQ(engine->actions.get(), own_actions);
}

TEST_F(KeyEditMode, ASlotRemovedWhileOpenIsAddedAsNewAtApply) {
    auto engine = make_with_macro();
    ASSERT_EQ(enter_key_edit(*engine, {{f6}, 1}), entered);
    KeyMacrosCopy copy = copy_key_macros(*engine);
    // The open edit still points at slot 1, but F6 now has only slot 0. Apply must not write past
    // the end, so it adds the macro, which becomes number 1 + 1 = 2.
    copy.edited.list[0].macros.pop_back(); // "second" removed in the key-macros window
    ASSERT_TRUE(write_back_key_macros(*engine, std::move(copy)));
    ASSERT_EQ(end_key_edit(*engine, KeyEditEnd::Apply, questions.ask()), left);
    const KeyMacro* key_macro = live_key_macro(*engine, {f6});
    ASSERT_EQ(key_macro->macros.size(), 2u);
    EXPECT_EQ(key_macro->macros[1].name, "Macro 2");
    // These are the actions loaded on entering, before the slot was removed.
    EXPECT_EQ(key_macro->macros[1].actions, waits(3, 600)) << "the edit is not lost";
}

TEST_F(KeyEditMode, NoTransitionWhileARecordingOrARunHoldsTheClaim) {
    auto engine = make_with_macro();
    for (const RunClaim claim : {RunClaim::Recording, RunClaim::Playing}) {
        // The claim has to succeed for each value in turn, which is why it is released at the end
        // of every round.
        ASSERT_TRUE(claim_run(*engine, claim));
        EXPECT_EQ(enter_key_edit(*engine, {{f6}, 0}), KeyEditEffects{});
        EXPECT_EQ(engine->key_edit.get(), std::nullopt);
        EXPECT_EQ(engine->actions.get(), own_actions) << "a recording still lands in the user's macro";
        release_run(*engine, claim);
    }
    // The same request goes through once the claim is released, so the claim was what held it
    // back.
    ASSERT_EQ(enter_key_edit(*engine, {{f6}, 0}), entered);
    for (const RunClaim claim : {RunClaim::Recording, RunClaim::Playing}) {
        ASSERT_TRUE(claim_run(*engine, claim));
        // Both ways out are refused. Leaving would swap the list under the recording or run that
        // is using it.
        for (const KeyEditEnd end : {KeyEditEnd::Apply, KeyEditEnd::Cancel}) {
            EXPECT_EQ(end_key_edit(*engine, end, questions.ask()), KeyEditEffects{});
            EXPECT_TRUE(engine->key_edit.get()) << "a recording still lands in the key's macro";
        }
        release_run(*engine, claim);
    }
    EXPECT_TRUE(questions.asked.empty()) << "Cancel asks nothing while it cannot be done";
    // The table still shows slot 0, two waits from 500 ms, after all the refused attempts.
    EXPECT_EQ(engine->actions.get(), waits(2, 500));
}

TEST_F(KeyEditMode, WithoutAKeyEditTheBannerResultsDoNothing) {
    auto engine = make_with_macro();
    for (const KeyEditEnd end : {KeyEditEnd::Apply, KeyEditEnd::Cancel}) {
        EXPECT_EQ(end_key_edit(*engine, end, questions.ask()), KeyEditEffects{});
    }
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_EQ(engine->actions.get(), own_actions);
    // Even the status line stays as it was.
    EXPECT_EQ(engine->status.get(), "Ready");
}

// A Quit can come from the instance listener's thread at any moment; its snapshot is
// the final save. It must never hold the key's list as the main macro without the key
// edit that holds the user's own: the user's macro would be gone after the restart.
TEST_F(KeyEditMode, SnapshotsOnAnotherThreadNeverSeeAHalfTransition) {
    auto engine = make_with_macro();
    std::atomic<bool> done{false};
    // The thread only counts what it sees; the verdict is given on the main thread once it has
    // finished.
    std::atomic<int> bad{0};
    std::atomic<int> taken{0};
    std::thread quitter([&] {
        while (!done.load()) {
            const State state = engine->snapshot();
            // The two allowed states: without a key edit, the list and file are the user's own;
            // with one, they are inside the key edit and no file is set. Anything else was caught
            // halfway through a transition.
            const bool normal = !state.key_edit && state.actions == own_actions && state.file == own_file;
            const bool editing = state.key_edit && state.key_edit->main_actions == own_actions &&
                                 state.key_edit->main_file == own_file && !state.file;
            if (!normal && !editing) bad.fetch_add(1);
            taken.fetch_add(1);
        }
    });
    for (int round = 0; round < 2000; ++round) {
        // Even rounds open slot 1 and odd ones a new, empty macro. Every third round applies:
        // round 0 stores slot 1 unchanged, round 3 has an empty list and stores nothing, so the
        // key macros do not grow over the 2000 rounds.
        ASSERT_TRUE(enter_key_edit(*engine, {{f6}, round % 2 == 0 ? std::optional<std::size_t>(1) : std::nullopt})
                        .changed);
        const KeyEditEnd end = round % 3 == 0 ? KeyEditEnd::Apply : KeyEditEnd::Cancel;
        // Cancel asks its question on the even rounds, and the default answer Yes lets it through.
        ASSERT_TRUE(end_key_edit(*engine, end, questions.ask()).changed);
    }
    while (taken.load() < 100) std::this_thread::yield();
    // At least 100 snapshots have been taken by now; a thread that hardly ran would make a count
    // of 0 bad ones worthless.
    done = true;
    // Joined before the count is read, and before the locals the thread refers to go out of scope.
    quitter.join();
    EXPECT_EQ(bad.load(), 0);
}

TEST_F(KeyEditMode, AddTheCurrentMacroNamesItAfterTheFile) {
    auto engine = make_with_macro();
    // A copy, as the window holds one; the engine is only asked for the current actions and file.
    KeyMacros edited = engine->key_macros.get();
    EXPECT_EQ(add_current_macro(*engine, edited, KeyList{vk::ctrl, vk::shift}), std::nullopt)
        << "only modifiers: not offered";
    // F7 has no key macro yet, so one is added behind F6's. An empty result means the request was
    // not taken up, while a text is what the user is told, good or bad.
    EXPECT_EQ(add_current_macro(*engine, edited, KeyList{f7}), "Done: the macro was added to this key.");
    ASSERT_EQ(edited.list.size(), 2u);
    EXPECT_EQ(edited.list[1].keys, KeyList{f7});
    // The name is the file's name without its folder.
    EXPECT_EQ(edited.list[1].macros, (std::vector<NamedMacro>{{"login.ptl", own_actions}}));

    // Without a file there is no name to take, so a fixed one is used. F7 is already in the copy,
    // so this macro joins its list.
    engine->current_file.set(std::nullopt);
    EXPECT_EQ(add_current_macro(*engine, edited, KeyList{f7}), "Done: the macro was added to this key.");
    EXPECT_EQ(edited.list[1].macros.back().name, "current macro");

    engine->actions.set({});
    // Taken after both additions, so the refused third one must leave them as they are.
    const KeyMacros before = edited;
    EXPECT_EQ(add_current_macro(*engine, edited, KeyList{f7}),
              "The current macro is empty: record or add some actions first.");
    EXPECT_EQ(edited, before);
    EXPECT_EQ(engine->key_macros.get().list.size(), 1u) << "only the window's copy changes";
}

TEST_F(KeyEditMode, AddAMacroFileReadsItOrSaysWhyNot) {
    auto engine = make_with_macro();
    const testing::TempFolder folder;
    const std::filesystem::path good = folder / "greet.ptl";
    // Written by macro_file_text, so the test also shows that the saved text reads back to equal
    // actions.
    testing::write_bytes(good, macro_file_text(waits(2, 70)));
    const std::filesystem::path bad = folder / "notes.json";
    // Well-formed JSON, so it is turned down for what it holds and not for its syntax.
    testing::write_bytes(bad, "{\"hello\":1}");

    KeyMacros edited = engine->key_macros.get();
    // A modifier alone is refused even though the file is good.
    EXPECT_EQ(add_macro_file(edited, KeyList{vk::alt}, good), std::nullopt);
    EXPECT_EQ(add_macro_file(edited, KeyList{f6}, good), "Done: the macro was added to this key.");
    // Added behind F6's two macros, under the file's name.
    EXPECT_EQ(edited.list[0].macros.back(), (NamedMacro{"greet.ptl", waits(2, 70)}));

    const KeyMacros before = edited;
    EXPECT_EQ(add_macro_file(edited, KeyList{f6}, bad), "Could not open this file:\nthis file is not a Pentilay macro");
    const std::optional<std::string> missing = add_macro_file(edited, KeyList{f6}, folder / "gone.ptl");
    ASSERT_TRUE(missing);
    // Only the start is compared, as the reason that follows may depend on the system. rfind from
    // position 0 returns 0 only when the text begins with it.
    EXPECT_EQ(missing->rfind("Could not open this file:\n", 0), 0u) << *missing;
    // Neither failure left a half-added macro behind.
    EXPECT_EQ(edited, before);
}

TEST_F(KeyEditMode, TheWorkingCopyIsStoredOnlyWhenChangedAndGoesLiveAtOnce) {
    auto engine = make_with_macro();
    // Kept to show that an unchanged copy publishes no new index.
    const auto index_before = engine->key_macro_index.current();
    KeyMacrosCopy unchanged = copy_key_macros(*engine);
    // A difference in the turn alone does not count as an edit, so the write back returns false
    // and the 9 is dropped.
    unchanged.edited.list[0].turn = 9; // run time only: not part of the text
    EXPECT_FALSE(write_back_key_macros(*engine, std::move(unchanged)));
    EXPECT_EQ(engine->key_macro_index.current(), index_before);
    EXPECT_EQ(engine->key_macros.get().list[0].turn, 0u);

    KeyMacrosCopy copy = copy_key_macros(*engine);
    copy.edited.list[0].keys = {f7};
    ASSERT_TRUE(write_back_key_macros(*engine, std::move(copy)));
    EXPECT_EQ(engine->key_macros.get().list[0].keys, KeyList{f7});
    // The match follows the new keys without a separate publish: F7 now plays and F6 no longer
    // does.
    EXPECT_EQ(played_index(*engine, f7), 0u);
    EXPECT_EQ(played_index(*engine, f6), std::nullopt);

    // A fresh copy is needed, since the last one was moved into the write back.
    copy = copy_key_macros(*engine);
    copy.edited.enabled = false;
    ASSERT_TRUE(write_back_key_macros(*engine, std::move(copy)));
    EXPECT_EQ(played_index(*engine, f7), std::nullopt) << "switched off at once";
}

TEST_F(KeyEditMode, TheWorkingCopyKeepsTheTurnsThatPressesMovedOnMeanwhile) {
    // The window copies at the frame's start; a press on the hook's thread may move a
    // Next macro's turn on before the copy goes back (the file dialog pumps messages).
    struct Row {
        const char* name;
        std::uint64_t copied_turn;
        std::uint64_t pressed_turn; // where a press moved it after the copy
        std::function<void(KeyMacros&)> edit;
        std::uint64_t stored_turn;
    };
    // The turn a press reached must win over the older one in the copy: copied at 0, pressed to 1,
    // stored as 1. In the second row F6 moves from position 0 to 1, so its turn has to be found by
    // the keys and not by the position. A change of mode is the exception: the edit itself
    // restarts the turn, so 0 is stored and not the 2 from the press.
    const Row rows[] = {
        {"an edit that leaves the turn", 0, 1, [](KeyMacros& edited) { edited.list[0].pass_through = true; }, 1},
        {"another key macro added before it", 1, 2,
         [](KeyMacros& edited) {
             edited.list[0].pass_through = true;
             edited.list.insert(edited.list.begin(), key_macro({f7}, {{"other", waits(1, 100)}}));
         },
         2},
        {"a new mode starts the turn again", 1, 2,
         [](KeyMacros& edited) { set_key_macro_mode(edited.list[0], KeyMacroMode::Random); }, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto engine = make_with_macro();
        engine->key_macros.with_locked([&](KeyMacros& key_macros) {
            // With a third macro, turn 2 is a real place in the list.
            key_macros.list[0].macros.push_back(NamedMacro{"third", waits(1, 700)});
            key_macros.list[0].turn = row.copied_turn;
        });
        KeyMacrosCopy copy = copy_key_macros(*engine);
        // Plays the part of the press: it changes the live list after the copy was taken, so the
        // two now disagree.
        engine->key_macros.with_locked([&](KeyMacros& key_macros) { key_macros.list[0].turn = row.pressed_turn; });

        row.edit(copy.edited);
        ASSERT_TRUE(write_back_key_macros(*engine, std::move(copy)));
        const KeyMacro* f6_macro = live_key_macro(*engine, {f6});
        ASSERT_NE(f6_macro, nullptr);
        EXPECT_EQ(f6_macro->turn, row.stored_turn);
        // Only the second row has an F7, which must start at 0 and not take over the turn of the
        // macro whose position it took. This call reuses found, so f6_macro must not be read after
        // it.
        if (const KeyMacro* f7_macro = live_key_macro(*engine, {f7})) EXPECT_EQ(f7_macro->turn, 0u) << "a new one";
    }
}

} // namespace
} // namespace pentilay
