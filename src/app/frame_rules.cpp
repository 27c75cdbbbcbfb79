/*
 * Answers a frame's closing questions: which edge the pointer is on, how soon to draw again, and
 * whether input arrived or CJK text is present. The functions keep no state of their own; times,
 * the ImGuiIO and the last pointer position come in as arguments, and only frame_had_input writes
 * one back. The input checks belong between ImGui's NewFrame, which works out key durations, and
 * EndFrame, which empties the wheel and the typed characters.
 */
#include "app/frame_rules.h"

#include "app/text_scripts.h"

#include <cstring>
#include <iterator>
#include <type_traits>
#include <variant>

namespace pentilay {

std::optional<ResizeDirection> resize_zone(ImVec2 pointer, const ImRect& window) {
    if (!window.Contains(pointer)) return std::nullopt;
    const float w = resize_zone_width;
    // Zones are half-open, like Contains: in a window from x = 0 to 100, 4.9 is left, 5 and 94.9
    // are neither, and 95 is right.
    const bool left = pointer.x < window.Min.x + w;
    const bool right = pointer.x >= window.Max.x - w;
    const bool top = pointer.y < window.Min.y + w;
    const bool bottom = pointer.y >= window.Max.y - w;
    if (left) return top ? ResizeDirection::NorthWest : bottom ? ResizeDirection::SouthWest : ResizeDirection::West;
    if (right) return top ? ResizeDirection::NorthEast : bottom ? ResizeDirection::SouthEast : ResizeDirection::East;
    if (top) return ResizeDirection::North;
    if (bottom) return ResizeDirection::South;
    return std::nullopt;
}

CursorShape resize_cursor(ResizeDirection direction) {
    switch (direction) {
    case ResizeDirection::North:
    case ResizeDirection::South: return CursorShape::ResizeVertical;
    case ResizeDirection::East:
    case ResizeDirection::West: return CursorShape::ResizeHorizontal;
    case ResizeDirection::NorthWest:
    case ResizeDirection::SouthEast: return CursorShape::ResizeDiagonalDown;
    case ResizeDirection::NorthEast:
    case ResizeDirection::SouthWest: return CursorShape::ResizeDiagonalUp;
    }
    return CursorShape::Arrow;
}

std::optional<Duration> input_repaint(Instant now, Instant last_input) {
    if (now - last_input < input_quiet_after) return input_repaint_delay;
    return std::nullopt;
}

std::optional<Duration> work_repaint(const PendingWork& pending) {
    // Busy is tested first, so a capture pending during playback gets the slower 200 ms, not 80
    // ms.
    if (pending.busy) return busy_repaint_delay;
    if (pending.image_capture || pending.text_test || pending.shortcut_assignment) return task_repaint_delay;
    return std::nullopt;
}

bool autosave_due(Instant now, Instant last_autosave) { return now - last_autosave >= autosave_interval; }

bool frame_had_input(const ImGuiIO& io, std::optional<ImVec2>& pointer) {
    const std::optional<ImVec2> now =
        ImGui::IsMousePosValid(&io.MousePos) ? std::optional<ImVec2>(io.MousePos) : std::nullopt;
    const bool moved = now.has_value() != pointer.has_value() ||
                       (now && (now->x != pointer->x || now->y != pointer->y));
    // Stored before the first return, so that the next frame compares with this one whichever test
    // answers.
    pointer = now;
    if (moved || !io.InputQueueCharacters.empty() || io.MouseWheel != 0.0f || io.MouseWheelH != 0.0f) return true;
    for (int button = 0; button < static_cast<int>(std::size(io.MouseDown)); ++button) {
        if (io.MouseDown[button] || io.MouseReleased[button]) return true;
    }
    for (int key = 0; key < static_cast<int>(std::size(io.KeysDown)); ++key) {
        // A duration of exactly 0 marks the frame a key went down, so a held key does not count,
        // while a held button does.
        const bool pressed = io.KeysDown[key] && io.KeysDownDuration[key] == 0.0f;
        const bool released = !io.KeysDown[key] && io.KeysDownDurationPrev[key] >= 0.0f;
        if (pressed || released) return true;
    }
    return false;
}

bool typed_cjk(const ImGuiIO& io) {
    for (const ImWchar unit : io.InputQueueCharacters) {
        // Room for four UTF-8 bytes and the terminator that strlen needs.
        char utf8[5] = {};
        ImTextCharToUtf8(utf8, unit);
        if (contains_cjk(std::string_view(utf8, std::strlen(utf8)))) return true;
    }
    return false;
}

bool actions_hold_cjk(std::span<const Action> actions) {
    for (const Action& action : actions) {
        const bool found = std::visit(
            [](const auto& value) {
                using Kind = std::decay_t<decltype(value)>;
                // The branches must be `if constexpr`: `text`, `path` and `args` exist only in
                // some alternatives. A new alternative that carries text falls to the last branch
                // and counts as holding none until it is named here.
                if constexpr (std::is_same_v<Kind, Action::Text> || std::is_same_v<Kind, Action::FindText> ||
                              std::is_same_v<Kind, Action::Comment>) {
                    return contains_cjk(value.text);
                } else if constexpr (std::is_same_v<Kind, Action::Run>) {
                    return contains_cjk(value.path) || contains_cjk(value.args);
                } else {
                    return false;
                }
            },
            action.value);
        if (found) return true;
    }
    return false;
}

} // namespace pentilay
