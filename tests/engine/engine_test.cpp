/*
 * Checks the engine's shared state and its quit sequence against a fake platform whose clock moves
 * when a test advances it, so that measured times can be compared exactly. The first group calls
 * the engine directly and reads back its guarded values, the recorded window calls and the command
 * queue. The quit group runs the engine in a child process, because quitting ends the process. Its
 * results come back through the exit code, the error output and the saved state file.
 */
#include "engine/engine.h"

#include "hook/run_control.h"
#include "player/player.h"
#include "model/temp_folder.h"
#include "support/engine_fixture.h"
#include "support/environment.h"
#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace pentilay {
namespace {

using namespace std::chrono_literals;
using testing::FakePlatform;

class EngineTest : public testing::EngineFixture {
protected:
    // Counts the frames asked for, once a window context is stored.
    void count_repaints(Engine& engine) {
        // The callback holds this fixture, so the engine must not ask for frames after the fixture
        // is gone. The second member of the context is left null.
        engine.store_gui_context({[this] { ++repaints; }, nullptr});
    }

    int repaints = 0;
};

TEST_F(EngineTest, StartsFromTheLoadedStateReadyAndIdle) {
    State state;
    state.settings.repeat = 4;
    state.settings.numpad_seen = true;
    state.settings.hotkeys.stop.vk = 123;
    state.actions.push_back({Action::Wait{100, 0}});
    state.file = "C:/Macros/a.ptl";
    const auto engine = make(state);
    EXPECT_EQ(engine->status.get(), "Ready");
    EXPECT_EQ(engine->current_action.load(), -1);
    EXPECT_FALSE(engine->playing.load());
    EXPECT_FALSE(engine->recording.load());
    EXPECT_FALSE(engine->stop_requested.load());
    // This flag and the shortcuts below live in the engine as values of their own, so they are
    // checked apart from the snapshot.
    EXPECT_TRUE(engine->numpad_seen.load());
    EXPECT_EQ(engine->hotkeys.get().stop.vk, 123);
    // Comparing the whole state also covers the repeat count, the actions and the file name, and
    // shows that taking them apart and together again loses nothing.
    EXPECT_EQ(engine->snapshot(), state);
}

TEST_F(EngineTest, StopHintNamesTheStopShortcutOnlyWhileItIsEnabled) {
    const auto engine = make();
    EXPECT_EQ(engine->stop_hint(), "  (F10 to stop)");
    engine->hotkeys.with_locked([](Hotkeys& keys) {
        keys.stop.ctrl = true;
        keys.stop.vk = 65;
    });
    // The hint is built from the current shortcut at each call: F10 before the change, Ctrl + A
    // after it, with no further step to refresh it.
    EXPECT_EQ(engine->stop_hint(), "  (Ctrl + A to stop)");
    engine->hotkeys.with_locked([](Hotkeys& keys) { keys.stop.enabled = false; });
    EXPECT_EQ(engine->stop_hint(), "");
}

TEST_F(EngineTest, MarkElapsedMeasuresOnceFromTheLastStart) {
    const auto engine = make();
    engine->mark_elapsed(); // nothing started: nothing changes
    EXPECT_EQ(engine->last_run_time.get(), Duration::zero());
    engine->mark_start();
    platform.advance(1500ms);
    engine->mark_elapsed();
    platform.advance(700ms);
    engine->mark_elapsed(); // the second call finds no start
    // The later 700 ms are not added: the first call cleared the start, so the result stays 1500
    // ms and does not become 2200 ms.
    EXPECT_EQ(engine->last_run_time.get(), 1500ms);
    EXPECT_EQ(engine->run_started.get(), std::nullopt);
}

TEST_F(EngineTest, RepaintRequestsReachTheWindowOnlyOnceItsContextIsStored) {
    const auto engine = make();
    engine->request_repaint(); // no window yet: lost, harmlessly
    engine->set_status("one");
    count_repaints(*engine);
    // Storing a context a second time must have no effect. The failing callback would be called by
    // the next repaint request if it had replaced the counting one.
    engine->store_gui_context({[] { FAIL() << "a second context replaced the first"; }, nullptr});
    engine->set_status("two");
    engine->request_repaint();
    EXPECT_EQ(engine->status.get(), "two");
    // One frame comes from set_status("two") and one from the explicit request. The two requests
    // made before the context was stored are neither counted nor made up for later.
    EXPECT_EQ(repaints, 2);
}

TEST_F(EngineTest, ShowWindowRaisesTheStoredWindowAndAsksForAFrame) {
    const auto engine = make();
    count_repaints(*engine);
    engine->show_window(); // no handle yet
    EXPECT_TRUE(platform.windows_shown().empty());
    engine->main_window = 0x1234;
    engine->show_window();
    EXPECT_EQ(platform.windows_shown(), std::vector<std::uintptr_t>{0x1234});
    // Two calls give two frames in total, although only one of them had a window to raise.
    EXPECT_EQ(repaints, 2);
}

TEST_F(EngineTest, SendCommandReachesTheControllerInOrder) {
    const auto engine = make();
    engine->send_command({EngineCommand::ToggleRecording, 0});
    engine->send_command({EngineCommand::Stop, 2});
    EXPECT_EQ(receiver->try_receive(), (EngineCommand{EngineCommand::ToggleRecording, 0}));
    EXPECT_EQ(receiver->try_receive(), (EngineCommand{EngineCommand::Stop, 2}));
    EXPECT_EQ(receiver->try_receive(), std::nullopt);
    receiver.reset(); // the controller is gone: sending is ignored
    engine->send_command({EngineCommand::Play, 0});
}

TEST_F(EngineTest, ModifierDownNeedsTheHooksPressAndTheSystemsOrItsOwnSwallow) {
    const auto engine = make();
    // Sets the three facts the answer depends on: the hook's record of the press, whether the hook
    // swallowed it, and what the system reports. A swallowed press never reaches the system, which
    // is why the two sides can differ.
    const auto hook_saw = [&](VirtualKey key, bool system_down, bool swallowed = false) {
        engine->key_down[key] = 1;
        engine->key_swallowed[key] = swallowed ? 1 : 0;
        platform.set_key_down(key, system_down);
    };
    // AltGr: right Alt and left Ctrl down; Ctrl counts only with right Ctrl itself.
    hook_saw(vk::right_alt, true);
    hook_saw(vk::left_ctrl, true);
    // Layouts with AltGr report a left Ctrl press along with right Alt. Counting it would turn
    // each AltGr character into a Ctrl + Alt shortcut.
    EXPECT_FALSE(engine->modifier_down(vk::ctrl));
    EXPECT_TRUE(engine->modifier_down(vk::alt));
    hook_saw(vk::right_ctrl, true);
    EXPECT_TRUE(engine->modifier_down(vk::ctrl));
    // A press whose release was lost does not count; a swallowed press does.
    hook_saw(vk::right_windows, false);
    // The question names the left key while the press was on the right one: either side answers
    // for the modifier.
    EXPECT_FALSE(engine->modifier_down(vk::left_windows));
    hook_saw(vk::right_windows, false, true);
    EXPECT_TRUE(engine->modifier_down(vk::left_windows));
    EXPECT_FALSE(engine->modifier_down(vk::left_shift));
    hook_saw(65, true);
    EXPECT_TRUE(engine->modifier_down(65));
}

TEST_F(EngineTest, BeginKeyCaptureEmptiesTheListsAndArmsTheCapture) {
    const auto engine = make();
    engine->capture_seen.set({65});
    engine->capture_held.set({65});
    engine->capture_polled.set({66});
    engine->captured_keys.set(std::vector<VirtualKey>{65});
    engine->begin_key_capture();
    EXPECT_TRUE(engine->capture_seen.get().empty());
    EXPECT_TRUE(engine->capture_held.get().empty());
    EXPECT_TRUE(engine->capture_polled.get().empty());
    // An empty optional means that no result has arrived, which differs from a result with an
    // empty key list.
    EXPECT_EQ(engine->captured_keys.get(), std::nullopt);
    EXPECT_TRUE(engine->capturing_keys.load());
}

// A capture has two producers (the hook, the frame's poll): the first to finish it
// delivers, and nothing reaches a window that gave it up.
TEST_F(EngineTest, AKeyCaptureIsDeliveredOnceAndNeverAfterItWasGivenUp) {
    const auto engine = make();
    using Keys = std::vector<VirtualKey>;

    engine->begin_key_capture();
    // Taking before a result exists must not end the capture, since a window can ask again and
    // again while it waits.
    EXPECT_EQ(engine->take_key_capture().keys, std::nullopt);
    EXPECT_TRUE(engine->take_key_capture().capturing) << "nothing yet, still waiting";
    EXPECT_TRUE(engine->deliver_key_capture({17, 65}));
    EXPECT_FALSE(engine->deliver_key_capture({66})) << "the second producer finds it finished";
    const Engine::TakenKeyCapture taken = engine->take_key_capture();
    EXPECT_EQ(taken.keys, (Keys{17, 65}));
    EXPECT_FALSE(taken.capturing);
    EXPECT_EQ(engine->take_key_capture().keys, std::nullopt) << "taken once";

    engine->begin_key_capture();
    engine->abandon_key_capture();
    EXPECT_FALSE(engine->deliver_key_capture({67})) << "a late finish of a capture given up";
    EXPECT_EQ(engine->take_key_capture().keys, std::nullopt);

    engine->begin_key_capture();
    // Here the result is already stored when the capture is given up, so clearing the capturing
    // flag alone would not be enough: the stored keys have to go too.
    EXPECT_TRUE(engine->deliver_key_capture({68}));
    engine->abandon_key_capture();
    EXPECT_EQ(engine->take_key_capture().keys, std::nullopt) << "a result that arrived while giving up is dropped";
    engine->begin_key_capture();
    EXPECT_TRUE(engine->deliver_key_capture({69}));
    engine->begin_key_capture();
    EXPECT_EQ(engine->take_key_capture().keys, std::nullopt) << "a new capture starts without the old result";
}

TEST_F(EngineTest, TwoProducersRacingForOneCaptureDeliverExactlyOnce) {
    const auto engine = make();
    // Whether the two threads really collide depends on timing, so one round would prove little;
    // many rounds make an overlap likely.
    for (int round = 0; round < 200; ++round) {
        engine->begin_key_capture();
        std::atomic<int> wins{0};
        const auto finish = [&](VirtualKey key) {
            if (engine->deliver_key_capture({key})) ++wins;
        };
        std::thread hook(finish, VirtualKey{65});
        std::thread poll(finish, VirtualKey{66});
        hook.join();
        poll.join();
        // Both threads are joined by now, so the count is final. Two wins would mean that checking
        // and clearing the capture are not one step.
        ASSERT_EQ(wins.load(), 1) << "round " << round;
        const Engine::TakenKeyCapture taken = engine->take_key_capture();
        // This has to stop the test on failure, because the next line reads through the optional.
        ASSERT_TRUE(taken.keys.has_value());
        ASSERT_EQ(taken.keys->size(), 1u);
    }
}

// The mend: a run's end report lands only while no newer run has been announced.
TEST_F(EngineTest, AnOlderRunsEndReportNeverLandsAfterANewerRunsStart) {
    const auto engine = make();
    const RunTicket older = engine->announce_run("Playing…");
    platform.advance(400ms);
    EXPECT_TRUE(engine->report_run_end(older, "Playback finished"));
    EXPECT_EQ(engine->last_run_time.get(), 400ms);

    // Times from this start: the newer run begins at 100 ms, the stale report comes at 200 ms and
    // the newer run ends at 250 ms. Its run time is therefore 250 - 100 = 150 ms, while the
    // refused report leaves the earlier 400 ms in place.
    const RunTicket stale = engine->announce_run("Playing… A");
    platform.advance(100ms);
    const RunTicket newer = engine->announce_run("Playing… B");
    platform.advance(100ms);
    EXPECT_FALSE(engine->report_run_end(stale, "Playback finished"));
    EXPECT_EQ(engine->status.get(), "Playing… B");
    EXPECT_EQ(engine->last_run_time.get(), 400ms);
    EXPECT_TRUE(engine->run_started.get().has_value()); // still the newer run's start
    platform.advance(50ms);
    EXPECT_TRUE(engine->report_run_end(newer, "Playback stopped"));
    EXPECT_EQ(engine->last_run_time.get(), 150ms);
}

// Quitting: the tests run Engine::quit in a child process (it ends the process) and
// read what it left in a data folder that the child shares with them.
class EngineQuitTest : public EngineTest {
protected:
    // APPDATA points to the test's own folder before a test body creates an engine, so that the
    // state saved on quitting lands where saved_state() looks for it.
    void SetUp() override {
        EngineTest::SetUp();
        appdata_.emplace("APPDATA", folder_.path().string());
    }
    void TearDown() override { appdata_.reset(); }
    // Gives nullopt when read_state refuses the text. A file that cannot be opened is not told
    // apart here: it simply passes on empty text.
    std::optional<State> saved_state() const {
        std::ifstream file(folder_ / "Pentilay" / "state.json", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        Result<State> read = read_state(text.str());
        if (!read) return std::nullopt;
        return std::move(read).value();
    }
    // What the program installs at start-up (win/startup.cpp), and a report of the held
    // key on the child's error output just before it ends.
    void install_quit_steps(Engine& engine, VirtualKey watched) {
        // The step keeps a reference to the engine, so the engine must still exist when quit()
        // runs its steps.
        engine.set_quit_step(QuitStep::StopRuns, [&engine] { stop_everything(engine); });
        // EXPECT_EXIT matches its pattern against the child's error output, which makes this text
        // the way to report the key's state to the parent process.
        engine.set_quit_step(QuitStep::BeforeExit, [this, watched] {
            std::fputs(platform.is_key_down(watched) ? "key still held" : "key released", stderr);
        });
    }

    testing::DeathTestFolder folder_;
    std::optional<testing::ScopedEnvironment> appdata_;
};

// Long enough that a run reaching this wait ends only by being stopped. The 64-bit one matters:
// shifting a plain int by 40 places would be undefined.
constexpr std::uint64_t kEndlessWait = std::uint64_t{1} << 40;

TEST_F(EngineQuitTest, StopsAPlayingRunWaitsUntilItsHeldKeyIsReleasedAndSaves) {
    State state;
    state.settings.repeat = 7;
    state.actions = {Action{Action::Key{{90}, KeyMode::Press, 0}}, Action{Action::Wait{kEndlessWait, 0}}};
    // The press action leaves key 90 down and the wait keeps the run alive. The loop before quit()
    // waits until the player has really pressed the key; without it, quitting could come first and
    // "key released" would be printed for a key that was never held.
    EXPECT_EXIT(
        {
            const auto engine = make(state);
            install_quit_steps(*engine, 90);
            play_main_macro(engine);
            while (!platform.is_key_down(90)) std::this_thread::sleep_for(1ms);
            engine->quit();
        },
        ::testing::ExitedWithCode(0), "key released");
    EXPECT_EQ(saved_state(), state);
}

TEST_F(EngineQuitTest, EndsARecordingAndKeepsWhatItRecorded) {
    // The events are put straight into the engine's list, as a press of 80 ms (from 100 to 180
    // ms). The clock then moves to 500 ms, so both lie in the past when the recording ends. The
    // empty pattern accepts whatever the child prints.
    EXPECT_EXIT(
        {
            const auto engine = make();
            install_quit_steps(*engine, 65);
            start_recording(*engine);
            const Instant now = platform.now();
            engine->events.with_locked([&](std::vector<InputEvent>& events) {
                events.push_back({now + 100ms, InputKind::KeyDown, MouseButton::Left, 65, 0, 0});
                events.push_back({now + 180ms, InputKind::KeyUp, MouseButton::Left, 65, 0, 0});
            });
            platform.advance(500ms);
            engine->quit();
        },
        ::testing::ExitedWithCode(0), "");
    const std::optional<State> saved = saved_state();
    ASSERT_TRUE(saved.has_value());
    // Looks for a key action with exactly key 65 anywhere in the list, so the test does not depend
    // on the waits or other actions that the conversion puts around it.
    const bool recorded = std::any_of(saved->actions.begin(), saved->actions.end(), [](const Action& action) {
        const auto* key = std::get_if<Action::Key>(&action.value);
        return key != nullptr && key->keys == KeyList{65};
    });
    EXPECT_TRUE(recorded);
}

// A run that never gives its claim back (a player stuck in the system) does not keep
// the program from ending.
TEST_F(EngineQuitTest, ARunThatNeverEndsHoldsTheQuitOnlyForItsTimeLimit) {
    State state;
    state.settings.repeat = 3;
    // The claim is taken without starting a player, so nothing ever gives it back. The start time
    // is captured before quit() is called, and the text is printed only if at least kQuitRunWait
    // has passed on the platform's clock; giving up early would leave the pattern unmatched.
    EXPECT_EXIT(
        {
            const auto engine = make(state);
            ASSERT_TRUE(claim_run(*engine, RunClaim::Playing));
            engine->set_quit_step(QuitStep::BeforeExit, [this, started = platform.now()] {
                if (platform.now() - started >= Engine::kQuitRunWait) std::fputs("waited its time", stderr);
            });
            engine->quit();
        },
        ::testing::ExitedWithCode(0), "waited its time");
    // Running into the time limit must not cost the user the state: it is saved all the same.
    EXPECT_EQ(saved_state(), state);
}

} // namespace
} // namespace pentilay
