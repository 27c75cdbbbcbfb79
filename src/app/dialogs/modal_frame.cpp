/*
 * Draws a modal window as a pair of Dear ImGui windows and carries its placement from one frame to
 * the next. begin_modal_frame draws the dimmed layer, reads the placement record from it, opens
 * the window above and pushes an OpenModal on a per-thread stack. end_modal_frame pops that entry,
 * closes the window, reopens the layer for the shadow and stores the new record. Begins and ends
 * must therefore pair up in nesting order, on one thread and within one frame.
 */
#include "app/dialogs/modal_frame.h"

#include "app/repaint_scheduler.h"
#include "app/widget_support.h"
#include "app/widgets.h"

#include <imgui_internal.h>

#include <cmath>
#include <string>
#include <vector>

namespace pentilay {

using namespace widget_support;

namespace {

// The dimmed layer never comes to the front by itself (a click on it must not lift it
// over its window); the frame raises it.
constexpr ImGuiWindowFlags kDimFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                       ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                                       ImGuiWindowFlags_NoScrollWithMouse;
constexpr ImGuiWindowFlags kWindowFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                          ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize |
                                          ImGuiWindowFlags_NoNav;

IconKind icon_kind(ModalIcon icon) {
    switch (icon) {
    case ModalIcon::Keyboard: return IconKind::Keyboard;
    case ModalIcon::Language: return IconKind::Language;
    case ModalIcon::Settings: return IconKind::Settings;
    case ModalIcon::About: return IconKind::About;
    }
    return IconKind::About;
}

// The drawing code, reset_modal_placement and modal_frame_settling find the windows by these
// names, so a changed prefix must change for all of them.
std::string dim_name(std::string_view id) { return "modal-bg-" + std::string(id); }
std::string top_name(std::string_view id) { return "modal-top-" + std::string(id); }

// What end_modal_frame needs of its begin.
struct OpenModal {
    // Kept so that end_modal_frame can open the same layer again by name.
    std::string dim_name;
    ImGuiWindow* dim = nullptr;
    ImGuiWindow* window = nullptr;
    ImRect screen;
    std::uint64_t frame = 0;
    ModalPlacement record;
    bool close = false;
};

// Used as a stack: the innermost open window is the last entry, and it is the one end_modal_frame
// closes.
std::vector<OpenModal>& open_modals() {
    thread_local std::vector<OpenModal> modals;
    return modals;
}

// The placement record, kept in the dimmed layer's own storage.
const ImGuiID kLastFrameKey = ImHashStr("modal-last-frame");
const ImGuiID kScreenHeightKey = ImHashStr("modal-screen-height");
const ImGuiID kTopKey = ImHashStr("modal-top");
const ImGuiID kFramesKey = ImHashStr("modal-frames");

// Keys not stored yet read as 0, which is what a window gets in its first frame.
ModalPlacement read_placement(const ImGuiStorage& storage) {
    ModalPlacement record;
    record.last_frame = static_cast<std::uint64_t>(storage.GetInt(kLastFrameKey, 0));
    record.screen_height = storage.GetFloat(kScreenHeightKey, 0.0f);
    record.top = storage.GetFloat(kTopKey, 0.0f);
    record.frames = static_cast<std::uint32_t>(storage.GetInt(kFramesKey, 0));
    return record;
}

void store_placement(ImGuiStorage& storage, const ModalPlacement& record) {
    // ImGuiStorage holds no 64-bit integers; the frame number goes in as an int, the type
    // GetFrameCount gives.
    storage.SetInt(kLastFrameKey, static_cast<int>(record.last_frame));
    storage.SetFloat(kScreenHeightKey, record.screen_height);
    storage.SetFloat(kTopKey, record.top);
    storage.SetInt(kFramesKey, static_cast<int>(record.frames));
}

// Follows the chain of parents, so a popup opened from another popup counts too. Comparing each
// parent's root window also covers popups opened inside a child region of `window`.
bool opened_from(const ImGuiWindow* popup, const ImGuiWindow* window) {
    for (const ImGuiWindow* parent = popup->ParentWindow; parent; parent = parent->ParentWindow)
        if (parent->RootWindow == window) return true;
    return false;
}

// The popups that `window` (or a popup of it) opened go back above it, in the order
// they were opened. A popup is sized in frames where it is not drawn yet: the window is
// drawn only on input and requests, so it asks for the frame that shows it.
void raise_popups_of(const ImGuiWindow* window) {
    for (const ImGuiPopupData& popup : GImGui->OpenPopupStack) {
        // An entry has no window until its popup is first begun.
        if (!popup.Window || !opened_from(popup.Window, window)) continue;
        ImGui::BringWindowToDisplayFront(popup.Window);
        if (popup.Window->Appearing || popup.Window->HiddenFramesCannotSkipItems > 0 ||
            popup.Window->HiddenFramesCanSkipItems > 0) {
            request_frame_repaint();
        }
    }
}

// Begin reads these styles, so they are popped right after it and do not reach the contents; the
// caller calls End. A second call in the same frame adds to the same window: the background is
// drawn by the first Begin, so the later `fill` does not show.
void begin_dim_layer(const std::string& name, const ImRect& screen, Color fill) {
    ImGui::SetNextWindowPos(screen.Min);
    ImGui::SetNextWindowSize(screen.GetSize());
    ImGui::PushStyleColor(ImGuiCol_WindowBg, to_vec4(fill));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::Begin(name.c_str(), nullptr, kDimFlags);
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor();
}

} // namespace

ModalFrameLook modal_frame_look(ModalWindow window, float screen_width, const ThemePalette& palette, bool numpad_shown) {
    const ModalWindowInfo& info = modal_window_info(window);
    const Color colour = info.icon_colour ? Color{(*info.icon_colour)[0], (*info.icon_colour)[1], (*info.icon_colour)[2], 255}
                                          : palette.accent;
    // `outlined` is left out and keeps its default, so these windows have the theme's border.
    return {info.id, modal_title(window), icon_kind(info.icon), colour, modal_width(window, screen_width, numpad_shown)};
}

void begin_modal_frame(const ModalFrameLook& look) {
    const ThemePalette p = current_palette();
    const ImGuiViewport& viewport = *ImGui::GetMainViewport();
    OpenModal modal;
    modal.screen = ImRect(viewport.Pos, viewport.Pos + viewport.Size);
    modal.frame = static_cast<std::uint64_t>(ImGui::GetFrameCount());
    modal.dim_name = dim_name(look.id);

    // The dimmed layer takes every click and the pointer's hover off what lies under it.
    begin_dim_layer(modal.dim_name, modal.screen, black.with_alpha(dim_alpha(p.dark)));
    // The pointer has to be taken between Begin and End, while the layer is the current window.
    modal.dim = ImGui::GetCurrentWindow();
    ImGui::BringWindowToDisplayFront(modal.dim);
    sense_rect(text_id("modal-bg", look.id), modal.screen, true);
    modal.record = read_placement(modal.dim->StateStorage);
    ImGui::End();

    const ModalPosition position = modal_position(modal.record, modal.frame, modal.screen.GetHeight());
    // The pivot decides which way the window grows. On a screen 600 high, content growing from 200
    // to 260 moves a centred window's top from 200 to 170; an anchored one keeps its top at 200
    // and its bottom goes from 400 to 460.
    if (position.anchored) {
        ImGui::SetNextWindowPos(ImVec2(modal.screen.GetCenter().x, position.top), ImGuiCond_Always, ImVec2(0.5f, 0.0f));
    } else {
        ImGui::SetNextWindowPos(modal.screen.GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    }
    ImGui::SetNextWindowSize(ImVec2(look.width, 0.0f)); // as high as its content
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, look.outlined ? ImGui::GetStyle().WindowBorderSize : 0.0f);
    ImGui::Begin(top_name(look.id).c_str(), nullptr, kWindowFlags);
    ImGui::PopStyleVar(2);
    modal.window = ImGui::GetCurrentWindow();
    // Raised after the dimmed layer, which puts it above; the other order would cover the window.
    ImGui::BringWindowToDisplayFront(modal.window);

    // Items inside get ids that start from this one instead of the window's own; end_modal_frame
    // pops it.
    ImGui::PushOverrideID(text_id("modal", look.id));
    bool close = false;
    begin_modal_title_bar(ModalTitleBar{look.width, p.surface, p.border, p.text, p.bg_shade, look.icon, look.icon_colour,
                                        look.title, look.id, &close});
    modal.close = close;
    open_modals().push_back(std::move(modal));
}

bool end_modal_frame() {
    end_modal_title_bar();
    ImGui::PopID();
    // Needs a matching begin_modal_frame: back() must not be called on an empty stack.
    OpenModal modal = std::move(open_modals().back());
    open_modals().pop_back();
    const ImRect drawn = modal.window->Rect();
    // begin_modal_frame lifted the window over its open popups as well. They are put back once the
    // content has been drawn.
    raise_popups_of(modal.window);
    ImGui::End();

    // The window's shadow falls on the dimmed layer, outside the window.
    begin_dim_layer(modal.dim_name, modal.screen, black);
    // The layer lies below the window, so the shadow darkens the surroundings and not the window's
    // content.
    paint_window_shadow(drawn, current_visuals().window_rounding, current_visuals().window_shadow);
    ImGui::End();

    store_placement(modal.dim->StateStorage,
                    modal_placement_after(modal.record, modal.frame, modal.screen.Min.y, modal.screen.GetHeight(),
                                          drawn.Min.y, drawn.GetHeight()));
    return modal.close;
}

void reset_modal_placement(std::string_view id) {
    // A window that was not drawn yet has no layer and so no record to reset.
    if (ImGuiWindow* dim = ImGui::FindWindowByName(dim_name(id).c_str())) store_placement(dim->StateStorage, {});
}

bool modal_frame_settling(std::string_view id) {
    const ImGuiWindow* window = ImGui::FindWindowByName(top_name(id).c_str());
    if (!window) return true;
    // The content's bottom is compared with the window's, which works because begin_modal_frame
    // sets no padding. With the window at 100 and 240 high, content reaching 360 is 20 too low, so
    // it is settling; at a height of 260 the difference is 0. Half a point is allowed for
    // rounding.
    return window->Hidden || std::abs(window->DC.CursorMaxPos.y - window->Pos.y - window->Size.y) > 0.5f;
}

bool escape_pressed() { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false); }

bool enter_pressed() { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false); }

} // namespace pentilay
