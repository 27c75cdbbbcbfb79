#include "app/ui_text.h"

#include "support/gui_context.h"

#include <gtest/gtest.h>

namespace pentilay {
namespace {

class UiTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ImGuiIO& io = ImGui::GetIO();
        io.Fonts->Clear();
        regular = io.Fonts->AddFontDefault();
        ImFontConfig bigger;
        bigger.SizePixels = 20;
        large = io.Fonts->AddFontDefault(&bigger);
        gui.build_atlas();
        ImGui::NewFrame();
    }
    void TearDown() override {
        set_family_fonts(*ImGui::GetIO().Fonts, {});
        ImGui::EndFrame();
    }

    testing::TestGuiContext gui;
    ImFont* regular = nullptr;
    ImFont* large = nullptr;
};

TEST_F(UiTextTest, TextStylesHaveTheirSizesAndFamilies) {
    EXPECT_EQ(text_style(TextStyle::Small).size, 12);
    EXPECT_EQ(text_style(TextStyle::Body).size, 14);
    EXPECT_EQ(text_style(TextStyle::Monospace).size, 13);
    EXPECT_EQ(text_style(TextStyle::Monospace).family, FontFamily::Monospace);
    EXPECT_EQ(text_style(TextStyle::Button).size, 14);
    EXPECT_EQ(text_style(TextStyle::Heading).size, 16);
    EXPECT_EQ(text_style(TextStyle::Heading).family, FontFamily::Bold);
}

TEST_F(UiTextTest, FamiliesUseTheNearestRegisteredFontOfTheCurrentAtlas) {
    EXPECT_EQ(family_font(FontFamily::Bold, 15), ImGui::GetFont()); // nothing registered

    set_family_fonts(*ImGui::GetIO().Fonts, {{FontFamily::Proportional, 13, regular},
                                              {FontFamily::Proportional, 20, large},
                                              {FontFamily::Bold, 20, large}});
    EXPECT_EQ(family_font(FontFamily::Proportional, 14), regular);
    EXPECT_EQ(family_font(FontFamily::Proportional, 18), large);
    EXPECT_EQ(family_font(FontFamily::Bold, 12), large);
    EXPECT_EQ(family_font(FontFamily::Monospace, 13), ImGui::GetFont()); // none of that family

    ImFontAtlas other;
    set_family_fonts(other, {{FontFamily::Proportional, 20, large}});
    EXPECT_EQ(family_font(FontFamily::Proportional, 20), ImGui::GetFont()); // another context's fonts
}

TEST_F(UiTextTest, MeasuresTheTextAsWrittenAtTheSizeAsked) {
    const char* text = "100% %s %n ##x";
    const ImVec2 size = measure_text({FontFamily::Proportional, 28}, text);
    EXPECT_EQ(size.x, ImGui::GetFont()->CalcTextSizeA(28, FLT_MAX, 0, text).x);
    EXPECT_EQ(size.y, 28);
    EXPECT_EQ(measure_text({FontFamily::Proportional, 14}, "").x, 0);
}

} // namespace
} // namespace pentilay
