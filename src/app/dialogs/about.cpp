// The About window: the product, the update check's result and the links.

#include "app/app.h"
#include "app/dialogs/about_rules.h"
#include "app/dialogs/dialog_host.h"
#include "app/dialogs/dialog_parts.h"
#include "lang/tr.h"
#include "shell/product.h"

#include <optional>
#include <string>

namespace pentilay {
namespace {

struct AboutWindowInput {
    ImTextureID logo = nullptr;
    bool checking = false; // the update check runs
    const std::optional<std::string>& message;
    Color secondary; // the version and description lines
};

struct AboutWindowResult {
    bool close = false;
    bool check_for_updates = false;
    bool open_website = false;
    bool contact_support = false;
    bool open_terms = false;
    bool link_hovered = false;
};

void draw_about_text(const AboutWindowInput& input) {
    ImGui::BeginGroup();
    vertical_space(4);
    dialog_text("Pentilay", TextFont{FontFamily::Bold, 22}, current_palette().text);
    dialog_text(about_version_line(), TextFont{FontFamily::Proportional, 14}, input.secondary);
    dialog_text(tr("Mouse and keyboard macro recorder and player for Windows."), TextFont{FontFamily::Proportional, 13},
                input.secondary);
    ImGui::EndGroup();
}

void draw_about_header(const AboutWindowInput& input) {
    if (input.logo) {
        ImGui::Image(input.logo, ImVec2(64, 64));
        ImGui::SameLine(0, 6);
    }
    draw_about_text(input);
}

void draw_about_links(const AboutWindowInput& input, AboutWindowResult& result) {
    ImGui::BeginDisabled(input.checking);
    if (dialog_button(input.checking ? tr("Checking…") : tr("Check for updates")).clicked) result.check_for_updates = true;
    ImGui::EndDisabled();
    ImGui::SameLine(0, 8);
    if (dialog_button(tr("Website")).clicked) result.open_website = true;
    ImGui::SameLine(0, 8);
    if (dialog_button(tr("Contact support")).clicked) result.contact_support = true;
}

void draw_about_footer(AboutWindowResult& result) {
    const Response terms = link_label(tr("Terms of use"), 12);
    result.open_terms = terms.clicked;
    result.link_hovered = terms.hovered;
}

AboutWindowResult draw_about_window(const AboutWindowInput& input, float width) {
    AboutWindowResult result;
    dialog_body(width, [&] {
        draw_about_header(input);
        vertical_space(8);
        draw_about_links(input, result);
        if (input.message) {
            vertical_space(2);
            dialog_text(*input.message, TextFont{FontFamily::Proportional, 13}, current_palette().text);
        }
        vertical_space(10);
        draw_about_footer(result);
        vertical_space(6);
        ButtonRow row;
        row.place(tr("Close"));
        modal_close_button(result.close);
        row.end();
    });
    return result;
}

} // namespace

void App::show_about_window(AppFrame& frame) {
    if (std::optional<UpdateOutcome> outcome = update_check->result.exchange(std::nullopt)) {
        about_message = update_outcome_message(
            *outcome, [this](std::string_view url) { return engine->platform().open_path_or_address(url, ""); });
    }
    AboutWindowResult result;
    const bool close_clicked = draw_dialog(ModalWindow::About, frame, [&](float width) {
        result = draw_about_window({logo, update_check->running.load(), about_message, frame.palette.text_secondary},
                                   width);
    });
    if (result.link_hovered) services.set_cursor(CursorShape::Hand);
    if (result.check_for_updates) {
        about_message.reset();
        if (std::shared_ptr<HttpsClient> client = services.https_client()) {
            start_update_check(update_check, std::move(client), gui_context().request_repaint);
        } else {
            update_check->result.set(UpdateOutcome{}); // no way to ask: the check failed
        }
    }
    // A page that does not open shows nothing: the user sees that no browser came up.
    if (result.open_website) (void)engine->platform().open_path_or_address(product::website_address, "");
    if (result.contact_support) (void)engine->platform().open_path_or_address(product::support_mail_link, "");
    if (result.open_terms) {
        terms_open = true;
        terms_from_about = true;
        about_open = false;
    }
    if (result.close || close_clicked) about_open = false;
}

} // namespace pentilay
