// The Wait, Loop and Run forms.

#include "app/editor/editor_forms.h"
#include "app/editor/editor_widgets.h"
#include "app/form_rules.h"
#include "app/widgets.h"
#include "lang/tr.h"

namespace pentilay {

namespace {

// One duration field with its arrows, then its unit.
void draw_wait_field(const char* id, std::string& text, std::string_view unit) {
    // Stays 0 unless an arrow is used; the text is then rewritten after the field was drawn, so
    // the new number shows in the next frame.
    int step = 0;
    arrow_text_field(id, text, ImVec2(96, 28), step);
    if (step != 0) text = wait_field_arrow(text, step);
    ImGui::SameLine(0, 0);
    cell_label(unit, ImVec2(110, 32));
}

} // namespace

void draw_wait_fields_row(int row, WaitEditor& fields) {
    // Row 0 holds hours and minutes; any other number gives seconds and milliseconds. The caller
    // draws the two rows itself and decides what surrounds them.
    if (row == 0) {
        draw_wait_field("##hours", fields.hours, tr("hours"));
        ImGui::SameLine();
        draw_wait_field("##minutes", fields.minutes, tr("minutes"));
    } else {
        draw_wait_field("##seconds", fields.seconds, tr("seconds"));
        ImGui::SameLine();
        draw_wait_field("##milliseconds", fields.milliseconds, tr("milliseconds"));
    }
}

void draw_loop_count_spin(std::uint32_t& count) {
    // The spin edits a copy, because the count shown can differ from the stored one. The copy is
    // written back whenever the form is drawn, so a stored 0 is changed without a click.
    std::uint32_t shown = loop_count_shown(count);
    spin_box(shown, SpinBox{ImVec2(100, 28), loop_count_spin.minimum, loop_count_spin.maximum, loop_count_spin.step, {}});
    count = shown; // a stored 0 becomes the 1 it shows
}

void draw_loop_editor(std::uint32_t& count) {
    row_label(tr("Play these actions"));
    ImGui::SameLine();
    draw_loop_count_spin(count);
    ImGui::SameLine();
    row_label(tr("times"));
}

RunFormClicks draw_run_target(std::string& path) {
    // The path is edited in place, while Browse is just reported: no dialog is opened here.
    RunFormClicks clicks;
    // The hint is the same in every language.
    text_field("##run-path", path, 300, "C:\\\xE2\x80\xA6\\program.exe  /  https://\xE2\x80\xA6");
    ImGui::SameLine();
    clicks.browse = dialog_button(tr("Browse…")).clicked;
    return clicks;
}

} // namespace pentilay
