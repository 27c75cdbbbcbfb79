#pragma once
// What the low-level keyboard and mouse hooks and the raw-input window do with each
// event, on the thread "hooks", apart from the Win32 calls (src/win/hook_thread.cpp
// copies each event into one of the plain records below and answers the system).
//
// Keyboard, in this order:
//   1. own injected input (the marker) and codes outside 1 to 255 pass untouched
//   2. key table; a press of a key already down is an auto-repeat
//   3. numeric-keypad press: `numpad_seen`
//   4. key capture running: fill the capture lists, swallow everything
//   5. release: swallowed when its press was; else recorded; passes
//   6. press: forget modifiers whose release the hook never saw
//   7. held modifiers from the table, a copy of the shortcuts
//   8. shortcuts (hook/shortcuts.h): swallow on a hit
//   9. key macros while not recording (hook/key_macro_match.h)
//  10. recorded unless an auto-repeat; passes
// Mouse: cursor-move times for the raw motion, then (not for own input) the recorded
// event; never swallowed. Raw motion: spread over the recent cursor moves.
//
// Cost: each event reads atomics and copies small values; locks are taken one at a
// time and only for a copy or an append (`events`, `last_move`, `move_times`,
// `last_relative_time`, `hotkeys`, the key-macro index pointer, `last_hook_shortcut`,
// the capture lists). Nothing is allocated on the common path: the recording's event
// list is reserved when the recording starts, the key-macro index is read in place,
// and commands (which allocate a queue node) are sent only on a hit.

#include "engine/engine.h"
#include "engine/input_event.h"
#include "platform/platform.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pentilay {

enum class HookVerdict : std::uint8_t { Pass, Swallow };

// From KBDLLHOOKSTRUCT and the message.
struct KeyHookEvent {
    std::uint32_t vk = 0;
    bool press = false;    // WM_KEYDOWN or WM_SYSKEYDOWN
    bool injected = false; // LLKHF_INJECTED
    std::uint64_t extra_info = 0;
};

enum class MouseMessage : std::uint8_t {
    Move, LeftDown, LeftUp, RightDown, RightUp, MiddleDown, MiddleUp, XDown, XUp, Wheel, Other
};

// From MSLLHOOKSTRUCT and the message.
struct MouseHookEvent {
    MouseMessage message = MouseMessage::Other;
    ScreenPoint point;
    std::uint32_t mouse_data = 0; // its high word: the wheel delta or the X button
    bool injected = false;        // LLMHF_INJECTED
    std::uint64_t extra_info = 0;
};

// From one RAWMOUSE record.
struct RawMotionEvent {
    bool absolute = false; // MOUSE_MOVE_ABSOLUTE
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::uint64_t extra_info = 0;
};

// The virtual key the controller taps after an Alt or Win shortcut: unassigned, so
// the program in front does nothing with it, but it keeps a lone Alt or Win release
// from opening a menu.
inline constexpr VirtualKey mask_key = 0xE8;

class InputHooks {
public:
    explicit InputHooks(std::shared_ptr<Engine> engine);

    HookVerdict on_key(const KeyHookEvent& event);
    void on_mouse(const MouseHookEvent& event);
    void on_raw_motion(const RawMotionEvent& event);

    Engine& engine() const { return *engine_; }

private:
    void capture_key(VirtualKey key, bool press);
    void refresh_stale_modifiers(VirtualKey pressed);
    bool handle_shortcut(VirtualKey key, bool auto_repeat);
    std::optional<HookVerdict> handle_key_macro(VirtualKey key, bool auto_repeat);
    void record(const InputEvent& event);

    std::shared_ptr<Engine> engine_;
    Platform& platform_;
    std::vector<Instant> motion_instants_; // reused by every raw packet
};

// The process-wide slot through which the hook procedures reach the engine. Filled
// once, by the program entry right after the controller has started; until then the
// procedures pass every event on untouched. Any thread.
class HookEngineSlot {
public:
    // Answers false (and changes nothing) when the slot was already filled.
    bool fill(std::shared_ptr<Engine> engine);
    // None while empty. The hooks object lives as long as the slot.
    InputHooks* hooks() const { return hooks_.load(); }

private:
    std::atomic<bool> filling_{false};
    std::unique_ptr<InputHooks> owned_;
    std::atomic<InputHooks*> hooks_{nullptr};
};

// The program's slot; never destroyed, since the hook thread runs until the process
// ends.
HookEngineSlot& hook_engine();

} // namespace pentilay
