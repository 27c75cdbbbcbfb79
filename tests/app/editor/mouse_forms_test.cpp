// The Click, Move and Wheel forms as drawn: what each control edits, and the rules the
// user sees (the duration's 50 ms grid, the duration row in the frame of the click, the
// wheel's amount written back, the capture shortcut's button and status line).

#include "app/editor/editor_forms.h"

#include "../widget_fixture.h"

namespace pentilay {
namespace {

// Each test hands its own values to draw(), whose lambda holds them by reference, so an edit made
// through the interface and an assignment in the test body both act on the same variable.
class MouseFormsTest : public WidgetTest {
protected:
    // Puts the pointer on the spin before looking up the arrow, whose id is derived from the
    // spin's id and the step: +1 for up, -1 for down.
    testing::UiItem arrow_of(const testing::UiItem& spin, int step) {
        ui->hover(spin);
        return ui->item(spin_arrow_id(spin.id, step));
    }
};

TEST_F(MouseFormsTest, TheClickFormTicksEachButtonInItsColumn) {
    std::array<bool, 3> pressed{}, released{};
    draw([&] { draw_click_editor(pressed, released); });
    // Each button name is drawn once per column, so the index picks the column: 0 edits pressed, 1
    // edits released. Middle at 0 sets pressed[1] and Right at 1 sets released[2].
    ui->click(ui->items("Middle")[0]);
    ui->click(ui->items("Right")[1]);
    EXPECT_EQ(pressed, (std::array<bool, 3>{false, true, false})) << "Left, Middle, Right";
    EXPECT_EQ(released, (std::array<bool, 3>{false, false, true}));
    EXPECT_TRUE(ui->has("Pressed") && ui->has("Released"));
}

TEST_F(MouseFormsTest, IndirectMoveShowsTheDurationInTheFrameOfTheClick) {
    MoveEditor fields{"1", "2", true, 500};
    draw([&] { draw_move_mode(fields, false); });
    EXPECT_FALSE(ui->has("Duration"));
    ui->click(ui->item("Indirect move"));
    EXPECT_FALSE(fields.direct);
    // No frame is drawn between click and check. The form has to change direct before it decides
    // on the duration row; deciding on the old value would show the row one frame late.
    EXPECT_TRUE(ui->has("Duration")) << "already in the frame that saw the click";
    EXPECT_TRUE(ui->has("500 ms"));
    ui->click(ui->item("Direct move"));
    EXPECT_TRUE(fields.direct);
    EXPECT_EQ(fields.duration_ms, 500u) << "kept for the next indirect move";
}

TEST_F(MouseFormsTest, TheDurationArrowsLandOnTheFiftyMillisecondGrid) {
    struct Row {
        std::uint32_t start;
        int step;
        std::uint32_t expected;
    };
    // The rows fit a step of 50 followed by rounding to the nearest 50, halves up: 75 + 50 = 125
    // gives 150, and 520 + 50 = 570 gives 550. The ends hold at 50 and 60,000.
    const Row rows[] = {{75, 1, 150}, {75, -1, 50}, {50, -1, 50}, {60'000, 1, 60'000}, {520, 1, 550}};
    MoveEditor fields{"", "", false, 0};
    draw([&] { draw_move_mode(fields, false); });
    for (const Row& row : rows) {
        fields.duration_ms = row.start;
        // The new start value has to be drawn first, because the spin is looked up by the number
        // it shows.
        ui->frame();
        ui->click(arrow_of(ui->item(std::to_string(row.start) + " ms"), row.step));
        EXPECT_EQ(fields.duration_ms, row.expected) << row.start << " step " << row.step;
        ui->move_to(ImVec2(900, 600));
    }
}

TEST_F(MouseFormsTest, TheDurationDragsTenMillisecondsPerPoint) {
    MoveEditor fields{"", "", false, 1000};
    draw([&] { draw_move_mode(fields, false); });
    const testing::UiItem spin = ui->item("1000 ms");
    // The target lies 20 points left of the centre, so at 10 ms per point 1000 falls by 200 to
    // 800. The tolerance of 20 ms equals two points of travel.
    ui->drag(spin, ImVec2(spin.rect.GetCenter().x - 20, spin.rect.GetCenter().y));
    EXPECT_NEAR(static_cast<double>(fields.duration_ms), 800, 20);
}

TEST_F(MouseFormsTest, XAndYTakeAnyTextAndAreDisabledWhileFollowingTheMouse) {
    MoveEditor fields{"", "", true, 500};
    bool following = false;
    draw([&] { draw_move_mode(fields, following); });
    ui->click(ui->item("##x"));
    ui->type("12.5 px");
    EXPECT_EQ(fields.x, "12.5 px") << "only Apply checks";
    following = true;
    ui->frames(2);
    EXPECT_TRUE(ui->item("##x").disabled);
    EXPECT_TRUE(ui->item("##y").disabled);
}

TEST_F(MouseFormsTest, TheCaptureColumnShowsTheShortcutAndItsStatus) {
    struct Row {
        const char* name;
        PositionCaptureView view;
        const char* status;
        Color status_colour;
        bool selected;
    };
    const ThemePalette p = theme_palette(Color::hex(0xF3F4F6), Color::hex(0x0067C0));
    // Read against the row names, the three flags are capturing, shortcut enabled and following. A
    // disabled shortcut brings the hint even while capturing, and the button counts as checked
    // while either capturing or following.
    const Row rows[] = {
        {"following", {"ALT + C", false, true, true}, "● Following the mouse", danger_red, true},
        {"saved", {"ALT + C", false, true, false}, "✔ Position saved", success_green, false},
        {"disabled", {"DISABLED", false, false, false}, "Enable it in Other → Shortcuts.", p.text_secondary, false},
        {"capturing", {"Press the key…", true, false, false}, "Enable it in Other → Shortcuts.", p.text_secondary, true},
    };
    PositionCaptureView view;
    MoveFormClicks clicks;
    draw([&] { clicks = draw_position_capture(view); });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        view = row.view;
        ui->frames(2);
        EXPECT_EQ(ui->item(row.view.button_text).checked(), row.selected);
        EXPECT_EQ(ui->text_colours(ui->item(row.status).rect), std::vector<Color>{row.status_colour});
        EXPECT_EQ(ui->has("Follow the mouse"), std::string_view(row.name) == "saved");
    }
    // The loop's last row, "capturing", is still on display, which is why this caption can be
    // found.
    ui->click(ui->item("Press the key…"));
    EXPECT_TRUE(clicks.shortcut_button) << "clicked even while the shortcut is disabled";
    // Goes back to the "saved" row, the one state of the four that offers "Follow the mouse".
    view = rows[1].view;
    ui->frames(2);
    ui->click(ui->item("Follow the mouse"));
    EXPECT_TRUE(clicks.follow_mouse);
}

TEST_F(MouseFormsTest, TheWheelFormSplitsTheAmountAndWritesItBackEveryFrame) {
    struct Row {
        std::int32_t stored;
        const char* notches;
        bool down;
        std::int32_t written;
    };
    // The sign holds the direction and the absolute value the notches, so -3 shows as 3 down. A
    // stored 0 has no direction or notches to show and becomes 1 up, in the variable too.
    const Row rows[] = {{0, "1", false, 1}, {5, "5", false, 5}, {-3, "3", true, -3}};
    std::int32_t amount = 0;
    draw([&] { draw_wheel_editor(amount); });
    for (const Row& row : rows) {
        amount = row.stored;
        ui->frame();
        EXPECT_EQ(amount, row.written) << row.stored;
        EXPECT_TRUE(ui->has(row.notches));
        EXPECT_EQ(ui->item("notch(es) down").checked(), row.down);
    }
    // Continues from the loop's last row, -3. Turning the direction gives 3, so the spin still
    // reads "3" for the arrow click below, which makes it 4.
    ui->click(ui->item("notch(es) up"));
    EXPECT_EQ(amount, 3) << "the direction turns, the notches stay";
    ui->click(arrow_of(ui->item("3"), 1));
    EXPECT_EQ(amount, 4);
}

} // namespace
} // namespace pentilay
