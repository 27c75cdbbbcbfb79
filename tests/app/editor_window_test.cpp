// The action editor in the whole window: opening each new action's form, filling it
// and applying it into the list, refusals, the keys that close it, and what the frame
// feeds into it (captured points, keys and pictures, the file dialog's answer).

#include "app_fixture.h"

#include "app/editor_state.h"
#include "audio/sound_fingerprint.h"
#include "lang/tr.h"
#include "support/action_builders.h"

#include <imgui_internal.h>

#include <functional>

namespace pentilay::testing {
namespace {

constexpr VirtualKey vk_escape = 27, vk_enter = 13;

// Runs the whole app with its engine. Tests act through clicks and keys, or set what the engine
// and the capture would deliver, then draw frames and compare the open editor and the engine's
// list. The helpers need start() to have been called.
class EditorWindowTest : public AppFixture {
protected:
    // A list of two waits with the first row selected: new actions go in at row 1.
    void start_with_two_rows(State state = ready_state()) {
        state.actions = {wait(10), wait(20)};
        start(std::move(state));
        // Set after start(), as app exists only from then on. insertion_index() then gives 1, the
        // place between the two waits.
        app->selected = 0;
        ui->frame();
    }
    // The false says that this is a new action and not an edit. Drawing until idle gives the
    // window the frames it needs to appear, so that its items can be clicked.
    void open_new(NewActionRow row) {
        app->open_editor(false, app->insertion_index(), new_action_state(row));
        ui->until_idle();
    }
    // Opens the row through edit_action, so the form is filled from the action in the list.
    void open_edit(std::size_t row) {
        app->edit_action(row);
        ui->until_idle();
    }
    // Read from the engine, so a test sees what was really applied and not what the form still
    // holds.
    ActionList actions() const { return engine->actions.get(); }
    // The one item with that label inside the editor's window.
    UiItem editor_item(std::string_view label) const { return ui->item("modal-top-dialog", label); }
    // The label is looked up inside the editor's window, so an editor must be open. Clicking a
    // second time without opening one would fail.
    void apply() { ui->click(editor_item("Apply")); }
};

// The text a single-line field shows.
std::string field_text(const UiDriver& ui, const UiItem& field) { return ui.text_in(field.rect); }

// Every row starts the app again with the same two waits, opens a form, fills it and applies it.
// The list must then be wait(10), the added actions and wait(20).
TEST_F(EditorWindowTest, EachNewActionOpensItsFormFilledInAndAppliedLandsAfterTheSelectedRow) {
    struct Row {
        const char* name;
        NewActionRow row;
        const char* title;
        std::function<void()> fill; // checks the form's first state, then fills it
        ActionList added;
    };
    // The expected search: only the text is typed, and clicking on the found text is what a new
    // search starts with.
    Action::FindText find;
    find.text = "OK";
    find.on_found = OnFound::Click;
    const Row rows[] = {
        {"click", NewActionRow::Click, "Mouse click",
         [this] {
             const std::vector<UiItem> left = ui->items("Left");
             // The label appears once among the pressed buttons and once among the released ones,
             // in this order. The indexes used below depend on there being two.
             ASSERT_EQ(left.size(), 2u);
             EXPECT_TRUE(left[0].checked() && left[1].checked()) << "a left click: pressed and released";
             ui->click(ui->items("Right")[1]); // released only
         },
         {Action{Action::Click{MouseButton::Left, ClickMode::Click, std::nullopt, 0}},
          Action{Action::Click{MouseButton::Right, ClickMode::Release, std::nullopt, 0}}}},
        {"move", NewActionRow::Move, "Cursor position",
         [this] {
             EXPECT_TRUE(editor_item("Direct move").checked());
             EXPECT_TRUE(editor_item("##x").disabled) << "following the mouse";
             // The value is the platform's cursor position, set before the form was opened.
             EXPECT_EQ(field_text(*ui, editor_item("##x")), "640");
             // Switching to an indirect move keeps the coordinates that were followed and uses the
             // form's 500 ms, hence Move{640, 360, 500}.
             ui->click(editor_item("Indirect move"));
         },
         {Action{Action::Move{640, 360, 500}}}},
        {"wheel", NewActionRow::Wheel, "Mouse wheel",
         [this] {
             EXPECT_TRUE(editor_item("notch(es) up").checked());
             // Turning the wheel down is stored as a negative count, here -1 for one notch.
             ui->click(editor_item("notch(es) down"));
         },
         {Action{Action::Scroll{-1}}}},
        {"text", NewActionRow::TypeText, "Type text",
         [this] {
             ui->click(editor_item("##text"));
             // The spaces at both ends must reach the stored action.
             ui->type(" two words ");
         },
         {Action{Action::Text{" two words ", 10}}}},
        {"key", NewActionRow::KeyPress, "Key press",
         [this] {
             EXPECT_TRUE(editor_item("Press then release").checked());
             ui->click(ui->items("Ctrl").front()); // the left one
             // The second click adds to the combination, so both keys end up in one action in the
             // order they were clicked.
             ui->click(editor_item("A"));
         },
         {Action{Action::Key{{162, 65}, KeyMode::Tap, 0}}}},
        {"wait", NewActionRow::Wait, "Wait",
         [this] {
             EXPECT_EQ(field_text(*ui, editor_item("##seconds")), "1");
             EXPECT_EQ(field_text(*ui, editor_item("##hours")), "0");
             ui->click(editor_item("##minutes"));
             // Selects the 0 in the field so that the 2 replaces it. The seconds keep their 1,
             // which makes 2 x 60'000 + 1'000 = 121'000 ms.
             ui->press_key('A', Ctrl);
             ui->type("2");
         },
         {Action{Action::Wait{121'000, 0}}}},
        {"repeat", NewActionRow::Repeat, "Repeat", [] {},
         {Action{Action::LoopStart{2}}, Action{Action::LoopEnd{}}}},
        {"run", NewActionRow::RunProgram, "Run a program",
         [this] {
             ui->click(editor_item("##run-path"));
             ui->type("notepad.exe");
         },
         {Action{Action::Run{"notepad.exe", ""}}}},
        {"note", NewActionRow::Note, "Note",
         [this] {
             ui->click(editor_item("##note"));
             ui->type("check the log");
         },
         {Action{Action::Comment{"check the log"}}}},
        {"find text", NewActionRow::DetectText, "Detect text",
         [this] {
             ui->click(editor_item("##find-text"));
             ui->type("OK");
         },
         {Action{find}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        platform.set_cursor_pos({640, 360});
        start_with_two_rows();
        open_new(row.row);
        // The checks in fill() and the click on Apply need an open editor, so the row stops here
        // without one.
        ASSERT_TRUE(app->editor.has_value());
        EXPECT_TRUE(ui->has(tr(row.title))) << "the window's title";
        row.fill();
        apply();
        EXPECT_FALSE(app->editor.has_value()) << "applied";
        // Built from the row's own actions, so a form that adds two, such as the click or the
        // repeat, moves wait(20) further down.
        ActionList expected = {wait(10)};
        expected.insert(expected.end(), row.added.begin(), row.added.end());
        expected.push_back(wait(20));
        EXPECT_EQ(actions(), expected);
        // The last new action, not a block's LoopEnd.
        const std::size_t last_new = row.row == NewActionRow::Repeat ? 1 : row.added.size();
        // The new actions start at row 1, so after two clicks the selection is row 2. The repeat
        // also adds two, but its LoopStart at row 1 is the one to select.
        EXPECT_EQ(app->selected, std::optional<std::size_t>(last_new));
        EXPECT_TRUE(app->scroll_to_selected);
        // The next row calls start() again, so this app has to go first.
        reset();
    }
}

// Each row spoils a fresh form in one way. Apply must then leave the editor open with the message
// and must not touch the two waits.
TEST_F(EditorWindowTest, ARefusalKeepsTheEditorOpenWithItsRedLineAndTheListAsItWas) {
    struct Row {
        const char* name;
        NewActionRow row;
        std::function<void()> spoil;
        const char* message;
    };
    const Row rows[] = {
        {"no button", NewActionRow::Click,
         [this] {
             // A new click starts with Left pressed and released. Clicking both boxes clears them,
             // and no button is left.
             for (const UiItem& left : ui->items("Left")) ui->click(left);
         },
         "Tick at least one button."},
        {"X not whole", NewActionRow::Move,
         [this] {
             // Written straight into the state, which is possible because the form does not follow
             // the mouse in this test. Y is valid, so only X can be the reason.
             std::get<MoveEditor>(app->editor->state) = MoveEditor{"12.5", "7", true, 500};
         },
         "Enter a valid X value (whole number)."},
        {"negative wait", NewActionRow::Wait,
         [this] {
             ui->click(editor_item("##seconds"));
             // Without selecting the old text first, the minus sign would be added to the 1 that a
             // new wait shows.
             ui->press_key('A', Ctrl);
             ui->type("-1");
         },
         "Enter whole numbers."},
        {"no key", NewActionRow::KeyPress, [] {}, "Choose a key."},
        {"no text", NewActionRow::TypeText, [] {}, "Write the text to type."},
        {"no target", NewActionRow::RunProgram,
         [this] {
             ui->click(editor_item("##run-path"));
             // Typed spaces must count as no target.
             ui->type("   ");
         },
         "Enter the program, file or website to open."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        start_with_two_rows();
        // With the capture shortcut enabled a new move follows the mouse, and the next frame would
        // replace 12.5 with the cursor's position. The settings and the engine's hotkeys are both
        // changed, and before the form is opened.
        engine->settings.with_locked([](Settings& settings) { settings.hotkeys.capture.enabled = false; });
        engine->hotkeys.with_locked([](Hotkeys& hotkeys) { hotkeys.capture.enabled = false; });
        open_new(row.row);
        row.spoil();
        apply();
        ui->frame(); // the line comes with the frame after the click
        ASSERT_TRUE(app->editor.has_value()) << "still open";
        EXPECT_EQ(app->editor->error_line, std::optional<std::string>(row.message));
        const UiItem line = editor_item(row.message);
        // The message must be drawn in red only, not just be present.
        EXPECT_EQ(ui->text_colours(line.rect), std::vector<Color>{danger_red});
        EXPECT_EQ(actions(), (ActionList{wait(10), wait(20)}));
        reset();
    }
}

TEST_F(EditorWindowTest, EscapeAndTheCrossCancelAndEnterAppliesOnlyWithNoFieldFocused) {
    start_with_two_rows();
    open_new(NewActionRow::Wait);
    ui->press_key(vk_enter);
    EXPECT_FALSE(app->editor.has_value()) << "Enter with nothing focused applies";
    // The two waits and the new one. No field has the focus in a freshly opened wait, so Enter
    // reaches the window.
    EXPECT_EQ(actions().size(), 3u);

    open_new(NewActionRow::Note);
    ui->click(editor_item("##note"));
    ui->type("first");
    ui->press_key(vk_enter);
    ASSERT_TRUE(app->editor.has_value()) << "Enter in the note is a new line";
    // The line break proves that the field received Enter, and that the window did not use it to
    // apply.
    EXPECT_EQ(std::get<Action::Comment>(std::get<Action>(app->editor->state).value).text, "first\n");
    // Escape closes the editor even though the note still has the focus, and drops its text.
    ui->press_key(vk_escape);
    EXPECT_FALSE(app->editor.has_value());

    open_new(NewActionRow::Note);
    ui->click(editor_item("\xC3\x97"));
    EXPECT_FALSE(app->editor.has_value()) << "the title bar's cross";
    EXPECT_EQ(actions().size(), 3u) << "nothing more was added";
}

// The keys pressed in the window and the keys the engine captures are separate here: press_key
// only shows what the window does with them, and deliver_key_capture plays the engine's part.
TEST_F(EditorWindowTest, WhileTheKeyFormCapturesEscapeAndEnterAreTheCapturesKeys) {
    start_with_two_rows();
    open_new(NewActionRow::KeyPress);
    ui->click(editor_item("Click here, then press the key"));
    // The click must reach both sides: the form shows that it waits, and the engine starts to
    // listen.
    ASSERT_TRUE(app->editor->key_capture);
    EXPECT_TRUE(engine->capturing_keys.load());
    ui->frame();
    EXPECT_TRUE(editor_item("Press the key or combination…").checked());

    ui->press_key(vk_escape);
    ui->press_key(vk_enter);
    // Escape would have cancelled and Enter would have applied, so the editor would be gone if the
    // window had used either key.
    ASSERT_TRUE(app->editor.has_value());

    // The list only waits in the engine after this call. The frame that follows moves it into the
    // form and ends the capture.
    ASSERT_TRUE(engine->deliver_key_capture({17, 65}));
    ui->frame();
    EXPECT_FALSE(app->editor->key_capture);
    EXPECT_EQ(std::get<Action::Key>(std::get<Action>(app->editor->state).value).keys, (KeyList{17, 65}));
    // The names of the keys are looked for after one more frame, when the form has been drawn with
    // the new list.
    ui->frame();
    EXPECT_TRUE(ui->has("Ctrl + A"));

    ui->press_key(vk_escape);
    EXPECT_FALSE(app->editor.has_value()) << "the capture is over: Escape cancels again";
}

TEST_F(EditorWindowTest, CancellingDuringAKeyCaptureEndsTheCapture) {
    start_with_two_rows();
    open_new(NewActionRow::KeyPress);
    ui->click(editor_item("Click here, then press the key"));
    ASSERT_TRUE(engine->capturing_keys.load());
    ui->click(editor_item("Cancel"));
    EXPECT_FALSE(app->editor.has_value());
    // The engine's flag has to go down together with the editor, or it would go on capturing keys
    // for a form that no longer exists.
    EXPECT_FALSE(engine->capturing_keys.load());
}

// Follows one point from the engine into the form and on into the list.
TEST_F(EditorWindowTest, AMoveEditorKeepsPointCaptureArmedAndTakesTheCapturedPoint) {
    State state = ready_state();
    state.actions = {Action{Action::Move{5, 6, 0}}};
    start(std::move(state));
    open_edit(0);
    ASSERT_TRUE(app->editor.has_value());
    EXPECT_EQ(std::get<MoveEditor>(app->editor->state), (MoveEditor{"5", "6", true, 500}))
        << "a move placed at once opens direct, with 500 ms kept for an indirect one";
    // The cursor would otherwise overwrite the stored 5 and 6 as soon as the row was opened.
    EXPECT_FALSE(engine->follow_mouse.load()) << "editing never follows the mouse";
    EXPECT_TRUE(engine->point_capture_armed.load());

    // Stands for the user pressing the capture shortcut. The next frame puts the point into the
    // fields as text and empties the slot, so that it is used once.
    engine->captured_point.set(std::pair{-25, 700});
    ui->frame();
    EXPECT_EQ(std::get<MoveEditor>(app->editor->state).x, "-25");
    EXPECT_EQ(std::get<MoveEditor>(app->editor->state).y, "700");
    EXPECT_EQ(engine->captured_point.get(), std::nullopt) << "taken";

    apply();
    // The move is still direct, so the 500 ms kept in the form are not stored.
    EXPECT_EQ(actions(), (ActionList{Action{Action::Move{-25, 700, 0}}})) << "the row is replaced";
    EXPECT_EQ(app->selected, std::optional<std::size_t>(0));
    // The engine is disarmed by the frame after the editor closed, not by the click on Apply.
    ui->frame();
    EXPECT_FALSE(engine->point_capture_armed.load());
}

// With the shortcut disabled there would be no way to save the position, so the fields stay empty
// for typing.
TEST_F(EditorWindowTest, ANewMoveFollowsTheMouseOnlyWhileTheCaptureShortcutIsEnabled) {
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        State state = ready_state();
        // Set in the state before start(), so the app runs with this value from its first frame.
        state.settings.hotkeys.capture.enabled = enabled;
        start(std::move(state));
        // The form reads this position when it follows, so it must be set before the editor opens.
        platform.set_cursor_pos({300, 200});
        open_new(NewActionRow::Move);
        EXPECT_EQ(engine->follow_mouse.load(), enabled);
        EXPECT_EQ(field_text(*ui, editor_item("##y")), enabled ? "200" : "");
        const std::string hint =
            enabled ? "X and Y follow the mouse. Place it where you want, then press Alt + C to save the position."
                    : "Press (disabled) to save where the mouse is now.";
        EXPECT_TRUE(ui->has(hint)) << hint;
        EXPECT_EQ(editor_item(enabled ? "ALT + C" : "DISABLED").checked(), enabled) << "drawn selected while following";
        reset();
    }
}

// The row can disappear while its editor is open. Apply then closes the editor and neither
// replaces another row nor adds the action again.
TEST_F(EditorWindowTest, AnEditedRowThatIsGoneClosesTheEditorWithoutRecreatingIt) {
    start_with_two_rows();
    open_edit(1);
    // Removes row 1, the one being edited, directly in the engine and without the app's help.
    engine->actions.with_locked([](ActionList& list) { list.pop_back(); });
    // Cleared by hand, so that the check at the end proves that applying set it.
    app->scroll_to_selected = false;
    apply();
    EXPECT_FALSE(app->editor.has_value());
    EXPECT_EQ(actions(), (ActionList{wait(10)}));
    EXPECT_TRUE(app->scroll_to_selected);
}

TEST_F(EditorWindowTest, ACapturedPictureGoesIntoTheImageItWasTakenForOrIsDropped) {
    struct Row {
        const char* name;
        std::optional<std::size_t> target;
        bool main_filled;
        bool other_filled;
    };
    // The form has one additional image, so target 0 exists and 3 does not. For the latter both
    // pictures must stay empty.
    const Row rows[] = {{"the main picture", std::nullopt, true, false},
                        {"the additional image", 0, false, true},
                        {"a removed additional image", 3, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        start_with_two_rows();
        EditorState state = new_action_state(NewActionRow::DetectImage);
        // A new image action has no additional images, so one empty entry is put in before the
        // editor opens.
        std::get<Action::Image>(std::get<Action>(state).value).others.push_back(OtherImage{});
        app->open_editor(false, 1, std::move(state));
        app->capture_target = row.target;
        // Two pixels by one, with four bytes for each pixel, so eight bytes in all. The next frame
        // takes the picture from this slot.
        app->image_capture->picture.set(PixelImage{2, 1, {1, 2, 3, 255, 4, 5, 6, 255}});
        ui->frame();
        // Refers into the open editor, so it may be used only until reset() ends this round.
        const auto& image = std::get<Action::Image>(std::get<Action>(app->editor->state).value);
        EXPECT_EQ(!image.png.empty(), row.main_filled);
        EXPECT_EQ(!image.others[0].png.empty(), row.other_filled);
        if (row.main_filled) EXPECT_EQ(image.w, 2u);
        // A picture without a target must be removed as well, or it could end up in an image
        // opened later.
        EXPECT_EQ(app->image_capture->picture.get(), std::nullopt) << "taken either way";
        reset();
    }
}

TEST_F(EditorWindowTest, BrowseReplacesTheRunTargetAndKeepsItsArgumentsAndCancelChangesNothing) {
    State state = ready_state();
    state.actions = {Action{Action::Run{"old.exe", "--quiet"}}};
    start(std::move(state));
    open_edit(0);
    // The answer has to be queued before the click, because the click opens the dialog and takes
    // it.
    services().open_choices.push_back({std::filesystem::path("C:/Tools/new tool.exe")});
    ui->click(editor_item("Browse…"));
    ASSERT_EQ(services().dialogs.size(), 1u);
    EXPECT_TRUE(services().dialogs[0].title.empty() && services().dialogs[0].filters.empty());
    // Only the target changes; --quiet was stored with the old program and stays.
    EXPECT_EQ(std::get<Action>(app->editor->state), (Action{Action::Run{"C:/Tools/new tool.exe", "--quiet"}}));

    ui->click(editor_item("Browse…")); // cancelled: no choice queued
    EXPECT_EQ(std::get<Action>(app->editor->state), (Action{Action::Run{"C:/Tools/new tool.exe", "--quiet"}}));
    apply();
    EXPECT_EQ(actions(), (ActionList{Action{Action::Run{"C:/Tools/new tool.exe", "--quiet"}}}));
}

// The window draws on input and on repaint requests only: an editor that a click opened
// asks for the frames that show it (a new window shows from its second frame) and that
// fit its height to its content.
TEST_F(EditorWindowTest, AnOpenedEditorAsksForTheFramesThatShowItAtItsHeight) {
    // Idle before the first editor opens, so the frames counted below are asked for by the editor.
    start_with_two_rows();
    ui->until_idle();
    for (const NewActionRow row : {NewActionRow::Wait, NewActionRow::KeyPress, NewActionRow::Click}) {
        SCOPED_TRACE(static_cast<int>(row));
        // open_new() is not used here, because it draws until idle and would hide whether the
        // editor asks for its frames itself.
        app->open_editor(false, 0, new_action_state(row));
        ui->frame(); // the frame of the click that opened it
        // Draws only while a frame is asked for, as the real window does. The limit of ten turns
        // an editor that never settles into a failure instead of an endless loop.
        for (int i = 0; i < 10 && ui->scheduler().frame_due(); ++i) ui->frame();
        EXPECT_FALSE(ui->scheduler().frame_due()) << "it settles";
        // FindWindowByName works on the current ImGui context, so the driver's context has to be
        // made current before the call.
        ImGui::SetCurrentContext(&ui->context());
        const ImGuiWindow* window = ImGui::FindWindowByName("modal-top-dialog");
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->Hidden);
        const ImVec2 settled = window->Size;
        ui->frames(3);
        // Three frames that nobody asked for must not change the height. A difference would mean
        // that the editor had stopped asking too early.
        EXPECT_EQ(window->Size.y, settled.y) << "already at its content's height";
        // The next row opens an editor of its own, so this one is closed and its last frames are
        // drawn.
        ui->click(editor_item("Cancel"));
        ui->until_idle();
    }
}

// Every form at its tallest still has its buttons inside the 700-point window: what
// does not fit scrolls.
TEST_F(EditorWindowTest, TheTallestFormsKeepApplyInsideTheWindow) {
    Action::Sound sound;
    sound.specific = true;
    SoundFrame loud;
    loud.fill(-20.0f);
    // With a sample the form takes its recorded shape, which has the match threshold in it.
    sound.sample = encode_sound_sample(std::vector<SoundFrame>(20, loud));
    sound.timeout_ms = 5000; // the time limit brings "If no sound:"
    Action::Image image; // its scroll area holds any number of other pictures
    image.timeout_ms = 5000;
    image.on_found = OnFound::Click;
    image.others.resize(4);
    Action::FindText find;
    find.text = "OK";
    find.timeout_ms = 5000;
    find.on_found = OnFound::Click;
    State state = ready_state();
    state.actions = {Action{sound}, Action{image}, Action{find}, Action{Action::Key{{17, 16, 65}, KeyMode::Tap, 50}}};
    // Counted here because start() takes the state by move, after which its list can no longer be
    // relied on.
    const std::size_t rows = state.actions.size();
    start(std::move(state));
    for (std::size_t row = 0; row < rows; ++row) {
        SCOPED_TRACE(row);
        open_edit(row);
        const ImRect apply = editor_item("Apply").rect;
        // Apply's lower edge must not go past the display. Each editor is then cancelled, so the
        // rows keep their places for the next round.
        EXPECT_LE(apply.Max.y, display_size.y);
        ui->click(editor_item("Cancel"));
        ui->until_idle();
    }
}

} // namespace
} // namespace pentilay::testing
