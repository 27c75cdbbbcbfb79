// The ribbon's tab row and its buttons, and the commands they return (ribbon_command.h).
// The ribbon holds the settings lock while it draws the "PLAYBACK" and "OPTIONS" groups;
// its command is carried out after that lock is released.

#include "app/ribbon.h"

#include "app/app.h"
#include "app/item_hooks.h"
#include "app/ribbon_colours.h"
#include "app/ribbon_groups.h"
#include "app/widget_support.h"
#include "app/widgets.h"
#include "hook/run_control.h"
#include "lang/languages.h"
#include "lang/tr.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace pentilay {

using namespace widget_support;
using namespace ribbon_colours;

namespace {

constexpr TextFont kTabFont{FontFamily::Proportional, 14};

// The 32 is also the height that draw_ribbon_tabs gives each tab, so the two have to change
// together.
PanelShape tabs_panel(const ThemePalette& palette) { return {"tabs", 32.0f, palette.bg, {8, 8, 0, 0}}; }
// The selected tab is filled with the same surface_low, which makes it run into this panel, and
// draw_ribbon_button picks readable icon colours against it. Another colour here has to be carried
// to both places.
PanelShape ribbon_panel(const ThemePalette& palette) { return {"ribbon", 96.0f, palette.surface_low, {10, 10, 6, 4}}; }

// For commands that need no payload: the state stays empty and the index 0, and run_ribbon_command
// reads neither for these kinds.
RibbonCommand plain(RibbonCommand::Kind kind) { return RibbonCommand{kind, std::nullopt, 0}; }

// A plain ribbon button by its place in the enable matrix; true when clicked.
bool matrix_button(RibbonButton button, IconKind icon, Color colour, std::string_view label, const RibbonState& state,
                   std::string_view tooltip = {}) {
    // The two false values are has_dropdown and open: these buttons have no menu. Enabling and the
    // danger look both come from the rules for `button`, so a caller cannot draw a button in a
    // state that contradicts the matrix.
    const Response response = draw_ribbon_button(
        {icon, colour, label, ribbon_button_enabled(button, state), false, false, ribbon_button_is_danger(button)});
    hover_tooltip(response, tooltip);
    return response.clicked;
}

// A separator between two groups of buttons on one row.
void next_group() {
    // SameLine is needed on both sides: the first keeps the separator beside the last button, the
    // second keeps the next group beside the separator. Callers therefore must not end a group
    // with a SameLine of their own.
    ImGui::SameLine();
    ribbon_separator();
    ImGui::SameLine();
}

// `command` is written only on a click and otherwise left as it came, so the buttons can be drawn
// one after another without any of them clearing an earlier result.
void draw_file_tab(const RibbonInputs& inputs, std::optional<RibbonCommand>& command) {
    using Kind = RibbonCommand::Kind;
    const RibbonState& state = inputs.state;
    if (matrix_button(RibbonButton::New, IconKind::New, file_blue, tr("New"), state)) command = plain(Kind::New);
    ImGui::SameLine();
    if (matrix_button(RibbonButton::Open, IconKind::Open, orange, tr("Open"), state)) command = plain(Kind::Open);
    ImGui::SameLine();
    if (matrix_button(RibbonButton::Save, IconKind::Save, file_blue, tr("Save"), state, tr("Ctrl + S")))
        command = plain(Kind::Save);
    ImGui::SameLine();
    if (matrix_button(RibbonButton::SaveAs, IconKind::SaveAs, file_blue, tr("Save as"), state, tr("Ctrl + Shift + S")))
        command = plain(Kind::SaveAs);
    next_group();
    // The body runs only while the menu is open. end_ribbon_dropdown belongs inside it, because
    // ImGui wants EndPopup only after a begin that returned true.
    if (begin_ribbon_dropdown(IconKind::Open, orange, tr("Recent"),
                              ribbon_button_enabled(RibbonButton::Recent, state))) {
        if (const std::optional<RecentChoice> choice = draw_recent_menu(inputs.recent)) {
            // The choice's index counts within inputs.recent, this frame's copy of the list. It
            // travels on in the command, whose kind tells whether that entry is opened or removed.
            const Kind kind = choice->kind == RecentChoice::Kind::Open ? Kind::OpenRecent : Kind::RemoveRecent;
            command = RibbonCommand{kind, std::nullopt, choice->index};
        }
        end_ribbon_dropdown();
    }
    // The separator is drawn inside the condition as well, so that the row does not end in a lone
    // separator once the program is installed.
    if (ribbon_button_shown(RibbonButton::Install, state)) {
        next_group();
        if (matrix_button(RibbonButton::Install, IconKind::Install, success_green, tr("Install on this PC"), state))
            command = plain(Kind::Install);
    }
}

// Shared by two tabs: with Record between the buttons on "Record and edit", without it on
// "Playback". It ends without SameLine because both callers go on with next_group, which starts
// with one.
void draw_play_and_stop(const RibbonState& state, bool with_record, std::optional<RibbonCommand>& command) {
    using Kind = RibbonCommand::Kind;
    if (matrix_button(RibbonButton::Play, IconKind::Play, success_green, tr("Play"), state)) command = plain(Kind::Play);
    ImGui::SameLine();
    if (with_record) {
        // One button serves both directions. Its label follows this frame's state, but whether a
        // recording starts or stops is settled in run_ribbon_command from the engine's own flag.
        if (matrix_button(RibbonButton::Record, IconKind::Record, danger_red, record_button_label(state.recording), state))
            command = plain(Kind::RecordToggle);
        ImGui::SameLine();
    }
    if (matrix_button(RibbonButton::Stop, IconKind::Stop, stop_blue, tr("Stop"), state)) command = plain(Kind::Stop);
}

void draw_record_tab(const RibbonState& state, std::optional<RibbonCommand>& command) {
    using Kind = RibbonCommand::Kind;
    draw_play_and_stop(state, true, command);
    next_group();
    // Assigned only when the group returned something. Assigning the empty optional directly would
    // wipe out a Play, Record or Stop click stored just before.
    if (std::optional<RibbonCommand> added = draw_add_action_group(ribbon_button_enabled(RibbonButton::AddAction, state)))
        command = std::move(added);
    next_group();
    if (matrix_button(RibbonButton::Undo, IconKind::Undo, grey, tr("Undo"), state, tr("Ctrl + Z")))
        command = plain(Kind::Undo);
    ImGui::SameLine();
    if (matrix_button(RibbonButton::Redo, IconKind::Redo, grey, tr("Redo"), state, tr("Ctrl + Y")))
        command = plain(Kind::Redo);
    ImGui::SameLine();
    if (matrix_button(RibbonButton::DeleteAll, IconKind::Trash, grey, tr("Delete all"), state))
        command = plain(Kind::DeleteAll);
}

void draw_playback_tab(Engine& engine, const RibbonState& state, std::optional<RibbonCommand>& command) {
    // Drawn before the lock is taken: these buttons need only `state`, not the settings.
    draw_play_and_stop(state, false, command);
    next_group();
    // The two groups edit the live settings: one lock around both, so that a run
    // starting on another thread sees all of the old values or all of the new ones.
    engine.settings.with_locked([](Settings& settings) {
        draw_playback_group(settings);
        next_group();
        draw_options_group(settings);
    });
}

void draw_other_tab(const RibbonState& state, std::optional<RibbonCommand>& command) {
    using Kind = RibbonCommand::Kind;
    if (matrix_button(RibbonButton::Shortcuts, IconKind::Keyboard, teal, tr("Shortcuts"), state))
        command = plain(Kind::Shortcuts);
    ImGui::SameLine();
    if (matrix_button(RibbonButton::KeyMacros, IconKind::Keyboard, purple, tr("Key macros"), state))
        command = plain(Kind::KeyMacros);
    ImGui::SameLine();
    if (matrix_button(RibbonButton::Language, IconKind::Language, green, tr("Language"), state))
        command = plain(Kind::Language);
    ImGui::SameLine();
    if (matrix_button(RibbonButton::Settings, IconKind::Settings, grey, tr("Settings"), state))
        command = plain(Kind::Settings);
    ImGui::SameLine();
    if (matrix_button(RibbonButton::About, IconKind::About, current_palette().accent, tr("About"), state))
        command = plain(Kind::About);
}

} // namespace

// =====================================================================================
// Drawing

void draw_ribbon_tabs(std::uint8_t& tab) {
    const ThemePalette p = current_palette();
    // The position in this array is the tab number that draw_ribbon_content switches on, so
    // reordering the labels means reordering its cases too.
    const std::array<std::string_view, 4> labels{tr("File"), tr("Record and edit"), tr("Playback"), tr("Other")};
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2, 2));
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        const std::string_view label = labels[i];
        const ImVec2 text = measure_text(kTabFont, label);
        const ImGuiID id = next_auto_id("ribbon-tab");
        // The tab's width comes from its translated label. A label 40 wide gives a tab 76 wide,
        // and since the text is centred below, 18 points stay free on either side.
        const Response response = sense_item(id, ImVec2(ribbon_tab_width(text.x), 32), true);
        // Read before this tab's own click is handled at the end of the pass, so a newly clicked
        // tab is painted as selected from the next frame on.
        const bool selected = tab == i;
        ImDrawList& painter = *ImGui::GetWindowDrawList();
        const ImRect r = rect_of(response);
        Color ink = mix_color(p.text, p.bg, 0.25f);
        if (selected) {
            // The fill reaches one point below the tab and only its top corners are rounded, so
            // that no seam shows between the tab and the panel of the same colour under it.
            painter.AddRectFilled(ImVec2(r.Min.x, r.Min.y + 2), ImVec2(r.Max.x, r.Max.y + 1), p.surface_low.packed(), 5,
                                  ImDrawFlags_RoundCornersTop);
            // The columns of pixels the tab's edges fall in (tabs after the first start
            // between pixels); AddLine strokes half a point right of what it is given.
            const float left = std::floor(r.Min.x), right = std::ceil(r.Max.x) - 1;
            // With edges at 82.4 and 158.6, left becomes 82 and right becomes 159 - 1 = 158, so
            // both borders sit on whole pixel columns inside the fill instead of blurring over
            // two.
            painter.AddLine(ImVec2(left, r.Min.y + 6), ImVec2(left, r.Max.y + 1), p.border.packed());
            painter.AddLine(ImVec2(right, r.Min.y + 6), ImVec2(right, r.Max.y + 1), p.border.packed());
            ink = p.text;
        } else if (response.hovered) {
            painter.AddRectFilled(ImVec2(r.Min.x, r.Min.y + 4), ImVec2(r.Max.x, r.Max.y - 4), p.bg_shade.packed(), 4);
        }
        paint_text(painter, ImVec2(r.GetCenter().x - text.x / 2, r.GetCenter().y + 1 - text.y / 2), kTabFont, ink, label);
        report_item(id, label, ImGuiItemStatusFlags_Checkable | (selected ? ImGuiItemStatusFlags_Checked : 0));
        // The cast loses nothing, since i is at most 3. `tab` belongs to the caller, so the choice
        // lasts beyond this frame.
        if (response.clicked) tab = static_cast<std::uint8_t>(i);
    }
    ImGui::PopStyleVar();
}

std::optional<RibbonCommand> draw_ribbon_content(Engine& engine, std::uint8_t tab, const RibbonInputs& inputs) {
    std::optional<RibbonCommand> command;
    // Space between buttons on a row. Settings groups and menus push their own spacing on top of
    // it, and the matching PopStyleVar must be reached on every path out of the switch.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2, 2));
    switch (tab) {
    case 0: draw_file_tab(inputs, command); break;
    case 1: draw_record_tab(inputs.state, command); break;
    case 2: draw_playback_tab(engine, inputs.state, command); break;
    // Takes tab 3 and also any larger number, so an unexpected value still shows a row of buttons.
    default: draw_other_tab(inputs.state, command); break;
    }
    ImGui::PopStyleVar();
    return command;
}

// Works in two passes: the first collects the names and finds the widest, the second draws the
// rows. The width has to be known before the first row is placed, because all rows share it.
std::optional<RecentChoice> draw_recent_menu(std::span<const std::filesystem::path> recent) {
    const ThemePalette p = current_palette();
    std::vector<std::string> names;
    names.reserve(recent.size());
    float widest = 0;
    for (const std::filesystem::path& path : recent) {
        names.push_back(recent_display_name(path));
        widest = std::max(widest, measure_text(body_font, names.back()).x);
    }
    // A widest name of 200 gives 266. The text then ends at 210 and the remove button starts at
    // 266 - 31 = 235, which leaves 25 points between them. A name of 100 gives 166, which is
    // raised to 180.
    const float width = recent_menu_width(widest);
    const Color remove_hot = mix_color(p.accent_tint_light, danger_red, 0.35f);

    std::optional<RecentChoice> choice;
    // No vertical gap between rows, so the pointer moves from one straight to the next. The
    // horizontal spacing is kept as it was.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0));
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Read before the row is submitted, since submitting it moves the cursor on. The 16 below
        // is half the row height of 32, which centres the remove button vertically.
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const ImVec2 bin_centre(at.x + width - 18, at.y + 16);
        const ImRect bin_rect(bin_centre - ImVec2(13, 13), bin_centre + ImVec2(13, 13));
        // The remove button first, so that it, not the row under it, takes the pointer.
        const ImGuiID bin_id = combine_id(ImGui::GetID("bin"), static_cast<int>(i));
        const Response bin = sense_rect(bin_id, bin_rect, true);
        const ImGuiID row_id = next_auto_id("recent-row");
        const Response row = sense_item(row_id, ImVec2(width, 32), true);
        // Asks about the item submitted last, the row. Rows scrolled out of view skip the painting
        // but are still sensed and reported.
        if (ImGui::IsItemVisible()) {
            ImDrawList& painter = *ImGui::GetWindowDrawList();
            // The remove button takes the pointer away from the row, so its hover is tested too.
            // Otherwise the row's highlight would go out as the pointer reached the button.
            if (row.hovered || bin.hovered) painter.AddRectFilled(row.min, row.max, p.accent_tint_light.packed(), 4);
            if (bin.hovered) painter.AddRectFilled(bin_rect.Min, bin_rect.Max, remove_hot.packed(), 4);
            paint_label(painter, row.min.x + 10, (row.min.y + row.max.y) / 2, body_font, p.text, names[i]);
            paint_icon(painter, bin_centre, 16, IconKind::Trash, bin.hovered ? danger_red : p.text_secondary);
        }
        report_item(row_id, names[i]);
        report_item(bin_id, tr("Remove from the list"));
        hover_tooltip(bin, tr("Remove from the list"));
        if (bin.clicked) {
            // Only recorded here. The entry is erased after drawing, from the settings and not
            // from this copy, so the remaining passes of the loop still see an unchanged list.
            choice = RecentChoice{i, RecentChoice::Kind::Remove};
        } else if (row.clicked) {
            choice = RecentChoice{i, RecentChoice::Kind::Open};
            // Has to happen here, inside the popup, because it closes whichever popup is current.
            close_ribbon_menu();
        }
    }
    ImGui::PopStyleVar();
    return choice;
}

// =====================================================================================
// The frame's steps and the commands

void App::show_ribbon_tabs(AppFrame& frame) {
    // ribbon_tab goes in by reference: a click changes the App's member, which show_ribbon reads
    // to choose the content.
    frame.layout.top(tabs_panel(frame.palette), [&] { draw_ribbon_tabs(ribbon_tab); });
}

void App::show_ribbon(AppFrame& frame) {
    // Copied under a short lock, so the menu can be drawn without holding it. inputs.recent is
    // only a view of this vector, which must therefore outlive the drawing below.
    const std::vector<std::filesystem::path> recent =
        std::as_const(engine->settings).with_locked([](const Settings& settings) { return settings.recent; });
    // Taken after the settings lock has been released, so the two locks are never held together
    // here.
    const bool list_empty =
        std::as_const(engine->actions).with_locked([](const ActionList& actions) { return actions.empty(); });
    RibbonInputs inputs;
    // Filled by position, in the order recording, playing, installed, can_undo, can_redo,
    // list_empty, recent_empty. All are bool, so two swapped values would still compile and enable
    // the wrong buttons.
    inputs.state = RibbonState{frame.recording,         frame.playing, installed, history.undo_steps() > 0,
                               history.redo_steps() > 0, list_empty,    recent.empty()};
    inputs.recent = recent;

    // Declared outside the lambda so that it survives the panel and can be carried out once
    // drawing is over.
    std::optional<RibbonCommand> command;
    frame.layout.top(ribbon_panel(frame.palette), [&] { command = draw_ribbon_content(*engine, ribbon_tab, inputs); });
    // The Playback tab's settings lock is released here: the command may take it again,
    // open a dialog or ask a question.
    if (command) run_ribbon_command(*command);
}

void App::run_ribbon_command(const RibbonCommand& command) {
    using Kind = RibbonCommand::Kind;
    switch (command.kind) {
    case Kind::Play: play_main_macro(engine); break;
    case Kind::RecordToggle:
        // Asks the engine again instead of using the frame's copy, because the recording may have
        // started or ended since that copy was taken.
        if (engine->recording.load()) stop_recording(*engine, StopFrom::Window);
        else start_recording(*engine);
        break;
    case Kind::Stop:
        // A running recording is ended through stop_recording, which is told that the stop came
        // from the window. stop_everything is reached only when nothing is being recorded.
        if (engine->recording.load()) stop_recording(*engine, StopFrom::Window);
        else stop_everything(*engine);
        break;
    case Kind::AddAction:
        // An AddAction command without a state does nothing. The test also has to precede the
        // dereference, since the optional is empty for the other kinds.
        if (command.state) open_editor(false, insertion_index(), *command.state);
        break;
    case Kind::AddLoop: add_loop(); break;
    case Kind::DeleteAll: delete_all(); break;
    case Kind::New: new_macro(); break;
    case Kind::Open: open_dialog(); break;
    case Kind::Save: save_macro(false); break;
    case Kind::SaveAs: save_macro(true); break;
    case Kind::OpenRecent: open_recent(command.index); break;
    case Kind::RemoveRecent:
        // The index dates from the copy made for drawing and the live list may have become shorter
        // since. The bound is therefore checked under the same lock as the erase: index 3 in a
        // list of 3 changes nothing.
        engine->settings.with_locked([&](Settings& settings) {
            if (command.index < settings.recent.size())
                settings.recent.erase(settings.recent.begin() + static_cast<std::ptrdiff_t>(command.index));
        });
        break;
    case Kind::Undo: undo_redo(UndoOrRedo::Undo); break;
    case Kind::Redo: undo_redo(UndoOrRedo::Redo); break;
    case Kind::Install: install_on_this_pc(); break;
    case Kind::Shortcuts: shortcuts_open = true; break;
    case Kind::KeyMacros: open_key_macros_window(); break;
    case Kind::Language:
        // The list is fetched on each opening, so the window shows the languages installed now,
        // and the message left from an earlier visit is dropped.
        languages = installed_languages();
        language_message.reset();
        language_open = true;
        break;
    case Kind::Settings:
        // Read again on each opening, so the window starts from what the services report and not
        // from a value remembered earlier.
        run_at_startup = services.run_value_present();
        settings_open = true;
        break;
    case Kind::About:
        about_message.reset();
        about_open = true;
        break;
    }
}

} // namespace pentilay
