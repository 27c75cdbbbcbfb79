/*
 * Checks the path from a tray menu choice or an icon event to the program's reaction.
 * TrayMenu::build() gives the entries their texts and ids, and the event functions turn an id or a
 * mouse event into calls on a TrayCommands, which a recording fake makes visible. The last tests
 * use EngineTrayCommands instead, which shows the window through the platform, queues commands in
 * the engine and ends the process on quit.
 */
#include "icon/tray_menu.h"

#include "icon/fake_tray_commands.h"
#include "lang/languages.h"
#include "model/temp_folder.h"
#include "support/engine_fixture.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace pentilay {
namespace {

using testing::FakeTrayCommands;
using Calls = std::vector<std::string>;

TEST(TrayMenu, HasTheFiveItemsInOrderWithSeparatorsAndIdsOfTheirOwn) {
    const TrayMenu menu = TrayMenu::build();
    // An empty text marks the place of a separator.
    const std::vector<std::string> expected{"Open Pentilay", "", "Play the macro", "Record", "Stop", "",
                                            "Quit Pentilay"};
    std::set<std::uint32_t> ids;
    for (std::size_t i = 0; i < menu.entries().size(); ++i) {
        const TrayMenuEntry& entry = menu.entries()[i];
        EXPECT_EQ(entry.separator, expected[i].empty()) << i;
        EXPECT_EQ(entry.text, expected[i]) << i;
        if (!entry.separator) {
            // 0 is what arrives when the menu closes without a choice, so no item may use it.
            EXPECT_NE(entry.id, 0u) << i;
            ids.insert(entry.id);
        }
    }
    // Catches what the loop lets through: a repeated id, or an item missing from the end of the
    // menu.
    EXPECT_EQ(ids.size(), 5u);
}

TEST(TrayMenu, EachItemRunsItsActionAndOtherIdsNothing) {
    const TrayMenu menu = TrayMenu::build();
    // Ids differ from one build to the next even in the same language, so a late event from a
    // replaced menu does nothing.
    const TrayMenu older = TrayMenu::build(); // a menu built before a language change
    struct Row {
        std::uint32_t id;
        Calls calls;
    };
    const Row rows[] = {
        {menu.id_of(TrayItem::Open), {"show"}},
        {menu.id_of(TrayItem::Play), {"command 0"}},
        {menu.id_of(TrayItem::Record), {"command 2"}},
        {menu.id_of(TrayItem::Stop), {"command 1"}},
        {menu.id_of(TrayItem::Quit), {"quit"}},
        {0, {}}, // the menu closed without a choice
        {older.id_of(TrayItem::Quit), {}},
        {older.id_of(TrayItem::Open), {}},
    };
    for (const Row& row : rows) {
        FakeTrayCommands commands;
        on_tray_menu_event(menu, row.id, commands);
        EXPECT_EQ(commands.calls, row.calls) << row.id;
    }
}

TEST(TrayMenu, ARebuiltMenuSpeaksTheNewLanguageAndItsItemsWork) {
    const testing::TempFolder folder;
    // Declared after the folder and so destroyed before it, which ends the changed APPDATA while
    // the folder still exists.
    const testing::ScopedEnvironment appdata("APPDATA", folder.path().string());
    const TrayMenu english = TrayMenu::build();
    ASSERT_TRUE(install_builtin_language("de"));
    set_language("de");
    const TrayMenu german = TrayMenu::build();
    // The language is shared by the whole program, so it is set back before the checks. The German
    // menu keeps the texts it was built with.
    set_language("en");

    EXPECT_NE(german.entries()[0].text, english.entries()[0].text);
    EXPECT_NE(german.entries().back().text, english.entries().back().text);
    for (const TrayItem item : {TrayItem::Open, TrayItem::Play, TrayItem::Record, TrayItem::Stop, TrayItem::Quit}) {
        EXPECT_NE(german.id_of(item), english.id_of(item));
        FakeTrayCommands commands;
        on_tray_menu_event(german, german.id_of(item), commands);
        EXPECT_EQ(commands.calls.size(), 1u);
    }
}

// One click brings a press and then a release; reacting to the release alone shows the window once
// per click.
TEST(TrayIconEvent, OnlyALeftButtonReleaseShowsTheWindow) {
    struct Row {
        TrayEventKind kind;
        TrayButton button;
        bool shows;
    };
    // TrayEventKind::Left is a kind of event, not to be confused with the button TrayButton::Left.
    const Row rows[] = {
        {TrayEventKind::Released, TrayButton::Left, true},     {TrayEventKind::Pressed, TrayButton::Left, false},
        {TrayEventKind::DoubleClick, TrayButton::Left, false}, {TrayEventKind::Released, TrayButton::Right, false},
        {TrayEventKind::Pressed, TrayButton::Right, false},    {TrayEventKind::Released, TrayButton::Middle, false},
        {TrayEventKind::Entered, TrayButton::Left, false},     {TrayEventKind::Moved, TrayButton::Left, false},
        {TrayEventKind::Left, TrayButton::Left, false},
    };
    for (const Row& row : rows) {
        FakeTrayCommands commands;
        on_tray_icon_event({row.kind, row.button}, commands);
        EXPECT_EQ(commands.calls, row.shows ? Calls{"show"} : Calls{})
            << static_cast<int>(row.kind) << " " << static_cast<int>(row.button);
    }
}

class EngineTrayCommandsTest : public testing::EngineFixture {};

TEST_F(EngineTrayCommandsTest, ShowsTheWindowAndQueuesTheCommandsForTheController) {
    const auto engine = make();
    engine->main_window.store(0x4242);
    // The second argument is the step that removes the icon, which only quit needs, so it is empty
    // here.
    EngineTrayCommands commands(engine, [] {});
    commands.show_window();
    commands.send_command({EngineCommand::ToggleRecording, 0});
    commands.send_command({EngineCommand::Play, 0});
    EXPECT_EQ(platform.windows_shown(), (std::vector<std::uintptr_t>{0x4242}));
    EXPECT_EQ(sent(), (std::vector<EngineCommand>{{EngineCommand::ToggleRecording, 0}, {EngineCommand::Play, 0}}));
}

TEST_F(EngineTrayCommandsTest, QuitTakesTheIconAwayBeforeTheProgramEnds) {
    const testing::DeathTestFolder folder;
    const testing::ScopedEnvironment appdata("APPDATA", folder.path().string());
    // quit() ends the process, so the statement runs in a child process. Both steps write to
    // stderr, and the expected text matches only if the icon goes first.
    EXPECT_EXIT(
        {
            const auto engine = make();
            engine->set_quit_step(QuitStep::BeforeExit, [] { std::fputs("quit step", stderr); });
            EngineTrayCommands commands(engine, [] { std::fputs("icon removed, ", stderr); });
            commands.quit();
        },
        ::testing::ExitedWithCode(0), "icon removed, quit step");
}

} // namespace
} // namespace pentilay
