#pragma once
// Text in the window: the text styles, and measuring and painting a text as it is in a
// family's font (fonts.h gives the fonts: ui_font).
//
// Every text is drawn as it is: nothing in it is a format or an identifier.

#include "app/color.h"
#include "app/fonts.h"

#include <imgui.h>

#include <cstdint>
#include <string_view>

namespace pentilay {

// The name of the semibold family in the font set (FontFamily::Bold).
inline constexpr std::string_view bold_font_family = "bold";

enum class TextStyle : std::uint8_t { Small, Body, Monospace, Button, Heading };

struct TextFont {
    FontFamily family = FontFamily::Proportional;
    float size = 14; // points
};
TextFont text_style(TextStyle style);

// In points, at every DPI scale.
ImVec2 measure_text(TextFont font, std::string_view text, float wrap_width = 0);
void paint_text(ImDrawList& painter, ImVec2 position, TextFont font, Color colour, std::string_view text,
                float wrap_width = 0);

} // namespace pentilay
