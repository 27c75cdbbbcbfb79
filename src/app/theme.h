#pragma once
// The window's colours: two colours the user picks (background and accent) turned into
// the palette every drawing function reads, the colour arithmetic behind it, and the
// Dear ImGui style that matches.
//
//   theme_palette(bg, accent)   the eighteen derived colours and the dark flag
//   theme_visuals(palette)      every visual role: fills, borders, shadows, per state
//   apply_theme(context, ...)   both of these into the thread's cell and ImGuiStyle
//   current_palette()           a copy of the cell; each drawing function takes one
//
// Dear ImGui lacks some roles (window and popup shadows, a border per widget state,
// weak fills, a hyperlink colour): they live in ThemeVisuals and the program's own
// drawing code paints them (paint_window_shadow, the widgets).
//
// Everything here runs on the UI thread; the cell is per thread, so no lock is needed.

#include "app/color.h"

#include <imgui.h>

#include <cstdint>

struct ImRect;

namespace pentilay {

struct ThemePalette {
    Color bg;
    Color surface_low;
    Color surface_mid;
    Color surface;
    Color control;
    Color border;
    Color text;
    Color text_secondary;
    Color text_disabled;
    Color accent;
    Color accent_tint_strong;
    Color accent_tint_light;
    Color accent_tint_mid;
    Color success_tint;
    Color accent_tint_faint;
    Color separator;
    Color bg_shade;
    Color control_border;
    bool dark = false;

    friend bool operator==(const ThemePalette&, const ThemePalette&) = default;
};

// --- Colour arithmetic ---------------------------------------------------------------------

// a + t (b - a) in 32-bit floating point, rounded half away from zero, within 0..255.
std::uint8_t lerp_channel(float t, std::uint8_t a, std::uint8_t b);
// Per channel lerp_channel; opaque. t = 0 gives a, t = 1 gives b.
Color mix_color(Color a, Color b, float t);
// Adds n to red, green and blue, each kept within 0..255; opaque.
Color shift_color(Color c, int n);
// WCAG 2's relative luminance (sRGB channels linearised below 0.03928 by / 12.92).
double relative_luminance(Color c);
// (lighter + 0.05) / (darker + 0.05).
double contrast_ratio(Color a, Color b);

struct ReadableColor {
    Color color;
    double contrast = 0;
};
// `c` moved toward white or black (whichever contrasts more with `background`) in
// steps of 0.05, until it reaches `target` or becomes the pole: at most 20 steps.
ReadableColor readable_color(Color c, Color background, double target);
// readable_color with the target 2.8, colour only.
Color readable_text_color(Color c, Color background);

// Dark when (0.299 R + 0.587 G + 0.114 B) / 255 is below 0.45.
bool is_dark_background(Color background);

// --- The palette -------------------------------------------------------------------------------

// Alpha of both arguments is ignored.
ThemePalette theme_palette(Color background, Color accent);

// The UI thread's palette: until the first apply_theme the light palette of #F3F5F6
// and #0067C0.
ThemePalette& theme_palette_cell();
ThemePalette current_palette();

// --- Visual roles ------------------------------------------------------------------------------

struct Shadow {
    ImVec2 offset;
    float blur = 0;
    float spread = 0;
    Color color;
};

struct WidgetVisuals {
    Color border;    // 1 px
    Color fill;      // check boxes, sliders, handles
    Color weak_fill; // buttons
    Color foreground; // text and icons, 1 px
    float rounding = 4;
};

enum class WidgetState : std::uint8_t { NonInteractive, Inactive, Hovered, Active, Open };

struct ThemeVisuals {
    Color panel_fill;
    Color window_fill;
    Color window_border; // 1 px
    float window_rounding = 8;
    Shadow window_shadow;
    float popup_rounding = 6;
    Shadow popup_shadow;
    Color faint_fill;      // striped rows
    Color text_entry_fill; // inside text fields
    Color selection_fill;
    Color selection_text;
    Color hyperlink;
    WidgetVisuals non_interactive, inactive, hovered, active, open;

    const WidgetVisuals& widget(WidgetState state) const;
};

ThemeVisuals theme_visuals(const ThemePalette& palette);
// The visuals of the thread's palette (rebuilt by apply_theme).
const ThemeVisuals& current_visuals();

// The state a widget is drawn in.
WidgetState widget_state(bool enabled, bool hovered, bool held, bool open = false);

// Builds the palette of the two colours, stores it in the thread's cell and writes the
// matching style into `context`: the built-in dark or light style, then the roles,
// spacing and sizes the program uses.
void apply_theme(ImGuiContext& context, Color background, Color accent);

// The body text size: the frame padding gives interactive widgets a height of 26 with it.
inline constexpr float body_text_size = 14.0f;
inline constexpr float minimum_interactive_height = 26.0f;

// Paints `shadow` around a window (or popup) rectangle into the current window's draw
// list, only outside the rectangle: the window's own fill is already below it there.
void paint_window_shadow(const ImRect& window_rect, float rounding, const Shadow& shadow);

inline ImU32 packed(Color c) { return c.packed(); }
inline ImVec4 to_vec4(Color c) {
    return ImVec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

} // namespace pentilay
