// The on-screen keyboard as a drawing of its own: a caller's layout, highlighted keys,
// matching rule and colours, and the cap it answers for a click.

#include "app/editor/on_screen_keyboard.h"
#include "app/key_macros_rules.h"
#include "app/numpad_state.h"

#include "../widget_fixture.h"

#include <algorithm>

namespace pentilay {
namespace {

constexpr Color macro_green = Color::hex(0x22A046);

class OnScreenKeyboardTest : public WidgetTest {
protected:
    // The flag lives outside the fixture and outlasts a test, so it is reset on both sides: no
    // test here starts with a value left by another, and none leaves its own behind.
    void SetUp() override { numpad_shown.store(false); }
    void TearDown() override { numpad_shown.store(false); }
    void draw_keyboard() {
        // Runs again for each frame: layout and highlighted keys are taken anew from the fixture
        // and clicked is overwritten. matches and look are not touched, so a test may set them
        // before calling this.
        draw([this] {
            keyboard.layout = keyboard_layout(with_keypad);
            keyboard.highlighted = highlighted;
            clicked = draw_on_screen_keyboard(platform, keyboard);
        });
    }
    std::vector<testing::UiItem> caps(std::string_view label) const {
        std::vector<testing::UiItem> found = ui->items(label);
        // Caps with the same label differ by place alone. Sorting by the left edge makes index 0
        // the leftmost one, whatever order they were drawn in.
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.rect.Min.x < b.rect.Min.x; });
        return found;
    }
    // Samples 5 points in from the top left corner, to read the cap's fill instead of its border.
    Color fill_of(const testing::UiItem& cap) const { return ui->fill_at(ImVec2(cap.rect.Min.x + 5, cap.rect.Min.y + 5)); }

    OnScreenKeyboard keyboard;
    bool with_keypad = false;
    KeyList highlighted;
    std::optional<ClickedCap> clicked;
};

TEST_F(OnScreenKeyboardTest, ItDrawsTheLayoutItIsGivenAndAnswersTheClickedCap) {
    with_keypad = true; // whatever numpad_shown says: the caller chose the layout
    draw_keyboard();
    EXPECT_TRUE(ui->has("Num"));
    EXPECT_FALSE(clicked);

    ui->click(caps("Shift")[1]);
    ASSERT_TRUE(clicked);
    EXPECT_EQ(clicked->key, 161) << "the right Shift, through the layout's scan code";
    EXPECT_EQ(clicked->cap.kind, KeyCap::Kind::Scan);
    EXPECT_EQ(clicked->cap.code, 0x36u);
    // A frame without a click overwrites clicked with an empty answer.
    ui->frame();
    EXPECT_FALSE(clicked) << "a click is answered in its own frame only";

    // Index 1 is the keypad's Enter and exists because with_keypad is set. Windows gives both
    // Enter keys virtual key 13, so the cap's kind has to tell them apart.
    ui->click(caps("Enter")[1]);
    ASSERT_TRUE(clicked);
    EXPECT_EQ(clicked->key, 13);
    EXPECT_EQ(clicked->cap.kind, KeyCap::Kind::TallVk);
}

TEST_F(OnScreenKeyboardTest, TheCallerDecidesWhichCapsAreHighlightedAndHowTheyLook) {
    struct Row {
        const char* name;
        KeyList highlighted;
        bool normalised; // the key-macros window's rule instead of the Key form's
        VirtualKey cap;  // the AltGr cap
        bool lit;
    };
    // On Windows 18 is Alt without a side and 165 the right Alt, the key of the AltGr cap. Plain
    // comparison keeps the two apart; cap_in_selection brings them together.
    const Row rows[] = {
        {"loose equality leaves AltGr out for Alt", {18}, false, 165, false},
        {"normalised, Alt lights AltGr", {18}, true, 165, true},
        {"AltGr itself, either rule", {165}, false, 165, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        highlighted = row.highlighted;
        // Drops the matching rule set by an earlier row, so a row that is not normalised gets the
        // default one.
        keyboard = {};
        if (row.normalised)
            keyboard.matches = [](std::span<const VirtualKey> keys, VirtualKey cap) { return cap_in_selection(cap, keys); };
        draw_keyboard();
        EXPECT_EQ(fill_of(ui->item("AltGr")), row.lit ? palette.accent : palette.control);
    }

    highlighted = {65};
    keyboard = {};
    // Starts from the default look and changes parts of it. B (66) is not highlighted and gets
    // just the green fill; A (65) is highlighted, so it keeps the accent fill and gains the
    // outline.
    keyboard.look = [](const KeyCapState& cap) {
        KeyCapLook look = default_key_cap_look(cap);
        if (cap.key == 66) look = {macro_green, white, std::nullopt};
        if (cap.highlighted) look.inner_outline = macro_green;
        return look;
    };
    draw_keyboard();
    EXPECT_EQ(fill_of(ui->item("B")), macro_green) << "the caller's own colour";
    EXPECT_EQ(fill_of(ui->item("A")), palette.accent);
    // The outline lies away from the point fill_of samples, so the colours of all shapes within
    // the cap are searched.
    const std::vector<Color> shapes = ui->shape_colours(ui->item("A").rect);
    EXPECT_NE(std::find(shapes.begin(), shapes.end(), macro_green), shapes.end()) << "the inner outline";
}

} // namespace
} // namespace pentilay
