// The number field with its arrow column.
//
//   spin_box
//     identifier: the window's next automatic one, salt "spin"
//     arrow halves (only while enabled and the pointer is over the field), submitted
//       first so that they, not the field under them, take the pointer
//       held: step now / when due (arrow_repeat), repaint every frame
//     the draggable field over the whole rectangle (Dear ImGui's DragScalar)
//     the arrow column painted over the field
//
// Each half keeps the time its next step is due in its window's storage under its own
// identifier (a 64-bit float in the pointer-sized slot), and clears it on release.

#include "app/item_hooks.h"
#include "app/repaint_scheduler.h"
#include "app/value_format.h"
#include "app/widget_logic.h"
#include "app/widget_support.h"

#include <misc/cpp/imgui_stdlib.h>

#include <bit>
#include <string>
#include <type_traits>

namespace pentilay {

using namespace widget_support;

namespace {

static_assert(sizeof(void*) == sizeof(double), "the repeat schedule is kept in a pointer-sized slot");

std::optional<double> schedule_of(ImGuiID half) {
    void* slot = ImGui::GetCurrentWindow()->StateStorage.GetVoidPtr(half);
    if (!slot) return std::nullopt;
    return std::bit_cast<double>(slot);
}

void set_schedule(ImGuiID half, std::optional<double> due) {
    ImGui::GetCurrentWindow()->StateStorage.SetVoidPtr(half, due ? std::bit_cast<void*>(*due) : nullptr);
}

// A format for Dear ImGui in which the program's prefix and suffix stand as they are.
std::string value_format(std::string_view prefix, std::string_view number, std::string_view suffix) {
    return literal_format(prefix) + std::string(number) + literal_format(suffix);
}

// The arrow column's halves: +1 above, -1 below. Answers the step taken in this frame.
struct ArrowColumn {
    ImRect column;
    ImRect halves[2];
    Response responses[2];
};

ArrowColumn arrow_column(const ImRect& rect) {
    ArrowColumn arrows;
    const float height = std::min(rect.GetHeight() - 6, 24.0f);
    const float top = rect.GetCenter().y - height / 2;
    arrows.column = ImRect(rect.Max.x - 22, top, rect.Max.x - 3, top + height);
    const float middle = arrows.column.GetCenter().y;
    arrows.halves[0] = ImRect(arrows.column.Min, ImVec2(arrows.column.Max.x, middle));
    arrows.halves[1] = ImRect(ImVec2(arrows.column.Min.x, middle), arrows.column.Max);
    return arrows;
}

constexpr int half_step(int half) { return half == 0 ? 1 : -1; }

// Senses both halves and runs their repeat; answers the step (0 when none).
int sense_arrows(ImGuiID id, ArrowColumn& arrows) {
    int step = 0;
    const double now = ImGui::GetTime();
    for (int half = 0; half < 2; ++half) {
        const ImGuiID half_id = combine_id(id, half_step(half));
        arrows.responses[half] = sense_rect(half_id, arrows.halves[half], true, ImGuiButtonFlags_PressedOnClick);
        const ArrowRepeat repeat = arrow_repeat(schedule_of(half_id), arrows.responses[half].held, now);
        set_schedule(half_id, repeat.next_due);
        if (repeat.step) step = half_step(half);
        if (arrows.responses[half].held) request_frame_repaint();
    }
    return step;
}

void forget_arrows(ImGuiID id) {
    for (int half = 0; half < 2; ++half) set_schedule(combine_id(id, half_step(half)), std::nullopt);
}

void paint_arrows(const ArrowColumn& arrows, const ThemePalette& p) {
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    painter.AddRectFilled(arrows.column.Min, arrows.column.Max, p.control.packed(), 4);
    // Stroked half a point right of what it is given: the column's first column of pixels.
    painter.AddLine(ImVec2(arrows.column.Min.x, arrows.column.Min.y + 2),
                    ImVec2(arrows.column.Min.x, arrows.column.Max.y - 2), p.border.packed(), 1);
    for (int half = 0; half < 2; ++half) {
        const Response& response = arrows.responses[half];
        ImRect inset = arrows.halves[half];
        inset.Expand(ImVec2(-1.5f, -0.5f));
        Color chevron = p.text_secondary;
        if (response.held) {
            painter.AddRectFilled(inset.Min, inset.Max, p.accent.packed(), 3);
            chevron = white;
        } else if (response.hovered) {
            painter.AddRectFilled(inset.Min, inset.Max, p.accent_tint_light.packed(), 3);
            chevron = p.text;
        }
        const float d = static_cast<float>(half_step(half));
        const float cx = arrows.halves[half].GetCenter().x + 0.5f, cy = arrows.halves[half].GetCenter().y;
        const ImVec2 points[] = {ImVec2(cx - 3.5f, cy + 2 * d), ImVec2(cx, cy - 2 * d), ImVec2(cx + 3.5f, cy + 2 * d)};
        painter.AddPolyline(points, 3, chevron.packed(), ImDrawFlags_None, 1.5f);
    }
}

// The field and its arrows; `drag` draws Dear ImGui's draggable field at the cursor
// and answers whether it changed the value, `step` applies an arrow step.
template <typename Drag, typename Step>
Response spin_field(ImVec2 size, Drag drag, Step step, const char* field_label = "##field") {
    const ThemePalette p = current_palette();
    const ThemeVisuals& v = current_visuals();
    const bool enabled = area_enabled();
    const ImGuiID id = next_auto_id("spin");
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImRect rect(origin, origin + size);

    ArrowColumn arrows = arrow_column(rect);
    const bool show_arrows = enabled && ImGui::IsMouseHoveringRect(rect.Min, rect.Max) &&
                             GImGui->HoveredWindow == ImGui::GetCurrentWindow();
    int stepped = 0;
    if (show_arrows) stepped = sense_arrows(id, arrows);
    else forget_arrows(id);

    ImGui::PushID(static_cast<int>(id));
    const ImGuiID field_id = ImGui::GetID(field_label);
    const ImGuiContext& g = *GImGui;
    // Typing into it: the drag field's text mode, or a text field being edited.
    const bool editing = ImGui::TempInputIsActive(field_id) || (g.ActiveId == field_id && g.InputTextState.ID == field_id);
    const bool field_hovered = g.HoveredIdPreviousFrame == field_id;
    const WidgetVisuals& state = v.widget(widget_state(enabled, field_hovered, g.ActiveId == field_id));
    const Color fill = editing ? v.text_entry_fill : state.weak_fill;
    ImGui::PushStyleColor(ImGuiCol_FrameBg, to_vec4(fill));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, to_vec4(fill));
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, to_vec4(fill));
    ImGui::PushStyleColor(ImGuiCol_Border, to_vec4(editing ? v.active.border : state.border));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(ImGui::GetStyle().FramePadding.x, std::max(0.0f, (size.y - ImGui::GetFontSize()) / 2)));
    ImGui::SetNextItemWidth(size.x);
    Response response;
    response.changed = drag(field_label);
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(4);
    ImGui::PopID();
    response.id = id;
    response.min = rect.Min;
    response.max = rect.Max;
    response.hovered = field_hovered || arrows.responses[0].hovered || arrows.responses[1].hovered;
    response.held = g.ActiveId == field_id || arrows.responses[0].held || arrows.responses[1].held;

    if (stepped != 0 && step(stepped)) response.changed = true;
    if (show_arrows) paint_arrows(arrows, p);
    return response;
}

// The field of one value type: Dear ImGui's draggable field on it, the arrows on its
// grid, and the shown text reported as the spin box's label.
template <typename Value>
Response spin_value(Value& value, ImVec2 size, ImGuiDataType type, float drag_speed, Value minimum, Value maximum,
                    Value grid, const std::string& format) {
    maximum = std::max(minimum, maximum);
    const Response response = spin_field(
        size,
        [&](const char* label) {
            return ImGui::DragScalar(label, type, &value, drag_speed, &minimum, &maximum, format.c_str(),
                                     ImGuiSliderFlags_AlwaysClamp);
        },
        [&](int step) {
            const Value stepped = spin_step(value, step, grid, minimum, maximum);
            const bool moved = stepped != value;
            value = stepped;
            return moved;
        });
    using Printed = std::conditional_t<std::is_integral_v<Value>, long long, double>;
    char shown[64];
    ImFormatString(shown, sizeof(shown), format.c_str(), static_cast<Printed>(value));
    report_item(response.id, shown);
    return response;
}

} // namespace

Response spin_box(std::int64_t& value, const SpinBox& options) {
    return spin_value(value, options.size, ImGuiDataType_S64, options.drag_speed, options.minimum, options.maximum, options.grid,
                      value_format({}, "%lld", options.suffix));
}

Response spin_box(float& speed, const SpeedSpinBox& options) {
    return spin_value(speed, options.size, ImGuiDataType_Float, 0.01f, options.minimum, options.maximum, options.grid,
                      value_format(options.prefix, "%.2f", {}));
}

Response arrow_text_field(const char* id, std::string& text, ImVec2 size, int& arrow_step) {
    arrow_step = 0;
    const Response response = spin_field(
        size, [&](const char* label) { return ImGui::InputText(label, &text); },
        [&](int step) {
            arrow_step = step;
            return false; // the caller writes the stepped text
        },
        id);
    return response;
}

ImGuiID spin_arrow_id(ImGuiID spin, int step) { return combine_id(spin, step); }

} // namespace pentilay
