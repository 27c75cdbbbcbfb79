/*
 * Checks the colours derived from a background and an accent, and how they reach Dear ImGui. The
 * first tests treat the colour functions as plain arithmetic: palette, mixing, shifting, contrast.
 * The later ones call `apply_theme`, which writes the style of the given context and replaces the
 * calling thread's palette and visuals, read back through `current_palette` and `current_visuals`.
 * The last test draws real frames and samples the painted colours.
 */
#include "app/theme.h"

#include "support/fake_platform.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <thread>

namespace pentilay {
namespace {

using testing::FakePlatform;
using testing::UiDriver;

constexpr Color default_background = Color::hex(0xF3F4F6), dark_preset = Color::hex(0x202125);
constexpr Color default_accent = Color::hex(0x0067C0);

TEST(ThemePaletteTest, BothPrintedPalettesDigitForDigit) {
    struct Row {
        const char* field;
        // A pointer to member lets one row check the same field in the light and the dark palette.
        Color ThemePalette::*member;
        std::uint32_t light, dark;
    };
    const Row rows[] = {
        {"bg", &ThemePalette::bg, 0xF3F4F6, 0x202125},
        {"surface_low", &ThemePalette::surface_low, 0xFAFBFB, 0x27282C},
        {"surface_mid", &ThemePalette::surface_mid, 0xFBFBFC, 0x2A2B2F},
        {"surface", &ThemePalette::surface, 0xFDFDFD, 0x2E2F33},
        {"control", &ThemePalette::control, 0xEEEFF1, 0x38393D},
        {"border", &ThemePalette::border, 0xDCDDDF, 0x505155},
        {"text", &ThemePalette::text, 0x1C1E22, 0xE8EAEE},
        {"text_secondary", &ThemePalette::text_secondary, 0x6E6F73, 0xA9AAAE},
        {"text_disabled", &ThemePalette::text_disabled, 0xAAABAE, 0x717276},
        {"accent", &ThemePalette::accent, 0x0067C0, 0x0067C0},
        {"accent_tint_strong", &ThemePalette::accent_tint_strong, 0xCADFF1, 0x1D4469},
        {"accent_tint_light", &ThemePalette::accent_tint_light, 0xDFEBF6, 0x243B52},
        {"accent_tint_mid", &ThemePalette::accent_tint_mid, 0xCFE2F2, 0x1F4160},
        {"success_tint", &ThemePalette::success_tint, 0xD6ECDC, 0x2A5139},
        {"accent_tint_faint", &ThemePalette::accent_tint_faint, 0xF0F6FA, 0x293541},
        {"separator", &ThemePalette::separator, 0xEEEFF0, 0x3D3E42},
        {"bg_shade", &ThemePalette::bg_shade, 0xE8E9EB, 0x343539},
        {"control_border", &ThemePalette::control_border, 0x8D8E90, 0x8B8D91},
    };
    // Alpha of the arguments is ignored.
    const ThemePalette light = theme_palette(default_background.with_alpha(0), default_accent.with_alpha(7));
    const ThemePalette dark = theme_palette(dark_preset, default_accent);
    EXPECT_FALSE(light.dark);
    EXPECT_TRUE(dark.dark);
    for (const Row& row : rows) {
        EXPECT_EQ(light.*row.member, Color::hex(row.light)) << "light " << row.field;
        EXPECT_EQ(dark.*row.member, Color::hex(row.dark)) << "dark " << row.field;
    }
}

// The result is clamped, not `t`: 2.0 from 0 to 200 gives 400 and stops at 255, and -1.0 from 100
// to 200 gives 0. Clamping `t` first would give 200 and 100 instead.
TEST(ThemePaletteTest, LerpChannelRoundsTheFloatResultHalfAwayFromZeroAndClamps) {
    struct Row {
        float t;
        std::uint8_t a, b, expected;
    };
    const Row rows[] = {
        {0.5f, 0, 1, 1},    // 0.5: away from zero, where rounding to even gives 0
        {0.5f, 0, 5, 3},    // 2.5
        {0.5f, 5, 0, 3},    // going down: still 2.5 -> 3
        {0.54f, 25, 0, 11}, // 11.4999990 in float (the decimal value is 11.5)
        {0.55f, 50, 0, 23}, // 22.5 in float (the decimal value is 22.4999...)
        {0.0f, 17, 200, 17},
        {1.0f, 17, 200, 200},
        {2.0f, 0, 200, 255}, // clamped
        {-1.0f, 100, 200, 0},
    };
    // The casts to `int` make a failure print numbers; a `std::uint8_t` would be streamed as a
    // character.
    for (const Row& row : rows)
        EXPECT_EQ(int(lerp_channel(row.t, row.a, row.b)), int(row.expected))
            << "t " << row.t << " from " << int(row.a) << " to " << int(row.b);
}

TEST(ThemePaletteTest, DarkBelowLuma045AndShiftsSaturateInsteadOfWrapping) {
    EXPECT_TRUE(is_dark_background(Color::hex(0x000000)));
    EXPECT_TRUE(is_dark_background(Color::hex(0x727272)));  // 114: luma 0.447
    EXPECT_FALSE(is_dark_background(Color::hex(0x737373))); // 115: luma 0.451
    EXPECT_FALSE(is_dark_background(Color::hex(0xFFFFFF)));

    const ThemePalette black_bg = theme_palette(Color::hex(0x000000), default_accent);
    EXPECT_TRUE(black_bg.dark);
    // The dark border is the background plus 48 (0x30) in each channel, so black shows the shift
    // by itself.
    EXPECT_EQ(black_bg.border, Color::hex(0x303030));

    // A dark background with one channel near white: +48 stops at 255.
    const ThemePalette reddish = theme_palette(Color::hex(0xFA2020), default_accent);
    // The shifts go up on dark backgrounds and down on light ones, so the expected values below
    // hold only if this background counts as dark. `surface_low` adds 7: 0x20 becomes 0x27, while
    // 0xFA would pass 255 and stops at 0xFF.
    ASSERT_TRUE(reddish.dark);
    EXPECT_EQ(reddish.surface_low, Color::hex(0xFF2727));
    EXPECT_EQ(reddish.border, Color::hex(0xFF5050));
    // A light background with one channel near black: -23 stops at 0.
    const ThemePalette cyan = theme_palette(Color::hex(0x10F0F0), default_accent);
    ASSERT_FALSE(cyan.dark);
    EXPECT_EQ(cyan.border, Color::hex(0x00D9D9));
    // `control` is 5 below a light background: 0x10 becomes 0x0B and 0xF0 becomes 0xEB, with no
    // channel reaching the limit.
    EXPECT_EQ(cyan.control, Color::hex(0x0BEBEB));
}

TEST(ThemeColorsTest, LuminanceAndContrastFollowWcag) {
    EXPECT_DOUBLE_EQ(relative_luminance(white), 1.0);
    EXPECT_DOUBLE_EQ(relative_luminance(black), 0.0);
    // Channel 10 is s = 0.0392 <= 0.03928: the linear part; 11 is above it.
    EXPECT_NEAR(relative_luminance(Color::hex(0x0A0A0A)), 10.0 / 255 / 12.92, 1e-12);
    // 11/255 is about 0.0431, past the threshold, so the power curve applies. Channels 10 and 11
    // together fix the switch between the two formulas.
    EXPECT_NEAR(relative_luminance(Color::hex(0x0B0B0B)), std::pow((11.0 / 255 + 0.055) / 1.055, 2.4), 1e-12);
    EXPECT_NEAR(relative_luminance(Color::hex(0xFF0000)), 0.2126, 1e-12);
    // The ratio is (1 + 0.05) / (0 + 0.05) = 21, the largest possible, and it does not depend on
    // which colour is passed first.
    EXPECT_DOUBLE_EQ(contrast_ratio(white, black), 21.0);
    EXPECT_DOUBLE_EQ(contrast_ratio(black, white), 21.0);
    EXPECT_DOUBLE_EQ(contrast_ratio(default_accent, default_accent), 1.0);
}

TEST(ThemeColorsTest, ReadableColorStepsTowardThePoleOnlyAsFarAsNeeded) {
    // Already readable: unchanged, with its contrast.
    const ReadableColor kept = readable_color(default_accent, Color::hex(0xFDFDFD), 2.8);
    EXPECT_EQ(kept.color, default_accent);
    EXPECT_DOUBLE_EQ(kept.contrast, contrast_ratio(default_accent, Color::hex(0xFDFDFD)));

    // On a dark surface the accent moves toward white, to the first step that reads.
    const Color surface = Color::hex(0x2E2F33);
    const ReadableColor moved = readable_color(default_accent, surface, 2.8);
    EXPECT_GE(moved.contrast, 2.8);
    // Finds which multiple of 5% toward white gives the returned colour. If none of 0 to 20
    // matches, the count ends at 21 and the upper bound below fails; 0 would mean that the accent
    // had not moved.
    int steps = 0;
    while (steps <= 20 && mix_color(default_accent, white, std::min(steps * 0.05f, 1.0f)) != moved.color) ++steps;
    ASSERT_GT(steps, 0);
    ASSERT_LE(steps, 20);
    // One step less must still miss 2.8, which proves that the search stops at the first readable
    // step and does not overshoot.
    EXPECT_LT(contrast_ratio(mix_color(default_accent, white, (steps - 1) * 0.05f), surface), 2.8);
    EXPECT_EQ(readable_text_color(default_accent, surface), moved.color);

    // An unreachable target ends on the pole: white on dark, black on light.
    EXPECT_EQ(readable_color(default_accent, surface, 30).color, white);
    EXPECT_EQ(readable_color(default_accent, Color::hex(0xF3F4F6), 30).color, black);
    // When the target is out of reach, the contrast reported is the one actually achieved, about
    // 4.7 for black on this grey, and not the 30 asked for. Callers can compare it with their
    // target.
    EXPECT_EQ(readable_color(Color::hex(0x777777), Color::hex(0x777777), 30).contrast,
              contrast_ratio(black, Color::hex(0x777777)));
}

TEST(ThemeCellTest, StartsLightForEachThreadAndApplyThemeReplacesIt) {
    // The starting background is 0xF3F5F6, one step greener than `default_background`, so that
    // constant cannot be used here.
    const ThemePalette first = theme_palette(Color::hex(0xF3F5F6), Color::hex(0x0067C0));
    ThemePalette seen;
    // A new thread reads the palette before any theme or ImGui context exists on it. Joining at
    // once makes `seen` ready to read here without a lock.
    std::thread([&] { seen = current_palette(); }).join();
    EXPECT_EQ(seen, first);

    // The theme is applied on a thread of its own, which leaves this thread's palette alone. The
    // context lives and ends inside it, so none is left current for later tests.
    std::thread([&] {
        ImGuiContext* context = ImGui::CreateContext();
        apply_theme(*context, dark_preset, Color::hex(0xC0392B));
        seen = current_palette();
        ImGui::DestroyContext(context);
    }).join();
    EXPECT_EQ(seen, theme_palette(dark_preset, Color::hex(0xC0392B)));
    // This reads the test thread's own cell, which the threads above did not change. It holds
    // under whatever theme this thread has, because visuals and palette must always belong
    // together.
    EXPECT_EQ(current_visuals().window_fill, current_palette().surface);
}

TEST(ApplyThemeTest, WritesRolesSpacingAndShapesOverTheBuiltInStyle) {
    for (const Color background : {default_background, dark_preset}) {
        // A new context becomes current only if no other is, and `GetStyle` uses the current one.
        // Each round therefore has to destroy its context before the next begins.
        ImGuiContext* context = ImGui::CreateContext();
        ImGui::GetStyle().Alpha = 0.5f; // not a named setting: back to the built-in value
        apply_theme(*context, background, default_accent);
        const ThemePalette p = current_palette();
        const ThemeVisuals& v = current_visuals();
        const ImGuiStyle& style = ImGui::GetStyle();
        // Style colours are stored as floats; packing them to 8 bits per channel allows an exact
        // comparison with palette colours.
        const auto colour = [&](ImGuiCol role) { return Color::from_packed(ImGui::ColorConvertFloat4ToU32(style.Colors[role])); };
        SCOPED_TRACE(p.dark ? "dark" : "light");

        // A fresh style with the matching stock colours serves as the reference for roles the
        // theme leaves alone, such as the scrollbar grab.
        ImGuiStyle built_in;
        if (p.dark) ImGui::StyleColorsDark(&built_in);
        else ImGui::StyleColorsLight(&built_in);
        EXPECT_EQ(style.Alpha, 1.0f);
        EXPECT_EQ(colour(ImGuiCol_ScrollbarGrab),
                  Color::from_packed(ImGui::ColorConvertFloat4ToU32(built_in.Colors[ImGuiCol_ScrollbarGrab])));

        EXPECT_EQ(colour(ImGuiCol_Text), p.text);
        EXPECT_EQ(colour(ImGuiCol_TextDisabled), p.text_disabled);
        EXPECT_EQ(colour(ImGuiCol_WindowBg), p.surface);
        EXPECT_EQ(colour(ImGuiCol_Border), p.border);
        // Light and dark use different rules, not one rule with another sign. Dark adds 4 to each
        // channel, so 0x202125 becomes 0x242529; light goes 90% of the way to white, so its red
        // 0xF3 becomes 0xFE.
        EXPECT_EQ(colour(ImGuiCol_FrameBg), p.dark ? shift_color(p.bg, 4) : mix_color(p.bg, white, 0.90f));
        EXPECT_EQ(colour(ImGuiCol_Button), p.dark ? shift_color(p.bg, 26) : mix_color(p.surface, p.bg, 0.30f));
        EXPECT_EQ(colour(ImGuiCol_ButtonHovered), p.accent_tint_faint);
        EXPECT_EQ(colour(ImGuiCol_ButtonActive), p.accent_tint_mid);
        EXPECT_EQ(colour(ImGuiCol_TableRowBgAlt), p.surface_mid);
        EXPECT_EQ(colour(ImGuiCol_TextSelectedBg), mix_color(p.surface, p.accent, 0.35f));
        // Text over a selection is made readable against the selection's own fill, so a change to
        // that fill can change the text colour too.
        EXPECT_EQ(v.selection_text, readable_text_color(p.accent, v.selection_fill));
        EXPECT_EQ(v.hyperlink, readable_text_color(p.accent, p.surface_mid));
        EXPECT_EQ(v.window_shadow.color, black.with_alpha(p.dark ? 140 : 45));
        EXPECT_EQ(v.popup_shadow.color, black.with_alpha(p.dark ? 78 : 30));
        EXPECT_EQ(v.widget(WidgetState::Inactive).border, mix_color(p.border, p.text, 0.15f));
        EXPECT_EQ(v.widget(WidgetState::Hovered).fill, mix_color(p.control, p.accent, 0.25f));
        EXPECT_EQ(v.widget(WidgetState::Active).border, p.accent);

        EXPECT_EQ(style.WindowRounding, 8.0f);
        EXPECT_EQ(style.PopupRounding, 6.0f);
        EXPECT_EQ(style.FrameRounding, 4.0f);
        EXPECT_EQ(style.WindowBorderSize, 1.0f);
        EXPECT_EQ(style.FrameBorderSize, 1.0f);
        EXPECT_EQ(style.ItemSpacing.x, 8.0f);
        EXPECT_EQ(style.ItemSpacing.y, 6.0f);
        EXPECT_EQ(style.FramePadding.x, 12.0f);
        // The vertical padding depends on the text size: the two must change together to keep the
        // height at 26.
        EXPECT_EQ(body_text_size + 2 * style.FramePadding.y, 26.0f); // the minimum widget height
        EXPECT_EQ(style.WindowPadding.x, 5.0f);
        EXPECT_EQ(style.WindowPadding.y, 5.0f);
        // `style` refers into this context and must not be used after this line. The checks above
        // are EXPECTs, so a failed one still gets here and the next round starts clean.
        ImGui::DestroyContext(context);
    }
}

// The style as Dear ImGui paints it: a window, a button idle and hovered, and the
// window's shadow outside it only.
TEST(ApplyThemeTest, PaintsWindowsButtonsAndShadowsInThePalette) {
    FakePlatform platform;
    // The window covers x 100 to 400 and y 100 to 300, which the sample points below rely on. The
    // function looks up the visuals each time it draws, so it follows a theme applied after the
    // driver is built.
    UiDriver ui(platform, [] {
        ImGui::SetNextWindowPos(ImVec2(100, 100));
        ImGui::SetNextWindowSize(ImVec2(300, 200));
        ImGui::Begin("dialog", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::Button("Idle", ImVec2(120, 30));
        ImGui::Button("Hovered", ImVec2(120, 30));
        const ImGuiWindow* window = ImGui::GetCurrentWindow();
        paint_window_shadow(window->Rect(), ImGui::GetStyle().WindowRounding, current_visuals().window_shadow);
        ImGui::End();
    });
    apply_theme(ui.context(), dark_preset, default_accent);
    const ThemePalette p = current_palette();
    // The first frame lays the buttons out, so that the driver can find "Hovered" by name and move
    // the mouse to it.
    ui.frame();
    ui.hover(ui.item("Hovered"));

    // (380, 280) is inside the window near its lower right corner, clear of both buttons.
    EXPECT_EQ(ui.fill_at(ImVec2(380, 280)), p.surface);
    // The buttons are 120 wide, so 50 right of the centre is still on the button, 10 from its edge
    // and away from the centred label.
    EXPECT_EQ(ui.fill_at(ui.item("Idle").rect.GetCenter() + ImVec2(50, 0)), shift_color(p.bg, 26));
    EXPECT_EQ(ui.fill_at(ui.item("Hovered").rect.GetCenter() + ImVec2(50, 0)), p.accent_tint_faint);
    EXPECT_EQ(ui.text_colours(ui.item("Idle").rect), std::vector<Color>{p.text});
    // Below the window (the shadow falls 8 down): black, partly transparent; far away
    // from it: nothing.
    const Color shadow = ui.fill_at(ImVec2(250, 303));
    EXPECT_EQ(shadow.with_alpha(255), black);
    EXPECT_GT(shadow.a, 0);
    // 140 is the full strength of the dark theme's window shadow. Three points below the edge it
    // must already have faded somewhat, and 60 points below it must be gone.
    EXPECT_LT(shadow.a, 140);
    EXPECT_EQ(ui.fill_at(ImVec2(250, 360)).a, 0);
}

} // namespace
} // namespace pentilay
