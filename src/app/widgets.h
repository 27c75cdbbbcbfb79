#pragma once
// The program's own widgets and dialog frames, drawn on Dear ImGui.
//
//   fields        spin_box
//   choices       checkbox, radio_button, list_button
//   buttons       dialog_button, modal_close_button, hint_label, hover_tooltip
//   ribbon        draw_ribbon_button, ribbon_button, ribbon_dropdown (and its
//                 begin_/end_ form), draw_add_action_menu, ribbon_separator,
//                 ribbon_group_label, pad_ribbon_group
//   frames        modal_title_bar, content_frame, draw_message_window
//
// Every widget takes one current_palette() copy as it is drawn and paints with Dear
// ImGui's painter. Texts are passed in translated and drawn exactly as they are:
// nothing in a label is a format or an identifier. A widget's identifier comes from
// its window's next automatic identifier (the order of the widgets in the window,
// like Dear ImGui's PushID of an index) unless the widget names another. Each reports
// the label it shows to the item hooks, so that UI tests find it by that text.
//
// Sizes are Dear ImGui's logical points. All of this runs on the UI thread.

#include "app/color.h"
#include "app/icons.h"

#include <imgui.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace pentilay {

// What a widget answers about the user's interaction in this frame.
struct Response {
    ImGuiID id = 0;
    ImVec2 min, max;      // where it was drawn
    bool hovered = false; // the pointer is over it (and it is enabled)
    bool pressed = false; // the button went down on it in this frame
    bool held = false;    // the button is down on it
    bool clicked = false; // pressed and released on it
    bool changed = false; // the value it edits changed
};

// The inverse of the hide_hints setting; the frame stores it, hint_label reads it.
inline std::atomic<bool> show_help_texts{true};

// --- Number field ------------------------------------------------------------------------

struct SpinBox {
    ImVec2 size{90, 28};
    std::int64_t minimum = 0;
    std::int64_t maximum = std::numeric_limits<std::int32_t>::max();
    std::int64_t grid = 1;     // the arrows' step, and the grid they round to first
    std::string_view suffix;   // shown after the number, for example " ms"
    float drag_speed = 0.25f;  // per dragged point
};
struct SpeedSpinBox {
    ImVec2 size{84, 28};
    float minimum = 0.25f;
    float maximum = 4.0f;
    float grid = 0.25f;
    std::string_view prefix = "\xC3\x97 "; // "× "
};

// A draggable number field (0.25 per dragged point; a click types a value) with an
// arrow column that steps on the grid while the pointer is over it.
Response spin_box(std::int64_t& value, const SpinBox& options);
// The playback speed factor: two decimals, 0.01 per dragged point.
Response spin_box(float& speed, const SpeedSpinBox& options);
// A single-line text field with the spin box's arrow column over its right end (shown
// while enabled and under the pointer, with the same press-and-hold repeat). Any text
// can be typed; `arrow_step` is +1 or -1 in a frame where an arrow stepped, else 0, and
// the caller changes the text. `id` names the text field ("##hours").
Response arrow_text_field(const char* id, std::string& text, ImVec2 size, int& arrow_step);
// The identifier of a spin box's arrow half (+1 above, -1 below), for tests.
ImGuiID spin_arrow_id(ImGuiID spin, int step);
template <typename Whole>
    requires std::is_integral_v<Whole>
Response spin_box(Whole& value, const SpinBox& options) {
    std::int64_t wide = static_cast<std::int64_t>(value);
    const Response response = spin_box(wide, options);
    if (response.changed) value = static_cast<Whole>(wide);
    return response;
}

// --- Choices ----------------------------------------------------------------------------------

Response checkbox(std::string_view label, bool& ticked);
Response radio_button(std::string_view label, bool selected);
// A full-width row (`width` not finite: the available width).
Response list_button(std::string_view label, bool selected, float width = std::numeric_limits<float>::infinity());

// --- Buttons and hints --------------------------------------------------------------------------

enum class DialogButtonKind : std::uint8_t {
    Standard,
    Primary, // white text on the accent colour: the window's main action
    Success, // white text on the green: a banner's Apply
    Accent,  // the label in the accent colour, made readable on the button's fill
};
// At least `minimum` (88 x 30 unless a window asks for more).
inline const ImVec2 dialog_button_minimum{88, 30};
Response dialog_button(std::string_view label, DialogButtonKind kind = DialogButtonKind::Standard,
                       ImVec2 minimum = dialog_button_minimum);
// "Close": sets `close` when clicked.
void modal_close_button(bool& close);
// A help line in the secondary text colour; nothing at all (not even space) while help
// texts are switched off.
void hint_label(std::string_view text);
// `text` as a tooltip while the response is hovered.
void hover_tooltip(const Response& response, std::string_view text);

// --- Ribbon -------------------------------------------------------------------------------------------

struct RibbonButtonLook {
    IconKind icon = IconKind::Play;
    Color icon_colour;
    std::string_view label;
    bool enabled = true;
    bool has_dropdown = false;
    bool open = false;
    bool danger = false; // red while hovered: a button that deletes
};
Response draw_ribbon_button(const RibbonButtonLook& button);
Response ribbon_button(IconKind icon, Color icon_colour, std::string_view label, bool enabled = true);

// One row of a dropdown menu; the icon is optional.
struct MenuRow {
    std::string_view label;
    std::optional<IconKind> icon;
    Color icon_colour;
};
// A ribbon button whose click opens and closes a menu below it; the answer is the row
// chosen in this frame, which closes the menu.
std::optional<std::size_t> ribbon_dropdown(IconKind icon, Color icon_colour, std::string_view label, bool enabled,
                                           std::span<const MenuRow> rows);
// The same with any menu content: while begin_ribbon_dropdown answers true the menu is
// open and its rows are drawn, then end_ribbon_dropdown. close_ribbon_menu closes it
// after the frame.
bool begin_ribbon_dropdown(IconKind icon, Color icon_colour, std::string_view label, bool enabled);
void end_ribbon_dropdown();
void close_ribbon_menu();
// The rows of a dropdown menu, each 32 high; answers the clicked row and closes the menu.
std::optional<std::size_t> draw_add_action_menu(std::span<const MenuRow> rows);

void ribbon_separator();
void ribbon_group_label(std::string_view caption, float width);
// Inside a ribbon group's vertical layout, before its caption.
void pad_ribbon_group();

// --- Dialog frames ---------------------------------------------------------------------------------

struct ModalTitleBar {
    float content_width = 0;
    Color fill;        // the host passes surface
    Color border;      // border
    Color title_colour; // text
    Color close_hover; // bg_shade
    IconKind icon = IconKind::About;
    Color accent;
    std::string_view title;
    std::string_view salt; // makes the close button's identifier unique to the window
    bool* close = nullptr; // set when the close button is clicked
};
// The bar and below it the content, 18 points inside on every side.
template <typename Content> void modal_title_bar(const ModalTitleBar& bar, Content&& content);
void begin_modal_title_bar(const ModalTitleBar& bar);
void end_modal_title_bar();

// The content `width` - 20 wide (not finite: the available width), rows 4 apart.
template <typename Content> void content_frame(float width, Content&& content);
void begin_content_frame(float width);
void end_content_frame();

// The message, then an "OK" row that sets `closed`.
void draw_message_window(std::string_view message, float width, bool& closed);

template <typename Content> void modal_title_bar(const ModalTitleBar& bar, Content&& content) {
    begin_modal_title_bar(bar);
    content();
    end_modal_title_bar();
}

template <typename Content> void content_frame(float width, Content&& content) {
    begin_content_frame(width);
    content();
    end_content_frame();
}

} // namespace pentilay
