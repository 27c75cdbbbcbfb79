// The key-macros window in the App: its keyboard, list and panel drawn over the working
// copy, what reaches the Engine (and the hook's index) when the copy changed, the add
// requests, the keys picked from the physical keyboard, and key-edit mode opened from
// it and left again.

#include "app/app.h"

#include "../app_fixture.h"

#include "app/key_edit.h"
#include "app/window_shortcuts.h"
#include "engine/run_claim.h"
#include "hook/key_macro_match.h"
#include "lang/tr.h"
#include "model/macro_file.h"
#include "model/state.h"
#include "model/temp_folder.h"
#include "support/key_macro_builders.h"

#include <algorithm>

namespace pentilay::testing {
namespace {

// Drives the window with clicks, typed keys and drawn frames, then compares what it shows with the
// App's picked keys, the Engine's key macros and the index the hook matches against. Tests seed a
// state, open the window, find items by label and position, and let the frames settle before they
// read anything. An item's rectangle belongs to the frame it was read from, so items are looked up
// again after a click that changes the layout. The tests that leave for key-edit mode also follow
// the user's own twelve actions and their file, which are set aside on entry and come back on
// Apply.
constexpr VirtualKey f6 = 117;
constexpr VirtualKey f7 = 118;
constexpr VirtualKey ctrl = 17;
constexpr VirtualKey shift = 16;
constexpr Color green = Color::hex(0x22A046);

class KeyMacrosWindow : public AppFixture {
protected:
    // The user's own macro (12 actions of login.ptl), F6 with two macros and F7 with one.
    static State bound_state() {
        State state = ready_state();
        state.actions = waits(12, 100);
        state.file = std::filesystem::path("macros") / "login.ptl";
        state.key_macros.list = {key_macro({f6}, {{"first", waits(2, 500)}, {"second", waits(3, 600)}}),
                                 key_macro({f7}, {{"only", waits(1, 700)}})};
        return state;
    }

    // Takes the state by value so that a test can change bound_state() before the App starts. A
    // test that starts more than once calls reset() before the next start.
    void open(State state = bound_state()) {
        display_size = ImVec2(1100, 900); // the whole window, with two macros and their play mode
        start(std::move(state));
        app->open_key_macros_window();
        ui->frames(4); // from the fourth frame on, the window keeps its top
    }
    // A click, and the frames that draw what it changed (the window fits its content
    // and is placed again).
    void click(const UiItem& item) {
        ui->click(item);
        ui->until_idle();
    }

    // The window's items: those drawn in the window (or a child of it) named after its id.
    static bool in_key_macros_window(const UiItem& item) {
        // Both parts are needed: the prefix selects modal windows and the id selects this one. The
        // id is searched for anywhere in the name because Dear ImGui builds a child window's name
        // from its parent's.
        return item.window.starts_with("modal-top") && item.window.find("keymacros") != std::string::npos;
    }
    // Throws unless exactly one item has the label, so a test stops instead of clicking the wrong
    // one. Labels that occur twice, such as Ctrl or a key with both a cap and a list button, go
    // through caps() or key_cap().
    UiItem in_window(std::string_view label) const {
        const std::vector<UiItem> found = caps(label);
        if (found.size() != 1) throw UiDriverError("not one item labelled \"" + std::string(label) + "\" in the window");
        return found.front();
    }
    bool shows(std::string_view label) const { return !caps(label).empty(); }
    // The caps of a key that has two (Shift, Ctrl, Alt), left one first.
    std::vector<UiItem> caps(std::string_view label) const {
        std::vector<UiItem> found = ui->items(label);
        std::erase_if(found, [](const UiItem& item) { return !in_key_macros_window(item); });
        // Sorted by left edge, so front() is the left cap and back() the right one, whatever order
        // they were drawn in.
        std::sort(found.begin(), found.end(), [](const UiItem& a, const UiItem& b) { return a.rect.Min.x < b.rect.Min.x; });
        return found;
    }
    // The keyboard's cap and the list's button of a key that has both.
    UiItem key_cap(std::string_view label) const { return by_height(label).front(); }
    UiItem list_entry(std::string_view label) const { return by_height(label).back(); }
    // Top to bottom: the keyboard lies above the list, so the first item is the cap. The result is
    // empty for a label that is not shown, and front() may not be called on it then.
    std::vector<UiItem> by_height(std::string_view label) const {
        std::vector<UiItem> found = caps(label);
        std::sort(found.begin(), found.end(), [](const UiItem& a, const UiItem& b) { return a.rect.Min.y < b.rect.Min.y; });
        return found;
    }
    // The items of the selected key's panel (below its title).
    std::vector<UiItem> in_panel(std::string_view label) const {
        // The clear button marks where the panel begins; an equal label higher up, on the keyboard
        // or in the list, is dropped. The button exists only while the panel shows a selected key,
        // and in_window() throws without it.
        const float top = in_window(tr("Clear the selection")).rect.Min.y;
        std::vector<UiItem> found = by_height(label);
        std::erase_if(found, [&](const UiItem& item) { return item.rect.Min.y < top; });
        return found;
    }
    // Returned by value: a snapshot that later clicks do not change, so it is called again after
    // each step.
    KeyMacros live() const { return engine->key_macros.get(); }
    // The position in the list of the combination that a press of this key would play, from the
    // same index the hook uses. With bound_state() F6 gives 0 and F7 gives 1. No published index
    // and no match both give nullopt.
    std::optional<std::size_t> played_index(VirtualKey key) {
        const auto index = engine->key_macro_index.current();
        if (!index) return std::nullopt;
        const auto hit = index->match(key, {engine->key_down, engine->key_swallowed}, platform);
        return hit ? std::optional(hit->index) : std::nullopt;
    }
    const KeyList& picked() const { return app->key_pick.picked; }
};

TEST_F(KeyMacrosWindow, CapClicksBuildTheSelectionWithGenericModifiersAndKeepItsOrder) {
    open();
    EXPECT_TRUE(shows(tr("Click a key on the keyboard above, or press it on your keyboard.")));
    // The right cap is clicked, yet the selection must hold 17, which stands for either side. That
    // is why both caps light up below and why the left one can undo this click.
    click(caps("Ctrl").back()); // right Ctrl
    EXPECT_EQ(picked(), KeyList{ctrl}) << "stored as the generic key";
    for (const UiItem& cap : caps("Ctrl")) {
        EXPECT_EQ(ui->fill_at(cap.rect.GetCenter()), current_palette().accent) << "both Ctrl caps show as selected";
    }
    EXPECT_TRUE(shows(tr("Add a key other than Ctrl, Alt, Shift or Win.")));
    EXPECT_FALSE(shows(tr("Add the current macro"))) << "no add buttons for modifiers alone";

    // The key is appended after the modifier: 17, then 117. Removing 17 afterwards must leave 117
    // in place.
    click(key_cap("F6"));
    EXPECT_EQ(picked(), (KeyList{ctrl, f6}));
    click(caps("Ctrl").front()); // the left one removes the generic 17
    EXPECT_EQ(picked(), KeyList{f6});
    EXPECT_TRUE(shows(trf("Key: {}", {"F6"})));
    EXPECT_TRUE(shows(tr("Clear the selection")));

    click(in_window(tr("Clear the selection")));
    EXPECT_TRUE(picked().empty());
}

TEST_F(KeyMacrosWindow, CapsShowWhichKeysCarryAMacroAndWhichAreSelected) {
    open();
    const ThemePalette palette = current_palette();
    // The three fills: green for F7, which has a macro and is not selected, the plain control
    // colour for F5, which has neither, and the accent for F6 once it is selected.
    EXPECT_EQ(ui->fill_at(key_cap("F7").rect.GetCenter()), green);
    EXPECT_EQ(ui->fill_at(in_window("F5").rect.GetCenter()), palette.control);

    click(key_cap("F6"));
    const UiItem selected = key_cap("F6");
    EXPECT_EQ(ui->fill_at(selected.rect.GetCenter()), palette.accent);
    // A selected key keeps the accent as its fill, so its macro can show only in the outline. The
    // colours are searched for green because the fill is among them too.
    const std::vector<Color> shapes = ui->shape_colours(selected.rect);
    EXPECT_NE(std::find(shapes.begin(), shapes.end(), green), shapes.end()) << "the green outline of a selected key with a macro";
    EXPECT_EQ(ui->text_colours(selected.rect), std::vector<Color>{white});
}

TEST_F(KeyMacrosWindow, SwitchedOffTheKeyboardIsGreyAndDeafWhileTheListStillSelects) {
    State state = bound_state();
    state.key_macros.enabled = false;
    open(std::move(state));
    EXPECT_TRUE(key_cap("F6").disabled);
    // The click lands on a disabled cap and must pick nothing. The list entry below selects the
    // same key, so its macros can still be reached while the switch is off.
    click(key_cap("F6"));
    EXPECT_TRUE(picked().empty());
    EXPECT_EQ(ui->text_colours(in_window("F5").rect), std::vector<Color>{current_palette().text_disabled});

    click(in_window("F6 (2)"));
    EXPECT_EQ(picked(), KeyList{f6});
    EXPECT_TRUE(in_window("F6 (2)").checked());
    // While the switch is off no press may match, although F6 is still stored with its two macros.
    EXPECT_EQ(played_index(f6), std::nullopt);

    click(in_window(tr("Key macros are active")));
    EXPECT_TRUE(live().enabled);
    EXPECT_EQ(played_index(f6), 0u) << "the hook's index is republished with the switch";
}

TEST_F(KeyMacrosWindow, RowsRenameMoveAndRemoveInTheEngineAtOnce) {
    open();
    // The turn is moved off zero first; otherwise the check for 0 after the move would pass
    // without any reset.
    engine->key_macros.with_locked([](KeyMacros& key_macros) { key_macros.list[0].turn = 1; });
    click(in_window("F6 (2)"));
    // One pair of arrows for each macro of F6. The first row cannot go up and the last cannot go
    // down, so with two rows exactly one arrow of each pair is disabled.
    const std::vector<UiItem> ups = in_panel("\u2191");
    const std::vector<UiItem> downs = in_panel("\u2193");
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_TRUE(ups[0].disabled);
    EXPECT_FALSE(ups[1].disabled);
    EXPECT_FALSE(downs[0].disabled);
    EXPECT_TRUE(downs[1].disabled);

    // Moves "first" below "second", so the rows now read "second", "first".
    click(downs[0]);
    KeyMacro f6_macro = live().list[0];
    ASSERT_EQ(f6_macro.macros.size(), 2u);
    EXPECT_EQ(f6_macro.macros[0].name, "second");
    EXPECT_EQ(f6_macro.turn, 0u) << "a move starts the turn again";

    // The name fields share one hidden label, so the index picks the row: 0 is now "second".
    click(ui->items("##name")[0]);
    ui->type("!");
    // A single frame instead of until_idle(), because the rename has to arrive in the very frame
    // that takes the character.
    ui->frame();
    EXPECT_EQ(live().list[0].macros[0].name, "second!") << "a rename reaches the Engine in the frame it is typed";

    // The buttons are looked up again for the second click: once the first row is gone, the
    // remaining one has moved up to index 0. F6 goes from two macros to one to none.
    click(ui->items("\u2716")[0]);
    click(ui->items("\u2716")[0]);
    EXPECT_EQ(live().list.size(), 1u) << "the combination goes with its last macro";
    EXPECT_FALSE(shows("F6 (2)"));
    EXPECT_TRUE(shows(tr("No macro on this key yet.")));
    // The key stays selected after its entry is gone, so the panel can offer to add a macro again.
    EXPECT_EQ(ui->fill_at(key_cap("F6").rect.GetCenter()), current_palette().accent);
    EXPECT_EQ(played_index(f6), std::nullopt);
    // F7 moved from position 1 to 0 when the entry before it was removed. An index that was not
    // rebuilt would still answer 1 and point past the end of the list.
    EXPECT_EQ(played_index(f7), 0u);
}

TEST_F(KeyMacrosWindow, APlayModeClickSetsTheModeAndStartsTheTurnAgain) {
    const struct {
        const char* radio;
        KeyMacroMode mode;
    } rows[] = {{"all of them, one after another", KeyMacroMode::All},
                {"one at random", KeyMacroMode::Random},
                {"the next one, in turn", KeyMacroMode::Next}};
    open();
    click(in_window("F6 (2)"));
    // Each mode is checked in two places: stored in the Engine, and drawn as the checked radio
    // button.
    for (const auto& row : rows) {
        engine->key_macros.with_locked([](KeyMacros& key_macros) { key_macros.list[0].turn = 1; });
        click(in_window(tr(row.radio)));
        EXPECT_EQ(live().list[0].mode, row.mode) << row.radio;
        EXPECT_TRUE(in_window(tr(row.radio)).checked()) << row.radio;
    }
    // This switch belongs to the selected combination, not to the whole window, so it is read from
    // F6's entry.
    click(in_window(tr("The keys also keep their normal effect (otherwise only the macro is played)")));
    EXPECT_TRUE(live().list[0].pass_through);
    click(key_cap("F7"));
    EXPECT_FALSE(shows(tr("At each press, play:"))) << "one macro has no play mode";
}

TEST_F(KeyMacrosWindow, TheAddRequestsNameTheMacroOrSayWhyNot) {
    const TempFolder folder;
    const std::filesystem::path good = folder / "greeting.ptl";
    write_bytes(good, macro_file_text(waits(4, 900)));
    const std::filesystem::path bad = folder / "broken.ptl";
    write_bytes(bad, "{ not a macro");

    struct Row {
        const char* name;
        bool with_file;  // the main window's macro came from login.ptl
        bool empty_list; // the main window's list is empty
        // The untranslated text; tr() is applied where the button is looked up.
        const char* button;
        std::optional<std::filesystem::path> chosen; // the open dialog's answer
        std::optional<std::string> added_name;       // none: nothing added
        // The start of the expected notice. The text for an unreadable file goes on after the line
        // break, so only this much is compared.
        std::string notice;
    };
    const std::string done(tr("Done: the macro was added to this key."));
    const Row rows[] = {
        {"current macro of a file", true, false, "Add the current macro", {}, "login.ptl", done},
        {"current macro, no file", false, false, "Add the current macro", {}, std::string(tr("current macro")), done},
        {"current macro empty", true, true, "Add the current macro", {},
         std::nullopt, std::string(tr("The current macro is empty: record or add some actions first."))},
        {"a macro file", true, false, "Add a macro file…", good, "greeting.ptl", done},
        {"a file that cannot be read", true, false, "Add a macro file…", bad, std::nullopt, "Could not open this file:\n"},
        {"the dialog cancelled", true, false, "Add a macro file…", std::nullopt, std::nullopt, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets an App of its own, so a macro or notice from the row before cannot count
        // for this one.
        reset();
        State state = bound_state();
        if (!row.with_file) state.file.reset();
        if (row.empty_list) state.actions.clear();
        // The dialog's answer must be queued before the button is clicked. With nothing queued the
        // dialog counts as cancelled.
        if (row.chosen) services().open_choices.push_back({*row.chosen});
        open(std::move(state));
        // F7 is entry 1 and starts with one macro, so an added one makes two and is found at
        // macros[1].
        click(key_cap("F7"));
        click(in_window(tr(row.button)));
        const KeyMacro f7_macro = live().list[1];
        if (row.added_name) {
            ASSERT_EQ(f7_macro.macros.size(), 2u);
            EXPECT_EQ(f7_macro.macros[1].name, *row.added_name);
            // The source shows in the length: 12 actions come from the main window's list, 4 from
            // greeting.ptl.
            EXPECT_EQ(f7_macro.macros[1].actions.size(), std::string(row.button) == "Add the current macro" ? 12u : 4u);
        } else {
            EXPECT_EQ(f7_macro.macros.size(), 1u);
        }
        const std::optional<std::string> notice = app->key_macros_notice;
        EXPECT_EQ(notice.value_or("").substr(0, row.notice.size()), row.notice);
        if (!row.notice.empty()) EXPECT_TRUE(shows(*notice));
    }
}

TEST_F(KeyMacrosWindow, CreateOpensKeyEditAndApplyStoresTheNewMacroLive) {
    open();
    click(in_window("F8")); // F8 is the record shortcut: the warning, and the panel goes on
    EXPECT_TRUE(shows(tr("⚠ This key is a Pentilay shortcut: the shortcut is used, not the macro.")));
    // A second click on a selected key takes it out again. F8 goes here and F9 two clicks later,
    // which leaves F11 alone: 122, five above F6's 117.
    click(in_window("F8"));
    click(in_window("F9"));
    click(in_window("F11"));
    click(in_window("F9"));
    ASSERT_EQ(picked(), KeyList{122});
    click(in_window("\u271A " + std::string(tr("Create a macro for this key"))));

    EXPECT_FALSE(app->key_macros_open);
    EXPECT_EQ(app->ribbon_tab, 1);
    // The main list is emptied for the new macro. The 12 actions and their file wait in the key
    // edit, as checked below.
    EXPECT_EQ(list_length(), 0u);
    EXPECT_EQ(engine->status.get(), trf("Macro of {}: record it or add actions, then click Apply.", {"F11"}));
    const std::optional<KeyEdit> edit = engine->key_edit.get();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->main_actions.size(), 12u);
    EXPECT_EQ(edit->main_file, std::filesystem::path("macros") / "login.ptl");

    // Z with Ctrl. If entering could be undone, the user's own 12 actions would turn up as the
    // macro of F11.
    ui->press_key(0x5A, Ctrl); // undo right after entering: nothing to undo
    EXPECT_EQ(list_length(), 0u);

    // Takes the place of recording: three actions are written straight into the list being edited.
    engine->actions.with_locked([](ActionList& actions) { actions = waits(3, 40); });
    ui->frame();
    app->apply_key_edit_effects(end_key_edit(*engine, KeyEditEnd::Apply, [](std::string_view) { return true; }));
    ui->frame();
    EXPECT_EQ(list_length(), 12u);
    const KeyMacros after = live();
    // The result points into the list it was given, so the snapshot is kept in a variable; a
    // temporary from live() would be gone before the checks.
    const KeyMacro* created = find_key_macro(after.list, KeyList{122});
    ASSERT_NE(created, nullptr);
    // F11 had no macro before, so the numbering of default names starts at 1.
    EXPECT_EQ(created->macros[0].name, trf("Macro {}", {1}));
    // The new combination is appended: F6 is 0, F7 is 1 and F11 is 2.
    EXPECT_EQ(played_index(122), 2u) << "live for the hook at once";

    // The list must stay at the user's 12 actions; undoing into the edit would show the 3 actions
    // of F11.
    ui->press_key(0x5A, Ctrl); // undo after Apply does not bring the key's list back
    EXPECT_EQ(list_length(), 12u);
}

TEST_F(KeyMacrosWindow, EditOpensTheSlotAndAnOpenKeyEditLeavesOnlyItsLine) {
    open();
    click(in_window("F6 (2)"));
    // Index 1 is the second row of F6, whose macro has three waits of 600.
    click(ui->items(tr("Edit"))[1]);
    EXPECT_EQ(engine->actions.get(), waits(3, 600));

    // Opened directly and not through open(), which would start a new App and lose the key edit in
    // progress.
    app->open_key_macros_window();
    ui->frames(4);
    click(key_cap("F7")); // the keyboard still selects, the panel says only this
    EXPECT_TRUE(shows(trf("The macro of {} is open in the main window: click Apply or Cancel there first.", {"F6"})));
    EXPECT_FALSE(shows(tr("Edit")));
    EXPECT_FALSE(shows(tr("Clear the selection")));
}

TEST_F(KeyMacrosWindow, EnteringIsRefusedWhileARecordingRuns) {
    open();
    click(in_window("F11"));
    // Holds the run claim as a recording would. Create must then leave everything alone: no key
    // edit begins and the main list keeps its 12 actions.
    ASSERT_TRUE(claim_run(*engine, RunClaim::Recording));
    click(in_window("\u271A " + std::string(tr("Create a macro for this key"))));
    EXPECT_FALSE(engine->key_edit.get());
    EXPECT_EQ(list_length(), 12u);
    // The checks above are EXPECT, so a failed one still reaches this release.
    release_run(*engine, RunClaim::Recording);
}

TEST_F(KeyMacrosWindow, PressedKeysArePickedWhileAWindowOfOursIsInFront) {
    open();
    platform.set_own_window_foreground(true);
    // The physical left Ctrl, 162, must be picked as the generic 17, as a click on its cap would
    // be. A frame follows each press so that the two arrive in order.
    platform.set_key_down(162, true); // left Ctrl
    ui->frame();
    platform.set_key_down(f6, true);
    ui->frame();
    EXPECT_EQ(picked(), (KeyList{ctrl, f6}));
    platform.set_key_down(f6, false);
    platform.set_key_down(162, false);
    // This frame sees all the keys up, which ends the combination. Without it F7 would not count
    // as a new start.
    ui->frame();
    platform.set_key_down(f7, true);
    ui->frame();
    EXPECT_EQ(picked(), KeyList{f7}) << "a press after all were up starts a new combination";
    platform.set_key_down(f7, false);

    platform.set_own_window_foreground(false);
    // F6 goes down with another program in front. Had it been read, it would have replaced F7 in
    // the selection.
    platform.set_key_down(f6, true);
    ui->frame();
    EXPECT_EQ(picked(), KeyList{f7});
    platform.set_key_down(f6, false);
}

TEST_F(KeyMacrosWindow, EscapeClosesItUnlessANameIsBeingTyped) {
    open();
    click(in_window("F6 (2)"));
    click(ui->items("##name")[0]);
    // Here the field has the focus, so Escape belongs to the typing and the window stays.
    ui->press_key(0x1B);
    EXPECT_TRUE(app->key_macros_open);
    // Clicked twice, so the switch ends as it began: on, off, on.
    click(in_window(tr("Key macros are active"))); // the field loses the focus
    click(in_window(tr("Key macros are active")));
    ui->press_key(0x1B);
    EXPECT_FALSE(app->key_macros_open);
}

TEST_F(KeyMacrosWindow, KeyEditSurvivesARestartAndAppliesAfterIt) {
    open();
    click(in_window("F11"));
    click(in_window("\u271A " + std::string(tr("Create a macro for this key"))));
    engine->actions.with_locked([](ActionList& actions) { actions = waits(2, 40); });
    // Saving waits for time to pass, so the clock is moved on and one more frame is drawn before
    // the saved texts are read.
    ui->advance(std::chrono::seconds(2));
    ui->frame();
    const std::vector<std::string> texts = saved_texts();
    ASSERT_FALSE(texts.empty());
    // The last text is the newest save, the one that holds the two edited actions.
    Result<State> saved = read_state(texts.back());
    ASSERT_TRUE(saved);

    reset();
    // The new App gets only what went through the saved text, so both the edited list and the
    // set-aside one must be in it.
    start(std::move(saved).value());
    ui->frames(2);
    ASSERT_TRUE(engine->key_edit.get());
    EXPECT_EQ(engine->actions.get(), waits(2, 40));
    // The list being edited belongs to F11 and has no file. login.ptl is kept with the key edit
    // and is current again only after Apply.
    EXPECT_EQ(engine->current_file.get(), std::nullopt);
    app->apply_key_edit_effects(end_key_edit(*engine, KeyEditEnd::Apply, [](std::string_view) { return true; }));
    EXPECT_EQ(list_length(), 12u);
    EXPECT_EQ(engine->current_file.get(), std::filesystem::path("macros") / "login.ptl");
    const KeyMacros after = live();
    const KeyMacro* created = find_key_macro(after.list, KeyList{122});
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->macros[0].actions, waits(2, 40));
}

} // namespace
} // namespace pentilay::testing
