/*
 * Feeds keyboard, mouse and raw motion events to the hooks by hand and checks the verdict, the key
 * tables, the recorded events and the commands that come out. The hooks queue commands and nothing
 * here carries them out, so tests set states such as a running playback themselves. Reading the
 * queue with sent() also empties it, which is why each check lists just the commands since the one
 * before. Key events normally go through a helper that moves the fake system's key state first,
 * because the hooks compare their own table with it.
 */
#include "hook/input_hooks.h"

#include "support/engine_fixture.h"
#include "hook/key_macro_match.h"
#include "hook/run_control.h"

#include <gtest/gtest.h>

namespace pentilay {
namespace {

using namespace std::chrono_literals;

class InputHooksTest : public testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine = make();
        // The hooks need an engine to work on, so they sit in an optional and are built once it
        // exists.
        hooks.emplace(engine);
    }
    // A real key: the system's key state follows, as it would.
    HookVerdict key(VirtualKey vk, bool press) {
        platform.set_key_down(vk, press);
        // The last two fields say that no program injected the key and that it carries no marker.
        return hooks->on_key({vk, press, false, 0});
    }
    std::vector<InputEvent> recorded() const { return engine->events.get(); }
    static std::vector<InputKind> kinds(const std::vector<InputEvent>& events) {
        std::vector<InputKind> out;
        for (const InputEvent& event : events) out.push_back(event.kind);
        return out;
    }
    void bind_key_macro(KeyList keys, bool pass_through) {
        KeyMacro key_macro;
        key_macro.keys = std::move(keys);
        key_macro.pass_through = pass_through;
        engine->key_macros.with_locked([&](KeyMacros& key_macros) { key_macros.list.push_back(key_macro); });
        // Matching works on an index built from the list, so an edit has no effect until it is
        // published.
        publish_key_macros(*engine);
    }

    std::shared_ptr<Engine> engine;
    std::optional<InputHooks> hooks;
};

TEST_F(InputHooksTest, OwnInjectedKeysPassUntouchedWhileOtherProgramsInjectedKeysCount) {
    start_recording(*engine);
    EXPECT_EQ(hooks->on_key({120, true, true, own_input_marker}), HookVerdict::Pass) << "our own F9";
    // Own input leaves the table alone as well, or a key played back would look like one the user
    // holds.
    EXPECT_EQ(engine->key_down[120].load(), 0);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(hooks->on_key({65, true, true, 0}), HookVerdict::Pass) << "another program's A";
    EXPECT_EQ(engine->key_down[65].load(), 1);
    // start_recording itself puts in the first MouseMove, the cursor's position at the start. The
    // other recordings below begin with it too.
    EXPECT_EQ(kinds(recorded()), (std::vector<InputKind>{InputKind::MouseMove, InputKind::KeyDown}));
    EXPECT_EQ(hooks->on_key({0, true, false, 0}), HookVerdict::Pass) << "no key code";
}

TEST_F(InputHooksTest, ShortcutsAreSwallowedWithTheirReleaseAndFireOnlyOnAFreshPress) {
    EXPECT_EQ(key(120, true), HookVerdict::Swallow);
    EXPECT_EQ(key(120, true), HookVerdict::Swallow) << "auto-repeat";
    EXPECT_EQ(key(120, false), HookVerdict::Swallow) << "the release";
    // Three events, one command: the repeat and the release are swallowed without sending
    // anything.
    EXPECT_EQ(sent(), (std::vector<EngineCommand>{{EngineCommand::Play, 0}}));
    // The shortcut poller reads this instant and stays quiet for a while after it, so that a press
    // both of them see is not sent twice.
    EXPECT_TRUE(engine->last_hook_shortcut.get().has_value());
    EXPECT_EQ(key(65, true), HookVerdict::Pass);
    EXPECT_EQ(key(65, false), HookVerdict::Pass);
}

TEST_F(InputHooksTest, AltShortcutsTapTheMaskKeyOnEveryHitAndTheCaptureShortcutStoresTheCursor) {
    engine->hotkeys.with_locked([](Hotkeys& keys) { keys.record = {119, false, true, false, false, true, {}}; });
    key(vk::left_alt, true);
    key(119, true);
    key(119, true); // auto-repeat
    // Both hits tap the mask key, and on the fresh one the tap comes ahead of the command. The
    // repeat adds a tap but no second toggle, which would end the recording just begun.
    EXPECT_EQ(sent(), (std::vector<EngineCommand>{{EngineCommand::TapMaskKey, 0},
                                                  {EngineCommand::ToggleRecording, 0},
                                                  {EngineCommand::TapMaskKey, 0}}));
    key(119, false);
    EXPECT_EQ(key(67, true), HookVerdict::Pass) << "Alt+C while no capture is armed";
    key(67, false);
    engine->point_capture_armed.exchange(true);
    engine->follow_mouse.exchange(true);
    platform.set_cursor_pos({321, 123});
    EXPECT_EQ(key(67, true), HookVerdict::Swallow);
    EXPECT_EQ(key(67, false), HookVerdict::Swallow);
    // The hook stores the point itself, taken from the system's cursor position, and turns
    // follow_mouse off. No command is sent for it apart from the mask tap.
    EXPECT_EQ(engine->captured_point.get(), (std::pair<std::int32_t, std::int32_t>{321, 123}));
    EXPECT_FALSE(engine->follow_mouse.load());
    EXPECT_EQ(sent(), (std::vector<EngineCommand>{{EngineCommand::TapMaskKey, 0}}));
}

TEST_F(InputHooksTest, RecordingKeepsOneDownPerHoldAndNeverTheShortcutKeys) {
    start_recording(*engine);
    // The toggle is merely queued, so the recording goes on and the keys after it are still taken.
    key(119, true); // the record shortcut
    key(65, true);
    key(65, true);
    key(65, true);
    key(65, false);
    key(119, false);
    const std::vector<InputEvent> events = recorded();
    EXPECT_EQ(kinds(events), (std::vector<InputKind>{InputKind::MouseMove, InputKind::KeyDown, InputKind::KeyUp}));
    EXPECT_EQ(events[1].vk, 65);
}

TEST_F(InputHooksTest, KeyMacrosPlayAreSwallowedOrPassAndStayOffWhileRecording) {
    bind_key_macro({49}, false);
    EXPECT_EQ(key(49, true), HookVerdict::Swallow);
    EXPECT_EQ(key(49, true), HookVerdict::Swallow) << "auto-repeat: nothing more";
    EXPECT_EQ(key(49, false), HookVerdict::Swallow);
    EXPECT_EQ(sent(), (std::vector<EngineCommand>{{EngineCommand::PlayKeyMacro, 0}}));

    // The command sent above started nothing, so the run is set up by hand. playing_key_macro
    // holds the list position plus one: 1 stands for key macro 0, and 0 for the main macro.
    engine->playing.exchange(true);
    engine->playing_key_macro.exchange(1);
    EXPECT_EQ(key(49, true), HookVerdict::Swallow);
    key(49, false);
    EXPECT_EQ(sent(), (std::vector<EngineCommand>{{EngineCommand::Stop, 0}})) << "its own run: stop";
    engine->playing_key_macro.exchange(0);
    EXPECT_EQ(key(49, true), HookVerdict::Pass) << "the main macro plays";
    key(49, false);
    EXPECT_TRUE(sent().empty());
    engine->playing.exchange(false);

    bind_key_macro({50}, true);
    EXPECT_EQ(key(50, true), HookVerdict::Pass);
    EXPECT_EQ(key(50, false), HookVerdict::Pass);
    // The command carries the plain list position, 1 for the second key macro, without the offset
    // that playing_key_macro has.
    EXPECT_EQ(sent(), (std::vector<EngineCommand>{{EngineCommand::PlayKeyMacro, 1}}));

    start_recording(*engine);
    EXPECT_EQ(key(49, true), HookVerdict::Pass);
    key(49, false);
    EXPECT_TRUE(sent().empty());
    // While recording, a bound key is an ordinary key: it reaches the program and lands in the
    // events.
    EXPECT_EQ(kinds(recorded()), (std::vector<InputKind>{InputKind::MouseMove, InputKind::KeyDown, InputKind::KeyUp}));
}

TEST_F(InputHooksTest, KeyCaptureSwallowsEverythingAndHandsOverTheKeysOnceAllAreUp) {
    engine->capturing_keys.exchange(true);
    EXPECT_EQ(key(vk::left_ctrl, true), HookVerdict::Swallow);
    EXPECT_EQ(key(75, true), HookVerdict::Swallow);
    EXPECT_EQ(key(75, false), HookVerdict::Swallow);
    // K is up but Ctrl is still held, so there is no result yet.
    EXPECT_FALSE(engine->captured_keys.get().has_value());
    EXPECT_EQ(key(vk::left_ctrl, false), HookVerdict::Swallow);
    // The last release hands over the keys in the order they were pressed and ends the capture by
    // itself.
    EXPECT_EQ(engine->captured_keys.get(), (std::vector<VirtualKey>{vk::left_ctrl, 75}));
    EXPECT_FALSE(engine->capturing_keys.load());
    EXPECT_TRUE(sent().empty());
}

TEST_F(InputHooksTest, KeysOfACaptureGivenUpNeverFinishTheNextOne) {
    engine->begin_key_capture();
    key(65, true);
    engine->abandon_key_capture(); // the window closed while A was held
    engine->begin_key_capture();
    key(65, false); // A's release belongs to the capture given up
    // A was not pressed in this capture, so its release completes nothing. Asking for the result
    // too early leaves the capture running, and the 66 pressed next is still collected.
    EXPECT_EQ(engine->take_key_capture().keys, std::nullopt);
    key(66, true);
    key(66, false);
    EXPECT_EQ(engine->take_key_capture().keys, (std::vector<VirtualKey>{66}));
}

TEST_F(InputHooksTest, KeypadPressesAndStaleModifiersUpdateTheTables) {
    EXPECT_FALSE(engine->numpad_seen.load());
    key(108, true); // the separator does not count
    EXPECT_FALSE(engine->numpad_seen.load());
    key(97, true);
    EXPECT_TRUE(engine->numpad_seen.load());
    // The fake system is not told, so the two disagree. The next key press makes the hook check
    // its modifiers against the system and clear the stale one; otherwise later presses would
    // count as Ctrl combinations.
    engine->key_down[vk::left_ctrl].exchange(1); // a release the hook never saw
    key(65, true);
    EXPECT_EQ(engine->key_down[vk::left_ctrl].load(), 0);
}

TEST_F(InputHooksTest, MouseEventsAreRecordedExceptOwnInputAndRepeatedPositions) {
    // Set before the recording starts, so that its first event is already (10, 10) and the hook's
    // move to the same place adds nothing.
    platform.set_cursor_pos({10, 10});
    start_recording(*engine);
    hooks->on_mouse({MouseMessage::Move, {10, 10}, 0, false, 0}); // where the recording began
    hooks->on_mouse({MouseMessage::Move, {12, 10}, 0, false, 0});
    hooks->on_mouse({MouseMessage::Move, {40, 40}, 0, true, own_input_marker});
    hooks->on_mouse({MouseMessage::LeftDown, {12, 10}, 0, false, 0});
    hooks->on_mouse({MouseMessage::XUp, {12, 10}, std::uint32_t{xbutton2} << 16, false, 0});
    // The high half of the data word holds the wheel delta, as it holds the button number for XUp.
    // Going through 16 bits first keeps the sign bits of -240 out of the rest; read back, it gives
    // -2 notches, stored in x.
    hooks->on_mouse({MouseMessage::Wheel, {12, 10}, std::uint32_t{static_cast<std::uint16_t>(-240)} << 16, false, 0});
    hooks->on_mouse({MouseMessage::Other, {12, 10}, 0, false, 0});
    const std::vector<InputEvent> events = recorded();
    ASSERT_EQ(kinds(events), (std::vector<InputKind>{InputKind::MouseMove, InputKind::MouseMove, InputKind::ButtonDown,
                                                     InputKind::ButtonUp, InputKind::Wheel}));
    EXPECT_EQ(events[3].button, MouseButton::X2);
    EXPECT_EQ(events[4].x, -2);
    // The marked move to (40, 40) would have made it three.
    EXPECT_EQ(engine->move_times.get().size(), 2u) << "own moves are not matched with raw motion";
}

TEST_F(InputHooksTest, RawMotionIsSpreadOverTheHooksMovesAndOwnMotionIgnored) {
    start_recording(*engine);
    hooks->on_mouse({MouseMessage::Move, {1, 0}, 0, false, 0});
    platform.advance(10ms);
    hooks->on_mouse({MouseMessage::Move, {2, 0}, 0, false, 0});
    // A marked packet has to be turned away before it uses up the queued move times. Otherwise the
    // real packet after it would find none left and land as a single 5.
    hooks->on_raw_motion({false, 5, 0, own_input_marker});
    hooks->on_raw_motion({false, 5, 0, 0});
    std::vector<InputEvent> events = recorded();
    // The starting move, two cursor moves, then the 5 split into 2 and 3 over the two moves'
    // instants.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[3].kind, InputKind::RelativeMove);
    EXPECT_EQ(events[3].x, 2);
    EXPECT_EQ(events[4].x, 3);
    hooks->on_raw_motion({true, 100, 100, 0}); // absolute: a tablet or remote desktop
    EXPECT_EQ(recorded().size(), 5u);
}

TEST_F(InputHooksTest, TheSlotIsFilledOnceAndPassesEverythingUntilThen) {
    HookEngineSlot slot;
    EXPECT_EQ(slot.hooks(), nullptr) << "empty: the procedures pass events on untouched";
    EXPECT_TRUE(slot.fill(engine));
    InputHooks* const filled = slot.hooks();
    ASSERT_NE(filled, nullptr);
    // A second engine is refused, not swapped in, so a pointer read earlier remains the current
    // one.
    EXPECT_FALSE(slot.fill(make()));
    EXPECT_EQ(slot.hooks(), filled);
    EXPECT_EQ(&slot.hooks()->engine(), engine.get());
}

} // namespace
} // namespace pentilay
