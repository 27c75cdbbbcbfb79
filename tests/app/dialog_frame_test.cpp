/*
 * Draws dialog frames at known places and compares positions, sizes and colours with sums of the
 * start, the bar's height and the margins. The modal tests share draw_modal, whose title bar sets
 * the fixture's closed flag through a pointer. The remaining tests draw a content frame and a
 * message window straight into the test window from (20, 20).
 */
#include "widget_fixture.h"

#include <algorithm>

namespace pentilay {
namespace {

bool has_colour(const std::vector<Color>& colours, Color colour) {
    return std::find(colours.begin(), colours.end(), colour) != colours.end();
}

class ModalFrameTest : public WidgetTest {
protected:
    // A modal-like window at (100, 100) with no padding, its title bar and a button.
    void draw_modal(float content_width) {
        // The lambda runs again in later frames, after draw_modal has returned, so content_width
        // is captured by value; a reference to the parameter would dangle.
        draw([this, content_width] {
            ImGui::SetNextWindowPos(ImVec2(100, 100));
            // Without padding the bar begins exactly at the window's corner. The pop after End has
            // to match this push, or the style would leak into later windows.
            ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
            ImGui::Begin("settings", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize);
            const ThemePalette p = current_palette();
            const ModalTitleBar bar{content_width, p.surface, p.border, p.text, p.bg_shade, IconKind::Settings, p.accent,
                                    "Settings", "settings", &closed};
            modal_title_bar(bar, [] { dialog_button("Apply"); });
            ImGui::End();
            ImGui::PopStyleVar();
        });
        ui->frame(); // the window sizes itself to its content
    }

    bool closed = false;
};

TEST_F(ModalFrameTest, TheBarIs40HighWithTitleIconAndCloseAndTheContentSits18Inside) {
    draw_modal(400);
    const ImRect bar = ui->item("Settings").rect;
    EXPECT_EQ(bar.Min.x, 100);
    EXPECT_EQ(bar.Min.y, 100);
    EXPECT_EQ(bar.GetWidth(), 400);
    EXPECT_EQ(bar.GetHeight(), 40);
    EXPECT_EQ(ui->text_in(bar), "Settings");
    EXPECT_EQ(ui->text_colours(bar), std::vector<Color>{palette.text});
    EXPECT_EQ(ui->fill_at(ImVec2(300, 105)), palette.surface);
    // The bar covers y from 100 to 140, so its last row of pixels runs from 139 to 140 and has its
    // middle at 139.5.
    EXPECT_TRUE(has_colour(ui->shape_colours(ImRect(ImVec2(100, 138), ImVec2(500, 141))), palette.border));
    // The line along the bottom is the bar's last row of pixels, not half of two rows.
    EXPECT_EQ(ui->painted_extent(ImRect(ImVec2(150, 134), ImVec2(450, 146)), palette.border).GetCenter().y, 139.5f);
    // The icon: 18 points, centred 20 from the left, in the accent made readable.
    const std::vector<Color> icon = ui->shape_colours(ImRect(ImVec2(110, 110), ImVec2(130, 130)));
    EXPECT_TRUE(has_colour(icon, readable_text_color(palette.accent, palette.surface)));

    const ImRect apply = ui->item("Apply").rect;
    EXPECT_EQ(apply.Min.x, 100 + 18);
    // The content begins 18 to the right of the bar's left edge and 18 below its bottom, at (118,
    // 158).
    EXPECT_EQ(apply.Min.y, 100 + 40 + 18);
    // The window ends 18 below the content and is as wide as the bar.
    const ImGuiWindow* window = ImGui::FindWindowByName("settings");
    EXPECT_EQ(window->Size.y, 40 + 18 + apply.GetHeight() + 18);
    EXPECT_EQ(window->Size.x, 400);
}

TEST_F(ModalFrameTest, TheCloseButtonTurnsItsCrossRedWhenHoveredAndSetsTheFlag) {
    draw_modal(400);
    const testing::UiItem close = ui->item("\xC3\x97");
    // The bar ends at x = 500 and is 40 high, so the cross sits 22 from its right edge and halfway
    // down, at y = 120.
    EXPECT_EQ(close.rect.GetCenter().x, 500 - 22);
    EXPECT_EQ(close.rect.GetCenter().y, 120);
    EXPECT_EQ(close.rect.GetWidth(), 28);
    EXPECT_FALSE(has_colour(ui->shape_colours(close.rect), danger_red));
    ui->hover(close);
    // Two points in from the corner is clear of the cross, so this reads the background that
    // hovering adds.
    EXPECT_EQ(ui->fill_at(ImVec2(close.rect.Min.x + 2, close.rect.Min.y + 2)), palette.bg_shade);
    EXPECT_TRUE(has_colour(ui->shape_colours(close.rect), danger_red));
    // Hovering alone must not close; only the click below sets the flag.
    EXPECT_FALSE(closed);
    ui->click(ui->item("\xC3\x97"));
    EXPECT_TRUE(closed);
}

TEST_F(ModalFrameTest, AWideContentWidensTheBar) {
    draw_modal(640);
    EXPECT_EQ(ui->item("Settings").rect.GetWidth(), 640);
}

TEST_F(WidgetTest, ContentFramesAreTwentyNarrowerWithRowsFourApart) {
    float group_width = 0;
    draw([&] {
        ImGui::SetCursorScreenPos(ImVec2(20, 20));
        content_frame(300, [] {
            dialog_button("First");
            dialog_button("Second");
        });
        // Works because content_frame leaves its group as the last item; another item drawn in
        // between would be measured instead.
        group_width = ImGui::GetItemRectSize().x;
    });
    EXPECT_EQ(group_width, 280);
    // Measured from the bottom of one button to the top of the next, so the buttons' height plays
    // no part.
    EXPECT_EQ(ui->item("Second").rect.Min.y - ui->item("First").rect.Max.y, 4);
}

TEST_F(WidgetTest, TheMessageWindowWrapsItsTextAndEndsWithOkAtTheRight) {
    bool closed = false;
    const std::string message = "The macro was saved in a file whose name is long enough to wrap onto a second line.";
    draw([&] {
        ImGui::SetCursorScreenPos(ImVec2(20, 20));
        draw_message_window(message, 300, closed);
    });
    // The message doubles as the label under which its item is found.
    const ImRect text = ui->item(message).rect;
    EXPECT_LE(text.GetWidth(), 300);
    EXPECT_GT(text.GetHeight(), 20); // more than one line
    const ImRect ok = ui->item("OK").rect;
    EXPECT_EQ(ok.Max.x, 20 + 300);
    // The row is 32 high and the button 30, so centring puts the button (32 - 30) / 2 = 1 lower.
    EXPECT_EQ(ok.Min.y, text.Max.y + 6 + 12 + 1); // after the spacing, 12 points, centred in 32
    ui->click(ui->item("OK"));
    EXPECT_TRUE(closed);
}

} // namespace
} // namespace pentilay
