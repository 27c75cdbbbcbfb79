/*
 * Exercises starting and stopping of recordings and playbacks, and the commands that ask for them.
 * Both kinds of run need the same claim on the engine, so one refuses the other, and a run has to
 * give the claim back before anything new can start. Playback goes on after the call that started
 * it returns, which is why tests wait for the engine to be idle before they read the keys on the
 * fake platform's tape. The last tests cover the poller, which sends shortcuts while one of the
 * program's own windows is in front and must not double what the hook has sent.
 */
#include "hook/run_control.h"

#include "support/engine_fixture.h"
#include "hook/input_hooks.h"
#include "hook/shortcut_poller.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace pentilay {
namespace {

using namespace std::chrono_literals;

Action tap(VirtualKey key) { return {Action::Key{{key}, KeyMode::Tap, 0}}; }
Action comment(std::string text) { return {Action::Comment{std::move(text)}}; }

class RunControl : public testing::EngineFixture {
protected:
    // The keys the player pressed, in order, from the fake's tape.
    std::vector<VirtualKey> keys_pressed() const {
        std::vector<VirtualKey> keys;
        for (const auto& entry : platform.tape()) {
            const auto* record = std::get_if<InputRecord>(&entry.event);
            // A tap leaves a key-down and a key-up record on the tape. Skipping those with the
            // key_up flag counts each tap once, and get_if gives null for entries of another kind.
            if (record && record->type == InputRecord::Type::Keyboard && (record->flags & key_flags::key_up) == 0) {
                keys.push_back(record->vk);
            }
        }
        return keys;
    }
    static KeyMacro key_macro_of(KeyMacroMode mode, std::vector<ActionList> macros) {
        KeyMacro key_macro;
        key_macro.keys = {49};
        key_macro.mode = mode;
        // Each action list becomes a macro of its own, in the order given, which is the order Next
        // steps through.
        for (ActionList& actions : macros) key_macro.macros.push_back({"m", std::move(actions)});
        return key_macro;
    }
};

TEST_F(RunControl, RefusesPlaybackWhileRecordingAndRecordingWhilePlaying) {
    const auto engine = make();
    start_recording(*engine);
    const std::string recording_status = engine->status.get();
    EXPECT_EQ(recording_status, "Recording…  (F8 to stop)");
    start_playback(engine, {tap(65)}, Settings{}, std::nullopt);
    // There is no key macro 0 here, yet the status must not change to the message for nothing to
    // play: the recording is noticed first.
    carry_out(engine, {EngineCommand::PlayKeyMacro, 0});
    EXPECT_FALSE(engine->playing.load());
    EXPECT_EQ(engine->status.get(), recording_status) << "refusals say nothing";
    stop_recording(*engine, StopFrom::Elsewhere);

    // Takes the claim without starting a playback, so the refusals below rest on the claim alone.
    // With no run to give it back, the test has to release it at the end.
    ASSERT_TRUE(claim_run(*engine, RunClaim::Playing)); // a run plays
    engine->status.set("Playing…");
    start_recording(*engine);
    start_playback(engine, {tap(65)}, Settings{}, std::nullopt);
    EXPECT_FALSE(engine->recording.load());
    EXPECT_EQ(engine->status.get(), "Playing…");
    EXPECT_TRUE(keys_pressed().empty());
    release_run(*engine, RunClaim::Playing);
}

TEST_F(RunControl, OfARecordingAndAPlaybackStartedTogetherExactlyOneWins) {
    for (int round = 0; round < 200; ++round) {
        // Clears the tape of the round before, since the keys on it decide the last check of each
        // round.
        platform.reset();
        const auto engine = make();
        // A playback that wins stays in its first pause until the round has looked,
        // so that a recording started after a finished run does not count as a tie.
        std::atomic<bool> release{false};
        platform.at(platform.now() + 100ms, [&] {
            while (!release.load()) std::this_thread::sleep_for(1ms);
        });
        // Both threads spin on this flag, so that they make their calls as nearly together as
        // possible.
        std::atomic<bool> go{false};
        std::thread recorder([&] {
            while (!go.load()) {}
            start_recording(*engine);
        });
        std::thread player([&] {
            while (!go.load()) {}
            start_playback(engine, {tap(65)}, Settings{}, std::nullopt);
        });
        go.store(true);
        recorder.join();
        player.join();
        // Read while a winning playback is still held in its pause; after the release it could
        // finish and clear its flag.
        const bool recorded = engine->recording.load();
        const bool played = engine->playing.load();
        // Has to come before the wait for idle, or a playback held in its pause would never end.
        release.store(true);
        if (recorded) stop_recording(*engine, StopFrom::Elsewhere);
        ASSERT_TRUE(wait_until_idle(*engine));
        ASSERT_NE(recorded, played) << "round " << round;
        // Keys on the tape must go with a playback that won. A refused one may not have pressed
        // anything before it gave up.
        ASSERT_EQ(!keys_pressed().empty(), played) << "round " << round;
    }
}

TEST_F(RunControl, NextPlaysTheMacrosInTurnAndWrapsAllPlaysThemAsOneRun) {
    const auto engine = make();
    engine->settings.with_locked([](Settings& settings) { settings.repeat = 5; });
    engine->key_macros.with_locked([](KeyMacros& key_macros) {
        key_macros.list.push_back(key_macro_of(KeyMacroMode::Next, {{tap(65)}, {tap(66)}, {tap(67)}}));
        key_macros.list.push_back(key_macro_of(KeyMacroMode::All, {{tap(68), tap(69)}, {tap(70)}}));
        key_macros.list.push_back(key_macro_of(KeyMacroMode::Next, {}));
    });
    for (int press = 0; press < 4; ++press) {
        play_key_macro(engine, 0);
        // A press during a run would be refused, so each run has to end before the next press.
        ASSERT_TRUE(wait_until_idle(*engine));
    }
    EXPECT_EQ(keys_pressed(), (std::vector<VirtualKey>{65, 66, 67, 65})) << "one round each, whatever `repeat` says";

    // A stored turn may exceed the number of macros, for instance after some were removed. It
    // wraps: 5 mod 3 is 2, the third macro.
    engine->key_macros.with_locked([](KeyMacros& key_macros) { key_macros.list[0].turn = 5; });
    platform.clear_tape();
    play_key_macro(engine, 0);
    ASSERT_TRUE(wait_until_idle(*engine));
    EXPECT_EQ(keys_pressed(), (std::vector<VirtualKey>{67})) << "turn 5 of 3 plays the third";

    platform.clear_tape();
    play_key_macro(engine, 1);
    ASSERT_TRUE(wait_until_idle(*engine));
    // The second macro follows the first within one run, so a single press plays all three keys.
    EXPECT_EQ(keys_pressed(), (std::vector<VirtualKey>{68, 69, 70}));
    EXPECT_EQ(engine->status.get(), "Playback finished");

    play_key_macro(engine, 2);
    EXPECT_EQ(engine->status.get(), "Nothing to play: add some actions first.");
    play_key_macro(engine, 7); // gone since the hook sent it
    EXPECT_EQ(engine->status.get(), "Nothing to play: add some actions first.");
    // Having nothing to play must not leave the claim taken, or every later start would be
    // refused.
    EXPECT_EQ(engine->run_claim.load(), 0);
}

// From the moment the end shows, a start is accepted: the claim is back by then.
TEST_F(RunControl, ARunGivesItsClaimBackBeforeItsEndShows) {
    const auto engine = make();
    std::atomic<int> claim_when_finished{-1};
    // A plain reference, because the engine stores the callback below: capturing the shared
    // pointer in it would make the engine keep itself alive.
    Engine& seen = *engine;
    engine->store_gui_context({[&seen, &claim_when_finished] {
                                   // Reads the claim at the very moment the end shows. Reading it
                                   // after the run would also pass if the claim came back too
                                   // late.
                                   if (seen.status.get() == "Playback finished")
                                       claim_when_finished.store(seen.run_claim.load());
                               },
                               nullptr});
    start_playback(engine, {tap(65)}, Settings{}, std::nullopt);
    ASSERT_TRUE(wait_until_idle(*engine));
    // The engine can be idle before the callback has seen the final status, so this waits up to
    // about ten seconds for it. -1 means that it has not.
    for (int i = 0; i < 10000 && claim_when_finished.load() < 0; ++i) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(claim_when_finished.load(), static_cast<int>(RunClaim::Idle));
}

// A press refused because a run still holds the claim (its `playing` already clear,
// as while the run ends) leaves a Next key macro's turn where it was.
TEST_F(RunControl, OnlyAPressThatStartsARunAdvancesANextKeyMacro) {
    const auto engine = make();
    engine->key_macros.with_locked([](KeyMacros& key_macros) {
        key_macros.list.push_back(key_macro_of(KeyMacroMode::Next, {{tap(65)}, {tap(66)}, {tap(67)}}));
    });
    // Sets the claim alone and leaves `playing` false, the state in which a check of that flag
    // would let the press through.
    engine->run_claim.store(static_cast<std::uint8_t>(RunClaim::Playing));
    play_key_macro(engine, 0);
    EXPECT_EQ(engine->key_macros.with_locked([](const KeyMacros& key_macros) { return key_macros.list[0].turn; }), 0u);
    engine->run_claim.store(static_cast<std::uint8_t>(RunClaim::Idle));
    play_key_macro(engine, 0);
    ASSERT_TRUE(wait_until_idle(*engine));
    // The first macro plays, so the refused press did not use up a turn.
    EXPECT_EQ(keys_pressed(), (std::vector<VirtualKey>{65}));
}

TEST_F(RunControl, RecordingInsertsAtThePublishedPointAndReportsTheRange) {
    State state;
    state.actions = {comment("one"), comment("two")};
    const auto engine = make(state);
    InputHooks hooks(engine);
    // Between the two comments, so the new actions must push the second one back.
    engine->insert_at.set(1);
    carry_out(engine, {EngineCommand::ToggleRecording, 0});
    EXPECT_TRUE(engine->recording.load());
    platform.set_key_down(65, true);
    hooks.on_key({65, true, false, 0});
    // The time between press and release becomes the tap's hold of 30. Nothing passes before the
    // press, so there is no wait after the starting path.
    platform.advance(30ms);
    platform.set_key_down(65, false);
    hooks.on_key({65, false, false, 0});
    carry_out(engine, {EngineCommand::ToggleRecording, 0});
    EXPECT_FALSE(engine->recording.load());
    const ActionList expected = {comment("one"),
                                 {Action::Path{{{0, 0, 0}}, {}}},
                                 {Action::Key{{65}, KeyMode::Tap, 30}},
                                 comment("two")};
    EXPECT_TRUE(actions_equal(engine->actions.get(), expected));
    // The range is the first position and the number of actions: the path and the tap at 1 and 2.
    EXPECT_EQ(engine->recorded_range.get(), (RecordedRange{1, 2}));
    EXPECT_EQ(engine->status.get(), "Recording finished: 2 action(s) added");
    EXPECT_EQ(engine->run_claim.load(), 0);

    engine->insert_at.set(99); // past the end: appended
    start_recording(*engine);
    stop_recording(*engine, StopFrom::Window); // its only move trails: dropped
    // The list holds four actions by now, so 99 is cut to 4, and the count is 0.
    EXPECT_EQ(engine->recorded_range.get(), (RecordedRange{4, 0}));
    EXPECT_EQ(engine->status.get(), "Recording finished: 0 action(s) added");
    // Cleared so that a stop with no recording running would be caught if it reported a range.
    engine->recorded_range.set(std::nullopt);
    stop_recording(*engine, StopFrom::Window); // none runs: nothing
    EXPECT_EQ(engine->recorded_range.get(), std::nullopt);
}

TEST_F(RunControl, TheMainMacroMinimisesTheWindowOnlyWhenAskedAndTheMaskKeyIsTapped) {
    State state;
    state.actions = {tap(65)};
    state.settings.hide_window = true;
    const auto engine = make(state);
    engine->main_window.store(7);
    platform.set_window_shown(7, true);
    carry_out(engine, {EngineCommand::Play, 0});
    ASSERT_TRUE(wait_until_idle(*engine));
    // The window handle is the 7 stored in main_window above.
    EXPECT_EQ(platform.windows_minimized(), (std::vector<std::uintptr_t>{7}));
    carry_out(engine, {EngineCommand::Play, 0}); // already minimised: left alone
    ASSERT_TRUE(wait_until_idle(*engine));
    EXPECT_EQ(platform.windows_minimized().size(), 1u);

    platform.clear_tape();
    carry_out(engine, {EngineCommand::TapMaskKey, 0});
    // The mask tap is sent within carry_out itself, so the tape can be read without waiting: first
    // the key going down, then the same key coming up.
    const auto tape = platform.tape();
    ASSERT_EQ(tape.size(), 2u);
    EXPECT_EQ(std::get<InputRecord>(tape[0].event).vk, mask_key);
    EXPECT_EQ(std::get<InputRecord>(tape[1].event).flags & key_flags::key_up, key_flags::key_up);
}

TEST_F(RunControl, StopEndsARecordingAndAsksTheRunToStop) {
    const auto engine = make();
    start_recording(*engine);
    carry_out(engine, {EngineCommand::Stop, 0});
    EXPECT_FALSE(engine->recording.load());
    EXPECT_TRUE(engine->stop_requested.load());
    // The command stops the recording as from elsewhere, so the starting move stays as one action.
    // Stopping from the window would have dropped it.
    EXPECT_EQ(engine->status.get(), "Recording finished: 1 action(s) added");
}

TEST_F(RunControl, ThePollerFiresInFrontOfOwnWindowsOnceAndStaysQuietAfterTheHook) {
    const auto engine = make();
    ShortcutPoller poller(*engine);
    platform.set_key_down(120, true);
    poller.poll_once();
    EXPECT_TRUE(sent().empty()) << "another program is in front";
    platform.set_own_window_foreground(true);
    poller.poll_once();
    poller.poll_once();
    // The key was already down during the first poll, but with another program in front that did
    // not count as its press. It fires once own windows are in front, and the third poll finds it
    // merely held.
    EXPECT_EQ(sent(), (std::vector<EngineCommand>{{EngineCommand::Play, 0}}));
    platform.set_key_down(120, false);
    // A poll has to see the key up before another press of it can count as new.
    poller.poll_once();
    engine->last_hook_shortcut.set(platform.now());
    platform.set_key_down(121, true);
    poller.poll_once();
    EXPECT_TRUE(sent().empty()) << "the hook has just handled it";
    platform.set_key_down(121, false);
    // Long enough for the hook's last shortcut to be out of date, so the poller answers for itself
    // again.
    platform.advance(500ms);
    poller.poll_once();
    platform.set_key_down(121, true);
    poller.poll_once();
    EXPECT_EQ(sent(), (std::vector<EngineCommand>{{EngineCommand::Stop, 0}}));
}

TEST_F(RunControl, AShortcutTheHookHandledInFrontOfOwnWindowsIsSentOnce) {
    const auto engine = make();
    InputHooks hooks(engine);
    ShortcutPoller poller(*engine);
    platform.set_own_window_foreground(true);
    // A first poll with no key down, so that 121 is a fresh press for the poller as well as for
    // the hook.
    poller.poll_once();
    platform.set_key_down(121, true);
    EXPECT_EQ(hooks.on_key({121, true, false, 0}), HookVerdict::Swallow);
    // The key stays down for 150 ms while the poller looks ten times; none of these polls may send
    // a second Stop.
    for (int poll = 0; poll < 10; ++poll) {
        platform.advance(15ms);
        poller.poll_once();
    }
    platform.set_key_down(121, false);
    hooks.on_key({121, false, false, 0});
    poller.poll_once();
    EXPECT_EQ(sent(), (std::vector<EngineCommand>{{EngineCommand::Stop, 0}}));
}

} // namespace
} // namespace pentilay
