#pragma once
// Pieces the dialog bodies share: framed panels, headings and labels, links, the
// bottom button row, and the trash button of a list row.
//
//   dialog_body(width, content)     the window's content, `width` wide
//   framed_panel(width, content)    surface fill, 1 px border, 10 inside, radius 5;
//                                   the content laid out by content_frame at `width`
//   section_heading(text)           bold 14, above a framed panel
//   dialog_text(text, font, colour) a wrapping label, reported to the item hooks
//   link_label(text, points)        a hyperlink-style label that answers clicks
//   ButtonRow row(width)            a row 32 high filled from the right edge:
//                                   row.place(size) before each button, row.end()
//   close_row(close)                the row with "Close" alone
//
// Texts are drawn as they are (never a format) and identifiers come from the window's
// automatic ones, so user text is safe in any of them.

#include "app/theme.h"
#include "app/ui_text.h"
#include "app/widgets.h"

#include <imgui.h>

#include <limits>
#include <string_view>

namespace pentilay {

// The full width where it is used: up to the enclosing body's or panel's right edge.
inline constexpr float no_width = std::numeric_limits<float>::infinity();

// A dialog's content, `width` wide (the window's width − 36): full-width panels, rows
// and wrapping labels inside it end at its right edge; rows 4 apart.
void begin_dialog_body(float width);
void end_dialog_body();
template <typename Content> void dialog_body(float width, Content&& content) {
    begin_dialog_body(width);
    content();
    end_dialog_body();
}

void begin_framed_panel(float width = no_width);
void end_framed_panel();
template <typename Content> void framed_panel(float width, Content&& content) {
    begin_framed_panel(width);
    content();
    end_framed_panel();
}

// Space below the last item, on top of the item spacing.
void vertical_space(float points);

void section_heading(std::string_view text);

// Wrapped at the enclosing text wrap position (content_frame's), else the available width.
Response dialog_text(std::string_view text, TextFont font, Color colour);

// A label in the hyperlink colour, underlined and with the hand cursor while hovered.
Response link_label(std::string_view text, float points);

// A square button that draws the trash icon: `colour`, red while hovered, and shows
// `tooltip` while hovered (also its label for the item hooks).
Response trash_button(float side, Color colour, std::string_view tooltip);

class ButtonRow {
public:
    // The row starts at the cursor and is `width` wide.
    explicit ButtonRow(float width = no_width, float height = 32);
    // The cursor where the next button of `size` goes, `gap` left of the one before.
    void place(ImVec2 size, float gap = 8);
    void place(std::string_view label, ImVec2 minimum = dialog_button_minimum);
    // Takes the row's space; the cursor goes below it.
    void end();

private:
    ImVec2 origin_;
    float width_;
    float height_;
    float right_;
};

// The bottom row with "Close" alone (modal_close_button), over the full width.
void close_row(bool& close);

} // namespace pentilay
