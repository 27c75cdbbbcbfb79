/*
 * Draws a dialog as two windows, placed anew on each call: a dimming layer over the whole screen
 * rectangle, then a centred window with the title bar and the caller's content. The content runs
 * within the call, so what it records is ready when the call returns. The close button's click
 * comes back as the result.
 */
#include "app/dialogs/dialog_host.h"

#include "app/icons.h"
#include "app/numpad_state.h"
#include "app/widgets.h"

#include <imgui_internal.h>

#include <string>

namespace pentilay {
namespace {

constexpr ImGuiWindowFlags layer_flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav;

IconKind title_icon(ModalIcon icon) {
    switch (icon) {
    case ModalIcon::Keyboard: return IconKind::Keyboard;
    case ModalIcon::Language: return IconKind::Language;
    case ModalIcon::Settings: return IconKind::Settings;
    case ModalIcon::About: return IconKind::About;
    }
    return IconKind::About;
}

} // namespace

bool draw_dialog(ModalWindow window, const AppFrame& frame, const std::function<void(float)>& content) {
    const ModalWindowInfo& info = modal_window_info(window);
    const ThemePalette& p = frame.palette;
    const std::string id(info.id);

    ImGui::SetNextWindowPos(frame.screen.Min);
    ImGui::SetNextWindowSize(frame.screen.GetSize());
    // ImGui's style colours run from 0 to 1, so the alpha of 0 to 255 is divided.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0, 0, 0, dim_alpha(p.dark) / 255.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    // A click on the layer must not raise it over the window.
    ImGui::Begin(("modal-bg" + id).c_str(), nullptr, layer_flags | ImGuiWindowFlags_NoBringToFrontOnFocus);
    // The layer is raised before the dialog, so when both appear in the same frame the dialog ends
    // up on top.
    if (ImGui::IsWindowAppearing()) ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    ImGui::End();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();

    const float width = modal_width(window, frame.screen.GetWidth(), numpad_shown.load());
    ImGui::SetNextWindowPos(frame.screen.GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // The width is fixed; a height of 0 leaves it to the content.
    ImGui::SetNextWindowSize(ImVec2(width, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin(("modal-top" + id).c_str(), nullptr, layer_flags | ImGuiWindowFlags_AlwaysAutoResize);
    // Raised once: its own popups (a colour picker, a combo box's list) go above it.
    if (ImGui::IsWindowAppearing()) ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    // The title bar gets a pointer to this local, which is valid only while the bar is drawn
    // below.
    bool close = false;
    const Color accent = info.icon_colour ? Color{(*info.icon_colour)[0], (*info.icon_colour)[1], (*info.icon_colour)[2], 255}
                                          : p.accent;
    const ModalTitleBar bar{width, p.surface, p.border, p.text, p.bg_shade, title_icon(info.icon),
                            accent, modal_title(window), info.id, &close};
    ImGui::PushID(("modal" + id).c_str());
    // 36 is the title bar frame's margin of 18 on the left and on the right.
    modal_title_bar(bar, [&] { content(width - 36); });
    ImGui::PopID();
    ImGui::End();
    ImGui::PopStyleVar();
    return close;
}

} // namespace pentilay
