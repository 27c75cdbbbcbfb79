#include "app/ui_text.h"

#include <cmath>
#include <utility>

namespace pentilay {

namespace {

struct Registered {
    const ImFontAtlas* atlas = nullptr;
    std::vector<FamilyFont> fonts;
};

Registered& registered() {
    thread_local Registered fonts;
    return fonts;
}

} // namespace

TextStyleSpec text_style(TextStyle style) {
    switch (style) {
    case TextStyle::Small: return {12, FontFamily::Proportional};
    case TextStyle::Body: return {14, FontFamily::Proportional};
    case TextStyle::Monospace: return {13, FontFamily::Monospace};
    case TextStyle::Button: return {14, FontFamily::Proportional};
    case TextStyle::Heading: return {16, FontFamily::Bold};
    }
    return {};
}

void set_family_fonts(const ImFontAtlas& atlas, std::vector<FamilyFont> fonts) {
    registered() = {&atlas, std::move(fonts)};
}

ImFont* family_font(FontFamily family, float size) {
    const Registered& fonts = registered();
    ImFont* best = nullptr;
    if (ImGui::GetCurrentContext() && fonts.atlas == ImGui::GetIO().Fonts) {
        float best_distance = 0;
        for (const FamilyFont& candidate : fonts.fonts) {
            if (candidate.family != family || !candidate.font) continue;
            const float distance = std::fabs(candidate.size - size);
            if (!best || distance < best_distance) {
                best = candidate.font;
                best_distance = distance;
            }
        }
    }
    return best ? best : ImGui::GetFont();
}

ImVec2 measure_text(TextFont font, std::string_view text, float wrap_width) {
    const char* begin = text.data();
    return family_font(font.family, font.size)
        ->CalcTextSizeA(font.size, FLT_MAX, wrap_width, begin, begin + text.size());
}

void paint_text(ImDrawList& painter, ImVec2 position, TextFont font, Color colour, std::string_view text,
                float wrap_width) {
    if (text.empty()) return;
    const char* begin = text.data();
    painter.AddText(family_font(font.family, font.size), font.size, position, colour.packed(), begin,
                    begin + text.size(), wrap_width);
}

} // namespace pentilay
