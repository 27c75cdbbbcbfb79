#pragma once
// Shared by the widget files (widgets.h): identifiers, sensing, text items, the framed
// button, and the text of labels.

#include "app/theme.h"
#include "app/ui_text.h"
#include "app/widgets.h"

#include <imgui_internal.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace pentilay::widget_support {

// The window's next automatic identifier under the current ID stack, salted: the n-th
// widget of that salt in this frame gets the same one in every frame.
ImGuiID next_auto_id(std::string_view salt);
// An identifier made from a salt and a text, without Dear ImGui's "###" rule.
ImGuiID text_id(std::string_view salt, std::string_view text);
ImGuiID combine_id(ImGuiID id, int value);

// Whether the enclosing area is enabled (no BeginDisabled around it).
bool area_enabled();

// Takes `size` at the cursor as one item and senses clicks on it when `enabled`.
Response sense_item(ImGuiID id, ImVec2 size, bool enabled, ImGuiButtonFlags flags = 0);
// The same on a rectangle without taking layout space (an item over another).
Response sense_rect(ImGuiID id, const ImRect& rect, bool enabled, ImGuiButtonFlags flags = 0);

// The 14-point body label font, and the like.
inline constexpr TextFont body_font{FontFamily::Proportional, 14};
inline constexpr TextFont button_font{FontFamily::Proportional, 14};

// One text as an item of its own, reported to the item hooks under the text it shows.
struct TextItem {
    TextFont font = body_font;
    Color colour;
    float wrap = 0;                  // > 0: wrapped at this width
    std::optional<ImVec2> box;       // the item's size; none: the text's own
    ImVec2 offset{0, 0};             // where the text starts inside the box
    std::string_view salt = "label"; // of its automatic identifier
};
// At the cursor, taking its box in the layout.
Response text_item(std::string_view text, const TextItem& item);
// With its top left corner at `at`, over the layout (a text its caller places).
Response text_item_at(ImVec2 at, std::string_view text, const TextItem& item);

// A button of a label centred in a filled, rounded box. An own fill is lighter while the
// pointer is over the button (and darker while it is held down, when told); the theme's
// fill follows the button's state.
enum class ButtonOutline : std::uint8_t { Theme, Fill, None };
struct FramedButton {
    std::string_view salt; // of its automatic identifier
    ImVec2 size;
    TextFont font = button_font;
    std::optional<Color> fill; // none: the theme's
    bool darker_when_held = false;
    ButtonOutline outline = ButtonOutline::Theme; // Fill: the outline takes the fill shown
    std::optional<Color> ink;                     // while enabled; none: the palette's text
    bool enabled = true;                          // and the enclosing area is
};
Response framed_button(std::string_view label, const FramedButton& look);

// At least `minimum`, else the label and the style's frame padding.
ImVec2 dialog_button_size(std::string_view label, ImVec2 minimum = dialog_button_minimum);

// How wide a wrapping text or a full-width row may be at the cursor: up to the enclosing
// text wrap position (content_frame sets one), else the available width; at least 1.
float width_here();

// Paints `text` with its box's left edge at `x`, centred vertically on `centre_y`.
void paint_label(ImDrawList& painter, float x, float centre_y, TextFont font, Color colour, std::string_view text);

// `text` taken as one item `height` high, centred vertically in it (a label beside
// fields of that height); the palette's text colour unless told.
void row_label(std::string_view text, float height = 28, TextFont font = body_font,
               std::optional<Color> colour = std::nullopt);

inline ImRect rect_of(const Response& response) { return ImRect(response.min, response.max); }

} // namespace pentilay::widget_support
