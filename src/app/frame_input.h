#pragma once
// The window's keyboard and mouse-button input, handed to Dear ImGui frame by frame.
//
// Dear ImGui 1.86 reads keys and buttons as a "down" table sampled once per frame, so
// a key that goes down and up between two frames would never be seen. The window
// host therefore queues these events as they arrive and replays them at the start of
// each frame, stopping before the second change of any one key or button, and before a
// modifier (Shift, Ctrl, Alt, Win) changes after a key went down: the rest waits for
// the next frame, which the host draws at once. Every press thus lasts at least one
// frame and is seen with the modifiers held when it was made, and the order of keys,
// buttons and typed characters is kept.

#include <cstdint>
#include <deque>

struct ImGuiIO;

namespace pentilay {

struct WindowInput {
    enum class Kind : std::uint8_t {
        KeyDown,
        KeyUp,
        ButtonDown,      // code: 0 left, 1 right, 2 middle, 3 X1, 4 X2
        ButtonUp,
        Wheel,           // wheel: notches, positive away from the user
        WheelHorizontal, // wheel: notches, positive to the right
        Character,       // code: one UTF-16 unit
        FocusGained,
        FocusLost,
    };

    Kind kind = Kind::KeyDown;
    // Virtual-key code, button index or UTF-16 unit, by kind.
    std::uint16_t code = 0;
    // For the generic Shift, Ctrl and Alt codes: the key was the right-hand one.
    bool right_hand = false;
    float wheel = 0.0f;
};

// A key or button going down, a wheel turn or a typed character: what acts on the
// window (a release only ends what a press began).
bool is_press(const WindowInput& input);

class FrameInputQueue {
public:
    // UI thread, from the window procedure.
    void push(const WindowInput& input) { pending_.push_back(input); }

    bool empty() const { return pending_.empty(); }

    // Drops the queued presses (keys and buttons going down, wheel turns, characters)
    // and keeps the releases and focus changes.
    void drop_presses();

    // Applies the queued events to `io` up to, not including, the second change of one
    // key or button or a modifier's change after a key went down. Returns true when
    // events were applied.
    bool apply_to(ImGuiIO& io);

private:
    std::deque<WindowInput> pending_;
};

} // namespace pentilay
