// The Settings window through the App: presets, help texts, closing to the tray and
// starting with Windows.

#include "contents_fixture.h"

#include <imgui_internal.h>

namespace pentilay::testing {
namespace {

// Written out here instead of taken from the preset list, so that a change to a preset's colour
// makes these tests fail.
constexpr Rgb light{0xF3, 0xF4, 0xF6}, dark{0x20, 0x21, 0x25}, black{0, 0, 0};

class SettingsWindowTest : public ContentsFixture {
protected:
    // The window is opened through its flag after start(), which provides the App. until_idle()
    // then draws until nothing more is due, so the items can be looked up and clicked at their
    // final places.
    void open(State state = ready_state()) {
        start(std::move(state));
        app->settings_open = true;
        ui->until_idle();
    }
    // Joins the names of the ticked presets with nothing between them, so one comparison shows
    // both which is selected and that no other is: "Dark" for one, "LightDark" if two were ticked,
    // "" for none.
    std::string checked_presets() const {
        std::string checked;
        for (const char* name : {"Light", "Dark", "Black"}) {
            if (ui->item(name).checked()) checked += name;
        }
        return checked;
    }
};

TEST_F(SettingsWindowTest, APresetIsSelectedOnlyOnAnExactMatchAndAClickSetsOnlyTheBackground) {
    State state = ready_state();
    state.settings.theme_bg = dark;
    state.settings.accent = Rgb{0x11, 0x22, 0x33};
    open(std::move(state));
    EXPECT_EQ(checked_presets(), "Dark");

    ui->click(ui->item("Dark"));
    EXPECT_EQ(settings().theme_bg, dark) << "choosing the preset in use changes nothing";

    // Only theme_bg may move: 20 21 25 becomes 00 00 00, while the accent 11 22 33 set above
    // stays.
    ui->click(ui->item("Black"));
    EXPECT_EQ(settings().theme_bg, black);
    EXPECT_EQ(settings().accent, (Rgb{0x11, 0x22, 0x33})) << "the accent is the user's";
    // The setting has changed with the click, but the ticks are read from what was last drawn, so
    // a frame has to pass before they can be compared.
    ui->frame();
    EXPECT_EQ(checked_presets(), "Black");
    EXPECT_EQ(current_palette().bg, Color::hex(0x000000)) << "the theme follows at the end of the frame";

    // The value is changed behind the window's back, under the settings' lock. Its last channel is
    // F5 where Light has F6, so a match by nearness instead of equality would show up here.
    engine->settings.with_locked([](Settings& settings) { settings.theme_bg = Rgb{0xF3, 0xF4, 0xF5}; });
    ui->frame();
    EXPECT_EQ(checked_presets(), "") << "a background picked by hand selects no preset";
    ui->click(ui->item("Light"));
    EXPECT_EQ(settings().theme_bg, light);
}

TEST_F(SettingsWindowTest, TheTwoColourButtonsShareTheRowUnderThePresets) {
    open();
    const ImRect background = ui->item("Background color").rect, accent = ui->item("Accent color").rect;
    EXPECT_FLOAT_EQ(background.GetCenter().y, accent.GetCenter().y);
    // Both rectangles are those of labels, and a colour button lies left of its label. The gap
    // therefore has to leave room for the accent's button; the next test clicks such a button 14
    // pixels left of the label.
    EXPECT_GT(accent.Min.x, background.Max.x + 16);
    EXPECT_GT(background.Min.y, ui->item("Light").rect.Max.y);
}

// The toolkit's colour button opens its picker above the window; a colour picked there
// is the background at once, and it selects no preset.
TEST_F(SettingsWindowTest, TheBackgroundButtonsPickerSetsTheBackground) {
    open();
    const ImRect label = ui->item("Background color").rect;
    ui->click_at(ImVec2(label.Min.x - 8 - 6, label.GetCenter().y)); // the colour button
    ui->until_idle();
    const ImGuiContext& context = ui->context();
    // Asserted and not just expected, because back() below must not be called on an empty stack.
    ASSERT_EQ(context.OpenPopupStack.Size, 1) << "the picker is open";
    const ImGuiWindow* picker = context.OpenPopupStack.back().Window;
    // ImGui sets a popup's Window when the popup is first begun, not when it is asked to open, so
    // the frames drawn above are needed before the picker can be measured.
    ASSERT_NE(picker, nullptr);
    // The click below goes 100 pixels down from the picker's top, so a lower picker would be
    // missed and the click would land outside it.
    EXPECT_GT(picker->Rect().GetHeight(), 100.0f);

    // Near the left edge of the saturation and value square, halfway down: a grey.
    ui->click_at(picker->Rect().Min + ImVec2(12, 100));
    ui->until_idle();
    const Rgb picked = settings().theme_bg;
    // The three channels are summed: the limit is 3 * 192 = 576, while Light has 243 + 244 + 246 =
    // 733. The exact grey depends on the picker's layout, so only a clear darkening is asked for.
    EXPECT_LT(int{picked[0]} + picked[1] + picked[2], 3 * 0xC0) << "darker than the light preset";
    EXPECT_EQ(checked_presets(), "") << "a colour picked by hand";
    EXPECT_EQ(settings().accent, Settings{}.accent);
}

TEST_F(SettingsWindowTest, TheBoxesEditTheSettingsInPlace) {
    open();
    const UiItem help = ui->item("Show the help texts");
    EXPECT_TRUE(help.checked());
    ui->click(help);
    EXPECT_TRUE(settings().hide_hints) << "the box is the inverse of hide_hints";
    ui->frame();
    EXPECT_FALSE(ui->item("Show the help texts").checked());

    // This box shows close_to_tray as it is, ticked for true, unlike the inverted box above, so
    // the click leaves the setting false.
    EXPECT_TRUE(ui->item("Closing the window keeps Pentilay running").checked());
    ui->click(ui->item("Closing the window keeps Pentilay running"));
    EXPECT_FALSE(settings().close_to_tray);

    // The flag falls with the click itself; the contents are still those of the last frame until
    // another one is drawn.
    ui->click(ui->item("Close"));
    EXPECT_FALSE(app->settings_open);
    ui->frame();
    EXPECT_FALSE(ui->has("Show the help texts"));
}

TEST_F(SettingsWindowTest, LaunchAtStartupShowsWhatTheRegistryHoldsAfterTheChange) {
    struct Case {
        const char* name;
        bool present_before;
        bool writable;
        const char* call;
        bool shown_after;
    };
    const Case cases[] = {
        {"ticked: the value is written", false, true, "apply_run_at_startup on", true},
        {"unticked: the value is deleted", true, true, "apply_run_at_startup off", false},
        {"unticked but the value cannot be deleted", true, false, "apply_run_at_startup off", true},
        {"ticked but the value cannot be written", false, false, "apply_run_at_startup on", false},
    };
    // The row's registry state is set before open(), so the box starts from it. In the third row
    // the box starts ticked, the click asks for "off", the value cannot be deleted, and the box
    // has to be ticked again.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        services().run_value = row.present_before;
        services().run_value_writable = row.writable;
        open();
        EXPECT_EQ(ui->item("Launch at startup").checked(), row.present_before);
        ui->click(ui->item("Launch at startup"));
        EXPECT_EQ(services().count(row.call), 1u);
        EXPECT_EQ(app->run_at_startup, row.shown_after);
        ui->frame();
        EXPECT_EQ(ui->item("Launch at startup").checked(), row.shown_after);
        // Drops this row's App and recorded calls. Without it the last row would count two
        // "apply_run_at_startup on" calls, its own and the first row's.
        reset();
    }
}

} // namespace
} // namespace pentilay::testing
