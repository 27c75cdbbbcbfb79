// The About window's content: the logo, the name, the version line and the description,
// the update check's button and result, the website and support links, and the terms.

#include "app/dialogs/about_rules.h"
#include "app/dialogs/dialog_parts.h"
#include "app/dialogs/window_contents.h"
#include "lang/tr.h"
#include "shell/product.h"

#include <string>

namespace pentilay {
namespace {

void draw_about_text(const AboutWindowView& input) {
    // The group makes the three lines one block, so all of them stand to the right of the logo and
    // not just the first.
    ImGui::BeginGroup();
    vertical_space(4);
    dialog_text("Pentilay", TextFont{FontFamily::Bold, 22}, current_palette().text);
    dialog_text(about_version_line(), TextFont{FontFamily::Proportional, 14}, current_palette().text_secondary);
    dialog_text(tr("Mouse and keyboard macro recorder and player for Windows."), TextFont{FontFamily::Proportional, 13},
                current_palette().text_secondary);
    ImGui::EndGroup();
}

void draw_about_header(const AboutWindowView& input) {
    // Without a logo there is no SameLine either, and the text starts at the left edge.
    if (input.logo) {
        ImGui::Image(input.logo, ImVec2(64, 64));
        ImGui::SameLine(0, 6);
    }
    draw_about_text(input);
}

void draw_about_links(const AboutWindowView& input, AboutWindowRequests& result) {
    // Called on every frame with the state as its argument, so it always pairs with EndDisabled.
    // Only the update button is covered; the two links stay usable during a check.
    ImGui::BeginDisabled(input.checking);
    if (dialog_button(input.checking ? tr("Checking…") : tr("Check for updates")).clicked) result.check_for_updates = true;
    ImGui::EndDisabled();
    ImGui::SameLine(0, 8);
    // Both links report through the same field; the address is only recorded here, and opening it
    // is left to the caller.
    if (dialog_button(tr("Website")).clicked) result.open_link = std::string(product::website_address);
    ImGui::SameLine(0, 8);
    if (dialog_button(tr("Contact support")).clicked) result.open_link = std::string(product::support_mail_link);
}

void draw_about_footer(AboutWindowRequests& result) {
    if (link_label(tr("Terms of use"), 12).clicked) result.show_terms = true;
}

} // namespace

// The requests are built anew on each call and filled by reference while the body is drawn, so a
// click is reported by the call that saw it.
AboutWindowRequests draw_about_window(const AboutWindowView& input, float width) {
    AboutWindowRequests result;
    dialog_body(width, [&] {
        draw_about_header(input);
        vertical_space(8);
        draw_about_links(input, result);
        // The gap belongs to the message, so without one the row takes no extra room.
        if (input.message) {
            vertical_space(2);
            dialog_text(*input.message, TextFont{FontFamily::Proportional, 13}, current_palette().text);
        }
        vertical_space(10);
        draw_about_footer(result);
        vertical_space(6);
        close_row(result.close);
    });
    return result;
}

} // namespace pentilay
