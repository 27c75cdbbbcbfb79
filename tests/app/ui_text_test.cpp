/*
 * Pins the size and font family behind the text styles, and checks that measuring agrees with the
 * font's own calculation for the raw string.
 */
#include "app/ui_text.h"

#include "support/gui_context.h"

#include <gtest/gtest.h>

namespace pentilay {
namespace {

TEST(UiTextTest, TextStylesHaveTheirSizesAndFamilies) {
    struct Row {
        TextStyle style;
        float size;
        FontFamily family;
    };
    const Row rows[] = {
        {TextStyle::Small, 12, FontFamily::Proportional},   {TextStyle::Body, 14, FontFamily::Proportional},
        {TextStyle::Monospace, 13, FontFamily::Monospace},  {TextStyle::Button, 14, FontFamily::Proportional},
        {TextStyle::Heading, 16, FontFamily::Bold},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(text_style(row.style).size, row.size) << int(row.style);
        EXPECT_EQ(text_style(row.style).family, row.family) << int(row.style);
    }
}

TEST(UiTextTest, MeasuresTheTextAsWrittenAtTheSizeAsked) {
    testing::TestGuiContext gui;
    ImGui::NewFrame();
    // Percent signs and "##" mean something to ImGui's formatted texts and labels. Measuring must
    // count them as plain characters, or the width would come out wrong.
    const char* text = "100% %s %n ##x";
    const ImVec2 size = measure_text({FontFamily::Proportional, 28}, text);
    // FLT_MAX and 0 switch off the width limit and wrapping.
    EXPECT_EQ(size.x, ui_font(FontFamily::Proportional, 28)->CalcTextSizeA(28, FLT_MAX, 0, text).x);
    EXPECT_EQ(size.y, 28);
    EXPECT_EQ(measure_text({FontFamily::Proportional, 14}, "").x, 0);
    ImGui::EndFrame();
}

} // namespace
} // namespace pentilay
