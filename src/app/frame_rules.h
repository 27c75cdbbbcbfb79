#pragma once
// What the frame decides at its end, apart from drawing: the resize zones of the
// window's edges, the repaints it asks for, when the autosave compares, whether the
// frame saw input, and which fonts it wants.

#include "app/app_services.h"
#include "model/action.h"
#include "platform/platform.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <chrono>
#include <optional>
#include <span>

namespace pentilay {

// --- The window's border and resize zones --------------------------------------------------

inline constexpr float resize_zone_width = 5.0f;

// The zone the pointer is in, `resize_zone_width` wide along each edge of `window`: the
// left or right edge first (its top or bottom 5 px being the corners), then the top,
// then the bottom; none inside or outside the window.
std::optional<ResizeDirection> resize_zone(ImVec2 pointer, const ImRect& window);
// Diagonal for the corners, horizontal for west and east, vertical for north and south.
CursorShape resize_cursor(ResizeDirection direction);

// --- Repaints ----------------------------------------------------------------------------------

inline constexpr Duration input_repaint_delay = std::chrono::milliseconds(1600);
inline constexpr Duration input_quiet_after = std::chrono::seconds(4);
inline constexpr Duration busy_repaint_delay = std::chrono::milliseconds(200);
inline constexpr Duration task_repaint_delay = std::chrono::milliseconds(80);
inline constexpr Duration capture_repaint_delay = std::chrono::milliseconds(30);

// After input: one more frame 1.6 s later while the last input is less than 4 s old (so
// frames follow input at t, t + 1.6 s, t + 3.2 s and t + 4.8 s, and none after that).
std::optional<Duration> input_repaint(Instant now, Instant last_input);

// The frame's last request: every 200 ms while recording or playing, else every 80 ms
// while a screen-area capture, a text-search test or a shortcut assignment is pending,
// else none (input draws the next frame).
struct PendingWork {
    bool busy = false;
    bool image_capture = false;
    bool text_test = false;
    bool shortcut_assignment = false;
};
std::optional<Duration> work_repaint(const PendingWork& pending);

// --- Autosave ----------------------------------------------------------------------------------

inline constexpr Duration autosave_interval = std::chrono::milliseconds(1500);

// At least 1.5 s since the last comparison.
bool autosave_due(Instant now, Instant last_autosave);

// --- Input ---------------------------------------------------------------------------------------

// The frame's input held at least one event (a key or button going down or up, a wheel
// notch, a typed character, the pointer moving, coming or going) or a pointer button is
// held down. `pointer` is where the pointer was at the last frame (none: unknown), and
// becomes where it is now.
bool frame_had_input(const ImGuiIO& io, std::optional<ImVec2>& pointer);
// Typed characters of this frame holding CJK characters.
bool typed_cjk(const ImGuiIO& io);

// --- Fonts ------------------------------------------------------------------------------------------

// An action's texts that may need the CJK fonts: the text of Text, FindText and Comment
// actions and the target and arguments of Run actions.
bool actions_hold_cjk(std::span<const Action> actions);

} // namespace pentilay
