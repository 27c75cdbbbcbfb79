/*
 * Drives ribbon buttons, dropdown menus and group captions with simulated input and checks the
 * geometry, fills, text and results that come out. A test hands its drawing code to draw, then
 * uses ui to find items by label, move the pointer, and read the colours painted at chosen points.
 * The drawing lambdas capture by reference or through this, so a variable changed between two
 * inputs affects the next frame drawn, and results are left in variables that the checks read
 * afterwards. Item rectangles are looked up only after something has been drawn.
 */
#include "widget_fixture.h"

#include "app/ui_text.h"
#include "app/ribbon_rules.h"

#include <array>
#include <optional>

namespace pentilay {
namespace {

constexpr Color green = Color::hex(0x22A046), grey = Color::hex(0x767C86);

// Expected widths are built from the measured text rather than fixed numbers, so they follow the
// font. The size 13 must match the one the ribbon draws its labels with.
float ribbon_label_width(std::string_view text) { return measure_text({FontFamily::Proportional, 13}, text).x; }

using RibbonButtonTest = WidgetTest;

TEST_F(RibbonButtonTest, WidthFollowsTheLabelAndTheDropdownAndHeightIs66) {
    draw([&] {
        ImGui::SetCursorScreenPos(ImVec2(10, 10));
        ribbon_button(IconKind::Play, green, "Play");
        ribbon_button(IconKind::Install, green, "Install on this PC");
        draw_ribbon_button({IconKind::Mouse, grey, "Mouse", true, true, false, false});
    });
    EXPECT_EQ(ui->item("Play").rect.GetWidth(), 60);
    EXPECT_EQ(ui->item("Play").rect.GetHeight(), 66);
    // A plain button adds 18 to its label. The rectangle's width is a difference of two floats, so
    // it is compared with a tolerance.
    EXPECT_FLOAT_EQ(ui->item("Install on this PC").rect.GetWidth(), ribbon_label_width("Install on this PC") + 18);
    // The dropdown takes 12 more than the plain 18, and 60 stays the minimum: a label 25 wide
    // would give 55 and so 60, one 40 wide gives 70.
    EXPECT_EQ(ui->item("Mouse").rect.GetWidth(), std::max(60.0f, ribbon_label_width("Mouse") + 30));
    EXPECT_EQ(ui->text_in(ui->item("Install on this PC").rect), "Install on this PC");
}

TEST_F(RibbonButtonTest, FillsByStateAndGreysTheIconWhenDisabled) {
    bool enabled = true;
    int clicks = 0;
    draw([&] {
        ImGui::SetCursorScreenPos(ImVec2(10, 10));
        if (ribbon_button(IconKind::Record, Color::hex(0xE8343A), "Record", enabled).clicked) ++clicks;
        ImGui::SetCursorScreenPos(ImVec2(200, 10));
        // A second button, so the pointer has somewhere to rest that is not the button under test.
        ribbon_button(IconKind::Stop, grey, "Elsewhere");
    });
    const ImRect rect = ui->item("Record").rect;
    // A point 3 in from the left and 60 down the 66 of height, well away from the icon's centre,
    // so it reads the button's own fill.
    const ImVec2 corner(rect.Min.x + 3, rect.Min.y + 60);
    const ImVec2 icon(rect.GetCenter().x, rect.Min.y + 21);
    // The icon is not painted in the raw colour passed in but in one adjusted to stay readable on
    // the ribbon's surface.
    const Color readable = readable_text_color(Color::hex(0xE8343A), palette.surface_low);
    EXPECT_EQ(ui->fill_at(corner), palette.surface); // idle: no fill of its own
    EXPECT_EQ(ui->fill_at(icon), readable);
    ui->hover(ui->item("Record"));
    EXPECT_EQ(ui->fill_at(corner), palette.accent_tint_light);
    // The button is held here so the pressed fill can be read; the click is counted only once
    // release has run.
    ui->press(ui->item("Record"));
    EXPECT_EQ(ui->fill_at(corner), palette.accent_tint_mid);
    ui->release();
    EXPECT_EQ(clicks, 1);

    enabled = false;
    // The pointer leaves first, so the click on the disabled button starts from a fresh hover. It
    // then rests on that button, yet the corner must show no hover fill and the count must stay at
    // 1.
    ui->hover(ui->item("Elsewhere"));
    ui->click(ui->item("Record"));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(ui->item("Record").disabled);
    EXPECT_EQ(ui->fill_at(corner), palette.surface);
    EXPECT_EQ(ui->fill_at(icon), mix_color(readable, palette.surface_low, 0.55f));
    EXPECT_EQ(ui->text_colours(rect), std::vector<Color>{palette.text_disabled});
}

TEST_F(RibbonButtonTest, ADangerButtonTurnsRedWithWhiteTextWhileHovered) {
    draw([&] {
        ImGui::SetCursorScreenPos(ImVec2(10, 10));
        draw_ribbon_button({IconKind::Trash, grey, "Delete all", true, false, false, true});
    });
    const ImRect rect = ui->item("Delete all").rect;
    const ImVec2 corner(rect.Min.x + 3, rect.Min.y + 60);
    EXPECT_EQ(ui->text_colours(rect), std::vector<Color>{palette.text});
    ui->hover(ui->item("Delete all"));
    EXPECT_EQ(ui->fill_at(corner), danger_red);
    EXPECT_EQ(ui->text_colours(rect), std::vector<Color>{white});
    ui->press(ui->item("Delete all"));
    // Pressing darkens the red rather than falling back to the accent tint that ordinary buttons
    // use.
    EXPECT_EQ(ui->fill_at(corner), mix_color(danger_red, black, 0.15f));
    ui->release();
}

// Draws one dropdown of three rows for every test and keeps the last row chosen.
class RibbonDropdownTest : public WidgetTest {
protected:
    void SetUp() override {
        draw([this] {
            ImGui::SetCursorScreenPos(ImVec2(10, 10));
            // The answer is stored only when there is one, because later frames answer with
            // nothing and would otherwise wipe the choice before the test reads it.
            if (const auto row = ribbon_dropdown(IconKind::Misc, Color::hex(0x8E5BC9), "Misc", true, rows)) chosen = row;
        });
    }

    const std::array<MenuRow, 3> rows{{{"Repeat", IconKind::Loop, Color::hex(0x8E5BC9)},
                                        {"Run a program", IconKind::Run, Color::hex(0x8E5BC9)},
                                        {"Note", IconKind::Note, grey}}};
    // Index into rows. It keeps its value until a test resets it.
    std::optional<std::size_t> chosen;
};

TEST_F(RibbonDropdownTest, AClickOpensTheMenuBelowAndASecondClickClosesIt) {
    EXPECT_FALSE(ui->has("Repeat"));
    ui->click(ui->item("Misc"));
    // One more frame gives the menu opened by the click the chance to be drawn before its rows are
    // looked up.
    ui->frame();
    ASSERT_TRUE(ui->has("Repeat"));
    EXPECT_TRUE(ui->item("Misc").opened());
    EXPECT_GE(ui->item("Repeat").rect.Min.y, ui->item("Misc").rect.Max.y);
    const ImRect button = ui->item("Misc").rect;
    EXPECT_EQ(ui->fill_at(ImVec2(button.Min.x + 3, button.Min.y + 60)), palette.accent_tint_mid); // open

    // A click outside an open popup closes it, and this click also lands on the button that opens
    // it. Two frames are run so that a menu opened again by the same click would show up.
    ui->click(ui->item("Misc"));
    ui->frames(2);
    EXPECT_FALSE(ui->has("Repeat")) << "the second click opened the menu again";
    EXPECT_FALSE(ui->item("Misc").opened());

    ui->click(ui->item("Misc")); // and a third opens it once more
    ui->frame();
    EXPECT_TRUE(ui->has("Repeat"));
}

TEST_F(RibbonDropdownTest, ChoosingARowAnswersItAndClosesAndAClickOutsideCloses) {
    ui->click(ui->item("Misc"));
    ui->frame();
    ui->click(ui->item("Run a program"));
    // Rows count from zero, so the second of the three answers 1.
    EXPECT_EQ(chosen, std::optional<std::size_t>(1));
    ui->frame();
    EXPECT_FALSE(ui->has("Repeat"));

    // Without this the 1 from the first choice would still be there, and the check after the
    // outside click could not tell whether that click had chosen something.
    chosen.reset();
    ui->click(ui->item("Misc"));
    ui->frame();
    ASSERT_TRUE(ui->has("Repeat"));
    ui->click_at(ImVec2(900, 600));
    ui->frame();
    EXPECT_FALSE(ui->has("Repeat"));
    EXPECT_FALSE(chosen);
    // Closing from outside must not leave the button believing its menu is open, or this click
    // would be swallowed.
    ui->click(ui->item("Misc"));
    ui->frame();
    EXPECT_TRUE(ui->has("Repeat"));
}

TEST_F(RibbonDropdownTest, MenuRowsAre32HighWithIconsAndAHoverFill) {
    ui->click(ui->item("Misc"));
    ui->frame();
    const ImRect row = ui->item("Run a program").rect;
    EXPECT_EQ(row.GetHeight(), 32);
    // Menu rows measure their text at size 14, not at the 13 of the ribbon labels.
    EXPECT_EQ(row.GetWidth(), add_action_menu_width(measure_text({FontFamily::Proportional, 14}, "Run a program").x, true));
    EXPECT_EQ(ui->item("Note").rect.Min.y, row.Max.y); // no space between rows
    ui->hover(ui->item("Run a program"));
    EXPECT_EQ(ui->fill_at(ImVec2(row.Max.x - 4, row.GetCenter().y)), palette.accent_tint_light);
    EXPECT_EQ(ui->text_colours(row), std::vector<Color>{palette.text});
    EXPECT_EQ(ui->text_in(row), "Run a program");
}

TEST_F(WidgetTest, GroupsLineTheirCaptionUpWithTheButtonsAndSeparatorsAre80High) {
    float caption_top = 0, separator_height = 0;
    ImVec2 separator_at;
    draw([&] {
        ImGui::SetCursorScreenPos(ImVec2(10, 10));
        ImGui::BeginGroup();
        // Content only 40 high, ending at 50. The padding has to bring the cursor to 76, so
        // captions line up whatever height a group's content has.
        ImGui::Dummy(ImVec2(200, 40));
        pad_ribbon_group();
        caption_top = ImGui::GetCursorScreenPos().y;
        ribbon_group_label("PLAYBACK", 260);
        ImGui::EndGroup();
        ImGui::SameLine();
        const float top = ImGui::GetCursorScreenPos().y;
        separator_at = ImGui::GetCursorScreenPos();
        ribbon_separator();
        separator_height = ImGui::GetItemRectMax().y - top;
    });
    EXPECT_EQ(caption_top, 10 + 66);
    const ImRect caption = ui->item("PLAYBACK").rect;
    EXPECT_EQ(caption.GetWidth(), 260);
    EXPECT_EQ(caption.GetHeight(), 14);
    EXPECT_EQ(ui->text_in(caption), "PLAYBACK");
    EXPECT_EQ(ui->text_colours(caption), std::vector<Color>{palette.text_secondary});
    EXPECT_EQ(separator_height, 80);
    // Their lines cover whole pixels: the caption's top row, the separator's middle column.
    const ImRect caption_line(caption.Min - ImVec2(0, 4), ImVec2(caption.Max.x, caption.Min.y + 4));
    // A line one pixel high starting at the caption's top covers y to y + 1, so its centre is at +
    // 0.5. The search area reaches 4 above and below to catch a line that is off by a row.
    EXPECT_EQ(ui->painted_extent(caption_line, palette.border).GetCenter().y, caption.Min.y + 0.5f);
    const ImRect separator(separator_at, separator_at + ImVec2(13, 80));
    // Of 13 columns the middle one is number 6, covering 6 to 7, which puts its centre at 6.5.
    EXPECT_EQ(ui->painted_extent(separator, palette.border).GetCenter().x, separator_at.x + 6.5f);
}

} // namespace
} // namespace pentilay
