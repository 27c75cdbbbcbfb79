#pragma once
// Dear ImGui's item hooks, and the recorder that tests plug into them.
//
// Dear ImGui is built with IMGUI_ENABLE_TEST_ENGINE in every build, the program's too:
// each widget then reports its identifier and rectangle (ItemAdd) and its label and
// status flags (ItemInfo) through hooks defined in item_hooks.cpp. The hooks run only
// while a context's TestEngineHookItems is set, which set_item_recorder does; the
// program installs no recorder, so in it the hooks cost one flag test per widget.
//
// The program's own widgets report the text they show with report_item, since Dear
// ImGui's label convention ("##" hides the rest) does not apply to them.

#include <imgui.h>

#include <string_view>

namespace pentilay {

class ItemRecorder {
public:
    virtual ~ItemRecorder() = default;
    // An item took its place; called again for the same identifier when a widget
    // reports a second box (its behaviour's box), which is then the one to use.
    virtual void item_added(ImGuiContext& context, ImGuiID id, ImVec2 min, ImVec2 max) = 0;
    // The item's label and Dear ImGui's ImGuiItemStatusFlags (with the Checkable,
    // Checked, Openable and Opened flags of the test engine).
    virtual void item_info(ImGuiContext& context, ImGuiID id, const char* label, int status_flags) = 0;
    virtual void log(ImGuiContext& context, const char* text) = 0;
    // The label recorded for `id`, for Dear ImGui's debug tools; null when none.
    virtual const char* label_of(ImGuiID id) const = 0;
};

// Installs `recorder` on `context` (null removes it). The recorder must outlive its
// installation.
void set_item_recorder(ImGuiContext& context, ItemRecorder* recorder);

// Reports the last item's shown label (any text; nothing in it is interpreted) and
// status flags beyond Dear ImGui's own. Does nothing without a recorder.
void report_item(ImGuiID id, std::string_view label, int extra_status_flags = 0);

} // namespace pentilay
