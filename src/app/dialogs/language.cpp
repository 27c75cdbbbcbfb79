// The Language window: the installed and the built-in languages, installing, removing
// and importing language files; and making a language current.

#include "app/app.h"
#include "app/dialogs/dialog_host.h"
#include "app/dialogs/dialog_parts.h"
#include "app/language_files.h"
#include "app/widget_support.h"
#include "lang/current_language.h"
#include "lang/languages.h"
#include "lang/tr.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>

namespace pentilay {
namespace {

using widget_support::width_here;

struct LanguageWindowInput {
    std::span<const LanguageEntry> installed; // English first
    std::span<const LanguageEntry> available; // built-in, not installed
    std::string_view current_code;
    const std::optional<std::string>& message;
    Color icon_colour; // the remove buttons' trash
};

struct LanguageWindowResult {
    bool close = false;
    std::optional<std::string> activate;
    std::optional<std::string> remove;
    std::optional<std::string> install;
    bool add_files = false;
};

constexpr float trash_side = 26;
constexpr float available_row_height = 38; // the 30-high button with 4 above and below
constexpr float available_list_height = 230;

// At the right end of the row just drawn, `right` being the row's right edge.
void draw_language_row_tail(const LanguageEntry& entry, const LanguageWindowInput& input, float right,
                            LanguageWindowResult& result) {
    const ImVec2 row = ImGui::GetItemRectMin();
    const float row_height = ImGui::GetItemRectSize().y;
    if (entry.code == "en") {
        const TextFont font{FontFamily::Proportional, 13};
        const std::string_view built_in = tr("built-in");
        const ImVec2 size = measure_text(font, built_in);
        ImGui::SetCursorScreenPos(ImVec2(right - size.x, row.y + (row_height - size.y) / 2));
        dialog_text(built_in, font, current_palette().text_secondary);
        return;
    }
    ImGui::SetCursorScreenPos(ImVec2(right - trash_side, row.y + (row_height - trash_side) / 2));
    if (trash_button(trash_side, input.icon_colour, tr("Remove this language")).clicked) result.remove = entry.code;
}

void draw_language_row(const LanguageEntry& entry, const LanguageWindowInput& input, LanguageWindowResult& result) {
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float right = start.x + width_here();
    if (radio_button(entry.name, entry.code == input.current_code).clicked) result.activate = entry.code;
    draw_language_row_tail(entry, input, right, result);
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy(ImVec2(right - start.x, std::max(ImGui::GetItemRectSize().y, trash_side)));
}

void draw_installed_languages(const LanguageWindowInput& input, LanguageWindowResult& result) {
    section_heading(tr("Installed languages"));
    framed_panel(no_width, [&] {
        for (const LanguageEntry& entry : input.installed) draw_language_row(entry, input, result);
    });
}

bool draw_install_language_button() { return dialog_button(tr("Install")).clicked; }

void draw_available_language_row(const LanguageEntry& entry, float width, LanguageWindowResult& result) {
    const ThemePalette p = current_palette();
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const std::string_view install = tr("Install");
    const ImVec2 button = widget_support::dialog_button_size(install);
    const TextFont font{FontFamily::Proportional, 14};
    const float name_y = start.y + (available_row_height - measure_text(font, entry.name).y) / 2;
    ImGui::SetCursorScreenPos(ImVec2(start.x + 4, name_y));
    dialog_text(entry.name, font, p.text);
    ImGui::SetCursorScreenPos(ImVec2(start.x + width - button.x - 4, start.y + (available_row_height - button.y) / 2));
    if (draw_install_language_button()) result.install = entry.code;
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy(ImVec2(width, available_row_height));
}

void draw_available_language_list(const LanguageWindowInput& input, LanguageWindowResult& result) {
    const float width = width_here();
    const float content = available_row_height * static_cast<float>(input.available.size());
    const float height = std::min(available_list_height, content);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
    ImGui::BeginChild("available-languages", ImVec2(width, height), false);
    // A scroll bar takes its width from the rows.
    const float row_width = ImGui::GetContentRegionAvail().x;
    for (const LanguageEntry& entry : input.available) draw_available_language_row(entry, row_width, result);
    ImGui::EndChild();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(2);
}

void draw_available_languages(const LanguageWindowInput& input, LanguageWindowResult& result) {
    if (input.available.empty()) return;
    vertical_space(8);
    section_heading(tr("Available languages"));
    framed_panel(no_width, [&] { draw_available_language_list(input, result); });
}

LanguageWindowResult draw_language_window(const LanguageWindowInput& input, float width) {
    LanguageWindowResult result;
    dialog_body(width, [&] {
        draw_installed_languages(input, result);
        draw_available_languages(input, result);
        vertical_space(6);
        if (dialog_button(tr("Install a language…")).clicked) result.add_files = true;
        if (input.message) dialog_text(*input.message, TextFont{FontFamily::Proportional, 14}, current_palette().text);
        vertical_space(10);
        ButtonRow row;
        row.place(tr("Close"));
        modal_close_button(result.close);
        row.end();
    });
    return result;
}

} // namespace

void App::show_language_window(AppFrame& frame) {
    // The available packs are those without a file, so they follow every change at once;
    // the installed list is read when the window opens and after each request.
    if (languages.empty()) languages = installed_languages(); // English is always in it
    const std::vector<LanguageEntry> available = available_languages();
    const std::string current = current_language_code();
    LanguageWindowResult result;
    const bool close_clicked = draw_dialog(ModalWindow::Language, frame, [&](float width) {
        result = draw_language_window({languages, available, current, language_message,
                                       frame.palette.text_secondary},
                                      width);
    });

    const bool lists_changed = result.activate || result.install || result.remove || result.add_files;
    if (result.activate) apply_language(*result.activate);
    if (result.install) {
        if (const Result<void> installed = install_builtin_language(*result.install)) {
            apply_language(*result.install);
            language_message.reset();
        } else {
            language_message = trf("Installation failed: {}", {installed.error()});
        }
    }
    if (result.remove && remove_language_file(*result.remove, current)) apply_language("en");
    if (result.add_files) {
        const std::vector<std::filesystem::path> files = services.open_file_dialog(
            {std::string(tr("Install a language…")), {{std::string(tr("Language file")), {"json"}}}, true, {}});
        if (!files.empty()) language_message = import_language_files(files);
    }
    if (lists_changed) languages = installed_languages();
    if (result.close || close_clicked) language_open = false;
}

void App::apply_language(std::string_view code) {
    set_language(code);
    const std::string current = current_language_code();
    engine->settings.with_locked([&](Settings& settings) { settings.language = current; });
    // The menu of the notification-area icon is built in the language of its creation.
    services.rebuild_tray_icon();
    engine->set_status(std::string(tr("Ready")));
}

} // namespace pentilay
