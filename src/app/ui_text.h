#pragma once
// Text in the window: the font families, the text styles, which font draws a family
// in the current context, and measuring and painting a text as it is.
//
// Dear ImGui 1.86 bakes each font at one size into one atlas and has no named
// families. The font set (which reads the system's font files) registers the fonts it
// baked with set_family_fonts; drawing code asks for a family and a size and gets the
// nearest baked font of that family, which Dear ImGui scales to the size asked. Until
// fonts are registered (and in tests) every family is the context's default font.
//
// Every text is drawn as it is: nothing in it is a format or an identifier.

#include "app/color.h"

#include <imgui.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace pentilay {

enum class FontFamily : std::uint8_t { Proportional, Monospace, Bold };

// The name of the semibold family in the font set.
inline constexpr std::string_view bold_font_family = "bold";

enum class TextStyle : std::uint8_t { Small, Body, Monospace, Button, Heading };

struct TextStyleSpec {
    float size = 14;
    FontFamily family = FontFamily::Proportional;
};
TextStyleSpec text_style(TextStyle style);

struct FamilyFont {
    FontFamily family = FontFamily::Proportional;
    float size = 0; // the size it was baked at, in points
    ImFont* font = nullptr;
};
// UI thread: the fonts of `atlas` by family (replaces what was registered before).
void set_family_fonts(const ImFontAtlas& atlas, std::vector<FamilyFont> fonts);
// The registered font of `family` nearest to `size` when the current context's atlas is
// the one registered, else the current font.
ImFont* family_font(FontFamily family, float size);

struct TextFont {
    FontFamily family = FontFamily::Proportional;
    float size = 14;
};

ImVec2 measure_text(TextFont font, std::string_view text, float wrap_width = 0);
void paint_text(ImDrawList& painter, ImVec2 position, TextFont font, Color colour, std::string_view text,
                float wrap_width = 0);

} // namespace pentilay
