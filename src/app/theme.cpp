/*
 * Derives the look of the whole interface from a background and an accent colour. theme_palette
 * computes surfaces, texts and tints, theme_visuals assigns them to widget states, and write_style
 * carries both into Dear ImGui's style. apply_theme runs the three in that order and keeps palette
 * and visuals in a cell per thread, from which the current_ functions read. The colour functions
 * depend on their arguments alone, and paint_window_shadow draws from the Shadow it is given.
 */
#include "app/theme.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

namespace pentilay {

namespace {

// Named after the palette it belongs to: a light grey that is read on dark surfaces.
constexpr Color dark_text = Color::hex(0xE8EAEE);
constexpr Color light_text = Color::hex(0x1C1E22);
constexpr Color first_background = Color::hex(0xF3F5F6);
constexpr Color first_accent = Color::hex(0x0067C0);
// A contrast ratio, on the scale where equal colours give 1 and black on white gives 21.
constexpr double readable_text_target = 2.8;

// Undoes the sRGB curve, which is a straight line near black and a power above it. Channel 10
// (0.0392) still takes the line, channel 11 (0.0431) the power.
double linear_channel(std::uint8_t channel) {
    const double s = channel / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

// Takes an int so that a sum such as 250 + 14 arrives as 264 and stops at 255 instead of wrapping
// to 8.
std::uint8_t clamp_channel(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

// The cell with the visuals built from its palette; both replaced together.
struct ThemeCell {
    // Must stay declared before the visuals, whose initialiser reads it.
    ThemePalette palette = theme_palette(first_background, first_accent);
    ThemeVisuals visuals = theme_visuals(palette);
};

ThemeCell& thread_cell() {
    // Each thread has its own cell, so apply_theme on one thread changes nothing on another, which
    // keeps the first colours until it calls apply_theme itself.
    thread_local ThemeCell cell;
    return cell;
}

} // namespace

// --- Colour arithmetic ---------------------------------------------------------------------

std::uint8_t lerp_channel(float t, std::uint8_t a, std::uint8_t b) {
    // Computed in float so that a falling channel works too: from 200 to 100 at 0.5 gives 150. A t
    // outside 0 to 1 overshoots and is clamped.
    const float value = static_cast<float>(a) + t * (static_cast<float>(b) - static_cast<float>(a));
    return clamp_channel(static_cast<int>(std::lround(value)));
}

Color mix_color(Color a, Color b, float t) {
    // The result is opaque whatever the alphas of a and b.
    return {lerp_channel(t, a.r, b.r), lerp_channel(t, a.g, b.g), lerp_channel(t, a.b, b.b), 255};
}

Color shift_color(Color c, int n) { return {clamp_channel(c.r + n), clamp_channel(c.g + n), clamp_channel(c.b + n), 255}; }

double relative_luminance(Color c) {
    // The weights add up to 1, so black gives 0 and white 1.
    return 0.2126 * linear_channel(c.r) + 0.7152 * linear_channel(c.g) + 0.0722 * linear_channel(c.b);
}

double contrast_ratio(Color a, Color b) {
    const double la = relative_luminance(a), lb = relative_luminance(b);
    // Larger over smaller, so the order of the arguments does not matter. The 0.05 keeps the
    // divisor above 0: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

ReadableColor readable_color(Color c, Color background, double target) {
    // The contrasts of white and black with one background multiply to 21, so the better pole
    // reaches at least about 4.58. A target above that may not be met, and the returned contrast
    // then tells how far it got.
    const Color pole = contrast_ratio(white, background) > contrast_ratio(black, background) ? white : black;
    // The step is counted, not summed, so that the twentieth step lands on the pole.
    int step = 0;
    float t = 0.0f;
    Color current = c;
    for (;;) {
        const double contrast = contrast_ratio(current, background);
        // Tested before the first step, so a colour that is already readable comes back unchanged,
        // alpha included.
        if (t >= 1.0f || contrast >= target) return {current, contrast};
        ++step;
        t = std::min(static_cast<float>(step) * 0.05f, 1.0f);
        // Mixed from the original each time, so the rounding of one step does not carry into the
        // next.
        current = mix_color(c, pole, t);
    }
}

Color readable_text_color(Color c, Color background) {
    return readable_color(c, background, readable_text_target).color;
}

bool is_dark_background(Color background) {
    // Weighs the stored channels directly, unlike relative_luminance. A grey of 114 gives 0.447
    // and counts as dark, 115 gives 0.451 and counts as light.
    const float luma = (0.299f * background.r + 0.587f * background.g + 0.114f * background.b) / 255.0f;
    return luma < 0.45f;
}

// --- The palette -------------------------------------------------------------------------------

ThemePalette theme_palette(Color background, Color accent) {
    ThemePalette p;
    p.bg = background.with_alpha(255);
    p.accent = accent.with_alpha(255);
    p.dark = is_dark_background(p.bg);
    if (p.dark) {
        // Dark layers are lifted from the background by growing amounts, from 7 for the lowest
        // surface to 48 for the border. The tints below mix into p.surface, so it has to be set
        // before them.
        p.surface_low = shift_color(p.bg, 7);
        p.surface_mid = shift_color(p.bg, 10);
        p.surface = shift_color(p.bg, 14);
        p.control = shift_color(p.bg, 24);
        p.border = shift_color(p.bg, 48);
        p.text = dark_text;
        // A dark palette's secondary texts start from the surface, a light one's from bg.
        p.text_secondary = mix_color(p.surface, p.text, 0.66f);
        p.text_disabled = mix_color(p.surface, p.text, 0.36f);
        p.accent_tint_strong = mix_color(p.surface, p.accent, 0.38f);
        p.accent_tint_light = mix_color(p.surface, p.accent, 0.22f);
        p.accent_tint_mid = mix_color(p.surface, p.accent, 0.32f);
        p.success_tint = mix_color(p.surface, success_green, 0.30f);
        p.accent_tint_faint = mix_color(p.surface, p.accent, 0.10f);
        p.bg_shade = shift_color(p.bg, 20);
    } else {
        // Light surfaces move towards white by a share of what is left, so they cannot overshoot:
        // a channel of 243 at 0.82 becomes 253. Controls and borders go the other way, to 238 and
        // 220.
        p.surface_low = mix_color(p.bg, white, 0.60f);
        p.surface_mid = mix_color(p.bg, white, 0.65f);
        p.surface = mix_color(p.bg, white, 0.82f);
        p.control = shift_color(p.bg, -5);
        p.border = shift_color(p.bg, -23);
        p.text = light_text;
        p.text_secondary = mix_color(p.bg, p.text, 0.62f);
        p.text_disabled = mix_color(p.bg, p.text, 0.34f);
        p.accent_tint_strong = mix_color(p.surface, p.accent, 0.20f);
        p.accent_tint_light = mix_color(p.surface, p.accent, 0.12f);
        p.accent_tint_mid = mix_color(p.surface, p.accent, 0.18f);
        p.success_tint = mix_color(p.surface, success_green, 0.18f);
        p.accent_tint_faint = mix_color(p.surface, p.accent, 0.05f);
        p.bg_shade = shift_color(p.bg, -11);
    }
    // Shared by both branches, and placed last because it reads the surface, border and text they
    // set.
    p.separator = mix_color(p.surface, p.border, 0.45f);
    p.control_border = mix_color(p.surface, p.text, 0.50f);
    return p;
}

// A write through this reference shows in current_palette at once, but the visuals and Dear
// ImGui's style stay as they were last built.
ThemePalette& theme_palette_cell() { return thread_cell().palette; }

// A copy, so a caller's palette stays the same through a later apply_theme.
ThemePalette current_palette() { return thread_cell().palette; }

// --- Visual roles ------------------------------------------------------------------------------

const WidgetVisuals& ThemeVisuals::widget(WidgetState state) const {
    switch (state) {
    case WidgetState::NonInteractive: return non_interactive;
    case WidgetState::Inactive: return inactive;
    case WidgetState::Hovered: return hovered;
    case WidgetState::Active: return active;
    case WidgetState::Open: return open;
    }
    // Reached only by a value that matches none of the cases.
    return inactive;
}

ThemeVisuals theme_visuals(const ThemePalette& p) {
    ThemeVisuals v;
    v.panel_fill = p.bg;
    v.window_fill = p.surface;
    v.window_border = p.border;
    // The shadows are heavier on a dark palette: alpha 140 is about 55 % opacity, 45 about 18 %.
    v.window_shadow = {ImVec2(0, 8), 28, 0, black.with_alpha(p.dark ? 140 : 45)};
    v.popup_shadow = {ImVec2(0, 4), 14, 0, black.with_alpha(p.dark ? 78 : 30)};
    v.faint_fill = p.surface_mid;
    v.text_entry_fill = p.dark ? shift_color(p.bg, 4) : mix_color(p.bg, white, 0.90f);
    v.selection_fill = mix_color(p.surface, p.accent, 0.35f);
    // Measured against the selection fill, which must be set first; the fill itself contains
    // accent, so the plain accent may stand out too little.
    v.selection_text = readable_text_color(p.accent, v.selection_fill);
    v.hyperlink = readable_text_color(p.accent, p.surface_mid);

    // Hovered and open widgets share this border, which lies further towards the text colour than
    // the idle one (0.35 against 0.15).
    const Color hover_border = mix_color(p.border, p.text, 0.35f);
    v.non_interactive = {p.border, p.surface, p.surface, p.text};
    v.inactive = {mix_color(p.border, p.text, 0.15f), p.control,
                  p.dark ? shift_color(p.bg, 26) : mix_color(p.surface, p.bg, 0.30f), p.text};
    v.hovered = {hover_border, mix_color(p.control, p.accent, 0.25f), p.accent_tint_faint, p.text};
    v.active = {p.accent, p.accent, p.accent_tint_mid, p.text};
    // An open menu's button keeps an idle control's fill.
    v.open = {hover_border, p.control, p.accent_tint_mid, p.text};
    return v;
}

// Refers into this thread's cell, so what it shows changes with the next apply_theme.
const ThemeVisuals& current_visuals() { return thread_cell().visuals; }

WidgetState widget_state(bool enabled, bool hovered, bool held, bool open) {
    // The order of the tests is the precedence: disabled beats everything, and held comes before
    // hovered because a pressed widget usually has the mouse over it as well.
    if (!enabled) return WidgetState::NonInteractive;
    if (held) return WidgetState::Active;
    if (open) return WidgetState::Open;
    return hovered ? WidgetState::Hovered : WidgetState::Inactive;
}

// --- Dear ImGui's style ------------------------------------------------------------------------

namespace {

void write_style(ImGuiStyle& style, const ThemePalette& p, const ThemeVisuals& v) {
    // Every setting not named here keeps the built-in style's value.
    style = ImGuiStyle();
    // The built-in colours go in first and remain for the roles that are not set below.
    if (p.dark) ImGui::StyleColorsDark(&style);
    else ImGui::StyleColorsLight(&style);

    ImVec4* colours = style.Colors;
    const auto set = [colours](ImGuiCol role, Color c) { colours[role] = to_vec4(c); };
    set(ImGuiCol_Text, v.inactive.foreground);
    set(ImGuiCol_TextDisabled, p.text_disabled);
    set(ImGuiCol_WindowBg, v.window_fill);
    set(ImGuiCol_ChildBg, v.window_fill.with_alpha(0)); // child areas show their parent
    set(ImGuiCol_PopupBg, p.surface_mid);
    set(ImGuiCol_Border, v.window_border);
    set(ImGuiCol_BorderShadow, black.with_alpha(0));
    // Dear ImGui's frames are mostly text fields; other framed widgets are own ones.
    set(ImGuiCol_FrameBg, v.text_entry_fill);
    set(ImGuiCol_FrameBgHovered, v.text_entry_fill);
    set(ImGuiCol_FrameBgActive, v.text_entry_fill);
    set(ImGuiCol_TitleBg, v.window_fill);
    set(ImGuiCol_TitleBgActive, v.window_fill);
    set(ImGuiCol_TitleBgCollapsed, v.window_fill);
    set(ImGuiCol_MenuBarBg, p.surface_low);
    set(ImGuiCol_CheckMark, p.accent);
    set(ImGuiCol_SliderGrab, v.active.fill);
    set(ImGuiCol_SliderGrabActive, v.active.fill);
    set(ImGuiCol_Button, v.inactive.weak_fill);
    set(ImGuiCol_ButtonHovered, v.hovered.weak_fill);
    set(ImGuiCol_ButtonActive, v.active.weak_fill);
    set(ImGuiCol_Header, v.selection_fill);
    set(ImGuiCol_HeaderHovered, p.accent_tint_light);
    set(ImGuiCol_HeaderActive, v.active.weak_fill);
    set(ImGuiCol_Separator, p.separator);
    set(ImGuiCol_SeparatorHovered, p.accent);
    set(ImGuiCol_SeparatorActive, p.accent);
    set(ImGuiCol_TableRowBgAlt, v.faint_fill);
    set(ImGuiCol_TextSelectedBg, v.selection_fill);
    set(ImGuiCol_NavHighlight, p.accent);

    style.WindowRounding = v.window_rounding;
    style.WindowBorderSize = 1;
    style.PopupRounding = v.popup_rounding;
    style.PopupBorderSize = 1;
    style.FrameRounding = v.inactive.rounding;
    style.GrabRounding = v.inactive.rounding;
    style.FrameBorderSize = 1;
    style.ItemSpacing = ImVec2(8, 6);
    // Dear ImGui has no minimum widget height: the vertical padding around the body
    // text gives it (and is at least the 4 asked around button texts).
    style.FramePadding = ImVec2(12, std::max(4.0f, (minimum_interactive_height - body_text_size) / 2));
    // The inner margin of menus; the program's panels and dialogs set their own.
    style.WindowPadding = ImVec2(5, 5);
}

// The bands around `rect` (above, below, left, right), which together cover the
// outside of it without overlapping.
void for_each_band_outside(const ImRect& rect, const ImRect& reach, auto paint) {
    // These two take the full width of the reach, corners included, so the side bands keep to the
    // height of the rectangle. Where the reach does not extend past a side, the band is empty or
    // inverted and paint has to cope.
    paint(ImRect(reach.Min.x, reach.Min.y, reach.Max.x, rect.Min.y));
    paint(ImRect(reach.Min.x, rect.Max.y, reach.Max.x, reach.Max.y));
    paint(ImRect(reach.Min.x, rect.Min.y, rect.Min.x, rect.Max.y));
    paint(ImRect(rect.Max.x, rect.Min.y, reach.Max.x, rect.Max.y));
}

} // namespace

void apply_theme(ImGuiContext& context, Color background, Color accent) {
    ThemeCell& cell = thread_cell();
    cell.palette = theme_palette(background, accent);
    cell.visuals = theme_visuals(cell.palette);
    // The context to style need not be the current one. It is made current for the write, then the
    // previous one is put back; if there was none, this one stays current.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(&context);
    write_style(ImGui::GetStyle(), cell.palette, cell.visuals);
    ImGui::SetCurrentContext(previous ? previous : &context);
}

void paint_window_shadow(const ImRect& window_rect, float rounding, const Shadow& shadow) {
    if (shadow.color.a == 0) return;
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    // A blur approximated by layers from the widest to the narrowest, each adding the
    // same share of the shadow's opacity: the edge fades over the blur's width.
    constexpr int layers = 10;
    const float total = shadow.color.a / 255.0f;
    // Layers laid over each other multiply what they let through, so each takes 1 minus the tenth
    // root of the total transparency. For alpha 45 that is about 0.019, or 5 of 255 per layer.
    const float layer_alpha = 1.0f - std::pow(1.0f - total, 1.0f / layers);
    const Color layer_colour = shadow.color.with_alpha(static_cast<std::uint8_t>(std::lround(layer_alpha * 255)));
    ImRect base = window_rect;
    base.Translate(shadow.offset);
    base.Expand(shadow.spread);
    ImRect reach = base;
    // Half the blur is how far the widest layer grows; the extra 1 leaves room for its smoothed
    // edge. With offset (0, 8), blur 28 and no spread, the reach extends 7 above the window, 23
    // below and 15 at each side.
    reach.Expand(shadow.blur / 2 + 1);
    // Painting only outside the window keeps the shadow from showing through a translucent fill.
    for_each_band_outside(window_rect, reach, [&](const ImRect& band) {
        if (band.GetWidth() <= 0 || band.GetHeight() <= 0) return;
        // False replaces the current clip rectangle instead of intersecting with it; the window's
        // own clip would cut the shadow away.
        painter.PushClipRect(band.Min, band.Max, false);
        for (int layer = 0; layer < layers; ++layer) {
            // Runs evenly from plus to minus half the blur: for 28, from 14 at layer 0 to -14 at
            // layer 9.
            const float grow = shadow.blur / 2 - shadow.blur * static_cast<float>(layer) / (layers - 1);
            ImRect r = base;
            r.Expand(grow);
            // On a small window the shrinking layers can run out of size; wider ones are still
            // drawn.
            if (r.GetWidth() <= 0 || r.GetHeight() <= 0) continue;
            // The radius grows and shrinks with the layer, which keeps the corners concentric, and
            // stops at 0 when a layer shrinks by more than the rounding.
            painter.AddRectFilled(r.Min, r.Max, layer_colour.packed(), std::max(0.0f, rounding + grow));
        }
        painter.PopClipRect();
    });
}

} // namespace pentilay
