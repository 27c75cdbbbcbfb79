/*
 * Drives the polled key capture and the position shortcut with a simulated keyboard. A test sets
 * keys down or up on platform, calls a poll function and reads the outcome from the engine.
 * Between polls capture_polled holds the keys seen so far, and take_key_capture hands a finished
 * list out once, so the order of key changes, polls and takes matters.
 */
#include "app/capture_polls.h"

#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace pentilay {
namespace {

using Keys = std::vector<VirtualKey>;

class CapturePollsTest : public testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine = make();
    }
    void down(VirtualKey key) { platform.set_key_down(key, true); }
    void up(VirtualKey key) { platform.set_key_down(key, false); }

    std::shared_ptr<Engine> engine;
};

TEST_F(CapturePollsTest, TheKeysComeInFirstPressOrderOnceAllAreUp) {
    engine->begin_key_capture();
    down(162); // left Ctrl (the system also reports the generic 17, which is skipped)
    down(17);
    // A poll after each press is what fixes the order; a single poll with all three down could not
    // tell which came first.
    poll_key_capture(*engine);
    down(160); // left Shift
    down(16);
    poll_key_capture(*engine);
    down(116); // F5
    poll_key_capture(*engine);
    up(162), up(17), up(160), up(16);
    poll_key_capture(*engine);
    // Taking too early yields nothing and does not end the capture, so the later take still gets
    // the whole list.
    EXPECT_EQ(engine->take_key_capture().keys, std::nullopt) << "F5 is still down";
    up(116);
    poll_key_capture(*engine);
    const Engine::TakenKeyCapture taken = engine->take_key_capture();
    EXPECT_EQ(taken.keys, (Keys{162, 160, 116}));
    EXPECT_FALSE(taken.capturing);
    EXPECT_TRUE(engine->capture_polled.get().empty());
}

TEST_F(CapturePollsTest, NothingHappensWithoutACaptureOrBeforeAKeyWasDown) {
    down(65);
    poll_key_capture(*engine);
    EXPECT_TRUE(engine->capture_polled.get().empty()) << "no capture armed";
    up(65);
    engine->begin_key_capture();
    // All keys up with none collected must not count as a release, or a capture would end empty as
    // soon as it was armed.
    poll_key_capture(*engine);
    EXPECT_TRUE(engine->take_key_capture().capturing) << "no key yet: the capture goes on";
}

TEST_F(CapturePollsTest, TheHookFinishingFirstWinsAndThePollDeliversNothingMore) {
    engine->begin_key_capture();
    down(65);
    poll_key_capture(*engine);
    // The poll has already collected 65 when 66 arrives by the other path. Releasing 65 would
    // normally complete the list, but the capture is over by then, so 66 stands.
    ASSERT_TRUE(engine->deliver_key_capture({66})) << "the hook's release path";
    up(65);
    poll_key_capture(*engine);
    EXPECT_EQ(engine->take_key_capture().keys, (Keys{66}));
    EXPECT_EQ(engine->take_key_capture().keys, std::nullopt);
}

TEST_F(CapturePollsTest, TheCaptureShortcutStoresOnePositionPerPress) {
    engine->hotkeys.with_locked(
        [](Hotkeys& hotkeys) { hotkeys.capture = Hotkey{67, false, true, false, false, true, {}}; });
    engine->point_capture_armed.exchange(true);
    engine->follow_mouse.exchange(true);
    platform.set_cursor_pos({40, 50});

    struct Step {
        const char* name;
        Keys down;
        bool stores;
    };
    // The rows build on each other: the fourth repeats the third's keys and stores nothing, the
    // fifth lets C go while Alt stays down, and so the sixth stores again.
    const Step steps[] = {
        {"C alone", {67}, false},
        {"Alt alone", {164}, false},
        {"Alt+C", {164, 67}, true},
        {"held: no second position", {164, 67}, false},
        {"released", {164}, false},
        {"pressed again", {164, 67}, true},
        {"Ctrl+Alt+C is another shortcut", {162, 164, 67}, false},
        {"AltGr+C reports left Ctrl too, which does not count", {162, 165, 67}, true},
    };
    for (const Step& step : steps) {
        // Everything is released first so that the row's list is the whole keyboard state. No poll
        // runs in between, so a key found in two successive rows counts as held.
        for (const VirtualKey key : {16, 17, 18, 67, 160, 161, 162, 163, 164, 165}) up(key);
        for (const VirtualKey key : step.down) down(key);
        // Emptied so that has_value() speaks for this row's poll alone.
        engine->captured_point.set(std::nullopt);
        poll_capture_shortcut(*engine);
        EXPECT_EQ(engine->captured_point.get().has_value(), step.stores) << step.name;
    }
    EXPECT_FALSE(engine->follow_mouse.load()) << "a stored position stops the following";

    engine->point_capture_armed.exchange(false);
    for (const VirtualKey key : {162, 165}) up(key);
    engine->captured_point.set(std::nullopt);
    poll_capture_shortcut(*engine);
    EXPECT_FALSE(engine->captured_point.get().has_value()) << "not armed";
}

} // namespace
} // namespace pentilay
