/*
 * Draws framed buttons and text items in a real ImGui frame and reads back the rectangles, colours
 * and text that were painted. WidgetTest keeps the drawing callback and runs it for each frame, so
 * a test moves the mouse or changes a captured variable and then looks at the newest frame. Items
 * are found by their label, which is why the labels within a test differ.
 */
#include "widget_fixture.h"

#include "app/widget_support.h"

#include <algorithm>

namespace pentilay {
namespace {

using namespace widget_support;

bool has_colour(const std::vector<Color>& colours, Color colour) {
    return std::find(colours.begin(), colours.end(), colour) != colours.end();
}

// Four buttons share these rules: a wrong branch shows a button that does not react, or
// a disabled one that looks clickable.
TEST_F(WidgetTest, FramedButtonsShowTheirFillOutlineAndInkByState) {
    const Color own = Color::hex(0x2E8B57);
    const Color ink = Color::hex(0x123456);
    // Captured by reference: the callback runs again in each frame, so changing it later switches
    // the last button off without building the window anew.
    bool enabled = true;
    draw([&] {
        ImGui::SetCursorScreenPos(ImVec2(20, 20));
        framed_button("Theme", {.salt = "t", .size = ImVec2(120, 30)});
        framed_button("Held darker", {.salt = "t",
                                      .size = ImVec2(120, 30),
                                      .fill = own,
                                      .darker_when_held = true,
                                      .outline = ButtonOutline::Fill,
                                      .ink = ink});
        framed_button("Held lighter", {.salt = "t", .size = ImVec2(120, 30), .fill = own, .outline = ButtonOutline::None});
        framed_button("Switchable", {.salt = "t", .size = ImVec2(120, 30), .fill = own, .ink = ink, .enabled = enabled});
    });
    // Samples close to the left edge at half height, inside the outline and left of the label, so
    // neither is mistaken for the fill.
    const auto fill = [&](const char* label) {
        const ImRect rect = ui->item(label).rect;
        return ui->fill_at(ImVec2(rect.Min.x + 4, rect.GetCenter().y));
    };
    const Color lighter = mix_color(own, white, 0.12f);
    const Color darker = mix_color(own, black, 0.15f);
    EXPECT_EQ(ui->text_colours(ui->item("Theme").rect), std::vector<Color>{palette.text});
    EXPECT_EQ(fill("Held darker"), own);
    EXPECT_EQ(ui->text_colours(ui->item("Held darker").rect), std::vector<Color>{ink});
    EXPECT_EQ(ui->text_in(ui->item("Held darker").rect), "Held darker");

    struct Row {
        const char* label;
        Color hovered;
        Color held;
    };
    // Hovering comes first, then the press on the same button. Without darker_when_held, holding
    // keeps the hover colour. The release ends the press before the next row begins.
    for (const Row& row : {Row{"Held darker", lighter, darker}, Row{"Held lighter", lighter, lighter}}) {
        SCOPED_TRACE(row.label);
        ui->hover(ui->item(row.label));
        EXPECT_EQ(fill(row.label), row.hovered);
        ui->press(ui->item(row.label));
        EXPECT_EQ(fill(row.label), row.held);
        ui->release();
    }

    // The outline: the fill shown, or none.
    ui->press(ui->item("Held darker"));
    // The fill is painted first, so front() is the held colour. The own colour must be gone
    // altogether, because an outline of kind Fill has to follow the colour shown and not the one
    // passed in.
    EXPECT_EQ(ui->shape_colours(ui->item("Held darker").rect).front(), darker);
    EXPECT_FALSE(has_colour(ui->shape_colours(ui->item("Held darker").rect), own));
    ui->release();
    // The pointer is still on the other button, so this one is at rest. Apart from its fill and
    // its label's colour nothing may appear, since a further colour would be an outline.
    const std::vector<Color> plain = ui->shape_colours(ui->item("Held lighter").rect);
    EXPECT_TRUE(std::all_of(plain.begin(), plain.end(), [&](Color c) { return c == own || c == palette.text; }));

    // Disabled: no reaction, the own fill kept, the ink the disabled text's.
    enabled = false;
    // The new value of enabled takes effect when the callback draws again.
    ui->frame();
    EXPECT_TRUE(ui->item("Switchable").disabled);
    ui->hover(ui->item("Switchable"));
    EXPECT_EQ(fill("Switchable"), own);
    // The caller's ink gives way as well: a disabled button must not keep a colour that makes it
    // look active.
    EXPECT_EQ(ui->text_colours(ui->item("Switchable").rect), std::vector<Color>{palette.text_disabled});
}

// A text item takes its box in the layout and paints its text at the offset inside it,
// reported under the text; placed, it takes no layout space.
TEST_F(WidgetTest, TextItemsTakeTheirBoxAndReportTheirText) {
    // Written by the callback in each frame and read after draw has run one, so they hold the
    // layout cursor of a finished frame.
    ImVec2 after_box, after_placed;
    draw([&] {
        ImGui::SetCursorScreenPos(ImVec2(20, 20));
        text_item("Boxed", {.colour = palette.text, .box = ImVec2(200, 40), .offset = ImVec2(30, 10)});
        after_box = ImGui::GetCursorScreenPos();
        text_item_at(ImVec2(400, 300), "Placed", {.colour = palette.accent});
        after_placed = ImGui::GetCursorScreenPos();
        text_item("A text long enough to wrap onto more than one line", {.colour = palette.text, .wrap = 120});
    });
    const testing::UiItem boxed = ui->item("Boxed");
    EXPECT_EQ(boxed.rect.Min.x, 20);
    EXPECT_EQ(boxed.rect.Min.y, 20);
    EXPECT_EQ(boxed.rect.GetWidth(), 200);
    EXPECT_EQ(boxed.rect.GetHeight(), 40);
    // The box starts at (20, 20) and the offset is (30, 10), so the text begins at (50, 30). The
    // strip before that point must stay empty, while the reported rectangle is still the whole
    // box.
    EXPECT_EQ(ui->text_in(ImRect(ImVec2(50, 30), ImVec2(220, 60))), "Boxed");
    EXPECT_EQ(ui->text_in(ImRect(ImVec2(20, 20), ImVec2(49, 29))), "");
    EXPECT_EQ(after_box.y, after_placed.y) << "a placed text takes no layout space";
    EXPECT_EQ(ui->item("Placed").rect.Min.x, 400);
    EXPECT_EQ(ui->item("Placed").rect.Min.y, 300);
    EXPECT_EQ(ui->text_colours(ui->item("Placed").rect), std::vector<Color>{palette.accent});
    const ImRect wrapped = ui->item("A text long enough to wrap onto more than one line").rect;
    EXPECT_LE(wrapped.GetWidth(), 120);
    // Two lines of the 14 point body text are 28 high; the comparison with 27 leaves one pixel of
    // slack and still rules out a single line.
    EXPECT_GT(wrapped.GetHeight(), 2 * 14 - 1);
}

} // namespace
} // namespace pentilay
