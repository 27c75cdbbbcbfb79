// The title bar in the whole App: its buttons, double click and drag, the caption the
// window system is told about, and how it is painted.

#include "app/title_bar.h"

#include "app_fixture.h"

#include <cmath>

namespace pentilay::testing {
namespace {

using TitleBarTest = AppFixture;

// The fill expected under the hovered close button. The other buttons take a shade from the theme
// palette instead.
constexpr Color close_red = Color::hex(0xE81123);

TEST_F(TitleBarTest, ButtonsAskTheWindowToCloseMaximiseAndMinimise) {
    struct Row {
        int position;
        const char* call;
    };
    start();
    ui->frame();
    // Positions count from the right edge of a bar 1100 wide: close ends at 1100, maximise at 1100
    // - 46 = 1054 and minimise at 1100 - 92 = 1008, so the three touch without gaps.
    for (const Row row : {Row{0, "request_close"}, Row{1, "toggle_maximized"}, Row{2, "minimize_window"}}) {
        SCOPED_TRACE(row.call);
        const UiItem button = ui->item(title_bar_button_name(row.position));
        EXPECT_EQ(button.rect.GetWidth(), 46);
        EXPECT_EQ(button.rect.GetHeight(), 32);
        EXPECT_EQ(button.rect.Max.x, 1100 - 46 * row.position);
        // Drops what starting up and the earlier clicks recorded. The comparison with a
        // one-element list then also fails if a click makes a second call.
        services().calls.clear();
        ui->click(button);
        EXPECT_EQ(services().calls, std::vector<std::string>{row.call});
    }
}

TEST_F(TitleBarTest, ADoubleClickMaximisesAndADragStartsOneSystemMove) {
    start();
    ui->frame();
    services().calls.clear();
    ui->double_click(ui->item("titlebar"));
    EXPECT_EQ(services().calls, std::vector<std::string>{"toggle_maximized"});
    services().calls.clear();
    // A drag reports mouse movement more than once, but the window system must be asked to take
    // over the move a single time, so a repeated call fails here.
    ui->drag(ui->item("titlebar"), ImVec2(700, 300));
    EXPECT_EQ(services().calls, std::vector<std::string>{"begin_system_move"});
    services().calls.clear();
    ui->click(ui->item("titlebar"));
    EXPECT_TRUE(services().calls.empty()) << "a single click does nothing";
}

TEST_F(TitleBarTest, TheCaptionIsTheBarWithoutItsButtonsWhileNothingLiesOverIt) {
    start();
    ui->frame();
    struct Row {
        bool maximized;
        float left_and_top; // the resize zones along the window's edges stay out
    };
    for (const Row row : {Row{false, 5}, Row{true, 0}}) {
        SCOPED_TRACE(row.maximized ? "maximised" : "restored");
        services().maximized = row.maximized;
        // The new window state reaches caption_areas when the App draws its next frame, so the
        // areas are read after it.
        ui->frame();
        ASSERT_EQ(services().caption_areas.size(), 1u);
        const ImRect caption = services().caption_areas[0];
        EXPECT_EQ(caption.Min.x, row.left_and_top);
        EXPECT_EQ(caption.Min.y, row.left_and_top);
        // The inset applies to the left and top edges alone. The right end is where the buttons
        // begin, 1100 - 138 = 962, in both window states.
        EXPECT_EQ(caption.Max.x, 1100 - 3 * 46);
        EXPECT_EQ(caption.Max.y, 32);
    }
    // The last row left the window maximised; the checks below start from a restored one.
    services().maximized = false;

    app->notice = "Something";
    ui->frame();
    EXPECT_TRUE(services().caption_areas.empty()) << "a modal window dims the bar";
    app->notice.reset();
    ui->frame();
    EXPECT_EQ(services().caption_areas.size(), 1u);

    // The menu button is looked up by its label, so its ribbon tab has to be the current one
    // before the click.
    app->ribbon_tab = 1;
    ui->click(ui->item("Mouse"));
    ui->frame();
    EXPECT_TRUE(services().caption_areas.empty()) << "a press on the bar must reach the menu to close it";
}

TEST_F(TitleBarTest, HoveredButtonsFillAndTheCloseCrossTurnsWhite) {
    start();
    ui->frame();
    const ThemePalette palette = current_palette();
    const UiItem close = ui->item(title_bar_button_name(0));
    // Three pixels in from the corner lies clear of the cross, so the sample reads the button's
    // background and not its glyph.
    const ImVec2 corner = close.rect.Min + ImVec2(3, 3);
    EXPECT_EQ(ui->fill_at(corner), palette.bg);
    // At rest the glyph's colour is the sole shape colour inside the button: it paints no fill,
    // and the bar's own background shows through.
    EXPECT_EQ(ui->shape_colours(close.rect), std::vector<Color>{palette.text});
    ui->hover(close);
    EXPECT_EQ(ui->fill_at(corner), close_red);
    // Colours come in painting order, the fill first and the cross on top of it.
    EXPECT_EQ(ui->shape_colours(close.rect), (std::vector<Color>{close_red, white}));

    const UiItem minimise = ui->item(title_bar_button_name(2));
    ui->hover(minimise);
    EXPECT_EQ(ui->fill_at(minimise.rect.Min + ImVec2(3, 3)), palette.bg_shade);
    // Moving the pointer to another button must take the red away again.
    EXPECT_EQ(ui->fill_at(corner), palette.bg);
}

TEST_F(TitleBarTest, TheGlyphsStrokesCoverWholePixels) {
    start();
    ui->frame();
    const Color ink = current_palette().text;
    // A stroke one pixel wide covers a whole pixel when its middle lies at n + 0.5; centred on a
    // whole number it would smear over two. The exact comparison works because 0.5 has an exact
    // binary form.
    const auto on_pixel_middle = [](float at) { return at - std::floor(at) == 0.5f; };
    const float dash = ui->painted_extent(ui->item(title_bar_button_name(2)).rect, ink).GetCenter().y;
    EXPECT_TRUE(on_pixel_middle(dash)) << "minimise's dash at y = " << dash;
    const ImVec2 centre = ui->item(title_bar_button_name(1)).rect.GetCenter();
    // A narrow box around the left side of the square, which keeps the top, bottom and right sides
    // out of the measured extent. The button spans 1008 to 1054, so its centre is 1031 and the box
    // runs from 1023 to 1029.
    const ImRect left_side(centre.x - 8, centre.y - 3, centre.x - 2, centre.y + 3);
    const float side = ui->painted_extent(left_side, ink).GetCenter().x;
    EXPECT_TRUE(on_pixel_middle(side)) << "the left side of maximise's square at x = " << side;
}

TEST_F(TitleBarTest, TheNameIsInTwoColoursBesideTheLogo) {
    start();
    // The handle is there to make the bar draw a logo; the check below counts triangles and does
    // not look at the picture.
    app->logo = reinterpret_cast<ImTextureID>(std::intptr_t{77});
    ui->frame();
    const ThemePalette palette = current_palette();
    const ImRect name(ImVec2(30, 0), ImVec2(200, 32));
    EXPECT_EQ(ui->text_in(name), "Pentilay");
    // Two colours, in painting order, prove that the name is drawn in two pieces, although text_in
    // reads it as one word. The accent is first adjusted to stay readable on the bar.
    EXPECT_EQ(ui->text_colours(name), (std::vector<Color>{palette.text, readable_text_color(palette.accent, palette.bg)}));
    EXPECT_GT(ui->triangles_in(ImRect(ImVec2(11, 7), ImVec2(29, 25))), 0) << "the logo";
}

} // namespace
} // namespace pentilay::testing
