// The window's own keys through the App: the selected row's Delete, Ctrl+D and Enter,
// the arrows (a held arrow walks on), and everything that turns the keys off.

#include "app/app.h"

#include "app_fixture.h"

#include "support/action_builders.h"

#include <chrono>
#include <functional>

namespace pentilay::testing {
namespace {

using namespace std::chrono_literals;

// Windows virtual key codes; for letters they equal the capital's character code.
constexpr std::uint16_t vk_z = 'Z', vk_d = 'D', vk_delete = 46, vk_up = 38, vk_down = 40, vk_enter = 13;

// Starts the App with a list of waits whose durations tell the rows apart, and reads the list back
// from the engine, where the window's keys make their changes.
class WindowKeysTest : public AppFixture {
protected:
    // The waits are added to the given state before the App starts, so they belong to the opening
    // list and leave nothing to undo. A count of 3 gives waits of 10, 20 and 30.
    void start_with(std::size_t count, State state = ready_state()) {
        for (std::size_t i = 0; i < count; ++i) state.actions.push_back(wait(10 * (i + 1)));
        start(std::move(state));
        ui->frames(2);
    }
    ActionList list() const { return engine->actions.get(); }
};

TEST_F(WindowKeysTest, ArrowsMoveTheSelectionAndAHeldArrowWalksOn) {
    start_with(5);
    ui->press_key(vk_up);
    EXPECT_EQ(app->selected, 0u); // nothing selected: the first row
    ui->press_key(vk_up);
    EXPECT_EQ(app->selected, 0u);
    ui->press_key(vk_down);
    ui->press_key(vk_down);
    EXPECT_EQ(app->selected, 2u);

    ui->key_down(vk_down);
    // The selection starts at index 2 and has two rows left to go. Repeats beyond those must stop
    // at index 4 and not wrap round to the top.
    for (int i = 0; i < 40; ++i) ui->frame(); // 640 ms: the repeats run on to the last row
    ui->key_up(vk_down);
    EXPECT_EQ(app->selected, 4u);
    ui->press_key(vk_up, Ctrl); // refused with Ctrl
    EXPECT_EQ(app->selected, 4u);
}

// An arrow brings the new selection into view: a row far below the view is drawn after
// Down from the one above it.
TEST_F(WindowKeysTest, ArrowsScrollTheTableToTheSelection) {
    start_with(200);
    const auto row_drawn = [&](std::size_t index) {
        // Labels begin with the row number counted from 1, so index 150 is looked up as "151 ".
        // The space keeps a shorter number from matching a longer one, such as 15 and 151.
        const std::string prefix = std::to_string(index + 1) + " ";
        for (const UiItem& item : ui->all_items())
            if (item.window.starts_with("central_panel") && item.label.starts_with(prefix)) return true;
        return false;
    };
    // Without this the final check would prove nothing, since the row could have been in view from
    // the start.
    ASSERT_FALSE(row_drawn(150));
    app->selected = 149; // selected without scrolling: the view stays at the top
    ui->frame();
    ui->press_key(vk_down);
    ui->frame();
    EXPECT_EQ(app->selected, 150u);
    EXPECT_TRUE(row_drawn(150));
}

TEST_F(WindowKeysTest, SelectedRowIsDeletedDuplicatedAndEdited) {
    start_with(3);
    ui->press_key(vk_delete); // nothing selected: nothing happens
    ui->press_key(vk_d, Ctrl);
    ui->press_key(vk_enter);
    EXPECT_EQ(list().size(), 3u);
    EXPECT_FALSE(app->editor.has_value());

    app->selected = 1;
    ui->press_key(vk_d, Ctrl);
    // The copy goes directly below its original.
    EXPECT_EQ(list(), (ActionList{wait(10), wait(20), wait(20), wait(30)}));
    // Set by hand, so that the next step does not depend on which row Ctrl+D leaves selected.
    app->selected = 0;
    ui->press_key(vk_delete);
    EXPECT_EQ(list(), (ActionList{wait(20), wait(20), wait(30)}));
    app->selected = 2;
    ui->press_key(vk_enter);
    ASSERT_TRUE(app->editor.has_value());
    EXPECT_TRUE(app->editor->is_edit);
    EXPECT_EQ(app->editor->index, 2u);
}

// With both keys in one frame, the arrow is handled when the list is already shorter than the one
// last drawn. It must work with the new length, or the selection would point past the end.
TEST_F(WindowKeysTest, AnArrowAfterADeleteInTheSameFrameStaysInTheShorterList) {
    struct Row {
        const char* name;
        ActionList actions;
        std::size_t selected;
        std::uint16_t arrow;
        std::size_t rows_after;
        std::optional<std::size_t> selected_after;
    };
    // Deleting a loop takes its end along: four rows become two, and index 1, now the last row,
    // cannot move further down. In the last row of the table the list is empty, so no selection
    // may remain.
    const Row rows[] = {
        {"down from the deleted last row", {wait(10), wait(20)}, 1, vk_down, 1, 0},
        {"down after a loop went with its end", {wait(10), loop(2), wait(20), end()}, 1, vk_down, 2, 1},
        {"up after the only row went", {wait(10)}, 0, vk_up, 0, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Gives each row a fresh App, so that no selection, history or list is carried over.
        reset();
        State state = ready_state();
        state.actions = row.actions;
        start(std::move(state));
        ui->frames(2);
        app->selected = row.selected;
        ui->press_keys_together({vk_delete, row.arrow});
        EXPECT_EQ(list().size(), row.rows_after);
        EXPECT_EQ(app->selected, row.selected_after);
    }
}

TEST_F(WindowKeysTest, AListChangeAfterADialogOfTheSameFrameWaitsUntilNoRunBegan) {
    // Ctrl+Shift+S opens the save dialog, which pumps messages: a record shortcut
    // pressed there starts a recording before this frame's Ctrl+Shift+D comes.
    constexpr std::uint16_t vk_shift = 16, vk_control = 17, vk_s = 'S';
    for (const bool recording_begins : {false, true}) {
        SCOPED_TRACE(recording_begins ? "a recording began" : "nothing began");
        reset();
        start_with(2);
        app->selected = 0;
        // The fake services run this while the save dialog is open, which puts the start of the
        // recording between the two shortcuts of one frame.
        services().while_open = [&] {
            if (recording_begins) engine->recording.store(true);
        };
        ui->press_keys_together({vk_control, vk_shift, vk_s, vk_d});
        EXPECT_EQ(services().dialogs.size(), 1u) << "save as";
        // Ctrl+Shift+D would add a copy and make three rows. Once a recording has begun, the list
        // has to stay at two, so the check for a run must come after the dialog and not just at
        // the start of the frame.
        EXPECT_EQ(list().size(), recording_begins ? 2u : 3u);
    }
}

TEST_F(WindowKeysTest, KeysAreOffWhileAnythingElseHasThem) {
    struct Row {
        const char* name;
        std::function<void(App&, Engine&)> block;
        // Rows that name no state begin ready for use; the two start screens need a state in which
        // their question is still open.
        State state = ready_state();
    };
    // A default State has neither question answered, so the language screen comes first. With
    // language_asked set, the terms screen is next.
    State language_due;
    State terms_due;
    terms_due.settings.language_asked = true;
    const Row rows[] = {
        {"a notice", [](App& app, Engine&) { app.notice = "Saved."; }},
        {"Settings", [](App& app, Engine&) { app.settings_open = true; }},
        {"Shortcuts", [](App& app, Engine&) { app.shortcuts_open = true; }},
        {"Language", [](App& app, Engine&) { app.language_open = true; }},
        {"Key macros", [](App& app, Engine&) { app.key_macros_open = true; }},
        {"About", [](App& app, Engine&) { app.about_open = true; }},
        {"Terms of use", [](App& app, Engine&) { app.terms_open = true; }},
        {"the action editor", [](App& app, Engine&) { app.edit_action(2); }},
        {"a playback", [](App&, Engine& engine) { engine.playing.store(true); }},
        {"a recording", [](App&, Engine& engine) { engine.recording.store(true); }},
        {"the language screen", [](App&, Engine&) {}, language_due},
        {"the terms screen", [](App&, Engine&) {}, terms_due},
    };
    for (const Row& row : rows) {
        reset();
        start_with(3, row.state);
        // The fourth row gives Ctrl+Z something to take back. Without it an undo that slipped
        // through would change nothing and go unnoticed.
        engine->actions.with_locked([](ActionList& actions) { actions.push_back(wait(99)); });
        ui->frame(); // an undo step to take
        app->selected = 1;
        row.block(*app, *engine);
        // Lets the App draw once with the obstacle in place before the keys arrive.
        ui->frame();
        ui->press_key(vk_delete);
        ui->press_key(vk_z, Ctrl);
        ui->press_key(vk_down);
        EXPECT_EQ(list().size(), 4u) << row.name;
        // The keys would have moved or cleared the selection. The fallback 99 is no valid row
        // here, so a lost selection fails the comparison instead of being read while empty.
        EXPECT_EQ(app->selected.value_or(99), 1u) << row.name;
    }
}

// Ctrl+Z typed into a text field edits the field, not the macro.
TEST_F(WindowKeysTest, KeysAreOffWhileATextFieldHasTheFocus) {
    start_with(2);
    engine->actions.with_locked([](ActionList& actions) { actions.push_back(wait(99)); });
    ui->frame();
    char text[16] = "abc";
    // Replaces the frame function with one that updates the App and then draws a text field in a
    // window of its own, so both see the same key presses.
    ui->set_frame([&] {
        app->update({frame_number++, false});
        ImGui::SetNextWindowPos(ImVec2(0, 600));
        ImGui::Begin("field", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::InputText("##field", text, sizeof(text));
        ImGui::End();
    });
    ui->frame();
    // The click gives the field the keyboard focus; until then the window's own keys would still
    // work.
    ui->click(ui->item("##field"));
    ui->press_key(vk_z, Ctrl);
    ui->press_key(vk_delete);
    // Two waits and the added one. An undo that reached the list would have left two.
    EXPECT_EQ(list().size(), 3u);
}

} // namespace
} // namespace pentilay::testing
