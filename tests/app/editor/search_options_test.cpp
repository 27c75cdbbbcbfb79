/*
 * Checks the options shared by the two search forms: what to do when the target is found or not,
 * where to click, the time limit and the similarity. The tests set fields of one Action::Image,
 * draw the options over them, and read back both the drawn labels and the fields the clicks
 * changed. A value assigned from outside needs a drawn frame before its control can be found by
 * the text it shows. Several tests guard stored values the form no longer offers: these stay
 * visible and selected until the user picks another.
 */
#include "form_fixture.h"

#include <string>
#include <vector>

namespace pentilay {
namespace {

using testing::FormTest;
using testing::UiItem;

class SearchOptionsTest : public FormTest {
protected:
    // The Image form's options (with "Random") or the FindText form's (with the time
    // limit), over `image`'s fields.
    void draw_options(FoundTable table) {
        draw([this, table](DetectionForms&) {
            const bool image_form = table == FoundTable::Image;
            // The options edit image's own fields, so clicks show up there. A null pointer in
            // place of random leaves out the "Random" box, and the last flag turns on the time
            // limit.
            draw_search_options(SearchOptions{image.timeout_ms, image.on_found, image.on_fail, image.offset,
                                              image_form ? &image.random : nullptr,
                                              default_random_spread(image.w, image.h), table, !image_form});
        });
    }
    std::vector<std::string> radio_labels() const {
        std::vector<std::string> labels;
        // Goes by the checkable flag in drawing order, so tick boxes such as "Give up after" and
        // "Random" are listed among the radio buttons.
        for (const UiItem& item : ui->all_items())
            if (item.status & ImGuiItemStatusFlags_Checkable) labels.push_back(item.label + (item.checked() ? "*" : ""));
        return labels;
    }

    Action::Image image;
};

TEST_F(SearchOptionsTest, AValueOutsideTheTableIsShownSelectedAfterItsRows) {
    struct Row {
        FoundTable table;
        OnFound value;
        std::vector<std::string> radios; // "*": selected
        bool block_hint;
    };
    // DoubleClick is not in the image table and Block not in the text table, so each is appended
    // as an extra selected row. In the third case Block is in the table and nothing is added. The
    // second star in each list belongs to the separate choice for a failed search.
    const Row rows[] = {
        {FoundTable::Image,
         OnFound::DoubleClick,
         {"Click on it", "Move the mouse there", "Play another macro", "Leave the loop", "Double-click*",
          "Continue the macro*", "Stop the macro", "Random"},
         false},
        {FoundTable::Text,
         OnFound::Block,
         {"Give up after", "Click on it", "Double-click", "Right-click", "Move the mouse there", "Just continue",
          "Do nothing*", "Continue the macro*", "Stop the macro"},
         true},
        {FoundTable::Image,
         OnFound::Block,
         {"Click on it", "Move the mouse there", "Play another macro*", "Leave the loop", "Continue the macro*",
          "Stop the macro"},
         true},
    };
    for (const Row& row : rows) {
        // Starts each row from default fields, which is where the selected "Continue the macro"
        // and the unticked time limit come from.
        image = {};
        image.on_found = row.value;
        draw_options(row.table);
        EXPECT_EQ(radio_labels(), row.radios) << int(row.value);
        EXPECT_EQ(ui->has("Drag the actions to play into the block, between this line and its End line. If the image "
                          "is not found, they are skipped."),
                  row.block_hint);
    }
    // Choosing a row of the table drops the extra one from the next frame on.
    image = {};
    image.on_found = OnFound::DoubleClick;
    draw_options(FoundTable::Image);
    ui->click(ui->item("Leave the loop"));
    EXPECT_EQ(image.on_found, OnFound::ExitLoop);
    ui->frame();
    EXPECT_FALSE(ui->has("Double-click"));
    EXPECT_TRUE(ui->has("When the image appears, the macro stops repeating the loop it is in and goes on after its "
                        "End line."));
}

TEST_F(SearchOptionsTest, TheClickSpotFollowsOnlyValuesThatActAtThePoint) {
    struct Row {
        OnFound value;
        bool spot;
    };
    // Click and Move act at a point and so need a spot; the other three do not, and heading,
    // coordinates and "Random" must vanish together.
    const Row rows[] = {{OnFound::Click, true},    {OnFound::Move, true},   {OnFound::Nothing, false},
                        {OnFound::Block, false},   {OnFound::ExitLoop, false}};
    for (const Row& row : rows) {
        image = {};
        image.on_found = row.value;
        draw_options(FoundTable::Image);
        EXPECT_EQ(ui->has("Offset from the center"), row.spot) << int(row.value);
        EXPECT_EQ(ui->has("X"), row.spot);
        EXPECT_EQ(ui->has("Random"), row.spot);
    }
    image = {};
    image.on_found = OnFound::DoubleClick;
    draw_options(FoundTable::Text);
    EXPECT_TRUE(ui->has("Offset from the center"));
    EXPECT_FALSE(ui->has("Random")) << "FindText has no random spot";
}

TEST_F(SearchOptionsTest, TickingRandomStartsFromAThirdOfThePictureAndForbidsNegativeOffsets) {
    struct Row {
        std::uint32_t w, h;
        Point offset;
        Point after;
    };
    // A zero offset is replaced by a third of the picture, rounded down: 100x40 gives 33 and 13,
    // 4x4 gives 1 and 1. An offset already set is kept without its sign, so -12 becomes 12.
    const Row rows[] = {{100, 40, {0, 0}, {33, 13}}, {4, 4, {0, 0}, {1, 1}}, {100, 40, {-12, 7}, {12, 7}}};
    for (const Row& row : rows) {
        image = {};
        image.on_found = OnFound::Click;
        image.w = row.w;
        image.h = row.h;
        image.offset = row.offset;
        draw_options(FoundTable::Image);
        ui->click(ui->item("Random"));
        EXPECT_TRUE(image.random);
        EXPECT_EQ(image.offset, row.after) << row.w << "x" << row.h;
        ui->frame();
        EXPECT_TRUE(ui->has("Random spot around the center, up to"));
        EXPECT_TRUE(ui->has("\xC2\xB1 X"));
    }
    // The spins' range starts at 0 now: an arrow down from 12 goes to 11, from 0 stays.
    image.offset = {0, 7};
    ui->frame();
    // The spin is looked up by its text, which works because y is 7 and x alone reads "0".
    ui->click(spin_arrow("0", -1));
    EXPECT_EQ(image.offset.x, 0);
    // Unticking keeps the values.
    ui->click(ui->item("Random"));
    EXPECT_FALSE(image.random);
    EXPECT_EQ(image.offset, (Point{0, 7}));
    ui->frame();
    EXPECT_TRUE(ui->has("Offset from the center"));
    ui->click(spin_arrow("0", -1));
    // Going below 0 shows that the signed range is back once "Random" is off.
    EXPECT_EQ(image.offset.x, -1);
}

TEST_F(SearchOptionsTest, TheTimeLimitTicksToFiveSecondsAndItsArrowsMoveOnTheHalfSecondGrid) {
    draw_options(FoundTable::Text);
    EXPECT_FALSE(ui->item("Give up after").checked());
    ui->click(ui->item("Give up after"));
    EXPECT_EQ(image.timeout_ms, 5000u);
    ui->frame();
    EXPECT_TRUE(ui->has("5000 ms"));

    struct Row {
        std::uint64_t start;
        int step;
        std::uint64_t after;
    };
    // The rows fit a step of 500 and then rounding to the nearest 500: 1234 + 500 = 1734 gives
    // 1500, and 1100 - 500 = 600 gives 500. The result is held between 100 and 3,600,000, so 600 -
    // 500 ends at 100, off the grid.
    const Row rows[] = {{100, 1, 500}, {1234, 1, 1500}, {3'600'000, 1, 3'600'000}, {600, -1, 100}, {1100, -1, 500}};
    for (const Row& row : rows) {
        image.timeout_ms = row.start;
        ui->frame();
        ui->click(spin_arrow(std::to_string(row.start) + " ms", row.step));
        EXPECT_EQ(image.timeout_ms, row.after) << row.start << " " << row.step;
    }
    ui->click(ui->item("Give up after"));
    // Zero stands for no limit, so unticking needs no separate flag.
    EXPECT_EQ(image.timeout_ms, 0u);
    ui->frame();
    EXPECT_TRUE(ui->items(" ms").empty());
    // Searches inside each label, because a leftover field would show a number in front of the
    // unit.
    for (const UiItem& item : ui->all_items()) EXPECT_EQ(item.label.find(" ms"), std::string::npos) << item.label;
}

TEST_F(SearchOptionsTest, TheSimilaritySliderShowsWholePercentAndStopsAtTenPercent) {
    float threshold = 0.853f;
    draw([&](DetectionForms&) { draw_similarity_slider(threshold); });
    const UiItem slider = ui->item("##similarity");
    EXPECT_EQ(ui->text_in(slider.rect), "85 %");
    // Drags 200 points past the left end, so the value has to stop at its lower limit of 0.1 and
    // not at 0.
    ui->drag(slider, ImVec2(slider.rect.Min.x - 200, slider.rect.GetCenter().y));
    EXPECT_FLOAT_EQ(threshold, 0.1f);
    ui->frame();
    EXPECT_EQ(ui->text_in(ui->item("##similarity").rect), "10 %");
}

TEST_F(SearchOptionsTest, AGotoIsKeptButOnceReplacedCannotBeChosenAgain) {
    Then then = Then::go_to(12);
    draw([&](DetectionForms&) { draw_then_choice(then); });
    EXPECT_TRUE(ui->item("Go to action no.").checked());
    EXPECT_FALSE(ui->item("Continue the macro").checked());
    // The stored target is still editable while it is selected: one step takes 12 to 13.
    ui->click(spin_arrow("12", 1));
    EXPECT_EQ(then, Then::go_to(13));

    ui->click(ui->item("Stop the macro"));
    EXPECT_EQ(then.kind, Then::Kind::Stop);
    // The row for the old choice is gone from the next frame on, and its number field with it, so
    // there is no way back to it.
    ui->frame();
    EXPECT_FALSE(ui->has("Go to action no."));
    EXPECT_FALSE(ui->has("13"));

    // A default Then means "Continue the macro", and the jump is not offered for it.
    Then plain;
    draw([&](DetectionForms&) { draw_then_choice(plain); });
    EXPECT_TRUE(ui->item("Continue the macro").checked());
    EXPECT_FALSE(ui->has("Go to action no."));
}

} // namespace
} // namespace pentilay
