// The Shortcuts window through the App: the rows, the clash warning, assignments and
// the defaults.

#include "contents_fixture.h"

namespace pentilay::testing {
namespace {

constexpr const char* clash_warning = "⚠ Two actions use the same shortcut.";

// An enabled shortcut of one key, with Ctrl if asked. The codes are Windows virtual keys: 119 to
// 121 are F8 to F10, 65 is A.
Hotkey key(std::uint16_t vk, bool ctrl = false) { return Hotkey{vk, ctrl, false, false, false, true, {}}; }

class ShortcutsWindowTest : public ContentsFixture {
protected:
    void open(State state = ready_state()) {
        start(std::move(state));
        app->shortcuts_open = true;
        ui->until_idle();
    }
    // Changes the shortcuts in the Engine's settings under their lock, not through the window, and
    // draws one frame so that the rows and the warning show the change before a test looks for
    // them.
    void set_shortcuts(const std::function<void(Hotkeys&)>& change) {
        engine->settings.with_locked([&](Settings& settings) { change(settings.hotkeys); });
        ui->frame();
    }
    // The unlabelled check box at the start of a row, left of its name.
    void click_row_checkbox(std::string_view row) {
        // The box is found through the row's name: a name starting at x = 100 is clicked at x =
        // 83, at its mid height.
        const ImRect name = ui->item(row).rect;
        ui->click_at(ImVec2(name.Min.x - 8 - 9, name.GetCenter().y));
    }
};

TEST_F(ShortcutsWindowTest, ShowsTheFourRowsInOrderWithTheirKeys) {
    open();
    const char* names[] = {"Start / stop recording", "Play the macro", "Stop everything", "Capture the cursor position"};
    const char* keys[] = {"F8", "F9", "F10", "Alt + C"};
    float last_y = 0;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        const UiItem name = ui->item(names[i]);
        EXPECT_GT(name.rect.Min.y, last_y);
        last_y = name.rect.Min.y;
        EXPECT_TRUE(ui->has(keys[i]));
        // Finding the key's text somewhere in the window is not enough, since F8 and F9 could have
        // changed rows; this asks for it in the row of its action.
        EXPECT_NO_THROW(in_row_of(names[i], keys[i]));
    }
    EXPECT_FALSE(ui->has(clash_warning));
}

TEST_F(ShortcutsWindowTest, WarnsOfAClashAmongRecordPlayAndStopOnly) {
    open();
    set_shortcuts([](Hotkeys& hotkeys) { hotkeys.play = key(119); });
    EXPECT_TRUE(ui->has(clash_warning)) << "play set to F8 like record";
    EXPECT_EQ(ui->text_colours(ui->item(clash_warning).rect), std::vector<Color>{danger_red});

    // Unticking the row clears only enabled and leaves F8 as its key, so the warning has to go
    // although both shortcuts still have the same key.
    click_row_checkbox("Play the macro");
    EXPECT_FALSE(settings().hotkeys.play.enabled);
    ui->frame();
    EXPECT_FALSE(ui->has(clash_warning)) << "a disabled shortcut clashes with nothing";
    EXPECT_EQ(ui->text_colours(ui->item("Play the macro").rect), std::vector<Color>{current_palette().text_disabled});

    // The whole shortcut is replaced, and key() makes an enabled one, so play is active again
    // here. What keeps the warning away is the Ctrl flag, not the box unticked above.
    set_shortcuts([](Hotkeys& hotkeys) { hotkeys.play = key(119, true); });
    EXPECT_FALSE(ui->has(clash_warning)) << "Ctrl+F8 against F8";
    // Play goes back to F9 first, which leaves capture as the one shortcut sharing F8 with record.
    set_shortcuts([](Hotkeys& hotkeys) {
        hotkeys.play = key(120);
        hotkeys.capture = key(119);
    });
    EXPECT_FALSE(ui->has(clash_warning)) << "the capture shortcut takes no part";
}

TEST_F(ShortcutsWindowTest, AKeyButtonStartsAnAssignmentAndASecondClickCancelsIt) {
    open();
    ui->click(ui->item("F9"));
    // The number is the row's place counted from 0, so 1 is "Play the macro". The App's row and
    // the Engine's capturing flag have to start and end together, which is why both are checked
    // here and after the cancel.
    EXPECT_EQ(app->assigning_shortcut, std::optional<std::size_t>(1));
    EXPECT_TRUE(engine->capturing_keys.load());
    ui->frame();
    const UiItem pending = ui->item("Press the keys…");
    EXPECT_TRUE(pending.checked()) << "drawn selected";
    EXPECT_NO_THROW(in_row_of("Play the macro", "Press the keys…"));

    // The button is clicked under its new text: "F9" is not drawn while the row waits for keys.
    ui->click(pending);
    EXPECT_FALSE(app->assigning_shortcut.has_value());
    EXPECT_FALSE(engine->capturing_keys.load());
    ui->frame();
    EXPECT_TRUE(ui->has("F9"));
    EXPECT_EQ(settings().hotkeys.play, key(120)) << "unchanged";
}

TEST_F(ShortcutsWindowTest, AFinishedCaptureBecomesTheRowsShortcut) {
    open();
    ui->click(ui->item("F10"));
    // Stands for the user's key press: 17 is Ctrl and 65 is A. Ctrl becomes the flag and not an
    // extra key, so the result equals key(65, true).
    ASSERT_TRUE(engine->deliver_key_capture({17, 65}));
    ui->frame();
    EXPECT_EQ(settings().hotkeys.stop, key(65, true));
    // The setting is already right after the first frame; the row's new text is looked for after
    // one more.
    ui->frame();
    EXPECT_TRUE(ui->has("Ctrl + A"));
}

TEST_F(ShortcutsWindowTest, RestoringTheDefaultsLeavesAPendingAssignmentAndTheHint) {
    // Each change is of another kind, a different key with Ctrl, a cleared enabled flag and a
    // capture shortcut without its Alt, so restoring has to replace the whole set and not just the
    // keys.
    State state = ready_state();
    state.settings.hotkeys.record = key(65, true);
    state.settings.hotkeys.play.enabled = false;
    state.settings.hotkeys.capture = key(66);
    open(std::move(state));
    app->shortcut_hint = "Choose a key (not only Ctrl, Alt or Shift).";
    ui->click(ui->item("F10"));
    // Row 2, "Stop everything", is waiting for keys when the defaults come back. Its stored
    // shortcut is F10 by then and by default, so the assignment can go on undisturbed.
    ASSERT_EQ(app->assigning_shortcut, std::optional<std::size_t>(2));

    ui->click(ui->item("Restore the default shortcuts"));
    EXPECT_EQ(settings().hotkeys, Hotkeys{});
    EXPECT_EQ(app->assigning_shortcut, std::optional<std::size_t>(2));
    EXPECT_TRUE(engine->capturing_keys.load());
    ui->frame();
    EXPECT_TRUE(ui->has("Choose a key (not only Ctrl, Alt or Shift)."));
    EXPECT_TRUE(ui->has("Press the keys…"));
}

TEST_F(ShortcutsWindowTest, ClosingGivesUpAPendingAssignment) {
    open();
    // Three things belong to an unfinished assignment and have to go with the window: the waiting
    // row, the Engine's capture and the hint. The hint is set by hand, since no failed attempt is
    // played here.
    app->shortcut_hint = "hint";
    ui->click(ui->item("F8"));
    ui->click(ui->item("Close"));
    EXPECT_FALSE(app->shortcuts_open);
    EXPECT_FALSE(app->assigning_shortcut.has_value());
    EXPECT_FALSE(engine->capturing_keys.load());
    EXPECT_FALSE(app->shortcut_hint.has_value());
}

} // namespace
} // namespace pentilay::testing
