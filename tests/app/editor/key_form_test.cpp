// The Key form as drawn: the caps of the on-screen keyboard, the "Add a key" menu,
// "Clear", the keypad toggle, the mode and hold time, and the capture button.

#include "app/editor/editor_forms.h"
#include "app/numpad_state.h"

#include "../widget_fixture.h"

#include <algorithm>

namespace pentilay {
namespace {

// Draws the key form with a key action the tests can read and change. The two keypad flags are
// shared beyond this fixture, so they are reset around each test.
class KeyFormTest : public WidgetTest {
protected:
    // Without this a keypad left on by another test would add its caps and change the counts
    // below.
    void SetUp() override {
        numpad_shown.store(false);
        numpad_toggled.store(false);
    }
    void TearDown() override { numpad_shown.store(false); }
    void draw_form(bool key_capture = false) {
        // Stored in a member because the drawing lambda runs again on later frames, after this
        // call has returned.
        capture = key_capture;
        // The form's report is replaced on each frame, so it tells only what happened in the last
        // one drawn.
        draw([this] { clicks = draw_key_form(platform, key, capture); });
        ui->frame();
    }
    // The caps labelled `label`, left to right (not the capture button, which may name
    // the same key).
    std::vector<testing::UiItem> caps(std::string_view label) const {
        std::vector<testing::UiItem> found = ui->items(label);
        // Width tells the two apart: the capture button is wider than 200, the caps are not.
        std::erase_if(found, [](const testing::UiItem& item) { return item.rect.GetWidth() > 200; });
        // Sorted by left edge, so index 0 is the left key of a pair and index 1 the right one or
        // the keypad's.
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.rect.Min.x < b.rect.Min.x; });
        return found;
    }
    // A row of the "Add a key" menu, which lies in a window of its own.
    testing::UiItem menu_row(std::string_view label) const {
        for (const testing::UiItem& item : ui->items(label))
            if (item.window != "main") return item;
        // Throwing lets tests use this as the check for an open menu: no exception while it is
        // open, UiDriverError once it is closed.
        throw testing::UiDriverError("no menu row " + std::string(label));
    }
    // Samples near the cap's corner, away from its centre.
    Color fill_of(const testing::UiItem& cap) const { return ui->fill_at(ImVec2(cap.rect.Min.x + 4, cap.rect.Min.y + 4)); }

    Action::Key key;
    bool capture = false;
    KeyFormClicks clicks;
};

TEST_F(KeyFormTest, CapClicksBuildTheCombinationWithModifiersFirst) {
    // 17 is the Windows code for Ctrl without a side, while 160 and 162 are the left Shift and
    // left Ctrl; 65 is A.
    key.keys = {17};
    draw_form();
    const std::vector<testing::UiItem> ctrl = caps("Ctrl");
    ASSERT_EQ(ctrl.size(), 2u);
    EXPECT_EQ(fill_of(ctrl[0]), palette.accent) << "a generic Ctrl lights both sides";
    EXPECT_EQ(fill_of(ctrl[1]), palette.accent);
    EXPECT_EQ(fill_of(caps("A")[0]), palette.control);

    ui->click(caps("A")[0]);
    // An ordinary key goes to the end, after the modifiers.
    EXPECT_EQ(key.keys, (KeyList{17, 65}));
    ui->click(caps("Shift")[0]);
    // 160 is placed between 17 and 65, although it was clicked last.
    EXPECT_EQ(key.keys, (KeyList{17, 160, 65})) << "the left Shift joins the modifiers, in their order";
    ui->click(caps("Ctrl")[1]);
    // The generic code lights both caps, so a click on either side has to switch it off and not
    // add a second Ctrl.
    EXPECT_EQ(key.keys, (KeyList{160, 65})) << "the right Ctrl cap removes the generic Ctrl";
}

TEST_F(KeyFormTest, BothEnterCapsAreTheEnterKey) {
    numpad_shown.store(true);
    // Both Enter keys share code 13, so a single entry has to light two caps.
    key.keys = {13};
    draw_form();
    const std::vector<testing::UiItem> enter = caps("Enter");
    ASSERT_EQ(enter.size(), 2u) << "the main one and the keypad's";
    EXPECT_EQ(fill_of(enter[0]), palette.accent);
    EXPECT_EQ(fill_of(enter[1]), palette.accent);
    // The factor 1.5 lies between one row and two, so the gap between rows does not matter.
    EXPECT_GT(enter[1].rect.GetHeight(), 1.5f * enter[0].rect.GetHeight()) << "the keypad's Enter is two rows high";
}

TEST_F(KeyFormTest, TheKeypadToggleShowsAndHidesTheKeypadForEveryKeyboard) {
    draw_form();
    // The Num cap appears only with the keypad, so it serves as the sign that the keypad is drawn.
    EXPECT_FALSE(ui->has("Num"));
    ui->click(ui->item("Show the numeric keypad"));
    EXPECT_TRUE(numpad_shown.load());
    EXPECT_TRUE(numpad_toggled.load()) << "for the settings to store";
    ui->frame();
    EXPECT_TRUE(ui->has("Num"));
    ui->click(ui->item("Hide the numeric keypad"));
    EXPECT_FALSE(numpad_shown.load());
}

TEST_F(KeyFormTest, TheMenuAppendsExactCodesAndClosesAndClearEmptiesTheList) {
    key.keys = {162};
    draw_form();
    ui->click(ui->item("Add a key ▾"));
    ASSERT_NO_THROW(menu_row("F12"));
    ui->click(menu_row("Ctrl"));
    // The menu adds at the end without sorting or merging: 17 follows 162 although both are Ctrl,
    // unlike the caps, which place modifiers in order.
    EXPECT_EQ(key.keys, (KeyList{162, 17})) << "the generic Ctrl is another code than the left one";
    ui->frame();
    EXPECT_THROW(menu_row("F12"), testing::UiDriverError) << "closed";

    ui->click(ui->item("Add a key ▾"));
    // Choosing a code already in the list must close the menu without adding a duplicate.
    ui->click(menu_row("Ctrl"));
    EXPECT_EQ(key.keys, (KeyList{162, 17})) << "already there: unchanged";
    ui->frame();
    EXPECT_THROW(menu_row("F12"), testing::UiDriverError) << "closed all the same";

    ui->click(ui->item("Clear"));
    EXPECT_TRUE(key.keys.empty());
}

TEST_F(KeyFormTest, TheCaptureButtonNamesTheKeysAndReportsItsClick) {
    key.keys = {17, 65};
    draw_form();
    // The button's label is built from the keys, so the test finds it by the combination's text.
    EXPECT_FALSE(ui->item("Ctrl + A").checked());
    ui->click(ui->item("Ctrl + A"));
    // The form only reports the click; capturing starts when the caller passes the flag, as the
    // next draw does.
    EXPECT_TRUE(clicks.capture_button);
    draw_form(true);
    EXPECT_TRUE(ui->item("Press the key or combination…").checked());
    ui->click(ui->item("Clear"));
    EXPECT_TRUE(key.keys.empty()) << "Clear works while capturing";
}

TEST_F(KeyFormTest, TheHoldTimeShowsOnlyForPressThenReleaseAndIsKept) {
    key.hold_ms = 120;
    draw_form();
    EXPECT_TRUE(ui->has("120 ms"));
    ui->click(ui->item("Press only"));
    EXPECT_EQ(key.mode, KeyMode::Press);
    EXPECT_FALSE(ui->has("Keep it pressed for")) << "gone in the frame of the click";
    ui->click(ui->item("Press then release"));
    EXPECT_TRUE(ui->has("Keep it pressed for"));
    // Changing the mode hides the hold time but must not reset it, so 120 is back when the mode
    // returns.
    EXPECT_EQ(key.hold_ms, 120u);
    ui->hover(ui->item("120 ms"));
    // The arrow's id is derived from the spin's id, and the pointer is put over the spin before
    // the arrow is looked up.
    ui->click(ui->item(spin_arrow_id(ui->item("120 ms").id, 1)));
    EXPECT_EQ(key.hold_ms, 130u) << "on the 10 ms grid";
}

TEST_F(KeyFormTest, TheTextFormsDelayStepsOnItsFiveMillisecondGrid) {
    // Captured by reference, so the spin writes into this local, which must live as long as frames
    // are drawn.
    std::uint32_t delay = 12;
    draw([&] { draw_char_delay_spin(delay); });
    ui->hover(ui->item("12 ms"));
    ui->click(ui->item(spin_arrow_id(ui->item("12 ms").id, 1)));
    // A step goes to the next multiple of 5, so 12 becomes 15 and not 17.
    EXPECT_EQ(delay, 15u);
}

} // namespace
} // namespace pentilay
