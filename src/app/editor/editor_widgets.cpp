/*
 * Implements the labels, fields, gaps and panels shared by the editor's forms, on top of Dear
 * ImGui and its internal window state. NarrowedWidth overrides the right edge that ImGui takes as
 * available and puts it back when destroyed. Each open form panel keeps one such object on a
 * thread-local stack, so begin_form_panel and end_form_panel must be called in pairs, the
 * innermost closed first.
 */
#include "app/editor/editor_widgets.h"

#include "app/item_hooks.h"
#include "app/theme.h"
#include "app/widget_support.h"

#include <misc/cpp/imgui_stdlib.h>

#include <cmath>
#include <memory>
#include <vector>

namespace pentilay {

using namespace widget_support;

namespace {

// The inside of each open form panel, as the available width.
std::vector<std::unique_ptr<NarrowedWidth>>& panel_insides() {
    // Held by pointer because NarrowedWidth can be neither copied nor moved, which a growing
    // vector would require.
    thread_local std::vector<std::unique_ptr<NarrowedWidth>> insides;
    return insides;
}

constexpr float field_height = 28;

} // namespace

NarrowedWidth::NarrowedWidth(float width) {
    ImGuiWindow& window = *ImGui::GetCurrentWindow();
    content_max_x_ = window.ContentRegionRect.Max.x;
    work_max_x_ = window.WorkRect.Max.x;
    // With the cursor at x = 100, a width of 424 puts both right edges at 524.
    window.ContentRegionRect.Max.x = window.WorkRect.Max.x = window.DC.CursorPos.x + width;
}

NarrowedWidth::~NarrowedWidth() {
    ImGuiWindow& window = *ImGui::GetCurrentWindow();
    window.ContentRegionRect.Max.x = content_max_x_;
    window.WorkRect.Max.x = work_max_x_;
}

void vertical_gap(float points) {
    // The next item would otherwise also keep the item spacing below the last one.
    const float spacing = ImGui::GetStyle().ItemSpacing.y;
    // With a spacing of 4, a gap of 8 moves the cursor down 4 here, and the empty Dummy adds its
    // own spacing of 4.
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + points - spacing);
    ImGui::Dummy(ImVec2(0, 0));
}

void form_label(std::string_view text, TextFont font, std::optional<Color> colour) {
    text_item(text, {.font = font, .colour = colour.value_or(current_palette().text)});
}

void cell_label(std::string_view text, ImVec2 cell) {
    const ImVec2 size = measure_text(body_font, text);
    text_item(text, {.colour = current_palette().text,
                     .box = cell,
                     .offset = ImVec2(std::round((cell.x - size.x) / 2), std::round((cell.y - size.y) / 2))});
}

void wrapped_label(std::string_view text, TextFont font, Color colour, float wrap_width) {
    text_item(text, {.font = font, .colour = colour, .wrap = wrap_width});
}

Response small_button(std::string_view label) {
    const TextFont font{FontFamily::Proportional, 13};
    return framed_button(label, {.salt = "small-button", .size = ImVec2(measure_text(font, label).x + 16, 22), .font = font});
}

bool text_field(const char* id, std::string& text, float width, std::string_view hint) {
    ImGui::SetNextItemWidth(std::isfinite(width) ? width : ImGui::GetContentRegionAvail().x);
    // A 14-point font gets a padding of 7 above and below, 28 in all; from 28 points on the
    // padding is 0.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(ImGui::GetStyle().FramePadding.x, std::max(0.0f, (field_height - ImGui::GetFontSize()) / 2)));
    // ImGui needs a null-terminated hint, which a string_view does not promise.
    const std::string hint_text(hint);
    const bool changed = hint.empty() ? ImGui::InputText(id, &text) : ImGui::InputTextWithHint(id, hint_text.c_str(), &text);
    ImGui::PopStyleVar();
    return changed;
}

bool text_area(const char* id, std::string& text, int rows) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 size(ImGui::GetContentRegionAvail().x,
                      ImGui::GetTextLineHeight() * static_cast<float>(rows) + 2 * style.FramePadding.y);
    return ImGui::InputTextMultiline(id, &text, size);
}

void begin_form_panel(float width) {
    const float outer = std::isfinite(width) ? width : ImGui::GetContentRegionAvail().x;
    // A group, so that panels side by side (SameLine) end their line below the tallest.
    ImGui::BeginGroup();
    begin_framed_panel(outer);
    // Comes after the panel has begun, because the width counts from the cursor inside it.
    panel_insides().push_back(std::make_unique<NarrowedWidth>(outer - 20));
}

void end_form_panel() {
    panel_insides().pop_back();
    end_framed_panel();
    ImGui::EndGroup();
}

} // namespace pentilay
