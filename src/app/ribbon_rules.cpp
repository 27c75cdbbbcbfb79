/*
 * Answers the ribbon's questions about what is enabled, shown and worded, and how wide things are,
 * without drawing anything. App::show_ribbon fills one RibbonState per frame, and the drawing code
 * passes it in here button by button. Text is measured by the callers, who hand in the widths.
 * Nothing is kept between calls, so their order does not matter.
 */
#include "app/ribbon_rules.h"

#include "lang/tr.h"
#include "model/path_text.h"

#include <algorithm>

namespace pentilay {

bool ribbon_button_enabled(RibbonButton button, const RibbonState& state) {
    switch (button) {
    case RibbonButton::New:
    case RibbonButton::Open:
    case RibbonButton::Save:
    case RibbonButton::SaveAs:
    case RibbonButton::Install:
    case RibbonButton::Play:
    case RibbonButton::AddAction: return !state.busy();
    case RibbonButton::Recent: return !state.busy() && !state.recent_empty;
    case RibbonButton::Record: return !state.playing;
    case RibbonButton::Stop: return state.busy();
    case RibbonButton::Undo: return !state.busy() && state.can_undo;
    case RibbonButton::Redo: return !state.busy() && state.can_redo;
    case RibbonButton::DeleteAll: return !state.busy() && !state.list_empty;
    case RibbonButton::KeyMacros: return !state.recording;
    case RibbonButton::Shortcuts:
    case RibbonButton::Language:
    case RibbonButton::Settings:
    case RibbonButton::About: return true;
    }
    // Reached only by a value that is no enumerator, which counts as disabled.
    return false;
}

bool ribbon_button_shown(RibbonButton button, const RibbonState& state) {
    return button != RibbonButton::Install || !state.installed;
}

bool ribbon_button_is_danger(RibbonButton button) { return button == RibbonButton::DeleteAll; }

std::string_view record_button_label(bool recording) { return recording ? tr("Stop rec.") : tr("Record"); }

float ribbon_tab_width(float label_width) { return label_width + 36.0f; }

float add_action_menu_width(float widest_label, bool any_icon) {
    // A widest label of 100 gives 162 with icons; without them 136 is raised to 150.
    return std::max(150.0f, widest_label + (any_icon ? 62.0f : 36.0f));
}

// The 36 clears the icon, 16 wide and centred at 18.
float add_action_menu_label_x(bool has_icon) { return has_icon ? 36.0f : 10.0f; }

float recent_menu_width(float widest_name) { return std::max(180.0f, widest_name + 66.0f); }

float ribbon_group_caption_width(float content_width) { return std::max(content_width, 260.0f); }

std::string recent_display_name(const std::filesystem::path& path) { return path_to_utf8_lossy(path.filename()); }

} // namespace pentilay
