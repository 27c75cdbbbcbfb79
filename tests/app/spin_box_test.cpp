/*
 * Drives spin boxes with simulated pointer input and checks the value, the painted result and the
 * frames they ask for. The code handed to draw runs again in later frames, so it picks up changed
 * values and options and leaves its latest response, whose id the tests use to find the field and
 * its arrows. Arrows exist only while the pointer is over an enabled field, so a test hovers
 * before it looks one up. The timing tests fix the frame period, which makes a count of frames a
 * measure of how long an arrow is held.
 */
#include "widget_fixture.h"

#include <vector>

namespace pentilay {
namespace {

using namespace std::chrono_literals;

// What the draw code reads and writes lives in members, because that code still runs after
// draw_whole has returned.
class SpinBoxTest : public WidgetTest {
protected:
    // A whole-number spin box on `value` with `options`, remembering its response.
    void draw_whole(const SpinBox& options, bool enabled = true) {
        // Copied into a member first: several callers pass a temporary, which is gone by the time
        // a later frame draws the box.
        options_ = options;
        draw([this, enabled] {
            ImGui::SetCursorScreenPos(ImVec2(100, 100));
            if (!enabled) ImGui::BeginDisabled();
            response = spin_box(value, options_);
            if (!enabled) ImGui::EndDisabled();
            // Counts the frames that report a change, so a step that reports twice would show here
            // even if the value is right.
            if (response.changed) ++changes;
        });
    }
    testing::UiItem field() { return ui->item(response.id); }
    testing::UiItem arrow(int step) {
        // The arrow has no item to find until the pointer is over the field.
        ui->hover(field());
        return ui->item(spin_arrow_id(response.id, step));
    }

    std::int64_t value = 0;
    Response response;
    int changes = 0;

private:
    SpinBox options_;
};

TEST_F(SpinBoxTest, ArrowsStepOnTheFieldsGridWithinItsRange) {
    struct Row {
        std::int64_t start;
        std::int64_t grid, minimum, maximum;
        int step;
        std::int64_t expected;
    };
    const Row rows[] = {
        {5, 1, 0, 100, 1, 6},
        {5, 1, 0, 100, -1, 4},
        {1, 1, 1, 10'000'000, -1, 1}, // at the minimum it stays
        {100, 1, 0, 100, 1, 100},
        {520, 50, 0, 100'000, 1, 550}, // a movement duration off the grid lands on it
        {1234, 500, 0, 3'600'000, -1, 500}, // 1234 is 1000 on the grid
        {60, 5, 5, 100, 1, 65},
    };
    // Captured by reference, so each row can set its own grid and range and the next frame draws
    // with them.
    SpinBox options;
    draw([&] {
        ImGui::SetCursorScreenPos(ImVec2(100, 100));
        response = spin_box(value, options);
        if (response.changed) ++changes;
    });
    for (const Row& row : rows) {
        options.grid = row.grid;
        options.minimum = row.minimum;
        options.maximum = row.maximum;
        value = row.start;
        changes = 0;
        // Draws the box once with this row's value and range before the click arrives.
        ui->frame();
        ui->click(arrow(row.step));
        EXPECT_EQ(value, row.expected) << row.start << " step " << row.step << " on " << row.grid;
        // A step that the range holds back must leave the value alone and report no change either.
        EXPECT_EQ(changes, row.expected != row.start ? 1 : 0) << row.start;
        // Takes the pointer off the field, so the next row begins without a hover.
        ui->move_to(ImVec2(600, 600));
    }
}

TEST_F(SpinBoxTest, AHeldArrowStepsAtOnceAgainAfterFourTenthsAndKeepsFramesComing) {
    draw_whole(SpinBox{});
    ui->set_frame_period(50ms);
    const testing::UiItem up = arrow(1);
    ui->press(up);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(ui->fill_at(ImVec2(up.rect.Min.x + 4, up.rect.GetCenter().y)), palette.accent);
    for (int frame = 0; frame < 6; ++frame) { // 0.30 s after the press
        ui->frame();
        // A wait of zero asks for the next frame at once. Without it a still pointer would bring
        // no frames, and the held arrow would not get to repeat.
        EXPECT_EQ(ui->scheduler().time_until_frame(), std::optional<Duration>(0ns)) << "frame " << frame;
    }
    EXPECT_EQ(value, 1);
    ui->frames(3); // 0.45 s
    EXPECT_EQ(value, 2);

    ui->release();
    // Had the release been missed, two more seconds of holding would add steps.
    ui->advance(2s);
    ui->frames(3);
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(ui->scheduler().frame_due()); // released: no more frames asked for

    // A new press starts over: one step, then the full first delay.
    ui->press(arrow(-1));
    ui->frames(5);
    ui->release();
    // The 0.25 s of this press are shorter than the first delay, so only the immediate step from 2
    // to 1 happens. Time carried over from the first press would have taken the value lower.
    EXPECT_EQ(value, 1);
}

TEST_F(SpinBoxTest, AShortClickStepsOnce) {
    draw_whole(SpinBox{});
    ui->set_frame_period(100ms);
    ui->press(arrow(1));
    ui->frames(2); // 0.3 s held
    ui->release();
    EXPECT_EQ(value, 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(SpinBoxTest, TheArrowsShowOnlyWhileThePointerIsOverAnEnabledField) {
    draw_whole(SpinBox{});
    // Nothing has hovered the field yet, so there is no arrow to look up.
    EXPECT_THROW(ui->item(spin_arrow_id(response.id, 1)), testing::UiDriverError);
    const testing::UiItem up = arrow(1);
    // The column: 22 to 3 left of the right edge, the field's height less 6, centred.
    EXPECT_EQ(up.rect.Min.x, 100 + 90 - 22);
    EXPECT_EQ(up.rect.Max.x, 100 + 90 - 3);
    EXPECT_EQ(up.rect.Min.y, 100 + 3);
    EXPECT_EQ(up.rect.Max.y, 100 + 14);
    EXPECT_EQ(ui->item(spin_arrow_id(response.id, -1)).rect.Max.y, 100 + 25);
    // Its line on the left is the column's first column of pixels.
    const ImRect line_zone(ImVec2(up.rect.Min.x - 2, 100 + 5), ImVec2(up.rect.Min.x + 3, 100 + 23));
    EXPECT_EQ(ui->painted_extent(line_zone, palette.border).GetCenter().x, up.rect.Min.x + 0.5f);

    draw_whole(SpinBox{}, false);
    // Hovers all the same, so that the missing arrow is due to the disabled state and not to the
    // pointer.
    ui->hover(field());
    EXPECT_THROW(ui->item(spin_arrow_id(response.id, 1)), testing::UiDriverError);
}

TEST_F(SpinBoxTest, ShowsTheValueWithItsSuffixAndDragsAQuarterPerPoint) {
    SpinBox options;
    options.suffix = " ms";
    options.maximum = 1000;
    value = 100;
    draw_whole(options);
    EXPECT_EQ(ui->text_in(field().rect), "100 ms");
    EXPECT_EQ(field().label, "100 ms");

    const ImVec2 centre = field().rect.GetCenter();
    ui->drag(field(), ImVec2(centre.x - 40, centre.y));
    // 40 points to the left at a quarter per point take 10 off the 100.
    EXPECT_NEAR(static_cast<double>(value), 90, 1);
    EXPECT_GT(changes, 0);
}

TEST_F(SpinBoxTest, TheSpeedFactorRoundsToAQuarterBeforeItSteps) {
    float speed = 1.1f;
    Response speed_response;
    draw([&] {
        ImGui::SetCursorScreenPos(ImVec2(100, 100));
        speed_response = spin_box(speed, SpeedSpinBox{});
    });
    EXPECT_EQ(ui->item(speed_response.id).label, "\xC3\x97 1.10");
    ui->hover(ui->item(speed_response.id));
    ui->click(ui->item(spin_arrow_id(speed_response.id, 1)));
    // 1.1 / 0.25 = 4.4 rounds to 4, which is 1.0, and one step up gives 1.25. Stepping straight
    // from 1.1 would give 1.35.
    EXPECT_FLOAT_EQ(speed, 1.25f);
    speed = 1.1f;
    // Shows the box the value put back to 1.1. The pointer still rests on the arrow it clicked, so
    // the other arrow can be found without a new hover.
    ui->frame();
    ui->click(ui->item(spin_arrow_id(speed_response.id, -1)));
    EXPECT_FLOAT_EQ(speed, 0.75f);
}

} // namespace
} // namespace pentilay
