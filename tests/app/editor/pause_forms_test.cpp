// The Wait, Loop and Run forms as drawn: the wait fields' arrows, the loop count written
// back, the Run target's field and "Browse…".

#include "app/editor/editor_forms.h"

#include "../widget_fixture.h"

namespace pentilay {
namespace {

class PauseFormsTest : public WidgetTest {
protected:
    // Clicks the up (+1) or down (-1) half of the arrows at the field's right end.
    void click_arrow(const testing::UiItem& field, int step) {
        ui->hover(field);
        // The arrows are hit by position: 12 points in from the right edge, 5 above or below the
        // centre line. If the form changes their size, these points must still fall inside the two
        // halves.
        const float x = field.rect.Max.x - 12;
        const float y = field.rect.GetCenter().y + (step > 0 ? -5.0f : 5.0f);
        ui->click_at(ImVec2(x, y));
    }
};

TEST_F(PauseFormsTest, TheWaitArrowsReadASignedNumberAndNeverGoBelowZero) {
    struct Row {
        const char* text;
        int step;
        const char* written;
    };
    // Text that is no number, or is empty, counts as 0 before the step: "abc" + 1 gives 1. The
    // sign is read, so "-5" + 1 is -4, which is then held at 0, while "+7" + 1 gives 8.
    const Row rows[] = {{"abc", 1, "1"}, {"abc", -1, "0"}, {"-5", 1, "0"}, {"+7", 1, "8"}, {"", 1, "1"}, {"0", -1, "0"}};
    WaitEditor fields{"0", "0", "0", "0", 0};
    draw([&] {
        draw_wait_fields_row(0, fields);
        draw_wait_fields_row(1, fields);
    });
    for (const Row& row : rows) {
        fields.minutes = row.text;
        ui->frame();
        click_arrow(ui->item("##minutes"), row.step);
        EXPECT_EQ(fields.minutes, row.written) << "\"" << row.text << "\" " << row.step;
        ui->move_to(ImVec2(900, 600));
    }
    EXPECT_EQ(fields.hours, "0");
    EXPECT_TRUE(ui->has("hours") && ui->has("minutes") && ui->has("seconds") && ui->has("milliseconds"));
}

TEST_F(PauseFormsTest, TheWaitFieldsTakeAnyText) {
    WaitEditor fields{"0", "0", "1", "0", 0};
    draw([&] { draw_wait_fields_row(1, fields); });
    ui->click(ui->item("##milliseconds"));
    ui->type("x5");
    // The click leaves the stored "0" in place and the typing goes in after it; letters are not
    // filtered out.
    EXPECT_EQ(fields.milliseconds, "0x5");
}

TEST_F(PauseFormsTest, TheLoopCountShowsAStoredZeroAsOneAndWritesItBack) {
    std::uint32_t count = 0;
    draw([&] { draw_loop_editor(count); });
    // Drawing alone changes the caller's variable, before any input: a 0 becomes 1.
    EXPECT_EQ(count, 1u);
    EXPECT_TRUE(ui->has("Play these actions") && ui->has("times"));
    ui->hover(ui->item("1"));
    ui->click(ui->item(spin_arrow_id(ui->item("1").id, 1)));
    EXPECT_EQ(count, 2u);
}

TEST_F(PauseFormsTest, TheRunTargetIsAFieldAndBrowseIsReportedToTheFrame) {
    std::string path = "old.exe";
    RunFormClicks clicks;
    // The result is replaced on each frame, so a caller has to act on a click before it draws
    // again.
    draw([&] { clicks = draw_run_target(path); });
    EXPECT_EQ(ui->item("##run-path").rect.GetWidth(), 300);
    ui->click(ui->item("Browse…"));
    // The click is merely reported; the form itself leaves the path alone.
    EXPECT_TRUE(clicks.browse);
    EXPECT_EQ(path, "old.exe") << "the frame opens the dialog once drawing is over";
}

} // namespace
} // namespace pentilay
