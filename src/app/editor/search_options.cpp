// The pieces the Image and FindText forms share: what to do when found or not, the
// click spot, the time limit, the similarity slider and an additional image's "Then".

#include "app/editor/detection_forms.h"
#include "app/editor/editor_widgets.h"
#include "app/form_rules.h"
#include "app/theme.h"
#include "app/value_format.h"
#include "app/widget_support.h"
#include "app/widgets.h"
#include "lang/tr.h"

#include <imgui_internal.h>

#include <algorithm>
#include <string>

namespace pentilay {

using namespace widget_support;

namespace {

constexpr float choice_column_width = 220;

// A column `width` wide, whatever its content takes.
template <typename Content> void column(float width, Content&& content) {
    // The empty item stretches the group to at least `width`, so what follows on the same line
    // starts at the same place however short the labels are. Content wider than `width` still
    // widens the group.
    ImGui::BeginGroup();
    content();
    ImGui::Dummy(ImVec2(width, 0));
    ImGui::EndGroup();
}

void draw_option_radio(FoundTable table, OnFound& on_found) {
    // The rows depend on the current value as well as on the table. A click writes on_found inside
    // the loop, so the rows after the clicked one already compare with the new value.
    for (const FoundOption& row : found_rows_shown(table, on_found)) {
        if (radio_button(tr(row.label), on_found == row.value).clicked) on_found = row.value;
    }
}

void draw_if_found(FoundTable table, OnFound& on_found) {
    form_label(tr("If found"), {FontFamily::Bold, 14});
    column(choice_column_width, [&] { draw_option_radio(table, on_found); });
}

void draw_offset_spins(Point& offset, bool random) {
    // Both spins share one range. Only its lower end depends on `random`, where the numbers are a
    // distance to either side instead of a shift.
    const SpinBox spin{ImVec2(70, 28), offset_minimum(random), offset_limit, 1, {}};
    row_label(random ? tr("\xC2\xB1 X") : tr("X"), 28);
    ImGui::SameLine();
    spin_box(offset.x, spin);
    ImGui::SameLine();
    row_label(random ? tr("\xC2\xB1 Y") : tr("Y"), 28);
    ImGui::SameLine();
    spin_box(offset.y, spin);
}

void draw_click_spot(const SearchOptions& options) {
    draw_offset_spins(options.offset, options.random && *options.random);
    // A null `random` means that the form offers no random spot: the plain offsets stay and there
    // is no checkbox.
    if (!options.random) return;
    // Only ticking adapts the offset; unticking keeps the numbers. The spins above were drawn with
    // the old state, so their labels and range change in the next frame.
    if (checkbox(tr("Random"), *options.random).changed && *options.random)
        options.offset = offset_when_random_ticked(options.offset, options.default_spread);
}

void draw_if_not_found(const SearchOptions& options) {
    form_label(tr("If not found"), {FontFamily::Bold, 14});
    column(choice_column_width, [&] {
        draw_on_fail_choice(options.on_fail);
        // The click spot is shown only for choices that act at a point. draw_if_found has already
        // run in this frame, so a choice just clicked shows or hides it at once.
        if (!found_acts_at_point(options.on_found)) return;
        vertical_gap(6);
        form_label(options.random && *options.random ? tr("Random spot around the center, up to")
                                                       : tr("Offset from the center"), {FontFamily::Bold, 14});
        draw_click_spot(options);
    });
}

void draw_found_options(const SearchOptions& options) {
    ImGui::BeginGroup();
    draw_if_found(options.table, options.on_found);
    ImGui::EndGroup();
    ImGui::SameLine(0, 8);
    ImGui::BeginGroup();
    draw_if_not_found(options);
    ImGui::EndGroup();
}

void draw_timeout_spin(std::uint64_t& timeout_ms) {
    const SpinBox spin{ImVec2(120, 28), timeout_minimum_ms, timeout_maximum_ms, timeout_grid_ms, " ms", 50};
    // The spin works on signed 64-bit values, so a larger stored time is capped before the cast,
    // which would otherwise make it negative. Only an edit is written back: drawing alone never
    // changes the stored time.
    std::int64_t value = static_cast<std::int64_t>(std::min<std::uint64_t>(timeout_ms, INT64_MAX));
    if (spin_box(value, spin).changed) timeout_ms = static_cast<std::uint64_t>(value);
}

void draw_goto_spin(Then& then) {
    // Drawn as chosen and its click ignored, because the caller shows this row only for a choice
    // that was Goto when the frame began.
    radio_button(tr("Go to action no."), true);
    ImGui::SameLine();
    spin_box(then.goto_number, SpinBox{ImVec2(90, 28), goto_minimum, goto_maximum, 1, {}});
}

} // namespace

void draw_on_fail_choice(OnFail& on_fail) {
    if (radio_button(tr("Continue the macro"), on_fail == OnFail::Continue).clicked) on_fail = OnFail::Continue;
    if (radio_button(tr("Stop the macro"), on_fail == OnFail::Stop).clicked) on_fail = OnFail::Stop;
}

void draw_search_options(const SearchOptions& options) {
    if (options.with_time_limit) {
        vertical_gap(4);
        timeout_row(options.timeout_ms, tr("Give up after"));
    }
    vertical_gap(4);
    draw_found_options(options);
    // Tested after draw_found_options, so the hint matches the choice as this frame's clicks left
    // it.
    if (options.on_found == OnFound::ExitLoop) {
        vertical_gap(4);
        hint_label(tr("When the image appears, the macro stops repeating the loop it is in and goes on after its End "
                      "line."));
    } else if (options.on_found == OnFound::Block) {
        vertical_gap(4);
        hint_label(tr("Drag the actions to play into the block, between this line and its End line. If the image is "
                      "not found, they are skipped."));
    }
}

void timeout_row(std::uint64_t& timeout_ms, std::string_view label) {
    // Zero stands for "no limit", so the tick needs no flag of its own. If the toggle leaves zero,
    // the test below hides the spin in the same frame.
    bool ticked = timeout_ms != 0;
    if (checkbox(label, ticked).changed) timeout_ms = timeout_after_toggle(ticked);
    if (timeout_ms == 0) return;
    ImGui::SameLine();
    draw_timeout_spin(timeout_ms);
}

void draw_similarity_slider(float& threshold) {
    row_label(tr("Similarity"), 28);
    ImGui::SameLine();
    // The value text is digits and a percent sign, which Dear ImGui's format would read
    // as a conversion: it is doubled.
    const std::string format = literal_format(format_percent(threshold));
    ImGui::SetNextItemWidth(240);
    // AlwaysClamp also holds a typed value within 0.1 to 1.0, not just a dragged one.
    ImGui::SliderFloat("##similarity", &threshold, 0.1f, 1.0f, format.c_str(), ImGuiSliderFlags_AlwaysClamp);
}

void draw_then_choice(Then& then) {
    // Read before the radio buttons can change `kind`: the frame in which another choice is
    // clicked still draws the Goto row, and the next frame drops it.
    const bool was_goto = then.kind == Then::Kind::Goto;
    if (radio_button(tr("Continue the macro"), then.kind == Then::Kind::Continue).clicked) then.kind = Then::Kind::Continue;
    if (radio_button(tr("Stop the macro"), then.kind == Then::Kind::Stop).clicked) then.kind = Then::Kind::Stop;
    if (was_goto) draw_goto_spin(then);
}

} // namespace pentilay
