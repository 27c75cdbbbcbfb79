// The window's own title bar: the logo, the product name, and the minimise, maximise
// and close buttons; a drag moves the window, a double click maximises it.

#include "app/title_bar.h"

#include "app/app.h"
#include "app/dialogs/window_flow.h"
#include "app/frame_rules.h"
#include "app/item_hooks.h"
#include "app/theme.h"
#include "app/ui_text.h"
#include "app/widget_support.h"

namespace pentilay {

using namespace widget_support;

namespace {

constexpr float kButtonWidth = 46;
constexpr Color kCloseHover = Color::hex(0xE81123);
constexpr TextFont kNameFont{FontFamily::Bold, 15};
// The product name in its two colours.
constexpr std::string_view kNameFirst = "Penti";
constexpr std::string_view kNameRest = "lay";

PanelShape title_bar_panel(const ThemePalette& palette) { return {"titlebar", 32.0f, palette.bg, {}}; }

enum class Glyph : std::uint8_t { Close, Maximize, Restore, Minimize };

// 1 px strokes centred on the button, along pixels' middles so that the lines stay
// sharp: AddLine and AddRect stroke half a point below and right of the whole points
// they are given, AddPolyline exactly along its half points.
void paint_glyph(ImDrawList& painter, ImVec2 centre, Glyph glyph, Color colour) {
    const ImU32 ink = colour.packed();
    const ImVec2 c(ImFloor(centre.x), ImFloor(centre.y));
    switch (glyph) {
    case Glyph::Close:
        painter.AddLine(c + ImVec2(-5, -5), c + ImVec2(5, 5), ink, 1);
        painter.AddLine(c + ImVec2(-5, 5), c + ImVec2(5, -5), ink, 1);
        break;
    case Glyph::Maximize: painter.AddRect(c - ImVec2(5, 5), c + ImVec2(5, 5), ink, 1, 0, 1); break;
    case Glyph::Restore: {
        const ImVec2 front = c + ImVec2(-1, 2);
        painter.AddRect(front - ImVec2(4, 4), front + ImVec2(4, 4), ink, 1, 0, 1);
        const ImVec2 back[] = {c + ImVec2(-2.5f, -3.5f), c + ImVec2(4.5f, -3.5f), c + ImVec2(4.5f, 3.5f)};
        painter.AddPolyline(back, 3, ink, ImDrawFlags_None, 1);
        break;
    }
    case Glyph::Minimize: painter.AddLine(c + ImVec2(-5, 0), c + ImVec2(5, 0), ink, 1); break;
    }
}

// One of the three buttons; position 0 is the rightmost.
bool title_bar_button(const ImRect& area, int position, Glyph glyph, const ThemePalette& palette) {
    const ImRect rect(area.Max.x - kButtonWidth * static_cast<float>(position + 1), area.Min.y,
                      area.Max.x - kButtonWidth * static_cast<float>(position), area.Max.y);
    const ImGuiID id = combine_id(ImGui::GetID("titlebar-btn"), position);
    const Response response = sense_rect(id, rect, true);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    Color ink = palette.text;
    if (response.hovered) {
        const bool close = glyph == Glyph::Close;
        painter.AddRectFilled(rect.Min, rect.Max, (close ? kCloseHover : palette.bg_shade).packed());
        if (close) ink = white;
    }
    paint_glyph(painter, rect.GetCenter(), glyph, ink);
    report_item(id, title_bar_button_name(position));
    return response.clicked;
}

// Nothing lies over the bar: no modal window, no editor, no open menu.
bool title_bar_uncovered(const App& app) {
    return !app.editor && shown_modal_windows(modal_flags(app)).empty() &&
           !ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopup);
}

} // namespace

std::string_view title_bar_button_name(int position) {
    switch (position) {
    case 0: return "titlebar close";
    case 1: return "titlebar maximize";
    default: return "titlebar minimize";
    }
}

TitleBar draw_title_bar(const ImRect& area, bool maximized, ImTextureID logo) {
    const ThemePalette p = current_palette();
    TitleBar bar;
    bar.caption = ImRect(area.Min, ImVec2(area.Max.x - 3 * kButtonWidth, area.Max.y));

    // The buttons first: the bar's own area below them then never takes their presses.
    if (title_bar_button(area, 0, Glyph::Close, p)) bar.command = TitleBarCommand::Close;
    if (title_bar_button(area, 1, maximized ? Glyph::Restore : Glyph::Maximize, p))
        bar.command = TitleBarCommand::ToggleMaximized;
    if (title_bar_button(area, 2, Glyph::Minimize, p)) bar.command = TitleBarCommand::Minimize;

    const ImGuiID id = ImGui::GetID("titlebar");
    const Response response = sense_rect(id, area, true);
    report_item(id, "titlebar");
    // One system move per press: the window system takes the pointer from there.
    ImGuiStorage& storage = ImGui::GetCurrentWindow()->StateStorage;
    const ImGuiID moving_key = combine_id(id, 1);
    if (response.hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
        bar.command = TitleBarCommand::ToggleMaximized;
    } else if (response.held && ImGui::IsMouseDragging(ImGuiMouseButton_Left) && !storage.GetBool(moving_key)) {
        bar.command = TitleBarCommand::Move;
        storage.SetBool(moving_key, true);
    }
    if (!response.held) storage.SetBool(moving_key, false);

    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const float middle = area.GetCenter().y;
    if (logo) {
        const ImVec2 centre(area.Min.x + 20, middle);
        painter.AddImage(logo, centre - ImVec2(9, 9), centre + ImVec2(9, 9));
    }
    const ImVec2 first = measure_text(kNameFont, kNameFirst);
    const float top = ImFloor(middle - first.y / 2);
    paint_text(painter, ImVec2(area.Min.x + 36, top), kNameFont, p.text, kNameFirst);
    paint_text(painter, ImVec2(area.Min.x + 36 + first.x, top), kNameFont, readable_text_color(p.accent, p.bg), kNameRest);
    return bar;
}

void App::show_title_bar(AppFrame& frame) {
    TitleBar bar;
    frame.layout.top(title_bar_panel(frame.palette), [&] {
        bar = draw_title_bar(ImGui::GetCurrentWindow()->Rect(), frame.maximized, logo);
    });
    if (title_bar_uncovered(*this)) {
        // The window's edges stay the frame's resize zones while it is not maximised.
        ImRect caption = bar.caption;
        if (!frame.maximized) caption.Min += ImVec2(resize_zone_width, resize_zone_width);
        services.set_caption_areas({&caption, 1});
    } else {
        services.set_caption_areas({});
    }
    if (!bar.command) return;
    switch (*bar.command) {
    case TitleBarCommand::Move: services.begin_system_move(); break;
    case TitleBarCommand::ToggleMaximized: services.toggle_maximized(); break;
    case TitleBarCommand::Minimize: services.minimize_window(); break;
    case TitleBarCommand::Close: services.request_close(); break;
    }
}

} // namespace pentilay
