/*
 * Forwards Dear ImGui's item, label and log callbacks to the recorder held in the context's
 * TestEngine pointer. set_item_recorder sets that pointer together with the flag that turns item
 * reporting on. Each hook reads it back through recorder_of and does nothing when it is null.
 */
#include "app/item_hooks.h"

#include <imgui_internal.h>

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

pentilay::ItemRecorder* recorder_of(ImGuiContext* context) {
    // TestEngine is an untyped pointer, so this cast holds only while set_item_recorder stores
    // exactly an ItemRecorder* there.
    return context ? static_cast<pentilay::ItemRecorder*>(context->TestEngine) : nullptr;
}

} // namespace

// --- The hooks Dear ImGui calls (declared in imgui_internal.h) ----------------------

void ImGuiTestEngineHook_ItemAdd(ImGuiContext* context, const ImRect& box, ImGuiID id) {
    if (pentilay::ItemRecorder* recorder = recorder_of(context)) recorder->item_added(*context, id, box.Min, box.Max);
}

void ImGuiTestEngineHook_ItemInfo(ImGuiContext* context, ImGuiID id, const char* label, ImGuiItemStatusFlags flags) {
    if (pentilay::ItemRecorder* recorder = recorder_of(context)) recorder->item_info(*context, id, label ? label : "", flags);
}

void ImGuiTestEngineHook_Log(ImGuiContext* context, const char* format, ...) {
    pentilay::ItemRecorder* recorder = recorder_of(context);
    if (!recorder) return;
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    // A longer message is cut to 511 characters plus the terminator.
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    recorder->log(*context, text);
}

const char* ImGuiTestEngine_FindItemDebugLabel(ImGuiContext* context, ImGuiID id) {
    const pentilay::ItemRecorder* recorder = recorder_of(context);
    // The pointer is passed on uncopied, so the recorder must keep the label's storage alive.
    return recorder ? recorder->label_of(id) : nullptr;
}

namespace pentilay {

void set_item_recorder(ImGuiContext& context, ItemRecorder* recorder) {
    context.TestEngine = recorder;
    context.TestEngineHookItems = recorder != nullptr;
}

// Call this right after the widget's item: the flags come from LastItemData, which the next item
// overwrites.
void report_item(ImGuiID id, std::string_view label, int extra_status_flags) {
    ImGuiContext& g = *GImGui; // the name Dear ImGui's macro expects
    if (!g.TestEngineHookItems) return;
    const std::string text(label); // the hook wants a terminated string
    IMGUI_TEST_ENGINE_ITEM_INFO(id, text.c_str(), g.LastItemData.StatusFlags | extra_status_flags);
}

} // namespace pentilay
