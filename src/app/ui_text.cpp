/*
 * Maps each text style to a font family and a size in points, and measures and paints through the
 * font ui_font gives for that pair, so text measured and painted with the same arguments takes up
 * the same room.
 */
#include "app/ui_text.h"

namespace pentilay {

TextFont text_style(TextStyle style) {
    switch (style) {
    case TextStyle::Small: return {FontFamily::Proportional, 12};
    case TextStyle::Body: return {FontFamily::Proportional, 14};
    case TextStyle::Monospace: return {FontFamily::Monospace, 13};
    case TextStyle::Button: return {FontFamily::Proportional, 14};
    case TextStyle::Heading: return {FontFamily::Bold, 16};
    }
    return {};
}

ImVec2 measure_text(TextFont font, std::string_view text, float wrap_width) {
    const char* begin = text.data();
    // FLT_MAX sets no width limit: only wrap_width, when above 0, and line breaks in the text end
    // a line.
    return ui_font(font.family, font.size)
        ->CalcTextSizeA(font.size, FLT_MAX, wrap_width, begin, begin + text.size());
}

void paint_text(ImDrawList& painter, ImVec2 position, TextFont font, Color colour, std::string_view text,
                float wrap_width) {
    if (text.empty()) return;
    const char* begin = text.data();
    painter.AddText(ui_font(font.family, font.size), font.size, position, colour.packed(), begin,
                    begin + text.size(), wrap_width);
}

} // namespace pentilay
