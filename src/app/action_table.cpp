// The action table in the central panel: one row per action, with its number, icon,
// kind name and summary; selection, drag and drop, the remove button, double click to
// edit and the context menu.
//
//   show_action_table
//     the record shortcut's text          settings lock (before the list: lock order)
//     draw_action_table                   the card, its header, and in its body:
//       draw_action_rows                  under the action-list lock (a const lending)
//         draw_empty_list_hint            an empty list: only this
//         draw_action_row                 each visible row; collects the requests
//         draw_row_context_menu           the open menu, whatever row it belongs to
//         draw_drag_ghost                 foreground layer
//     drop_dragged_row                    the lock again, on its own
//     the row requests                    edit first, then the one context command
//
// Nothing that takes the action-list lock runs while the rows are drawn: a second lock
// of the same mutex on this thread would deadlock. Selection and the drag state are the
// App's; the rules are in table_layout.h.

#include "app/action_summary.h"
#include "app/app.h"
#include "app/icons.h"
#include "app/item_hooks.h"
#include "app/repaint_scheduler.h"
#include "app/text_fit.h"
#include "app/widget_support.h"
#include "engine/key_names.h"
#include "lang/tr.h"

#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <string>
#include <utility>

namespace pentilay {

using namespace widget_support;

namespace {

PanelShape central_panel(const ThemePalette& palette) {
    return {"central_panel", std::nullopt, palette.bg, {8, 8, 12, 6}};
}
constexpr float panel_bottom_margin = 6;
constexpr float header_height = 36;
constexpr TextFont header_font{FontFamily::Bold, 14};
constexpr TextFont number_font{FontFamily::Proportional, 13};
constexpr TextFont row_font{FontFamily::Proportional, 14};
constexpr TextFont hint_font{FontFamily::Proportional, 13};
constexpr float icon_size = 17;
constexpr Color block_guide_hue = Color::hex(0x8E5BC9);

// What the rows asked of the frame; carried out once the list is unlocked.
struct RowRequests {
    std::optional<std::size_t> edit;
    std::optional<std::pair<std::size_t, RowMenuItem>> context;
};

// The App's fields the table changes while it draws.
struct TableState {
    std::optional<std::size_t>& selected;
    bool& scroll_to_selected;
    std::optional<std::size_t>& drag_row;
    std::optional<std::size_t>& drop_row;
    RowDepthCache& depths;
};

// What the table draws from, read before the list is locked.
struct TableInputs {
    const ThemePalette& palette;
    const Engine& engine;
    bool busy = false;
    bool playing = false;
    std::string record_hint; // "Or press F8 ...", empty when it is not shown
};

// The geometry shared by the rows and the ghost.
struct TableGeometry {
    ImRect table;
    float value_x = 0;
};

ImU32 row_fill_colour(RowFill fill, const ThemePalette& p) {
    switch (fill) {
    case RowFill::Dragged: return mix_color(p.surface, p.text, 0.06f).packed();
    case RowFill::Playing: return p.success_tint.packed();
    case RowFill::Selected: return p.accent_tint_strong.packed();
    case RowFill::Hovered: return p.accent_tint_faint.packed();
    case RowFill::Plain: return p.surface.packed();
    }
    return p.surface.packed();
}

float text_width(TextFont font, std::string_view text) { return measure_text(font, text).x; }

// --- Empty list -----------------------------------------------------------------------

void draw_empty_list_hint(const TableInputs& in, const ImRect& body) {
    const ThemePalette& p = in.palette;
    const auto centred_line = [&](float y, TextFont font, Color colour, std::string_view text, std::string_view salt) {
        const ImVec2 size = measure_text(font, text);
        return text_item_at(ImVec2(std::floor(body.GetCenter().x - size.x / 2), y), text,
                            {.font = font, .colour = colour, .box = size, .salt = salt})
            .max.y;
    };
    float y = body.Min.y + 64;
    y = centred_line(y, row_font, p.text, tr("No actions yet. Click a ribbon button above to add one."), "hint");
    if (!in.record_hint.empty()) centred_line(y + 4, hint_font, p.text_secondary, in.record_hint, "hint");
}

// --- One row --------------------------------------------------------------------------

// The summary as the row shows it: one line (a note or a searched text may hold line
// breaks), cut to what fits from `left` to `right`.
std::string fitted_summary(const Action& action, const Platform& platform, float left, float right) {
    return fit_to_width(single_line(summary(action, platform)), summary_max_width(right, left),
                        [](std::string_view text) { return text_width(row_font, text); });
}

// What every row of one frame's body shares.
struct RowsPass {
    const TableInputs& in;
    const TableGeometry& g;
    TableState& state;
    RowRequests& requests;
    std::optional<std::size_t> playing;
    ImGuiID rows_id = 0; // the rows' ids are this combined with the index
    ImGuiID menu_id = 0; // the context menu's popup
};

// The row's own item: what the pointer did to it, applied to the selection, the drag
// and the requests at once, so that this very frame's painting shows it.
Response sense_row(RowsPass& pass, ImGuiID id, const ImRect& row, std::size_t i) {
    TableState& state = pass.state;
    // The remove button drawn over the row takes its own clicks.
    const Response response = sense_rect(id, row, true, ImGuiButtonFlags_AllowItemOverlap);
    ImGui::SetItemAllowOverlap();
    RowEvents events;
    events.clicked = response.clicked;
    events.double_clicked = response.hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
    events.drag_started = response.held && !state.drag_row && ImGui::IsMouseDragging(ImGuiMouseButton_Left);
    events.secondary_clicked = response.hovered && ImGui::IsMouseReleased(ImGuiMouseButton_Right);
    const RowOutcome outcome = row_outcome(events, pass.in.busy);
    if (outcome.select) state.selected = i;
    if (outcome.edit && !pass.requests.edit) pass.requests.edit = i;
    if (outcome.start_drag) {
        state.drag_row = i;
        state.drop_row = i;
    }
    if (outcome.open_context_menu) {
        ImGui::GetCurrentWindow()->StateStorage.SetInt(pass.menu_id, static_cast<int>(i));
        ImGui::OpenPopupEx(pass.menu_id, ImGuiPopupFlags_None);
    }
    const ImGuiIO& io = ImGui::GetIO();
    if (io.MouseDown[ImGuiMouseButton_Left] && state.drag_row && row.Contains(io.MousePos)) state.drop_row = i;
    return response;
}

// Fill, separator, grip, number, block guides, icon, kind name and summary; answers
// what the row shows, for its item's label.
std::string paint_row_cells(const RowsPass& pass, const ImRect& row, std::size_t i, const Action& action,
                            std::uint32_t depth, bool hovered) {
    const ThemePalette& p = pass.in.palette;
    const bool selected = pass.state.selected == i;
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const float centre_y = row.GetCenter().y;

    const RowFill fill = row_fill({pass.state.drag_row == i, pass.playing == i, selected, hovered});
    painter.AddRectFilled(row.Min, row.Max, row_fill_colour(fill, p));
    // AddLine strokes half a point below and right of what it is given: this is the
    // line along y = bottom - 0.5, filling the row's last point of height.
    painter.AddLine(ImVec2(row.Min.x, row.Max.y - 1), ImVec2(row.Max.x, row.Max.y - 1), p.separator.packed(), 1);

    if (selected || hovered) {
        for (const float dx : {0.0f, 4.0f})
            for (const float dy : {-4.0f, 0.0f, 4.0f})
                painter.AddCircleFilled(ImVec2(row.Min.x + 9 + dx, centre_y + dy), 1.1f, p.control_border.packed(), 8);
    }

    const std::string number = std::to_string(i + 1);
    paint_label(painter, row.Min.x + 21, centre_y, number_font, selected ? p.accent : p.text_secondary, number);

    const Color guide = mix_color(p.surface, block_guide_hue, 0.35f);
    for (std::uint32_t level = 0; level < depth; ++level) {
        const float x = row.Min.x + row_indent(level) + 8;
        if (x > row.Max.x) break; // a very deep block: the rest lies outside the row
        painter.AddLine(ImVec2(x, row.Min.y), ImVec2(x, row.Max.y), guide.packed(), 1.5f);
    }

    const float indent = row.Min.x + row_indent(depth);
    const ActionIcon icon = action_icon(action);
    paint_icon(painter, ImVec2(indent + 9, centre_y), icon_size, icon.kind, icon.colour);
    const std::string_view kind = action.kind_name();
    paint_label(painter, indent + 26, centre_y, row_font, p.text, kind);

    const float summary_left = pass.g.value_x - pass.g.table.Min.x + row.Min.x - 1;
    const std::string shown = fitted_summary(action, pass.in.engine.platform(), summary_left, row.Max.x);
    paint_label(painter, summary_left, centre_y, row_font,
                summary_is_secondary(action.kind()) ? p.text_secondary : p.text, shown);
    return number + " " + std::string(kind) + (shown.empty() ? "" : " " + shown);
}

// The 28 x 28 remove button near the row's right end; a click asks to delete row i.
void draw_remove_button(RowsPass& pass, const ImRect& row, std::size_t i) {
    const ThemePalette& p = pass.in.palette;
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const ImVec2 centre(row.Max.x - 22, row.GetCenter().y);
    const ImRect box(centre - ImVec2(14, 14), centre + ImVec2(14, 14));
    const ImGuiID id = ImGui::GetID("row-trash");
    const Response trash = sense_rect(id, box, true);
    if (trash.hovered) painter.AddRectFilled(box.Min, box.Max, mix_color(p.accent_tint_strong, p.text, 0.08f).packed(), 4);
    paint_icon(painter, centre, icon_size, IconKind::Trash, trash.hovered ? danger_red : p.text_secondary);
    report_item(id, "row-trash");
    if (trash.clicked) pass.requests.context = {i, RowMenuItem::Delete};
}

// The 2-point line where the dragged row would land: under the drop row when moving
// down, over it when moving up.
void paint_drop_line(const ThemePalette& p, const ImRect& row, std::size_t drag_row, std::size_t i) {
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    switch (drop_line(drag_row, i)) {
    case DropLine::None: break;
    case DropLine::Below:
        painter.AddRectFilled(ImVec2(row.Min.x, row.Max.y - 3), ImVec2(row.Max.x, row.Max.y - 1), p.accent.packed());
        break;
    case DropLine::Above:
        painter.AddRectFilled(ImVec2(row.Min.x, row.Min.y + 1), ImVec2(row.Max.x, row.Min.y + 3), p.accent.packed());
        break;
    }
}

void draw_action_row(RowsPass& pass, const ImRect& row, std::size_t i, const Action& action, std::uint32_t depth) {
    const ImGuiID id = combine_id(pass.rows_id, static_cast<int>(i));
    const Response response = sense_row(pass, id, row, i);
    report_item(id, paint_row_cells(pass, row, i, action, depth, response.hovered));
    if (shows_remove_button(pass.state.selected == i, pass.in.busy)) draw_remove_button(pass, row, i);
    const TableState& state = pass.state;
    if (ImGui::GetIO().MouseDown[ImGuiMouseButton_Left] && state.drag_row && state.drop_row == i)
        paint_drop_line(pass.in.palette, row, *state.drag_row, i);
}

// --- Context menu -----------------------------------------------------------------------

std::optional<RowMenuItem> draw_row_context_menu(const ThemePalette& p) {
    struct Item {
        RowMenuItem item;
        std::string_view label;
    };
    const std::array<Item, 5> items{{{RowMenuItem::Edit, tr("Edit…")},
                                     {RowMenuItem::Duplicate, tr("Duplicate")},
                                     {RowMenuItem::MoveUp, tr("Move up")},
                                     {RowMenuItem::MoveDown, tr("Move down")},
                                     {RowMenuItem::Delete, tr("Delete")}}};
    float width = 160 - 2 * ImGui::GetStyle().WindowPadding.x;
    for (const Item& item : items) width = std::max(width, text_width(body_font, item.label) + 24);

    std::optional<RowMenuItem> chosen;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0));
    for (const Item& item : items) {
        if (item.item == RowMenuItem::Delete) {
            const ImVec2 at = ImGui::GetCursorScreenPos();
            ImGui::ItemSize(ImVec2(width, 9));
            // Stroked half a point below what it is given: the gap's middle row.
            ImGui::GetWindowDrawList()->AddLine(ImVec2(at.x, at.y + 4), ImVec2(at.x + width, at.y + 4),
                                                p.separator.packed(), 1);
        }
        const ImGuiID id = next_auto_id("row-menu-item");
        const Response response = sense_item(id, ImVec2(width, 28), true);
        if (ImGui::IsItemVisible()) {
            ImDrawList& painter = *ImGui::GetWindowDrawList();
            if (response.hovered) painter.AddRectFilled(response.min, response.max, p.accent_tint_light.packed(), 4);
            paint_label(painter, response.min.x + 10, (response.min.y + response.max.y) / 2, body_font, p.text, item.label);
        }
        report_item(id, item.label);
        if (response.clicked) {
            chosen = item.item;
            ImGui::CloseCurrentPopup();
        }
    }
    ImGui::PopStyleVar();
    return chosen;
}

void show_open_context_menu(const ThemePalette& p, std::size_t row_count, bool busy, ImGuiID menu_id,
                            RowRequests& requests) {
    if (!ImGui::IsPopupOpen(menu_id, ImGuiPopupFlags_None)) return;
    const int row = ImGui::GetCurrentWindow()->StateStorage.GetInt(menu_id, -1);
    ImGui::SetNextWindowSizeConstraints(ImVec2(160, 0), ImVec2(FLT_MAX, FLT_MAX));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove;
    if (!ImGui::BeginPopupEx(menu_id, flags)) return;
    const ThemeVisuals& v = current_visuals();
    paint_window_shadow(ImGui::GetCurrentWindow()->Rect(), v.popup_rounding, v.popup_shadow);
    // A menu opened just before a recording or a run began offers nothing during it, as
    // a menu cannot be opened then.
    if (busy || row < 0 || static_cast<std::size_t>(row) >= row_count) {
        ImGui::CloseCurrentPopup(); // or its row went away with the list
    } else if (const std::optional<RowMenuItem> item = draw_row_context_menu(p)) {
        requests.context = {static_cast<std::size_t>(row), *item};
    }
    ImGui::EndPopup();
}

// --- Drag ghost ---------------------------------------------------------------------------

void draw_drag_ghost(const TableInputs& in, const TableGeometry& g, std::size_t row, const Action& action) {
    const ThemePalette& p = in.palette;
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    const float left = g.table.Min.x + 6;
    const float width = std::max(g.table.GetWidth(), 200.0f) - 12;
    const ImRect card(left, pointer.y - action_row_height / 2, left + width, pointer.y + action_row_height / 2);
    ImDrawList& painter = *ImGui::GetForegroundDrawList();
    painter.AddRectFilled(card.Min + ImVec2(0, 3), card.Max + ImVec2(0, 3), IM_COL32(0, 0, 0, 40), 6);
    painter.AddRectFilled(card.Min, card.Max, p.surface.packed(), 6);
    painter.AddRect(card.Min, card.Max, p.accent.packed(), 6, 0, 1.5f);

    const float centre_y = card.GetCenter().y;
    paint_label(painter, left + 15, centre_y, number_font, p.accent, std::to_string(row + 1));
    const ActionIcon icon = action_icon(action);
    paint_icon(painter, ImVec2(left + 54, centre_y), icon_size, icon.kind, icon.colour);
    paint_label(painter, left + 71, centre_y, row_font, p.text, action.kind_name());
    const float summary_left = left + (g.value_x - g.table.Min.x) - 7;
    paint_label(painter, summary_left, centre_y, row_font, p.text,
                fitted_summary(action, in.engine.platform(), summary_left, card.Max.x));
}

// --- The body -------------------------------------------------------------------------------

// The visible rows of the list, the open menu and the ghost; the list is locked by the
// caller for all of it.
void draw_action_rows(const TableInputs& in, const TableGeometry& g, const ImRect& body, TableState& state,
                      RowRequests& requests, std::span<const Action> actions, std::uint64_t revision) {
    if (actions.empty()) {
        draw_empty_list_hint(in, body);
        return;
    }
    const std::span<const std::uint32_t> depths = state.depths.depths(actions, revision);
    const std::optional<std::size_t> playing =
        playing_row(in.playing, in.engine.current_action.load(), in.engine.playing_key_macro.load(), actions.size());

    // Scrolled before the area is laid out, so the rows drawn are those it shows.
    const float viewport_height = body.GetHeight();
    if (const std::optional<std::size_t> target = scroll_target(playing, state.selected, state.scroll_to_selected))
        ImGui::SetNextWindowScroll(ImVec2(-1.0f, scroll_offset_for_row(*target, viewport_height)));
    state.scroll_to_selected = false;

    ImGui::SetCursorScreenPos(body.Min);
    ImGui::SetNextWindowContentSize(ImVec2(0, static_cast<float>(actions.size()) * action_row_height));
    ImGui::BeginChild("rows", body.GetSize(), false, ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoNav);
    RowsPass pass{in, g, state, requests, playing, ImGui::GetID("row"), ImGui::GetID("row-menu")};
    const ImGuiIO& io = ImGui::GetIO();
    const bool dragging = state.drag_row && io.MouseDown[ImGuiMouseButton_Left];

    if (dragging && ImGui::IsMousePosValid(&io.MousePos)) {
        const float step = edge_scroll_step(io.MousePos.y, body.Min.y, body.Max.y);
        if (step != 0) {
            ImGui::SetScrollY(ImGui::GetScrollY() + step);
            request_frame_repaint();
        }
    }

    const ImGuiWindow& window = *ImGui::GetCurrentWindow();
    const float scroll = ImGui::GetScrollY();
    const RowRange range = visible_rows(scroll, scroll + window.InnerRect.GetHeight(), actions.size());
    const float row_left = window.DC.CursorStartPos.x;
    const float row_right = row_left + ImGui::GetContentRegionAvail().x;
    for (std::size_t i = range.first; i < range.end; ++i) {
        const float top = window.DC.CursorStartPos.y + static_cast<float>(i) * action_row_height;
        const ImRect row(row_left, top, row_right, top + action_row_height);
        draw_action_row(pass, row, i, actions[i], depths[i]);
    }
    show_open_context_menu(in.palette, actions.size(), in.busy, pass.menu_id, requests);
    ImGui::EndChild();

    if (dragging && *state.drag_row < actions.size()) draw_drag_ghost(in, g, *state.drag_row, actions[*state.drag_row]);
}

// The card and its header, then the body under the list's lock.
RowRequests draw_action_table(const TableInputs& in, TableState& state) {
    const ThemePalette& p = in.palette;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 available = ImGui::GetContentRegionAvail();
    const ImRect table(at, at + ImVec2(available.x, std::max(available.y - panel_bottom_margin, header_height + 2)));
    const TableGeometry g{table, value_column_x(table.Min.x, table.GetWidth())};

    ImDrawList& painter = *ImGui::GetWindowDrawList();
    painter.AddRectFilled(table.Min, table.Max, p.surface.packed(), 6);
    painter.AddRect(table.Min, table.Max, p.border.packed(), 6, 0, 1);
    painter.AddRectFilled(table.Min + ImVec2(1, 1), ImVec2(table.Max.x - 1, table.Min.y + header_height - 1),
                          p.control.packed(), 6, ImDrawFlags_RoundCornersTop);
    // The line under the header along y = top + 36, on the header's side of it (AddLine
    // strokes half a point lower than it is given): it closes the header's fill, shrunk
    // by 1, instead of leaving a point of the card between them.
    const float line_y = table.Min.y + header_height - 1;
    painter.AddLine(ImVec2(table.Min.x, line_y), ImVec2(table.Max.x, line_y), p.border.packed(), 1);
    const float header_centre = table.Min.y + header_height / 2;
    paint_label(painter, table.Min.x + 12, header_centre, header_font, p.text, "#");
    paint_label(painter, table.Min.x + 52, header_centre, header_font, p.text, tr("Action"));
    paint_label(painter, g.value_x, header_centre, header_font, p.text, tr("Value"));

    const ImRect body(table.Min.x + 1, table.Min.y + header_height + 1, table.Max.x - 1, table.Max.y - 1);
    RowRequests requests;
    std::as_const(in.engine.actions).with_locked([&](const ActionList& actions) {
        draw_action_rows(in, g, body, state, requests, actions, in.engine.actions.revision());
    });
    return requests;
}

// The end of a drag: the move, under the lock taken again, and the selection it leaves.
void drop_dragged_row(Engine& engine, TableState& state) {
    if (!state.drag_row || ImGui::GetIO().MouseDown[ImGuiMouseButton_Left]) return;
    if (state.drop_row != state.drag_row) {
        const std::optional<RowMove> move = engine.actions.with_locked([&](ActionList& actions) {
            // Checked against the list as it is now: it may have changed during the drag.
            const std::optional<RowMove> checked = drop_move(state.drag_row, state.drop_row, actions.size());
            if (checked) apply_row_move(actions, *checked);
            return checked;
        });
        if (move) state.selected = move->to;
    }
    state.drag_row.reset();
    state.drop_row.reset();
}

std::string record_hint_text(const Engine& engine) {
    if (!show_help_texts.load(std::memory_order_relaxed)) return {};
    const Hotkey record =
        std::as_const(engine.settings).with_locked([](const Settings& settings) { return settings.hotkeys.record; });
    if (!record.enabled) return {};
    const std::string keys =
        hotkey_display_text(engine.platform(), record.vk, {record.ctrl, record.alt, record.shift, record.win}, record.extra);
    return trf("Or press {} to record your clicks and keys.", {keys});
}

} // namespace

void App::show_action_table(AppFrame& frame) {
    const TableInputs inputs{frame.palette, *engine, frame.busy, frame.playing, record_hint_text(*engine)};
    TableState state{selected, scroll_to_selected, drag_row, drop_row, row_depths};
    RowRequests requests;
    frame.layout.central(central_panel(frame.palette), [&] { requests = draw_action_table(inputs, state); });

    // The list is unlocked from here on.
    if (drag_row && ImGui::GetIO().MouseDown[ImGuiMouseButton_Left]) services.set_cursor(CursorShape::Grabbing);
    drop_dragged_row(*engine, state);
    if (requests.edit) edit_action(*requests.edit);
    if (requests.context) {
        const auto [row, item] = *requests.context;
        switch (item) {
        case RowMenuItem::Edit: edit_action(row); break;
        case RowMenuItem::Duplicate: duplicate_action(row); break;
        case RowMenuItem::MoveUp: move_action(row, true); break;
        case RowMenuItem::MoveDown: move_action(row, false); break;
        case RowMenuItem::Delete: delete_action(row); break;
        }
    }
}

} // namespace pentilay
