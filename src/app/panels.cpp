#include "app/panels.h"

#include "app/theme.h"

#include <algorithm>
#include <cfloat>
#include <string>

namespace pentilay {

namespace {

constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                         ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                                         ImGuiWindowFlags_NoScrollWithMouse;

// The height a content-sized window had when it was last drawn (0 before that).
float last_height(const std::string& name) {
    const ImGuiWindow* window = ImGui::FindWindowByName(name.c_str());
    return window ? window->Size.y : 0.0f;
}

} // namespace

void PanelLayout::begin(const PanelShape& shape, Edge edge) {
    const std::string name(shape.id);
    const float width = remaining_.GetWidth();
    ImVec2 position = remaining_.Min;
    ImGuiWindowFlags flags = kPanelFlags;
    if (edge == Edge::Central) {
        ImGui::SetNextWindowSize(remaining_.GetSize());
    } else if (shape.height) {
        ImGui::SetNextWindowSize(ImVec2(width, *shape.height));
        if (edge == Edge::Bottom) position.y = remaining_.Max.y - *shape.height;
    } else {
        // As high as its content, as wide as the window.
        ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0.0f), ImVec2(width, FLT_MAX));
        flags |= ImGuiWindowFlags_AlwaysAutoResize;
        if (edge == Edge::Bottom) position.y = remaining_.Max.y - last_height(name);
    }
    ImGui::SetNextWindowPos(position);

    ImGui::PushStyleColor(ImGuiCol_WindowBg, to_vec4(shape.fill));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(shape.margins.left, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1.0f, 1.0f));
    ImGui::Begin(name.c_str(), nullptr, flags);
    ImGui::PopStyleVar(4);
    ImGui::PopStyleColor();

    // Dear ImGui pads both sides alike: the right and the top margin are set here.
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const float right_shift = shape.margins.right - shape.margins.left;
    window->WorkRect.Max.x -= right_shift;
    window->ContentRegionRect.Max.x -= right_shift;
    // The top margin is a part of the content, which starts at the window's top edge.
    window->DC.CursorPos.y += shape.margins.top;
    window->DC.CursorMaxPos.y = std::max(window->DC.CursorMaxPos.y, window->DC.CursorPos.y);
}

void PanelLayout::end(const PanelShape& shape, Edge edge) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // The bottom margin belongs to the content, so that a content-sized panel keeps it.
    window->DC.CursorMaxPos.y += shape.margins.bottom;
    const float height = window->Size.y;
    ImGui::End();

    switch (edge) {
    case Edge::Top: remaining_.Min.y = std::min(remaining_.Max.y, remaining_.Min.y + height); break;
    case Edge::Bottom: remaining_.Max.y = std::max(remaining_.Min.y, remaining_.Max.y - height); break;
    case Edge::Central: remaining_.Min.y = remaining_.Max.y; break;
    }
}

} // namespace pentilay
