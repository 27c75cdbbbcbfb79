// What the App does with its modal windows: the keys that close each, a click outside
// closing none, and the windows' results carried out (languages, the update check's
// line, the terms opened from About, an assignment dropped with its window, the keys
// picked for the key macros, the key-macros window's copy and requests).

#include "dialog_fixture.h"

#include "app/dialogs/key_macros_window.h"
#include "app/dialogs/window_contents.h"
#include "lang/current_language.h"
#include "lang/tr.h"
#include "model/macro_file.h"
#include "support/action_builders.h"

#include <fstream>

namespace pentilay::testing {
namespace {

class WindowFlowTest : public DialogTest {
protected:
    // The language pack of `code` named `name` as a file in the test's folder.
    std::filesystem::path pack_file(const std::string& file, const std::string& code, const std::string& name) {
        // The file lies outside the languages folder, so it is no installed pack until it is
        // imported. The stream closes with its statement, and the returned path is ready to be
        // read.
        const std::filesystem::path path = data_folder() / file;
        std::ofstream(path, std::ios::binary) << R"({"app":"Pentilay","code":")" << code << R"(","name":")" << name
                                              << R"(","texts":{"Ready":"Fertig"}})";
        return path;
    }
};

TEST_F(WindowFlowTest, EachWindowClosesOnItsOwnKeys) {
    struct Row {
        const char* name;
        std::function<void(App&)> open;
        std::function<bool(const App&)> is_open;
        std::uint16_t key;
        bool closes;
        // Rows that name no state get the ready one; the two first-start screens bring their own.
        State state = ready_state();
    };
    // A new state has not asked for the language, so the language screen is due. With
    // language_asked set and the terms not accepted, the terms screen is due instead.
    State language_due;
    State terms_due;
    terms_due.settings.language_asked = true;
    // Makes two functions from one of the App's bool members, one to set it and one to read it, so
    // that a row can open its window and ask about it.
    const auto flag = [](bool App::*member) {
        return std::pair{std::function<void(App&)>([member](App& app) { app.*member = true; }),
                         std::function<bool(const App&)>([member](const App& app) { return app.*member; })};
    };
    const auto [settings_open, settings_is_open] = flag(&App::settings_open);
    const auto [shortcuts_open, shortcuts_is_open] = flag(&App::shortcuts_open);
    const auto [language_open, language_is_open] = flag(&App::language_open);
    const auto [key_macros_open, key_macros_is_open] = flag(&App::key_macros_open);
    const auto [about_open, about_is_open] = flag(&App::about_open);
    const auto [terms_open, terms_is_open] = flag(&App::terms_open);
    // Sets by hand what a click on a key button would leave: the window open, row 1 waiting and
    // the Engine capturing. Escape must not close the window in this state.
    const auto assigning = [](App& app) {
        app.shortcuts_open = true;
        app.assigning_shortcut = 1;
        app.engine->begin_key_capture();
    };
    const auto notice = [](App& app) { app.notice = "Saved."; };
    const auto notice_shown = [](const App& app) { return app.notice.has_value(); };
    // The first-start screens need no opening: the row's state makes them due as soon as the App
    // starts.
    const auto nothing = [](App&) {};
    const auto language_gate = [](const App& app) { return app.needs_language_gate(); };
    const auto terms_gate = [](const App& app) { return app.needs_terms_gate(); };

    const Row rows[] = {
        {"Settings, Escape", settings_open, settings_is_open, vk_escape, true},
        {"Settings, Enter", settings_open, settings_is_open, vk_enter, false},
        {"Shortcuts, Escape", shortcuts_open, shortcuts_is_open, vk_escape, true},
        {"Shortcuts during an assignment, Escape", assigning, shortcuts_is_open, vk_escape, false},
        {"Language, Escape", language_open, language_is_open, vk_escape, true},
        {"Key macros, Escape", key_macros_open, key_macros_is_open, vk_escape, true},
        {"About, Escape", about_open, about_is_open, vk_escape, true},
        {"Terms of use, Escape", terms_open, terms_is_open, vk_escape, true},
        {"notice, Escape", notice, notice_shown, vk_escape, true},
        {"notice, Enter", notice, notice_shown, vk_enter, true},
        {"language screen, Escape", nothing, language_gate, vk_escape, false, language_due},
        {"terms screen, Escape", nothing, terms_gate, vk_escape, false, terms_due},
    };
    for (const Row& row : rows) {
        reset();
        start(row.state);
        row.open(*app);
        ui->frames(3);
        // Without this check a window that never opened would pass as one that its key had closed.
        ASSERT_TRUE(row.is_open(*app)) << row.name;
        ui->click_at(ImVec2(30, 650)); // outside every window: closes nothing
        EXPECT_TRUE(row.is_open(*app)) << row.name;
        ui->press_key(row.key);
        ui->frame();
        // A row whose key must not close it, such as Settings with Enter, has to be open still
        // after the same steps.
        EXPECT_EQ(row.is_open(*app), !row.closes) << row.name;
    }
}

TEST_F(WindowFlowTest, WidthsFollowTheScreen) {
    start();
    // The screen's size is set by hand after start(), so the widths below follow from these
    // numbers and not from the fixture's.
    ImGui::GetIO().DisplaySize = ImVec2(860, 700);
    // FindWindowByName gives null for a window that was never drawn, so frames have to pass before
    // this is called.
    const auto width = [](const char* id) { return ImGui::FindWindowByName(id)->Size.x; };
    app->key_macros_open = true;
    app->settings_open = true;
    ui->frames(3);
    // With 860 pixels to spare, each window has its own width. The keypad then widens the key
    // macros from 800 to 820.
    EXPECT_EQ(width("modal-top-keymacros"), 800);
    EXPECT_EQ(width("modal-top-settings"), 540);
    engine->settings.with_locked([](Settings& settings) { settings.numpad = true; }); // the keypad shown
    ui->frames(3);
    EXPECT_EQ(width("modal-top-keymacros"), 820);
    ImGui::GetIO().DisplaySize = ImVec2(330, 500);
    ui->frames(2);
    // Settings, 540 wide before, cannot fit into 330 and shrinks to 300.
    EXPECT_EQ(width("modal-top-settings"), 300);
}

TEST_F(WindowFlowTest, ShortcutsWindowClosingDropsTheAssignmentAndItsHint) {
    start();
    app->shortcuts_open = true;
    app->assigning_shortcut = 2;
    app->shortcut_hint = "Choose a key (not only Ctrl, Alt or Shift).";
    // The assignment is put together by hand: the App's row and hint, and the Engine's capture.
    // The cross, looked up by the UTF-8 bytes of its sign, has to clear all of them along with the
    // window.
    engine->begin_key_capture();
    ui->frames(2);
    ui->click(ui->item("\xC3\x97"));
    EXPECT_FALSE(app->shortcuts_open);
    EXPECT_FALSE(app->assigning_shortcut.has_value());
    EXPECT_FALSE(app->shortcut_hint.has_value());
    EXPECT_FALSE(engine->capturing_keys.load());
}

TEST_F(WindowFlowTest, TermsOpenedFromAboutReturnToAbout) {
    start();
    app->terms_open = true;
    // This flag decides where closing leads. It is cleared as About comes back, so the second
    // closing below, with the flag still false, opens nothing.
    app->terms_from_about = true;
    ui->frames(2);
    ui->press_key(vk_escape);
    ui->frames(2);
    EXPECT_FALSE(app->terms_open);
    EXPECT_FALSE(app->terms_from_about);
    EXPECT_TRUE(app->about_open);
    EXPECT_TRUE(shown("about"));

    // From the ribbon, closing the terms leaves nothing open.
    app->about_open = false;
    app->terms_open = true;
    ui->frames(2);
    ui->click(ui->item("Close"));
    ui->frame();
    EXPECT_FALSE(app->terms_open);
    EXPECT_FALSE(app->about_open);
}

TEST_F(WindowFlowTest, UpdateResultIsTakenOnlyWhileAboutIsOpen) {
    start();
    engine->set_status("Ready");
    app->update_check->result.set(UpdateOutcome{UpdateOutcome::Kind::up_to_date, "", ""});
    ui->frames(2);
    // With About closed the result waits where it is, even over two frames, and no message is made
    // of it.
    EXPECT_TRUE(app->update_check->result.get().has_value());
    EXPECT_FALSE(app->about_message.has_value());

    app->about_open = true;
    ui->frame();
    // Taking the result empties its place, so the same outcome is not reported again in a later
    // frame.
    EXPECT_FALSE(app->update_check->result.get().has_value());
    EXPECT_EQ(app->about_message, "You have the latest version.");

    // A newer version does two things at once: its page is opened, and the line in About names the
    // version.
    app->update_check->result.set(UpdateOutcome{UpdateOutcome::Kind::new_version, "2.4", "https://example.com/get"});
    ui->frame();
    ASSERT_EQ(platform.opens().size(), 1u);
    EXPECT_EQ(platform.opens()[0].target, "https://example.com/get");
    EXPECT_NE(app->about_message->find("2.4"), std::string::npos);
}

TEST_F(WindowFlowTest, LanguageRequestsInstallActivateAndRemove) {
    start();
    // Counted beforehand because starting may already have rebuilt the icon; only the one rebuild
    // caused by the request is of interest.
    const std::size_t tray_rebuilds = services().count("rebuild_tray_icon");
    // A request names only what it asks for and leaves the other members at their defaults.
    // Installing also makes the language current and stores it in the settings.
    app->carry_out_language_requests({.install = "fr"});
    EXPECT_EQ(current_language_code(), "fr");
    EXPECT_EQ(settings().language, "fr");
    // tr() is called after the switch, so this compares with the French word: the status line has
    // to be translated anew.
    EXPECT_EQ(engine->status.get(), tr("Ready"));
    EXPECT_EQ(services().count("rebuild_tray_icon"), tray_rebuilds + 1) << "the tray's menu in the new language";
    EXPECT_FALSE(app->language_message.has_value());
    const auto listed = [&](std::string_view code) {
        return std::any_of(app->languages.begin(), app->languages.end(),
                           [&](const LanguageEntry& entry) { return entry.code == code; });
    };
    EXPECT_TRUE(listed("fr"));

    app->carry_out_language_requests({.install = "xx"});
    // Both parts are looked up in French, which is still the current language, as a failed
    // installation changes nothing.
    EXPECT_EQ(app->language_message, trf("Installation failed: {}", {tr("unknown language")}));
    EXPECT_EQ(current_language_code(), "fr");

    app->carry_out_language_requests({.activate = "en"});
    EXPECT_EQ(current_language_code(), "en");
    // French is made current again without a new installation, its pack being still there, so that
    // the removal below meets the language in use.
    app->carry_out_language_requests({.activate = "fr"});
    // Removing the current language's pack goes back to English.
    app->carry_out_language_requests({.remove = "fr"});
    EXPECT_FALSE(pack_file_exists("fr"));
    EXPECT_EQ(current_language_code(), "en");
    EXPECT_EQ(settings().language, "en");
    EXPECT_FALSE(listed("fr"));
}

TEST_F(WindowFlowTest, ImportedFilesReportOneLineEachAndOnlyValidPacksAreStored) {
    start();
    // The file's name and the pack's code differ on purpose: the pack is stored under "gsw", not
    // under "mine".
    const std::filesystem::path good = pack_file("mine.json", "gsw", "Schwiizerdütsch");
    const std::filesystem::path bad = data_folder() / "broken.json";
    std::ofstream(bad) << "{";
    // One answer holding two files: a single dialog is shown, and both files are taken from it.
    services().open_choices = {{good, bad}};
    app->carry_out_language_requests({.add_files = true});
    ASSERT_EQ(services().dialogs.size(), 1u);
    EXPECT_TRUE(services().dialogs[0].multiple);
    ASSERT_EQ(services().dialogs[0].filters.size(), 1u);
    EXPECT_EQ(services().dialogs[0].filters[0].name, "Language file");
    EXPECT_EQ(services().dialogs[0].filters[0].extensions, std::vector<std::string>{"json"});
    // The lines follow the order of the files. The broken file is named in its own line and does
    // not keep the good one from being installed.
    EXPECT_EQ(app->language_message,
              "Language installed: Schwiizerdütsch\n\xE2\x9C\x96 broken.json: This file is not a Pentilay language file.");
    EXPECT_TRUE(pack_file_exists("gsw"));
    EXPECT_FALSE(std::filesystem::exists(languages_dir() / "broken.json"));
    // English and the imported language.
    EXPECT_EQ(app->languages.size(), 2u);

    // A cancelled dialog leaves the report as it was.
    app->carry_out_language_requests({.add_files = true});
    // No choice is queued for the second dialog, which counts as a cancel. The first 19 characters
    // are the length of "Language installed:".
    EXPECT_EQ(app->language_message->substr(0, 19), "Language installed:");
}

// Keys held together form one set; a key pressed after all were released starts anew.
TEST_F(WindowFlowTest, KeyMacrosWindowPicksThePressedKeys) {
    start();
    // Keys are picked only while the program's own window is in front, as the end of this test
    // shows.
    platform.set_own_window_foreground(true);
    app->key_macros_open = true;
    app->key_macros_notice = "Pick a key first.";
    ui->frame();
    // The keys go down one at a time with a frame between them, as the window looks at the
    // keyboard once a frame. Left Ctrl is picked as the plain Ctrl key, and the set keeps the
    // order of pressing.
    platform.set_key_down(vk::left_ctrl, true);
    ui->frame();
    platform.set_key_down('A', true);
    ui->frame();
    platform.set_key_down('B', true);
    ui->frame();
    EXPECT_EQ(app->key_pick.picked, (KeyList{vk::ctrl, 'A', 'B'}));
    // Picking a key answers the notice that asked for one, so it has to go.
    EXPECT_FALSE(app->key_macros_notice.has_value());
    ASSERT_TRUE(ui->scheduler().time_until_frame().has_value());
    // With the window open a frame is due within 50 milliseconds even if nothing else happens;
    // otherwise a key press could go unnoticed until the next redraw.
    EXPECT_LE(*ui->scheduler().time_until_frame(), std::chrono::milliseconds(50));
    for (const VirtualKey key : {VirtualKey{vk::left_ctrl}, VirtualKey{'A'}, VirtualKey{'B'}}) platform.set_key_down(key, false);
    // This frame sees all keys up, which ends the set. Without it C would join Ctrl, A and B.
    ui->frame();
    platform.set_key_down('C', true);
    ui->frame();
    EXPECT_EQ(app->key_pick.picked, KeyList{'C'});

    // Not while another program is in front.
    platform.set_key_down('C', false);
    platform.set_own_window_foreground(false);
    ui->frame();
    platform.set_key_down('D', true);
    ui->frame();
    // D went down while another program was in front, so the set still holds C from before.
    EXPECT_EQ(app->key_pick.picked, KeyList{'C'});
}

// The window's requests act on its copy, which reaches the Engine only when it changed;
// opening a key's macro leaves the window for the main window with a fresh history.
TEST_F(WindowFlowTest, KeyMacrosRequestsEditTheCopyAndWriteItBackWhenChanged) {
    State state = ready_state();
    state.actions = {wait(5), wait(6)};
    start(std::move(state));
    constexpr VirtualKey f6 = 117;
    // The revision moves when the key macros are written, so an equal number before and after
    // shows that nothing was written, which comparing the contents could not.
    const auto key_macros_revision = [&] { return engine->key_macros.revision(); };

    const std::uint64_t untouched = key_macros_revision();
    // False means that no macro was opened in the main window; the last request of this test
    // returns true.
    EXPECT_FALSE(app->carry_out_key_macros_requests({}, copy_key_macros(*engine)));
    EXPECT_EQ(key_macros_revision(), untouched) << "an unchanged copy is not written back";

    // The requests act on the picked keys. F6 stays picked for the rest of the test, so the macro
    // from the file below joins the same entry.
    app->key_pick.picked = {f6};
    app->carry_out_key_macros_requests({.add_current_macro = true}, copy_key_macros(*engine));
    KeyMacros stored = engine->key_macros.get();
    ASSERT_EQ(stored.list.size(), 1u);
    EXPECT_EQ(stored.list[0].keys, KeyList{f6});
    // The new macro is a copy of the main window's actions, the two waits set at the start.
    EXPECT_EQ(stored.list[0].macros.back().actions, (ActionList{wait(5), wait(6)}));
    EXPECT_TRUE(app->key_macros_notice.has_value());

    const std::filesystem::path file = data_folder() / "greet.ptl";
    std::ofstream(file, std::ios::binary) << macro_file_text(ActionList{wait(70)});
    services().open_choices = {{file}};
    // Cleared so that the notice found below can only come from adding the file.
    app->key_macros_notice.reset();
    app->carry_out_key_macros_requests({.add_macro_file = true}, copy_key_macros(*engine));
    ASSERT_EQ(services().dialogs.size(), 1u);
    EXPECT_EQ(services().dialogs[0].title, "Open a macro");
    ASSERT_EQ(services().dialogs[0].filters.size(), 1u);
    EXPECT_EQ(services().dialogs[0].filters[0].extensions, (std::vector<std::string>{"ptl", "json"}));
    stored = engine->key_macros.get();
    // The file's macro is added after the one from the main window: place 0 holds the waits 5 and
    // 6, place 1 the wait 70.
    ASSERT_EQ(stored.list[0].macros.size(), 2u);
    EXPECT_EQ(stored.list[0].macros[1].actions, ActionList{wait(70)});
    EXPECT_TRUE(app->key_macros_notice.has_value());
    // A cancelled dialog changes nothing.
    const std::uint64_t before_cancel = key_macros_revision();
    // The only queued choice has been used, so this dialog is cancelled and the copy stays as it
    // was.
    app->carry_out_key_macros_requests({.add_macro_file = true}, copy_key_macros(*engine));
    EXPECT_EQ(key_macros_revision(), before_cancel);

    // The key's first macro in the main window: the window closes and undo starts afresh.
    app->key_macros_open = true;
    // An edit in the main window gives the history something to lose: the frame after it records
    // one undo step.
    engine->actions.with_locked([](ActionList& actions) { actions.push_back(wait(7)); });
    ui->frame();
    ASSERT_EQ(app->history.undo_steps(), 1u);
    app->key_macros_open = false;
    const bool opened =
        app->carry_out_key_macros_requests({.open_in_main_window = KeyEditRequest{{f6}, 0}}, copy_key_macros(*engine));
    EXPECT_TRUE(opened);
    EXPECT_TRUE(engine->key_edit.get().has_value());
    // Macro 0 of F6 replaces the main window's list, so the wait 7 added above is gone from it.
    EXPECT_EQ(engine->actions.get(), (ActionList{wait(5), wait(6)}));
    // The step recorded before belonged to the replaced list; undoing it now would bring other
    // actions into the key's macro.
    EXPECT_EQ(app->history.undo_steps(), 0u);
}

} // namespace
} // namespace pentilay::testing
