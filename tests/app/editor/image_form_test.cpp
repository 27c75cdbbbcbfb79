/*
 * Drives the image form: its extra options, the list of additional images and the area capture.
 * The action under test belongs to the fixture and is edited by the form as it is drawn, so a test
 * can change it between frames and see the change in the next one. Drawing the form anew builds a
 * new driver, which forgets the toggle's state but keeps the action.
 */
#include "form_fixture.h"

#include <string>

namespace pentilay {
namespace {

using testing::FormTest;
using testing::UiItem;

class ImageFormTest : public FormTest {
protected:
    void draw_form() {
        // The display is much taller than the default, to leave room for the options and several
        // image rows.
        draw([this](DetectionForms& forms) { draw_image_form(image, forms); }, ImVec2(900, 1600));
    }
    Action::Image image;
};

TEST_F(ImageFormTest, MoreOptionsOpenForSettingsOffTheirDefaultsAndFollowTheToggleAfterwards) {
    draw_form();
    EXPECT_TRUE(ui->has("+  More options"));
    EXPECT_FALSE(ui->has("Ignore colors"));
    ui->click(ui->item("+  More options"));
    ui->frame();
    EXPECT_TRUE(ui->has("\xE2\x88\x92  Fewer options"));
    EXPECT_TRUE(ui->has("Ignore colors"));
    EXPECT_TRUE(ui->has("If another image appears"));

    image = {};
    // A timeout off its default must open the options with no click, as the new window has no
    // stored choice to follow.
    image.timeout_ms = 2000;
    draw_form(); // a new window context: nothing stored yet
    EXPECT_TRUE(ui->has("Ignore colors"));
    EXPECT_TRUE(ui->has("2000 ms"));
}

TEST_F(ImageFormTest, AddedImagesStartAsClickAndContinueAndARemovalTakesEffectAfterTheRows) {
    // Another setting off its default, so the options are open and the add button can be clicked
    // directly.
    image.any_color = true;
    draw_form();
    ui->click(ui->item("+ Add an image"));
    ui->frame();
    ui->click(ui->item("+ Add an image"));
    ASSERT_EQ(image.others.size(), 2u);
    EXPECT_EQ(image.others[0], (OtherImage{{}, 0, 0, OnFound::Click, {}}));
    ui->frame();
    EXPECT_TRUE(ui->has("Image 1"));
    EXPECT_TRUE(ui->has("Image 2"));
    // Remove stands at the right end of the row, inside its frame.
    const ImRect remove = ui->items("Remove")[0].rect;
    // The main image has buttons of its own, so index 1 is the first additional image's, the same
    // row as the first Remove.
    const ImRect paste = ui->items("Paste")[1].rect;
    EXPECT_GT(remove.Min.x, paste.Max.x);
    EXPECT_NEAR(remove.Max.x, ImGui::GetIO().DisplaySize.x - 5 - 10, 1.0f) << "window padding and the frame's margin";

    // Marks the second image, so the check after the removal can tell which of the two is left.
    image.others[1].then = Then::go_to(4);
    ui->frame();
    ui->click(ui->items("Remove")[0]);
    ASSERT_EQ(image.others.size(), 1u);
    EXPECT_EQ(image.others[0].then, Then::go_to(4)) << "the second image is kept";
    ui->frame();
    EXPECT_FALSE(ui->has("Image 2"));
}

TEST_F(ImageFormTest, TheFoundComboOfAnAdditionalImageOffersItsThreeRows) {
    image.others = {OtherImage{{}, 0, 0, OnFound::RightClick, {}}};
    draw_form();
    const UiItem combo = ui->item("Right-click");
    ui->click(combo);
    ui->frame(); // the list fits itself to its rows
    EXPECT_TRUE(ui->has("Click on it"));
    EXPECT_TRUE(ui->has("Do nothing"));
    // The last item with this label is the row in the open list.
    ui->click(ui->items("Move the mouse there").back());
    EXPECT_EQ(image.others[0].on_found, OnFound::Move);
    ui->frame();
    // The combo's label changes with its value, so it is found again by its id.
    EXPECT_EQ(ui->item(combo.id).label, "Move the mouse there");
}

TEST_F(ImageFormTest, AnAdditionalImagesCaptureTargetsItsRow) {
    image.others = {OtherImage{}, OtherImage{}, OtherImage{}};
    draw_form();
    const std::vector<UiItem> buttons = ui->items("Capture an area");
    ASSERT_EQ(buttons.size(), 4u);
    ui->click(buttons[3]);
    // The first of the four buttons is the main image's, so button 3 belongs to additional image
    // 2, counted from zero.
    EXPECT_EQ(capture_target, std::optional<std::size_t>(2));
    ui->frame();
    // The prompt must stand below the heading of the third image, not beside the main one.
    EXPECT_GT(ui->item("Select the area on the screen\xE2\x80\xA6").rect.Min.y, ui->item("Image 3").rect.Min.y);
}

} // namespace
} // namespace pentilay
