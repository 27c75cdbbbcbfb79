// The player against the fake platform: each run's injected input is a tape of
// records with their virtual times, compared exactly with the schedule a run keeps.

#include "player/player.h"

#include "audio/capture_stream.h"
#include "player/input_injection.h"
#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <thread>

namespace pentilay {
namespace {

using namespace std::chrono_literals;
using testing::FakePlatform;
using Tape = std::vector<FakePlatform::TapeEntry>;

constexpr VirtualKey key_a = 65;
constexpr VirtualKey key_c = 67;
constexpr VirtualKey key_shift = 16;
constexpr VirtualKey key_ctrl = 17;

Action click_at(std::int32_t x, std::int32_t y, std::uint32_t hold_ms = 0) {
    return {Action::Click{MouseButton::Left, ClickMode::Click, Point{x, y}, hold_ms}};
}
Action click_here(ClickMode mode = ClickMode::Click, MouseButton button = MouseButton::Left) {
    return {Action::Click{button, mode, std::nullopt, 0}};
}
Action wait(std::uint64_t ms, std::uint64_t random_ms = 0) { return {Action::Wait{ms, random_ms}}; }
Action key(std::vector<std::uint16_t> keys, KeyMode mode = KeyMode::Tap, std::uint32_t hold_ms = 0) {
    return {Action::Key{std::move(keys), mode, hold_ms}};
}
Action scroll(std::int32_t notches) { return {Action::Scroll{notches}}; }
Action loop_start(std::uint32_t count) { return {Action::LoopStart{count}}; }
Action loop_end() { return {Action::LoopEnd{}}; }

class Player : public ::testing::Test {
protected:
    void SetUp() override {
        platform.reset();
        statuses.clear();
        engine = Engine::create(platform, State{}).engine;
        engine->store_gui_context({[this] { statuses.push_back(engine->status.get()); }, nullptr});
    }

    // One run on this thread, as the run control starts it; the fake's clock runs
    // only while the player sleeps, so the run takes no real time.
    void play(ActionList actions, PlaybackSettings settings = {}, RunOrigin origin = RunOrigin::KeyMacro) {
        engine->playing = true;
        engine->stop_requested = false;
        const RunTicket ticket = engine->announce_run("Playing…");
        run_player(engine, std::move(actions), settings, origin, ticket);
    }
    void stop_at(Duration since_zero) {
        platform.at(Instant(Duration(start_ns)) + since_zero, [this] { engine->stop_requested = true; });
    }

    // Expected tape entries.
    FakePlatform::TapeEntry at(Duration time, InputRecord record) const { return {time, record}; }
    FakePlatform::TapeEntry cursor(Duration time, std::int32_t x, std::int32_t y) const {
        return {time, FakePlatform::CursorPlacement{{x, y}}};
    }
    FakePlatform::TapeEntry button(Duration time, InputButton which, InputDirection direction) const {
        return {time, mouse_button_record(which, direction)};
    }
    FakePlatform::TapeEntry key_event(Duration time, VirtualKey vk, InputDirection direction) const {
        return {time, key_record(platform, vk, direction)};
    }

    static constexpr long long start_ns = 1'000'000'000'000LL; // the fake's time zero
    FakePlatform platform;
    std::shared_ptr<Engine> engine;
    std::vector<std::string> statuses;
};

constexpr auto down = InputDirection::Down;
constexpr auto up = InputDirection::Up;

TEST_F(Player, RunsOnAThreadOfItsOwnAndClearsPlayingAtTheEnd) {
    // An engine of its own, without the fixture's status recorder, which the thread
    // must not outlive.
    const std::shared_ptr<Engine> own = Engine::create(platform, State{}).engine;
    own->playing = true;
    own->playing_key_macro = 3;
    const RunTicket ticket = own->announce_run("Playing…");
    ASSERT_TRUE(start_player_thread(own, {scroll(2)}, {}, RunOrigin::KeyMacro, ticket));
    // The thread's reference goes when the thread ends.
    for (int tries = 0; tries < 1000 && own.use_count() > 1; ++tries) std::this_thread::sleep_for(10ms);
    ASSERT_EQ(own.use_count(), 1);
    EXPECT_FALSE(own->playing.load());
    EXPECT_EQ(own->playing_key_macro.load(), 0u);
    EXPECT_EQ(own->status.get(), "Playback finished");
    EXPECT_EQ(platform.tape(), (Tape{at(0ms, wheel_record(2))}));
}

// --- Timing -----------------------------------------------------------------------

TEST_F(Player, MainMacroKeepsTheScheduleAtHalfAndDoubleSpeed) {
    struct Row {
        float speed;
        Duration key_press; // when the wait ends: 250 ms start + the 100 ms wait scaled
    };
    const Row rows[] = {
        {0.5f, 450ms}, {2.0f, 300ms}, {1.0f, 350ms},
        {0.0f, 1250ms}, // limited to 0.1
        {50.0f, 276ms}, // limited to 10: the 10 ms wait ended before the click did
    };
    for (const Row& row : rows) {
        SetUp();
        PlaybackSettings settings;
        settings.speed = row.speed;
        play({click_at(100, 200), wait(100), key({key_a})}, settings, RunOrigin::MainMacro);
        const Tape expected = {
            cursor(250ms, 100, 200),          // after the 250 ms start
            button(260ms, InputButton::Left, down), // 10 ms after the cursor jump
            button(275ms, InputButton::Left, up),   // a click holds 15 ms
            // the wait counts from the click's scheduled end (its anchor, 250 ms),
            // not from when the click was done
            key_event(row.key_press, key_a, down),
            key_event(row.key_press + 28ms, key_a, up), // 8 ms after the press, then 20 ms
        };
        EXPECT_EQ(platform.tape(), expected) << "speed " << row.speed;
        EXPECT_EQ(engine->status.get(), "Playback finished");
        EXPECT_EQ(platform.timer_periods_in_force(), 0);
        EXPECT_FALSE(engine->playing.load());
        EXPECT_EQ(engine->current_action.load(), -1);
    }
}

TEST_F(Player, RandomSpeedDrawsEachActionsFactorBetweenTheTwoSpeeds) {
    // From seed 12345 the fake's draws of 0..1000 are 303, 28, 850, 237, 247, 74 for
    // the six waits (each scroll draws its own factor in between). The factor is
    // lo + draw * (hi - lo) / 1000 and a wait lasts 1000 ms / factor, cut to whole ms:
    // between 1 and 3 the first is 1.606, 622 ms; between 0.1 and 10 it is 3.1, 322 ms.
    struct Row {
        float speed;
        float speed_max;
        std::array<std::uint64_t, 6> lengths;
    };
    const Row rows[] = {
        {1.0f, 3.0f, {622, 946, 370, 678, 669, 871}},
        {3.0f, 1.0f, {622, 946, 370, 678, 669, 871}},   // the order of the two does not matter
        {50.0f, 0.0f, {322, 2651, 117, 408, 392, 1201}}, // limited to 0.1 and 10
    };
    for (const Row& row : rows) {
        SetUp();
        platform.set_random_seed(12345);
        ActionList actions;
        for (int k = 0; k < 6; ++k) {
            actions.push_back(wait(1000));
            actions.push_back(scroll(1));
        }
        play(actions, PlaybackSettings{1, row.speed, true, row.speed_max});
        Tape expected;
        Duration time{0};
        for (const std::uint64_t length : row.lengths) {
            time += std::chrono::milliseconds(length);
            expected.push_back(at(time, wheel_record(1)));
        }
        EXPECT_EQ(platform.tape(), expected) << row.speed << " to " << row.speed_max;
    }
}

TEST_F(Player, RoundsShowTheirRoundTextAndStartEachRoundAfresh) {
    play({wait(100), wait(100)}, {3, 1.0f, false, 2.0f});
    const std::vector<std::string> expected = {
        "Playing…",
        "Playing: 1/2 \u2014 Wait \u00B7 round 1/3  (F10 to stop)",
        "Playing: 2/2 \u2014 Wait \u00B7 round 1/3  (F10 to stop)",
        "Playing: 1/2 \u2014 Wait \u00B7 round 2/3  (F10 to stop)",
        "Playing: 2/2 \u2014 Wait \u00B7 round 2/3  (F10 to stop)",
        "Playing: 1/2 \u2014 Wait \u00B7 round 3/3  (F10 to stop)",
        "Playing: 2/2 \u2014 Wait \u00B7 round 3/3  (F10 to stop)",
        "Playback finished",
    };
    EXPECT_EQ(statuses, expected);
    EXPECT_EQ(engine->last_run_time.get(), 600ms);

    SetUp();
    play({wait(100)}, {1, 1.0f, false, 2.0f}, RunOrigin::MainMacro);
    EXPECT_EQ(statuses.at(1), "Playing: 1/1 \u2014 Wait  (F10 to stop)"); // one round: no round text
    EXPECT_EQ(engine->last_run_time.get(), 350ms);                       // the 250 ms start counts
}

TEST_F(Player, EndlessRoundsCountUpUntilAStopRequest) {
    stop_at(450ms);
    play({wait(100)}, {0, 1.0f, false, 2.0f});
    ASSERT_GE(statuses.size(), 7u);
    EXPECT_EQ(statuses[1], "Playing: 1/1 \u2014 Wait \u00B7 round 1  (F10 to stop)");
    EXPECT_EQ(statuses[5], "Playing: 1/1 \u2014 Wait \u00B7 round 5  (F10 to stop)");
    EXPECT_EQ(statuses.back(), "Playback stopped");
    EXPECT_EQ(statuses.size(), 7u);
}

TEST_F(Player, AnEmptyListFinishesAtOnceEvenWithEndlessRounds) {
    play({}, {0, 1.0f, false, 2.0f});
    EXPECT_EQ(engine->status.get(), "Playback finished");
    EXPECT_FALSE(engine->playing.load());
}

TEST_F(Player, StopDuringALongWaitEndsItWithinOneSleepStep) {
    stop_at(1234ms);
    play({wait(3'600'000), click_here()});
    EXPECT_LE(platform.elapsed(), 1234ms + 10ms);
    EXPECT_TRUE(platform.tape().empty());
    EXPECT_EQ(engine->status.get(), "Playback stopped");
    EXPECT_LE(engine->last_run_time.get(), 1244ms);
}

TEST_F(Player, WaitAfterAPathCountsFromThePathsScheduledEnd) {
    Action path{Action::Path{{{10, 10, 0}, {20, 20, 40}, {30, 30, 100}}, {}}};
    play({path, wait(50), scroll(-2)});
    const Tape expected = {cursor(0ms, 10, 10), cursor(40ms, 20, 20), cursor(100ms, 30, 30), at(150ms, wheel_record(-2))};
    EXPECT_EQ(platform.tape(), expected);

    SetUp();
    Action relative{Action::Path{{{5, 5, 0}}, {{3, -1, 10}, {2, 2, 30}}}}; // rel wins over points
    play({relative});
    const Tape relative_tape = {at(10ms, motion_record(3, -1)), at(30ms, motion_record(2, 2))};
    EXPECT_EQ(platform.tape(), relative_tape);
}

TEST_F(Player, ClickModesAndHoldsKeepTheirScheduledEnds) {
    Action held_click = click_here();
    std::get<Action::Click>(held_click.value).hold_ms = 40;
    play({click_here(ClickMode::Double), click_here(ClickMode::Press, MouseButton::Right),
          click_here(ClickMode::Release, MouseButton::Right), held_click, wait(10), scroll(1)},
         {1, 2.0f, false, 2.0f});
    const Tape expected = {
        button(0ms, InputButton::Left, down), button(15ms, InputButton::Left, up),   // double: 15 ms hold,
        button(55ms, InputButton::Left, down), button(70ms, InputButton::Left, up),  // 40 ms apart
        button(111ms, InputButton::Right, down), button(112ms, InputButton::Right, up),
        button(113ms, InputButton::Left, down), button(133ms, InputButton::Left, up), // 40 ms at speed 2
        // Every click above leaves its anchor (0 ms) as its end, the held one 20 ms
        // after it; the wait of 5 ms counts from there, so it has ended already.
        at(134ms, wheel_record(1)),
    };
    EXPECT_EQ(platform.tape(), expected);
}

TEST_F(Player, MoveEasesFromTheCursorToTheTargetInEightMillisecondSteps) {
    struct Row {
        std::uint32_t duration_ms;
        float speed;
        std::size_t placements; // steps of 8 ms until the scaled duration, and the last
        Duration last;
    };
    const Row rows[] = {{100, 1.0f, 14, 104ms}, {100, 0.5f, 26, 200ms}, {19, 1.0f, 1, 0ms}, {38, 2.0f, 1, 0ms}};
    for (const Row& row : rows) {
        SetUp();
        platform.set_cursor_pos({0, 50});
        platform.clear_tape();
        play({Action{Action::Move{100, -50, row.duration_ms}}}, {1, row.speed, false, 2.0f});
        const Tape tape = platform.tape();
        ASSERT_EQ(tape.size(), row.placements) << row.duration_ms << " ms at " << row.speed;
        EXPECT_EQ(tape.back(), cursor(row.last, 100, -50));
        int previous_x = -1;
        for (std::size_t k = 0; k < tape.size(); ++k) {
            const ScreenPoint point = std::get<FakePlatform::CursorPlacement>(tape[k].event).point;
            EXPECT_GE(point.x, previous_x);
            EXPECT_EQ(point.x + point.y, 50); // on the straight line
            previous_x = point.x;
            if (row.placements > 1 && k < tape.size() - 1) EXPECT_EQ(tape[k].time, std::chrono::milliseconds(8 * k));
        }
        if (row.placements == 14) {
            EXPECT_EQ(std::get<FakePlatform::CursorPlacement>(tape[6].event).point.x, 47); // eased at 48 ms
        }
    }
}

// --- Loops ------------------------------------------------------------------------

TEST_F(Player, LoopsRunTheirBlockCountTimesAndNestedLoopsMultiply) {
    struct Row {
        const char* what;
        ActionList actions;
        std::uint32_t repeat;
        std::size_t scrolls;
    };
    const Row rows[] = {
        {"count 3", {loop_start(3), scroll(1), loop_end()}, 1, 3},
        {"nested 2 x 3", {loop_start(2), loop_start(3), scroll(1), loop_end(), loop_end()}, 1, 6},
        {"counters start again every round", {loop_start(2), scroll(1), loop_end()}, 3, 6},
        {"an end without opener is passed over", {loop_end(), scroll(1)}, 1, 1},
        {"an opener without end runs once", {loop_start(5), scroll(1)}, 1, 1},
    };
    for (const Row& row : rows) {
        SetUp();
        play(row.actions, {row.repeat, 1.0f, false, 2.0f});
        EXPECT_EQ(platform.tape().size(), row.scrolls) << row.what;
        EXPECT_EQ(engine->status.get(), "Playback finished") << row.what;
    }
}

TEST_F(Player, EndlessLoopRunsUntilAStopRequest) {
    stop_at(100ms);
    play({loop_start(0), click_here(), loop_end()});
    const Tape tape = platform.tape();
    // Each round of the block: press, 15 ms, release, 1 ms.
    ASSERT_EQ(tape.size(), 14u); // 7 clicks started before 100 ms (the last at 96 ms)
    for (std::size_t k = 0; k < 7; ++k) {
        EXPECT_EQ(tape[2 * k], button(std::chrono::milliseconds(16 * k), InputButton::Left, down));
        EXPECT_EQ(tape[2 * k + 1], button(std::chrono::milliseconds(16 * k + 15), InputButton::Left, up));
    }
    EXPECT_EQ(engine->status.get(), "Playback stopped");
}

// --- Keys and text ----------------------------------------------------------------

TEST_F(Player, KeyTapWithoutHoldPressesInOrderAndReleasesInReverse) {
    play({key({key_ctrl, key_c})});
    const Tape expected = {
        key_event(0ms, key_ctrl, down), key_event(8ms, key_c, down), // 8 ms after each press
        key_event(36ms, key_c, up),                                 // then 20 ms
        key_event(44ms, key_ctrl, up),                              // 8 ms after each release
    };
    EXPECT_EQ(platform.tape(), expected);
}

TEST_F(Player, KeyTapWithHoldRepeatsTheLastKeyAtTheSystemsRate) {
    struct Row {
        std::optional<std::uint32_t> delay;
        std::optional<std::uint32_t> speed;
        Duration first;  // 250 ms x (delay + 1)
        Duration period; // 1 / (speed x 0.887... + 2.5) s
    };
    const Row rows[] = {
        {std::nullopt, std::nullopt, 500ms, Duration(33'333'333)}, // the system cannot say: delay 1, speed 31
        {0, 0, 250ms, Duration(400'000'000)},
        {7, 99, 1000ms, Duration(33'333'333)}, // beyond the ranges: limited to 3 and 31
    };
    for (const Row& row : rows) {
        SetUp();
        platform.set_keyboard_repeat(row.delay, row.speed);
        // 1990 ms: no repeat falls within the last millisecond, where the loop's
        // shortest sleep (1 ms) would carry the release past the end.
        play({key({key_shift, key_a}, KeyMode::Tap, 1990), scroll(1)});
        Tape expected = {key_event(0ms, key_shift, down), key_event(0ms, key_a, down)};
        for (Duration t = row.first; t < 1990ms; t += row.period) expected.push_back(key_event(t, key_a, down));
        expected.push_back(key_event(1990ms, key_a, up));
        expected.push_back(key_event(1990ms, key_shift, up));
        expected.push_back(at(1991ms, wheel_record(1))); // from the tap's scheduled end, 1 ms later
        EXPECT_EQ(platform.tape(), expected);
    }
    SetUp();
    play({key({key_shift}, KeyMode::Tap, 2000)}); // a modifier alone does not repeat
    EXPECT_EQ(platform.tape(), (Tape{key_event(0ms, key_shift, down), key_event(2000ms, key_shift, up)}));
}

TEST_F(Player, TextTypesCharactersAsUnitsAndLineFeedsAsReturn) {
    Action text{Action::Text{"a\r\nb\xF0\x9F\x98\x80", 0}}; // a, CR, LF, b, U+1F600
    play({text});
    const auto a = typed_unit_records(u'a');
    const auto b = typed_unit_records(u'b');
    const auto high = typed_unit_records(u'\xD83D');
    const auto low = typed_unit_records(u'\xDE00');
    const Tape expected = {
        at(0ms, a[0]), at(0ms, a[1]),
        key_event(0ms, 13, down), key_event(0ms, 13, up),
        at(0ms, b[0]), at(0ms, b[1]),
        at(0ms, high[0]), at(0ms, low[0]), at(0ms, high[1]), at(0ms, low[1]), // presses, then releases
    };
    EXPECT_EQ(platform.tape(), expected);
    EXPECT_EQ(platform.send_batches(), 5); // one per character, two for the Return key

    SetUp();
    play({Action{Action::Text{"xy", 40}}}, {1, 2.0f, false, 2.0f}); // the delay is scaled too
    const auto x = typed_unit_records(u'x');
    const auto y = typed_unit_records(u'y');
    EXPECT_EQ(platform.tape(), (Tape{at(0ms, x[0]), at(0ms, x[1]), at(20ms, y[0]), at(20ms, y[1])}));
}

// --- Run --------------------------------------------------------------------------

TEST_F(Player, RunOpensTheTrimmedTargetOrEndsTheRunWithTheSystemsError) {
    play({Action{Action::Run{"  notepad.exe ", " notes.txt "}}, Action{Action::Run{"   ", "x"}}, scroll(1)});
    ASSERT_EQ(platform.opens().size(), 1u);
    EXPECT_EQ(platform.opens()[0].target, "notepad.exe");
    EXPECT_EQ(platform.opens()[0].arguments, "notes.txt");
    EXPECT_EQ(platform.tape().size(), 1u); // a path of spaces does nothing and the run goes on

    SetUp();
    platform.fail_opens("The system cannot find the file specified.");
    play({Action{Action::Run{" nothing.exe", ""}}, scroll(1)});
    EXPECT_EQ(engine->status.get(),
              "Playback interrupted: cannot start  nothing.exe: The system cannot find the file specified.");
    EXPECT_TRUE(platform.tape().empty());
}

// --- Mends --------------------------------------------------------------------------

// Every key and button the run holds is released on every way out, in one batch.
TEST_F(Player, HeldKeysAndButtonsAreReleasedInOneBatchOnEveryWayOut) {
    struct Row {
        const char* way_out;
        Action last;
        std::string status;
        long long batches; // 5 presses, the last action's own, the releases
    };
    const Row rows[] = {
        {"end", scroll(1), "Playback finished", 7},
        {"stop request", wait(10'000), "Playback stopped", 6},
        {"failed Run", Action{Action::Run{"x", ""}}, "Playback interrupted: cannot start x: refused", 6},
        {"detection error", Action{Action::Sound{}},
         "Playback interrupted: " + no_device_error(SoundSource::Computer), 6},
    };
    for (const Row& row : rows) {
        SetUp();
        platform.fail_opens("refused");
        stop_at(500ms);
        play({key({key_shift, key_ctrl}, KeyMode::Press), click_here(ClickMode::Press, MouseButton::Right),
              click_here(ClickMode::Press, MouseButton::X2), key({key_ctrl}, KeyMode::Press), row.last});
        const Tape tape = platform.tape();
        ASSERT_GE(tape.size(), 4u) << row.way_out;
        const Duration end = tape.back().time;
        const Tape last(tape.end() - 4, tape.end());
        const Tape expected = {key_event(end, key_ctrl, up), key_event(end, key_shift, up),
                               button(end, InputButton::Right, up), button(end, InputButton::X2, up)};
        EXPECT_EQ(last, expected) << row.way_out;
        EXPECT_EQ(engine->status.get(), row.status) << row.way_out;
        EXPECT_EQ(platform.send_batches(), row.batches) << row.way_out; // all four releases in one send
        EXPECT_FALSE(platform.is_key_down(160) || platform.is_key_down(162) || platform.is_key_down(2))
            << row.way_out;
    }
}

// A stopped tap or click lets go of its own keys or button first; the run's end then
// releases the keys and buttons that Press actions hold.
TEST_F(Player, AStopDuringAHeldTapOrClickReleasesItFirstThenTheEndsKeysAndButtons) {
    stop_at(300ms);
    play({key({key_shift}, KeyMode::Press), key({key_ctrl, key_a}, KeyMode::Tap, 5000)});
    const Tape expected = {key_event(0ms, key_shift, down), key_event(1ms, key_ctrl, down),
                           key_event(1ms, key_a, down),
                           key_event(301ms, key_a, up), key_event(301ms, key_ctrl, up),
                           key_event(301ms, key_shift, up)};
    EXPECT_EQ(platform.tape(), expected);
    EXPECT_EQ(platform.send_batches(), 4);

    SetUp();
    stop_at(300ms);
    play({key({key_shift}, KeyMode::Press), click_here(ClickMode::Press, MouseButton::Right), click_at(0, 0, 5000)});
    const Tape click_tape = {key_event(0ms, key_shift, down), button(1ms, InputButton::Right, down),
                             button(2ms, InputButton::Left, down),
                             button(302ms, InputButton::Left, up), // the click's own release
                             key_event(302ms, key_shift, up),      // then the end's batch: keys, buttons
                             button(302ms, InputButton::Right, up)};
    EXPECT_EQ(platform.tape(), click_tape);
    EXPECT_EQ(platform.send_batches(), 5);
}

TEST_F(Player, HugeDurationsSaturateInsteadOfWrapping) {
    constexpr std::uint64_t u64_max = std::numeric_limits<std::uint64_t>::max();
    // ms + random_ms would wrap to a short wait; saturated, it waits until the stop.
    stop_at(5000ms);
    play({wait(u64_max, u64_max), scroll(1)}, {1, 0.1f, false, 2.0f});
    EXPECT_TRUE(platform.tape().empty());
    EXPECT_GE(platform.elapsed(), 5000ms);
    EXPECT_EQ(engine->status.get(), "Playback stopped");

    // A move across the whole coordinate range, then a hold of 2^32 - 1 ms.
    SetUp();
    stop_at(3000ms);
    platform.set_cursor_pos({std::numeric_limits<std::int32_t>::min(), 0});
    platform.clear_tape();
    play({Action{Action::Move{std::numeric_limits<std::int32_t>::max(), 0, 1000}},
          click_at(1, 1, std::numeric_limits<std::uint32_t>::max())});
    const Tape tape = platform.tape();
    ASSERT_GE(tape.size(), 3u);
    const auto* last_move = std::get_if<FakePlatform::CursorPlacement>(&tape[tape.size() - 4].event);
    ASSERT_NE(last_move, nullptr);
    EXPECT_EQ(last_move->point.x, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(tape.back().event, (FakePlatform::TapeEntry{{}, mouse_button_record(InputButton::Left, up)}.event));
    EXPECT_LE(tape.back().time, 3010ms); // released at the stop, within one sleep step
    EXPECT_EQ(engine->status.get(), "Playback stopped");
}

TEST_F(Player, AnOlderRunsEndDoesNotOverwriteANewerRunsStart) {
    // A newer run announced before this run's end report (in practice between its
    // clearing `playing` and the report): the older run's "Playback finished" and its
    // elapsed time must not land after the newer run's start.
    platform.at(Instant(Duration(start_ns)) + 200ms, [this] { engine->announce_run("Playing… (newer)"); });
    play({wait(300)});
    EXPECT_EQ(engine->status.get(), "Playing… (newer)");
    EXPECT_EQ(engine->last_run_time.get(), Duration::zero());
    EXPECT_TRUE(engine->run_started.get().has_value());
    EXPECT_FALSE(engine->playing.load());
}

} // namespace
} // namespace pentilay
