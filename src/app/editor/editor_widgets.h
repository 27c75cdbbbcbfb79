#pragma once
// The plain pieces the action editor's forms are built from, beside the own widgets of
// widgets.h: labels, text fields, fixed gaps and the framed panel.
//
// Texts are drawn as they are (never a format); a text field's identifier is a fixed
// string of the form that draws it, never the user's text. Each piece reports what it
// shows to the item hooks, so that UI tests find a label by its text and a field by its
// identifier ("##x").

#include "app/color.h"
#include "app/dialogs/dialog_parts.h"
#include "app/ui_text.h"
#include "app/widget_support.h"
#include "app/widgets.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace pentilay {

inline constexpr float unlimited_width = no_width;

// While it lives, the items drawn see `width` from the cursor's x as the available
// width (a dialog's content, a framed panel's inside).
class NarrowedWidth {
public:
    explicit NarrowedWidth(float width);
    ~NarrowedWidth();
    NarrowedWidth(const NarrowedWidth&) = delete;
    NarrowedWidth& operator=(const NarrowedWidth&) = delete;

private:
    float content_max_x_;
    float work_max_x_;
};

// Vertical space of exactly `points`, whatever the item spacing.
void vertical_gap(float points);

// One line of text in `font` (the body's 14-point text unless told) and `colour` (the
// palette's text unless told).
void form_label(std::string_view text, TextFont font = {FontFamily::Proportional, 14},
                std::optional<Color> colour = std::nullopt);
// The same, centred vertically in a row `height` high, so that it lines up with the
// fields beside it (widget_support.h).
using widget_support::row_label;
// A text wrapped at `wrap_width`.
void wrapped_label(std::string_view text, TextFont font, Color colour, float wrap_width);
// A text centred in a cell of its own size (the Wait form's unit labels).
void cell_label(std::string_view text, ImVec2 cell);

// A small button (22 high) that fits its label.
Response small_button(std::string_view label);

// A single-line text field 28 high (`width` not finite: the available width), with a
// hint shown while it is empty. `id` names the field ("##run-path"). Answers whether
// the text changed.
bool text_field(const char* id, std::string& text, float width, std::string_view hint = {});
// A multi-line text field over the available width, `rows` lines high.
bool text_area(const char* id, std::string& text, int rows);

// The dialogs' framed panel (dialog_parts.h), `width` wide (not finite: the available
// width), whose content also sees the panel's inside as its available width, so that
// full-width fields and the keyboard end at the panel's inner edge.
void begin_form_panel(float width);
void end_form_panel();
template <typename Content> void form_panel(float width, Content&& content) {
    begin_form_panel(width);
    content();
    end_form_panel();
}

} // namespace pentilay
