#include "app/frame_input.h"

#include <imgui.h>

#include <bitset>

namespace pentilay {

namespace {

// Virtual-key codes that the generic modifiers stand for.
constexpr std::uint16_t vk_shift = 0x10, vk_control = 0x11, vk_menu = 0x12;
constexpr std::uint16_t vk_lshift = 0xA0, vk_rshift = 0xA1;
constexpr std::uint16_t vk_lcontrol = 0xA2, vk_rcontrol = 0xA3;
constexpr std::uint16_t vk_lmenu = 0xA4, vk_rmenu = 0xA5;
constexpr std::uint16_t vk_lwin = 0x5B, vk_rwin = 0x5C;

constexpr std::size_t key_count = sizeof(ImGuiIO::KeysDown) / sizeof(ImGuiIO::KeysDown[0]);
constexpr std::size_t button_count = sizeof(ImGuiIO::MouseDown) / sizeof(ImGuiIO::MouseDown[0]);

// The key whose state a key event changes: a generic modifier is recorded as the
// left- or right-hand key it was, as Windows reports it.
std::uint16_t table_key(const WindowInput& input) {
    switch (input.code) {
    case vk_shift: return input.right_hand ? vk_rshift : vk_lshift;
    case vk_control: return input.right_hand ? vk_rcontrol : vk_lcontrol;
    case vk_menu: return input.right_hand ? vk_rmenu : vk_lmenu;
    default: return input.code;
    }
}

bool is_modifier(std::uint16_t key) {
    switch (key) {
    case vk_lshift: case vk_rshift: case vk_lcontrol: case vk_rcontrol:
    case vk_lmenu: case vk_rmenu: case vk_lwin: case vk_rwin: return true;
    default: return false;
    }
}

void apply_key(ImGuiIO& io, std::uint16_t key, bool down) {
    io.KeysDown[key] = down;
    io.KeyShift = io.KeysDown[vk_lshift] || io.KeysDown[vk_rshift];
    io.KeyCtrl = io.KeysDown[vk_lcontrol] || io.KeysDown[vk_rcontrol];
    io.KeyAlt = io.KeysDown[vk_lmenu] || io.KeysDown[vk_rmenu];
    io.KeySuper = io.KeysDown[vk_lwin] || io.KeysDown[vk_rwin];
}

} // namespace

bool is_press(const WindowInput& input) {
    switch (input.kind) {
    case WindowInput::Kind::KeyDown:
    case WindowInput::Kind::ButtonDown:
    case WindowInput::Kind::Wheel:
    case WindowInput::Kind::WheelHorizontal:
    case WindowInput::Kind::Character: return true;
    case WindowInput::Kind::KeyUp:
    case WindowInput::Kind::ButtonUp:
    case WindowInput::Kind::FocusGained:
    case WindowInput::Kind::FocusLost: return false;
    }
    return false;
}

void FrameInputQueue::drop_presses() { std::erase_if(pending_, is_press); }

bool FrameInputQueue::apply_to(ImGuiIO& io) {
    std::bitset<key_count> keys_changed;
    std::bitset<button_count> buttons_changed;
    bool key_pressed = false; // a key other than a modifier went down in this frame
    bool applied = false;

    while (!pending_.empty()) {
        const WindowInput& input = pending_.front();
        switch (input.kind) {
        case WindowInput::Kind::KeyDown:
        case WindowInput::Kind::KeyUp: {
            const std::uint16_t key = table_key(input);
            if (key >= key_count) break; // not a key the table holds
            const bool down = input.kind == WindowInput::Kind::KeyDown;
            if (io.KeysDown[key] != down) {
                if (keys_changed[key]) return applied; // second change: next frame
                // The frame sees a press with the modifiers held when it was made:
                // Ctrl let go right after the Y of Ctrl+Y waits for the next frame.
                if (key_pressed && is_modifier(key)) return applied;
                keys_changed[key] = true;
                if (down && !is_modifier(key)) key_pressed = true;
            }
            apply_key(io, key, down);
            break;
        }
        case WindowInput::Kind::ButtonDown:
        case WindowInput::Kind::ButtonUp: {
            if (input.code >= button_count) break;
            const bool down = input.kind == WindowInput::Kind::ButtonDown;
            if (io.MouseDown[input.code] != down) {
                if (buttons_changed[input.code]) return applied;
                buttons_changed[input.code] = true;
            }
            io.MouseDown[input.code] = down;
            break;
        }
        case WindowInput::Kind::Wheel: io.MouseWheel += input.wheel; break;
        case WindowInput::Kind::WheelHorizontal: io.MouseWheelH += input.wheel; break;
        case WindowInput::Kind::Character: io.AddInputCharacterUTF16(input.code); break;
        case WindowInput::Kind::FocusGained: io.AddFocusEvent(true); break;
        case WindowInput::Kind::FocusLost:
            // Dear ImGui forgets every held key and button on focus loss.
            io.AddFocusEvent(false);
            break;
        }
        pending_.pop_front();
        applied = true;
    }
    return applied;
}

} // namespace pentilay
