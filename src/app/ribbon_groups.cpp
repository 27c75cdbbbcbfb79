// The ribbon's groups: ADD ACTION, PLAYBACK and OPTIONS.

#include "app/ribbon_groups.h"

#include "app/editor_state.h"
#include "app/ribbon_colours.h"
#include "app/ribbon_rules.h"
#include "app/value_format.h"
#include "app/widget_support.h"
#include "app/widgets.h"
#include "lang/tr.h"

#include <array>
#include <string>

namespace pentilay {

using namespace widget_support;
using namespace ribbon_colours;

namespace {

// Shared by the repeat row and the random speed row. draw_random_speed_option also centres its
// check box by it.
constexpr float kFieldHeight = 28;

// A label beside the fields of a row, greyed with them.
void row_text(std::string_view text, float height) {
    const ThemePalette p = current_palette();
    // area_enabled follows the surrounding BeginDisabled, so the "and" between the two random
    // speeds greys together with its fields without being told.
    row_label(text, height, body_font, area_enabled() ? p.text : p.text_disabled);
}

// The width of the current group's content so far (a group starts its own extent).
float group_content_width(float left) { return ImGui::GetCurrentWindow()->DC.CursorMaxPos.x - left; }

// A dropdown's row chosen in this frame, mapped to the row kinds it stands for.
template <std::size_t N>
std::optional<NewActionRow> dropdown_row(IconKind icon, Color colour, std::string_view label, bool enabled,
                                         const std::array<MenuRow, N>& rows, const std::array<NewActionRow, N>& kinds) {
    // Both arrays have the length N, so a missing entry fails to compile, but their order is not
    // checked: entry i of `kinds` must belong to row i. Choosing "Move", row 1 of the Mouse menu,
    // gives Row::Move.
    const std::optional<std::size_t> chosen = ribbon_dropdown(icon, colour, label, enabled, rows);
    if (!chosen) return std::nullopt;
    return kinds[*chosen];
}

// new_action_state prepares what the editor will show for this kind of row. The index is not used
// by AddAction and stays 0.
RibbonCommand add_action(NewActionRow row) {
    return RibbonCommand{RibbonCommand::Kind::AddAction, new_action_state(row), 0};
}

void draw_repeat_option(Settings& settings) {
    // Done before the spin box is drawn, because its range begins at 1 and a stored 0 would lie
    // outside it.
    if (settings.repeat == 0) settings.repeat = 1;
    row_text(tr("Play the macro"), kFieldHeight);
    ImGui::SameLine();
    spin_box(settings.repeat, SpinBox{ImVec2(90, kFieldHeight), 1, 10'000'000, 1, {}});
    ImGui::SameLine();
    row_text(tr("times"), kFieldHeight);
}

void draw_speed_option(Settings& settings) {
    // The slider has ImGui's frame height and not kFieldHeight, so its label takes that height to
    // stay level with it.
    row_text(tr("Speed"), ImGui::GetFrameHeight());
    ImGui::SameLine();
    // SliderFloat treats its format as a printf pattern, so the finished text goes through
    // literal_format first. It is built before the slider runs and thus shows the speed from
    // before this frame's drag.
    const std::string format = literal_format(format_times(settings.speed));
    ImGui::SetNextItemWidth(160);
    // AlwaysClamp keeps edits between 0.25 and 4. NoInput turns off typing into the slider, whose
    // text is a finished label and not a number format. The "##" gives it an id without a visible
    // label.
    ImGui::SliderFloat("##speed", &settings.speed, 0.25f, 4.0f, format.c_str(),
                       ImGuiSliderFlags_AlwaysClamp | ImGuiSliderFlags_NoInput);
}

void draw_random_speed_option(Settings& settings) {
    // The check box (24 high) sits centred on the 28-high fields beside it.
    const float top = ImGui::GetCursorPosY();
    // Moves the check box down by (28 - 24) / 2 = 2 points.
    ImGui::SetCursorPosY(top + (kFieldHeight - 24) / 2);
    checkbox(tr("Random speed between"), settings.random_speed);
    ImGui::SameLine();
    // SameLine returns to the check box's height, 2 points too low for the fields, so the row's
    // top is restored.
    ImGui::SetCursorPosY(top);
    // Read after the check box has been handled, so ticking it enables the fields in the same
    // frame.
    ImGui::BeginDisabled(!settings.random_speed);
    // This is the same value that the slider in PLAYBACK edits: the fixed speed when random speed
    // is off, the first of the two bounds when it is on.
    spin_box(settings.speed, SpeedSpinBox{});
    ImGui::SameLine();
    row_text(tr("and"), kFieldHeight);
    ImGui::SameLine();
    spin_box(settings.speed_max, SpeedSpinBox{});
    ImGui::EndDisabled();
}

// A settings group: rows `row_gap` apart, 4 points of space above them, then the
// caption at least 260 wide, level with the captions beside it.
template <typename Rows> void settings_group(std::string_view caption, float row_gap, Rows&& rows) {
    ImGui::BeginGroup();
    const float left = ImGui::GetCursorScreenPos().x;
    // Stays pushed until the caption is drawn, because pad_ribbon_group reads the vertical spacing
    // to work out its padding.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6, row_gap));
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + 4);
    rows();
    // Must come after the rows, whose height it measures, and before the caption, which it pushes
    // down.
    pad_ribbon_group();
    // Rows 310 wide give a caption of 310, rows 200 wide one of 260.
    ribbon_group_label(caption, ribbon_group_caption_width(group_content_width(left)));
    ImGui::PopStyleVar();
    ImGui::EndGroup();
}

} // namespace

std::optional<RibbonCommand> draw_add_action_group(bool enabled) {
    using Row = NewActionRow;
    std::optional<RibbonCommand> command;
    ImGui::BeginGroup();
    const float left = ImGui::GetCursorScreenPos().x;

    const std::array<MenuRow, 3> mouse{{{tr("Click"), {}, {}}, {tr("Move"), {}, {}}, {tr("Wheel"), {}, {}}}};
    if (const auto row = dropdown_row(IconKind::Mouse, mouse_blue, tr("Mouse"), enabled, mouse,
                                      std::array{Row::Click, Row::Move, Row::Wheel}))
        command = add_action(*row);
    ImGui::SameLine();

    const std::array<MenuRow, 2> keys{{{tr("Type text"), {}, {}}, {tr("Key press"), {}, {}}}};
    if (const auto row = dropdown_row(IconKind::Keyboard, teal, tr("Text/key"), enabled, keys,
                                      std::array{Row::TypeText, Row::KeyPress}))
        command = add_action(*row);
    ImGui::SameLine();

    // Wait has no menu, so the click itself yields the action.
    if (ribbon_button(IconKind::Wait, orange, tr("Wait"), enabled).clicked) command = add_action(Row::Wait);
    ImGui::SameLine();

    const std::array<MenuRow, 3> detect{
        {{tr("Detect image"), {}, {}}, {tr("Detect text"), {}, {}}, {tr("Detect sound"), {}, {}}}};
    if (const auto row = dropdown_row(IconKind::Image, green, tr("Detect"), enabled, detect,
                                      std::array{Row::DetectImage, Row::DetectText, Row::DetectSound}))
        command = add_action(*row);
    ImGui::SameLine();

    // "Loop" inserts its block at once; the other rows open the editor.
    const std::array<MenuRow, 4> misc{{{tr("Repeat"), IconKind::Loop, purple},
                                       {tr("Loop"), IconKind::LoopForever, purple},
                                       {tr("Run a program"), IconKind::Run, purple},
                                       {tr("Note"), IconKind::Note, grey}}};
    // Calls ribbon_dropdown directly and not through dropdown_row, because one of the rows leads
    // to another kind of command and has no NewActionRow here. The case numbers follow the order
    // of `misc`.
    if (const std::optional<std::size_t> row = ribbon_dropdown(IconKind::Misc, purple, tr("Misc"), enabled, misc)) {
        switch (*row) {
        case 0: command = add_action(Row::Repeat); break;
        case 1: command = RibbonCommand{RibbonCommand::Kind::AddLoop, std::nullopt, 0}; break;
        case 2: command = add_action(Row::RunProgram); break;
        default: command = add_action(Row::Note); break;
        }
    }

    // Measured before the caption is submitted, so it spans exactly the five buttons. No SameLine
    // follows Misc, which lets the caption drop below them.
    ribbon_group_label(tr("ADD ACTION"), group_content_width(left));
    ImGui::EndGroup();
    return command;
}

void draw_playback_group(Settings& settings) {
    settings_group(tr("PLAYBACK"), 6, [&] {
        draw_repeat_option(settings);
        draw_speed_option(settings);
    });
}

void draw_options_group(Settings& settings) {
    settings_group(tr("OPTIONS"), 4, [&] {
        checkbox(tr("Minimize the window while playing"), settings.hide_window);
        draw_random_speed_option(settings);
    });
}

} // namespace pentilay
