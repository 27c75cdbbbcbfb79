/*
 * Turns each keyboard, mouse and raw-motion event into changes to the engine's shared state, and
 * for keys also into a pass-or-swallow verdict. A key press updates the key table first, because
 * shortcut and key-macro matching both read it; a swallowed press leaves a per-key flag that its
 * release later consumes. Cursor moves leave timestamps that the next relative raw packet takes to
 * spread its motion over time. Recorded input ends up in one event list, while playback and
 * recording are started and stopped only by commands sent to the engine.
 */
#include "hook/input_hooks.h"

#include "hook/capture_rules.h"
#include "hook/key_macro_match.h"
#include "engine/key_tables.h"
#include "hook/shortcuts.h"

#include <array>

namespace pentilay {

namespace {

// When the queue is full, new move times are dropped and the queued ones stay, so it cannot grow
// without bound if no raw packet drains it.
constexpr std::size_t kMaxMoveTimes = 4096;

// Generic and sided codes are both listed because the key table has a separate entry for each raw
// code.
constexpr std::array<VirtualKey, 11> kModifierCodes{vk::shift,      vk::ctrl,       vk::alt,
                                                    vk::left_windows, vk::right_windows, vk::left_shift,
                                                    vk::right_shift, vk::left_ctrl,  vk::right_ctrl,
                                                    vk::left_alt,   vk::right_alt};

// Both signs are needed: the marker on input that was not injected still counts as the user's.
bool is_own(bool injected, std::uint64_t extra_info) { return injected && extra_info == own_input_marker; }

bool is_numpad_key(VirtualKey key) { return key >= 96 && key <= 111 && key != 108; }

} // namespace

// `platform_` is read through the member `engine_`, so `engine_` must stay declared before it.
InputHooks::InputHooks(std::shared_ptr<Engine> engine) : engine_(std::move(engine)), platform_(engine_->platform()) {
    motion_instants_.reserve(kMaxMoveTimes);
}

HookVerdict InputHooks::on_key(const KeyHookEvent& event) {
    if (is_own(event.injected, event.extra_info) || event.vk < 1 || event.vk > 255) return HookVerdict::Pass;
    Engine& engine = *engine_;
    const auto key = static_cast<VirtualKey>(event.vk);
    // One exchange stores the new state and yields the old one. It runs before any early return
    // below, so the table also follows keys that are captured or swallowed.
    const bool was_down = engine.key_down[key].exchange(event.press ? 1 : 0) != 0;
    const bool auto_repeat = event.press && was_down;

    // The exchange comes last in the condition, so only a keypad press can set the flag and only
    // the first one asks for a repaint.
    if (event.press && is_numpad_key(key) && !engine.numpad_seen.exchange(true)) engine.request_repaint();

    if (engine.capturing_keys.load()) {
        capture_key(key, event.press);
        return HookVerdict::Swallow;
    }

    if (!event.press) {
        // Reading the flag also clears it, so one swallowed press costs one release: a shortcut
        // sets it to 1, the release finds 1, leaves 0 and is not recorded.
        if (engine.key_swallowed[key].exchange(0) != 0) return HookVerdict::Swallow;
        if (engine.recording.load()) record({platform_.now(), InputKind::KeyUp, MouseButton::Left, key, 0, 0});
        return HookVerdict::Pass;
    }

    // Must precede the matching below, or a stuck Ctrl would turn a plain key into a Ctrl
    // shortcut.
    refresh_stale_modifiers(key);
    if (handle_shortcut(key, auto_repeat)) return HookVerdict::Swallow;
    if (!engine.recording.load()) {
        if (const auto verdict = handle_key_macro(key, auto_repeat)) return *verdict;
    }
    if (engine.recording.load() && !auto_repeat) {
        record({platform_.now(), InputKind::KeyDown, MouseButton::Left, key, 0, 0});
    }
    return HookVerdict::Pass;
}

void InputHooks::capture_key(VirtualKey key, bool press) {
    Engine& engine = *engine_;
    if (press) {
        // Lock order is `capture_held`, then `capture_seen`, as in the release branch; reversing
        // one of them could deadlock.
        engine.capture_held.with_locked([&](std::vector<VirtualKey>& held) {
            engine.capture_seen.with_locked([&](std::vector<VirtualKey>& seen) { capture_press(held, seen, key); });
        });
        return;
    }
    // The claim happens while `capture_held` is still held, so that these lists cannot
    // be handed to a capture begun after them (Engine::begin_key_capture).
    const bool delivered = engine.capture_held.with_locked([&](std::vector<VirtualKey>& held) {
        std::optional<std::vector<VirtualKey>> finished;
        engine.capture_seen.with_locked([&](std::vector<VirtualKey>& seen) {
            if (capture_release(held, seen, key)) finished = std::exchange(seen, {});
        });
        return finished && engine.deliver_key_capture(std::move(*finished));
    });
    if (delivered) engine.request_repaint();
}

// A modifier the table holds down but the system does not: its release never reached
// the hook (a secure desktop, another hook that swallowed it).
void InputHooks::refresh_stale_modifiers(VirtualKey pressed) {
    for (const VirtualKey code : kModifierCodes) {
        // The pressed key is exempt: its entry was set just now, and the system may not report it
        // as down while its hook is still running.
        if (code != pressed && engine_->key_down[code].load() != 0 && !platform_.is_key_down(code)) {
            engine_->key_down[code].exchange(0);
        }
    }
}

bool InputHooks::handle_shortcut(VirtualKey key, bool auto_repeat) {
    Engine& engine = *engine_;
    const ModifierState modifiers = table_modifiers(engine.key_down);
    const Hotkeys hotkeys = engine.hotkeys.get();
    const ShortcutDecision decision = decide_shortcut(hotkeys, key, modifiers, engine.point_capture_armed.load(),
                                                      {engine.key_down, engine.key_swallowed}, platform_);
    if (decision.hit == ShortcutHit::None) return false;
    engine.key_swallowed[key].exchange(1);
    engine.last_hook_shortcut.set(platform_.now());
    // Sent before the auto-repeat check, so a repeat whose decision asks for the mask key sends it
    // too.
    if (decision.tap_mask_key) engine.send_command({EngineCommand::TapMaskKey, 0});
    // A held shortcut acts once, yet its repeats are still swallowed.
    if (auto_repeat) return true;
    switch (decision.hit) {
    case ShortcutHit::None: break;
    case ShortcutHit::Capture:
        // If the cursor position is unavailable, the previous captured point stays, but mouse
        // following still ends.
        if (const auto point = platform_.cursor_pos()) engine.captured_point.set(std::pair{point->x, point->y});
        engine.follow_mouse.exchange(false);
        engine.request_repaint();
        break;
    case ShortcutHit::Record: engine.send_command({EngineCommand::ToggleRecording, 0}); break;
    case ShortcutHit::Play: engine.send_command({EngineCommand::Play, 0}); break;
    case ShortcutHit::Stop: engine.send_command({EngineCommand::Stop, 0}); break;
    }
    return true;
}

std::optional<HookVerdict> InputHooks::handle_key_macro(VirtualKey key, bool auto_repeat) {
    Engine& engine = *engine_;
    // The shared pointer keeps this index alive through the match even if another is published
    // meanwhile.
    const std::shared_ptr<const KeyMacroIndex> index = engine.key_macro_index.current();
    if (!index) return std::nullopt;
    const std::optional<KeyMacroHit> hit = index->match(key, {engine.key_down, engine.key_swallowed}, platform_);
    if (!hit) return std::nullopt;
    // With key macro 2 playing, `playing_key_macro` is 3: a fresh hit on index 2 gives Stop, while
    // a hit on index 0 gives no command and passes.
    const KeyMacroDecision decision =
        decide_key_macro(*hit, engine.playing.load(), engine.playing_key_macro.load(), auto_repeat);
    switch (decision.command) {
    case KeyMacroCommand::None: break;
    case KeyMacroCommand::Play: engine.send_command({EngineCommand::PlayKeyMacro, hit->index}); break;
    case KeyMacroCommand::Stop: engine.send_command({EngineCommand::Stop, hit->index}); break;
    }
    // A pass-through key macro has already sent its command here; only the key itself goes on.
    if (!decision.swallow) return HookVerdict::Pass;
    engine.key_swallowed[key].exchange(1);
    return HookVerdict::Swallow;
}

void InputHooks::on_mouse(const MouseHookEvent& event) {
    Engine& engine = *engine_;
    if (!engine.recording.load()) return;
    const Instant now = platform_.now();
    // The marker alone excludes a move here, whereas the check below also requires the injected
    // flag.
    if (event.message == MouseMessage::Move && event.extra_info != own_input_marker) {
        engine.move_times.with_locked([&](std::deque<Instant>& times) {
            if (times.size() < kMaxMoveTimes) times.push_back(now);
        });
    }
    if (is_own(event.injected, event.extra_info)) return;
    const std::int32_t x = event.point.x;
    const std::int32_t y = event.point.y;
    const auto button = [&](InputKind kind, MouseButton which) { record({now, kind, which, 0, x, y}); };
    const MouseButton x_button = (event.mouse_data >> 16) == xbutton2 ? MouseButton::X2 : MouseButton::X1;
    switch (event.message) {
    case MouseMessage::Move: {
        // The last position is refreshed even when unchanged, but only a real change of position
        // is recorded.
        const bool moved = engine.last_move.with_locked([&](LastMove& last) {
            const bool changed = last.x != x || last.y != y;
            last = {now, x, y};
            return changed;
        });
        if (moved) record({now, InputKind::MouseMove, MouseButton::Left, 0, x, y});
        break;
    }
    case MouseMessage::LeftDown: button(InputKind::ButtonDown, MouseButton::Left); break;
    case MouseMessage::LeftUp: button(InputKind::ButtonUp, MouseButton::Left); break;
    case MouseMessage::RightDown: button(InputKind::ButtonDown, MouseButton::Right); break;
    case MouseMessage::RightUp: button(InputKind::ButtonUp, MouseButton::Right); break;
    case MouseMessage::MiddleDown: button(InputKind::ButtonDown, MouseButton::Middle); break;
    case MouseMessage::MiddleUp: button(InputKind::ButtonUp, MouseButton::Middle); break;
    case MouseMessage::XDown: button(InputKind::ButtonDown, x_button); break;
    case MouseMessage::XUp: button(InputKind::ButtonUp, x_button); break;
    case MouseMessage::Wheel: {
        // The high word is signed: 0xFF88 is 65416 unsigned and becomes -120, a turn towards the
        // user.
        const auto delta = static_cast<std::int16_t>(static_cast<std::uint16_t>(event.mouse_data >> 16));
        // The notches travel in the x field, which the conversion of the recording reads as the
        // scroll amount.
        record({now, InputKind::Wheel, MouseButton::Left, 0, wheel_notches(delta), y});
        break;
    }
    case MouseMessage::Other: break;
    }
}

void InputHooks::on_raw_motion(const RawMotionEvent& event) {
    Engine& engine = *engine_;
    if (!engine.recording.load() || event.extra_info == own_input_marker) return;
    if (event.dx == 0 && event.dy == 0) return;
    if (event.absolute) {
        // Pending move times are dropped so that a later relative packet is not spread over them.
        engine.move_times.with_locked([](std::deque<Instant>& times) { times.clear(); });
        return;
    }
    const Instant now = platform_.now();
    // The instants must be taken before they are settled against the last relative packet, as both
    // steps work on the same reused list.
    engine.move_times.with_locked(
        [&](std::deque<Instant>& times) { take_recent_moves(times, now, motion_instants_); });
    engine.last_relative_time.with_locked(
        [&](std::optional<Instant>& last) { settle_motion_instants(last, now, motion_instants_); });
    const std::size_t parts = motion_instants_.size();
    for (std::size_t k = 0; k < parts; ++k) {
        const std::int32_t sx = split_share(k, parts, event.dx);
        const std::int32_t sy = split_share(k, parts, event.dy);
        // Small motion over many instants leaves some shares empty; these add no event.
        if (sx == 0 && sy == 0) continue;
        engine.events.with_locked(
            [&](std::vector<InputEvent>& events) { append_relative_motion(events, motion_instants_[k], sx, sy); });
    }
}

void InputHooks::record(const InputEvent& event) {
    // Events are kept in order of arrival, not time; `convert_recording` sorts them afterwards.
    engine_->events.with_locked([&](std::vector<InputEvent>& events) { events.push_back(event); });
}

bool HookEngineSlot::fill(std::shared_ptr<Engine> engine) {
    // A null engine is refused before the claim, so a later call can still fill the slot.
    if (!engine || filling_.exchange(true)) return false;
    owned_ = std::make_unique<InputHooks>(std::move(engine));
    // Published last, so a hook procedure sees either null or fully built hooks.
    hooks_.store(owned_.get());
    return true;
}

HookEngineSlot& hook_engine() {
    static HookEngineSlot* const slot = new HookEngineSlot;
    return *slot;
}

} // namespace pentilay
