#pragma once
// Layout helpers of the detection forms: a framed panel, headings and labels. Every text
// is drawn as it is (never a format or an identifier) and reported to the item hooks.

#include "app/color.h"
#include "app/ui_text.h"

#include <imgui.h>

#include <string_view>

namespace pentilay {

// A bold heading, `size` points.
void form_heading(std::string_view text, float size = 14);
// A 14-point label in the text colour. With a row height (a label before a 28 px spin)
// it is centred in that height on one line; without, it wraps at the available width.
void form_label(std::string_view text, float row_height = 0);
void form_text(std::string_view text, TextFont font, Color colour, float row_height = 0);

// A panel over the available width: the surface colour, a 1 px border, 10 px inside and
// corners of 5 px, its content laid out by content_frame.
void begin_framed_panel();
void end_framed_panel();
template <typename Content> void framed_panel(Content&& content) {
    begin_framed_panel();
    content();
    end_framed_panel();
}

} // namespace pentilay
