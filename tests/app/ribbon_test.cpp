// The ribbon in the whole App: which buttons are enabled in each run state, the ADD
// ACTION rows, the list commands, the Recent menu, the playback settings edited in
// place, and the commands carried out after the settings lock is released.

#include "app/ribbon.h"

#include "app_fixture.h"

#include "app/editor_state.h"
#include "engine/run_claim.h"
#include "hook/run_control.h"
#include "model/macro_file.h"
#include "model/temp_folder.h"
#include "support/action_builders.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <thread>

namespace pentilay::testing {
namespace {

using namespace std::chrono_literals;

class RibbonTest : public AppFixture {
protected:
    void show_tab(std::uint8_t tab) {
        app->ribbon_tab = tab;
        ui->frame();
    }
    void click(std::string_view label) { ui->click(ui->item(label)); }
    // A menu shows its rows from the frame after the click (Dear ImGui sizes it first).
    void open_menu(std::string_view label) {
        click(label);
        ui->frame();
    }
    ActionList actions() const { return engine->actions.get(); }
    std::vector<std::filesystem::path> recent() const {
        return engine->settings.with_locked([](const Settings& settings) { return settings.recent; });
    }
    // Waits (in real time, the player runs on its own thread) until no run plays.
    void wait_until_idle() {
        for (int i = 0; i < 5000 && engine->playing.load(); ++i) std::this_thread::sleep_for(1ms);
        ASSERT_FALSE(engine->playing.load());
    }
};

// ---------------------------------------------------------------------------------
// The enable matrix, as the user meets it

TEST_F(RibbonTest, ButtonsAreEnabledByTheRunState) {
    struct Row {
        const char* state;
        bool recording, playing;
        // Every button of every tab, by the label it shows in that state.
        std::map<std::string, bool> enabled;
    };
    const std::map<std::string, bool> idle{
        {"New", true},       {"Open", true},        {"Save", true},     {"Save as", true},   {"Recent", true},
        {"Install on this PC", true}, {"Play", true}, {"Record", true}, {"Stop", false},     {"Mouse", true},
        {"Text/key", true},  {"Wait", true},        {"Detect", true},   {"Misc", true},      {"Undo", true},
        {"Redo", false},     {"Delete all", true},  {"Shortcuts", true}, {"Key macros", true}, {"Language", true},
        {"Settings", true},  {"About", true}};
    std::map<std::string, bool> recording = idle, playing = idle;
    for (auto& [label, on] : recording) on = label == "Stop" || label == "Shortcuts" || label == "Language" ||
                                             label == "Settings" || label == "About";
    recording.erase("Record");
    recording["Stop rec."] = true;
    for (auto& [label, on] : playing) on = label == "Stop" || label == "Shortcuts" || label == "Key macros" ||
                                           label == "Language" || label == "Settings" || label == "About";
    const Row rows[] = {{"idle", false, false, idle},
                        {"recording", true, false, recording},
                        {"playing", false, true, playing}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        State state = state_with_waits(3);
        state.settings.recent = {"C:/macros/a.ptl"};
        start(std::move(state));
        ui->frame();
        engine->actions.with_locked([](ActionList& list) { list.push_back(wait(1)); });
        ui->frame(); // one undo step
        engine->recording.store(row.recording);
        engine->playing.store(row.playing);
        std::map<std::string, bool> seen;
        for (const std::uint8_t tab : {0, 1, 2, 3}) {
            show_tab(tab);
            for (const auto& [label, on] : row.enabled) {
                if (ui->has(label)) seen[label] = !ui->items(label).front().disabled;
            }
        }
        EXPECT_EQ(seen, row.enabled);
        engine->recording.store(false);
        engine->playing.store(false);
        reset();
    }
}

TEST_F(RibbonTest, RecentAndDeleteAllNeedSomethingAndInstallGoesOnceInstalled) {
    services().installed_copy = true;
    start(ready_state());
    show_tab(0);
    EXPECT_TRUE(ui->item("Recent").disabled) << "no recent files";
    EXPECT_FALSE(ui->has("Install on this PC"));
    show_tab(1);
    EXPECT_TRUE(ui->item("Delete all").disabled) << "nothing to delete";
    EXPECT_TRUE(ui->item("Undo").disabled);
}

// ---------------------------------------------------------------------------------
// Run commands

TEST_F(RibbonTest, RecordThenStopFromTheWindowLeavesTheStoppingClickOut) {
    for (const char* stopper : {"Stop", "Stop rec."}) {
        SCOPED_TRACE(stopper);
        start(ready_state());
        show_tab(1);
        click("Record");
        ASSERT_TRUE(engine->recording.load());
        ui->frame();
        EXPECT_TRUE(ui->has("Stop rec."));
        // A key, then the press and release on the ribbon's button as the hook saw them.
        const Instant now = platform.now();
        engine->events.with_locked([&](std::vector<InputEvent>& events) {
            events.push_back({now + 100ms, InputKind::KeyDown, MouseButton::Left, 65, 0, 0});
            events.push_back({now + 150ms, InputKind::KeyUp, MouseButton::Left, 65, 0, 0});
            events.push_back({now + 400ms, InputKind::ButtonDown, MouseButton::Left, 0, 300, 100});
            events.push_back({now + 480ms, InputKind::ButtonUp, MouseButton::Left, 0, 300, 100});
        });
        platform.advance(600ms);
        click(stopper);
        EXPECT_FALSE(engine->recording.load());
        const ActionList recorded = actions();
        const bool has_click = std::any_of(recorded.begin(), recorded.end(), [](const Action& action) {
            return action.kind() == ActionKind::Click;
        });
        const bool has_key = std::any_of(recorded.begin(), recorded.end(), [](const Action& action) {
            return action.kind() == ActionKind::Key;
        });
        EXPECT_TRUE(has_key);
        EXPECT_FALSE(has_click) << "the click on the button that stopped the recording";
        reset();
    }
}

TEST_F(RibbonTest, StopDuringAPlaybackRaisesTheStopRequest) {
    start(ready_state());
    ASSERT_TRUE(claim_run(*engine, RunClaim::Playing));
    engine->playing.store(true);
    show_tab(1);
    click("Stop");
    EXPECT_TRUE(engine->stop_requested.load());
}

// The Playback tab holds the settings lock while it draws; Play takes it again to copy
// the settings, which only works once the ribbon has let go.
TEST_F(RibbonTest, PlayFromThePlaybackTabRunsTheMacroAfterTheSettingsLock) {
    State state = ready_state();
    state.actions = {Action{Action::Key{{65}, KeyMode::Tap, 0}}};
    start(std::move(state));
    show_tab(2);
    click("Play");
    wait_until_idle();
    const auto tape = platform.tape();
    const bool typed = std::any_of(tape.begin(), tape.end(), [](const FakePlatform::TapeEntry& entry) {
        const auto* record = std::get_if<InputRecord>(&entry.event);
        return record && record->type == InputRecord::Type::Keyboard && record->vk == 65;
    });
    EXPECT_TRUE(typed);
}

// ---------------------------------------------------------------------------------
// ADD ACTION

TEST_F(RibbonTest, AddActionRowsOpenTheEditorWithANewActionOfTheirKind) {
    // Each row's own defaults are new_action_state's (editor_state_test.cpp); here each
    // row must reach the editor with its own.
    using Kind = NewActionRow;
    struct Row {
        const char* button;
        const char* row; // nullptr: the button itself
        Kind kind;
    };
    const Row rows[] = {
        {"Mouse", "Click", Kind::Click},
        {"Mouse", "Move", Kind::Move},
        {"Mouse", "Wheel", Kind::Wheel},
        {"Text/key", "Type text", Kind::TypeText},
        {"Text/key", "Key press", Kind::KeyPress},
        {"Wait", nullptr, Kind::Wait},
        {"Detect", "Detect image", Kind::DetectImage},
        {"Detect", "Detect text", Kind::DetectText},
        {"Detect", "Detect sound", Kind::DetectSound},
        {"Misc", "Repeat", Kind::Repeat},
        {"Misc", "Run a program", Kind::RunProgram},
        {"Misc", "Note", Kind::Note},
    };
    start(state_with_waits(5));
    app->selected = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.row ? row.row : row.button);
        show_tab(1);
        if (row.row) {
            open_menu(row.button);
            click(row.row);
        } else {
            click(row.button);
        }
        ASSERT_TRUE(app->editor.has_value());
        EXPECT_FALSE(app->editor->is_edit);
        EXPECT_EQ(app->editor->index, 2u) << "after the selected row";
        // The editor may fill in what it learns on opening (the pointer's place for a
        // move): the form and the kind of action are the row's.
        const EditorState wanted = new_action_state(row.kind);
        ASSERT_EQ(app->editor->state.index(), wanted.index());
        if (const auto* action = std::get_if<Action>(&wanted))
            EXPECT_EQ(std::get<Action>(app->editor->state).value.index(), action->value.index());
        EXPECT_EQ(actions().size(), 5u) << "nothing is inserted before the editor applies";
        app->close_editor(false);
        app->editor.reset();
    }
}

TEST_F(RibbonTest, MiscLoopInsertsAnEndlessBlockAtTheInsertionPoint) {
    struct Row {
        const char* why;
        std::optional<std::size_t> selected;
        std::size_t start; // where the LoopStart lands
    };
    for (const Row& row : {Row{"row 3 of 10 selected", 3, 4}, Row{"nothing selected", std::nullopt, 10}}) {
        SCOPED_TRACE(row.why);
        start(state_with_waits(10));
        app->selected = row.selected;
        show_tab(1);
        open_menu("Misc");
        click("Loop");
        const ActionList list = actions();
        ASSERT_EQ(list.size(), 12u);
        EXPECT_EQ(list[row.start], loop(0));
        EXPECT_EQ(list[row.start + 1], end());
        EXPECT_EQ(app->selected, std::optional<std::size_t>(row.start));
        EXPECT_FALSE(app->scroll_to_selected) << "the table scrolled to it in the same frame";
        EXPECT_EQ(engine->status.get(), "Loop added: the actions placed between Loop and End repeat forever.");
        EXPECT_FALSE(app->editor.has_value());
        reset();
    }
}

// Every Engine lock, taken from another thread while the UI thread waits in a question
// or a file dialog: none may be held there (the hook thread, the controller and a run
// need them meanwhile). The taker is left to finish on its own when it is stuck, so a
// held lock fails the test instead of hanging it.
bool engine_locks_free(const std::shared_ptr<Engine>& engine) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread([engine, done] {
        (void)engine->settings.get();
        (void)engine->actions.get();
        (void)engine->current_file.get();
        (void)engine->key_macros.get();
        (void)engine->key_edit.get();
        (void)engine->status.get();
        done->store(true);
    }).detach();
    for (int i = 0; i < 200 && !done->load(); ++i) std::this_thread::sleep_for(10ms);
    return done->load();
}

TEST_F(RibbonTest, NoEngineLockIsHeldWhileAQuestionOrAFileDialogIsOpen) {
    struct Row {
        std::uint8_t tab;
        const char* button;
    };
    for (const Row row : {Row{0, "New"}, Row{0, "Open"}, Row{0, "Save as"}, Row{1, "Delete all"}}) {
        SCOPED_TRACE(row.button);
        start(state_with_waits(3)); // unsaved: New asks
        int opened = 0;
        bool free = true;
        services().while_open = [&] {
            ++opened;
            free = free && engine_locks_free(engine);
        };
        show_tab(row.tab);
        click(row.button);
        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(free);
        reset();
    }
}

TEST_F(RibbonTest, DeleteAllAsksAndCanBeUndone) {
    start(state_with_waits(4));
    app->selected = 2;
    show_tab(1);
    services().answers = {false};
    click("Delete all");
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].text, "Delete all the actions?");
    EXPECT_EQ(services().messages[0].kind, MessageKind::Question);
    EXPECT_EQ(actions().size(), 4u) << "No keeps everything";
    EXPECT_EQ(app->selected, std::optional<std::size_t>(2));

    services().answers = {true};
    click("Delete all");
    EXPECT_TRUE(actions().empty());
    EXPECT_FALSE(app->selected.has_value());
    ui->frame(); // the undo check
    click("Undo");
    EXPECT_EQ(actions().size(), 4u);
}

// ---------------------------------------------------------------------------------
// The Recent menu

TEST_F(RibbonTest, RecentMenuRemoveKeepsItOpenAndARowOpensTheFileAndClosesIt) {
    TempFolder folder;
    const std::filesystem::path a = folder / "a.ptl", b = folder / "b.ptl", c = folder / "c.ptl";
    const Action typed{Action::Text{"hello", 10}};
    write_bytes(a, macro_file_text(std::vector{typed}));
    State state = ready_state();
    state.settings.recent = {a, b, c};
    start(std::move(state));
    show_tab(0);
    open_menu("Recent");
    ASSERT_TRUE(ui->has("b.ptl"));
    EXPECT_TRUE(ui->item("Recent").opened());

    const std::vector<UiItem> bins = ui->items("Remove from the list");
    ASSERT_EQ(bins.size(), 3u);
    ui->click(bins[1]);
    EXPECT_EQ(recent(), (std::vector{a, c}));
    ui->frame();
    EXPECT_TRUE(ui->has("a.ptl")) << "the menu stays open";
    EXPECT_FALSE(ui->has("b.ptl"));

    click("a.ptl");
    ui->frame();
    EXPECT_FALSE(ui->has("c.ptl")) << "the menu closed";
    EXPECT_EQ(actions(), ActionList{typed});
    EXPECT_EQ(engine->status.get(), "Opened: a.ptl");
}

TEST_F(RibbonTest, ARecentIndexPastTheListDoesNothing) {
    State state = ready_state();
    state.settings.recent = {"C:/macros/a.ptl"};
    start(std::move(state));
    ui->frame();
    for (const auto kind : {RibbonCommand::Kind::OpenRecent, RibbonCommand::Kind::RemoveRecent}) {
        app->run_ribbon_command(RibbonCommand{kind, std::nullopt, 1});
        EXPECT_EQ(recent().size(), 1u);
        EXPECT_FALSE(app->notice.has_value());
    }
}

// ---------------------------------------------------------------------------------
// The Playback tab's settings

TEST_F(RibbonTest, AStoredRepeatOfZeroBecomesOneOnlyWhenThePlaybackTabIsShown) {
    State state = ready_state();
    state.settings.repeat = 0;
    start(std::move(state));
    for (const std::uint8_t tab : {0, 1, 3}) show_tab(tab);
    EXPECT_EQ(engine->settings.get().repeat, 0u);
    show_tab(2);
    EXPECT_EQ(engine->settings.get().repeat, 1u);
}

TEST_F(RibbonTest, RandomSpeedFieldsStayVisibleButDisabledUntilTheirBoxIsTicked) {
    State state = ready_state();
    state.settings.speed = 1.5f;
    state.settings.speed_max = 3.0f;
    start(std::move(state));
    show_tab(2);
    // The two speed fields show their values; the slider shows the speed too.
    ASSERT_TRUE(ui->has("\xC3\x97 3.00"));
    EXPECT_TRUE(ui->item("\xC3\x97 3.00").disabled);
    click("Random speed between");
    EXPECT_TRUE(engine->settings.get().random_speed);
    ui->frame();
    EXPECT_FALSE(ui->item("\xC3\x97 3.00").disabled);

    click("Minimize the window while playing");
    EXPECT_TRUE(engine->settings.get().hide_window);
}

// ---------------------------------------------------------------------------------
// The other tabs' windows

TEST_F(RibbonTest, TheOtherTabOpensItsWindowsAfterClearingTheirMessages) {
    start(ready_state());
    app->key_macros_notice = "old";
    app->about_message = "old";
    app->language_message = "old";
    services().run_value = true;
    show_tab(3);
    click("Key macros");
    EXPECT_TRUE(app->key_macros_open);
    EXPECT_FALSE(app->key_macros_notice.has_value());
    app->key_macros_open = false;
    click("About");
    EXPECT_TRUE(app->about_open);
    EXPECT_FALSE(app->about_message.has_value());
    app->about_open = false;
    click("Settings");
    EXPECT_TRUE(app->settings_open);
    EXPECT_TRUE(app->run_at_startup) << "read again as the window opens";
    app->settings_open = false;
    click("Language");
    EXPECT_TRUE(app->language_open);
    EXPECT_FALSE(app->language_message.has_value());
    EXPECT_FALSE(app->languages.empty());
    app->language_open = false;
    click("Shortcuts");
    EXPECT_TRUE(app->shortcuts_open);
}

TEST_F(RibbonTest, TabsSwitchTheContentAndTheSelectedTabIsNotSaved) {
    start(ready_state());
    ui->frame();
    EXPECT_TRUE(ui->item("Record and edit").checked());
    click("Other");
    EXPECT_EQ(app->ribbon_tab, 3);
    ui->frame();
    EXPECT_TRUE(ui->has("About"));
    EXPECT_FALSE(ui->has("Play"));
    EXPECT_EQ(ui->text_colours(ui->item("File").rect).front(), mix_color(current_palette().text, current_palette().bg, 0.25f));
    // The selected tab's side lines fill the columns of pixels its edges fall in (a tab
    // after the first starts where the labels' widths put it, between pixels).
    const ImRect tab = ui->item("Other").rect;
    const Color border = current_palette().border;
    const auto side = [&](float x) { return ImRect(x - 3, tab.Min.y + 8, x + 3, tab.Max.y); };
    EXPECT_EQ(ui->painted_extent(side(tab.Min.x), border).GetCenter().x, std::floor(tab.Min.x) + 0.5f);
    EXPECT_EQ(ui->painted_extent(side(tab.Max.x), border).GetCenter().x, std::ceil(tab.Max.x) - 0.5f);
    for (const std::string& text : saved_texts()) EXPECT_EQ(text.find("ribbon"), std::string::npos);
}

} // namespace
} // namespace pentilay::testing
