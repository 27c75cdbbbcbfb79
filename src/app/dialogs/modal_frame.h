#pragma once
// The frame every modal window of the main window is drawn in: a dimmed layer over the
// whole window, and above it the window with its title bar (modal_title_bar) and the
// content 18 points inside.
//
//   const bool close = show_modal_frame(look, [&](float width) { ... });
//
// `width` is the content's width (the window's less its two margins); `close` tells that
// the title bar's cross was clicked. The App's windows get their look from
// modal_frame_look (modal_rules.h: ids, titles, icons, widths); the action editor makes
// its own (editor_window.cpp).
//
// Layers, per window: two Dear ImGui windows, "modal-bg-<id>" (the dimmed layer: black
// at dim_alpha, covering the screen, taking the pointer so that nothing under it
// reacts; a click on it closes nothing) and "modal-top-<id>" (the window). Both are
// raised every frame in the order they are drawn, so a later window lies on top of an
// earlier one whatever was shown or clicked before; the popups a window opened (its
// combo lists, its colour pickers) are raised above it again.
//
// Placement follows modal_position and modal_placement_after: centred until the
// window's third stable frame, then held by its top edge. The record lives in the
// dimmed layer's per-window memory.
//
// UI thread, inside a frame. Windows may nest (a notice over a dialog): each begin has
// its end.

#include "app/color.h"
#include "app/icons.h"
#include "app/modal_rules.h"
#include "app/theme.h"

#include <imgui.h>

#include <string_view>

namespace pentilay {

struct ModalFrameLook {
    std::string_view id;    // the toolkit id; "modal-bg", "modal-top" and "modal" are prefixed to it
    std::string_view title; // shown as it is (already translated)
    IconKind icon = IconKind::About;
    Color icon_colour;
    float width = 300;    // the whole window
    bool outlined = true; // the theme's window border (the action editor has none)
};

// The look of one of the App's windows on a screen `screen_width` wide.
ModalFrameLook modal_frame_look(ModalWindow window, float screen_width, const ThemePalette& palette, bool numpad_shown);

// The content's width inside a window `window_width` wide.
constexpr float modal_content_width(float window_width) { return window_width - 36; }

void begin_modal_frame(const ModalFrameLook& look);
// Answers whether the title bar's close button was clicked.
bool end_modal_frame();

template <typename Content> bool show_modal_frame(const ModalFrameLook& look, Content&& content) {
    begin_modal_frame(look);
    content(modal_content_width(look.width));
    return end_modal_frame();
}

// The next frame of window `id` opens centred, as a new window does, even when the last
// one was drawn in the frame before.
void reset_modal_placement(std::string_view id);

// Whether window `id`, drawn in this frame, is not shown yet or its height is still one
// frame behind its content (Dear ImGui fits a window to its content of the frame before).
bool modal_frame_settling(std::string_view id);

// Escape and Enter pressed in this frame (not their repeats).
bool escape_pressed();
bool enter_pressed();

} // namespace pentilay
