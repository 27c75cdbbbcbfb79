/*
 * Checks the ribbon's rules apart from the ribbon itself: which buttons are enabled, shown or
 * marked as dangerous, how wide menus and captions are, and how a recent file is named. The rules
 * depend only on their arguments, so a RibbonState with a few flags stands in for a running
 * program. The button tests loop over one shared list and compare each button with the expected
 * answer.
 */
#include "app/ribbon_rules.h"

#include <gtest/gtest.h>

#include <set>

namespace pentilay {
namespace {

using B = RibbonButton;

// A button added to the enum has to be added here too, or the loops below pass it over without a
// failure.
const B all_buttons[] = {B::New,      B::Open,     B::Save,      B::SaveAs, B::Recent,    B::Install,
                         B::Play,     B::Record,   B::Stop,      B::AddAction, B::Undo,   B::Redo,
                         B::DeleteAll, B::Shortcuts, B::KeyMacros, B::Language, B::Settings, B::About};

TEST(RibbonRules, EnableMatrixByRunStateAndContent) {
    struct Row {
        const char* why;
        RibbonState state;
        std::set<B> enabled;
    };
    // The recording and playing states are copies of this one with a single flag changed, so where
    // their rows differ from the idle one, the run state is the cause.
    const RibbonState full{.can_undo = true, .can_redo = true, .list_empty = false, .recent_empty = false};
    RibbonState recording = full;
    recording.recording = true;
    RibbonState playing = full;
    playing.playing = true;
    const Row rows[] = {
        {"idle with nothing to undo, no actions and no recent files",
         {},
         {B::New, B::Open, B::Save, B::SaveAs, B::Install, B::Play, B::Record, B::AddAction, B::Shortcuts,
          B::KeyMacros, B::Language, B::Settings, B::About}},
        {"idle with everything",
         full,
         {B::New, B::Open, B::Save, B::SaveAs, B::Recent, B::Install, B::Play, B::Record, B::AddAction, B::Undo,
          B::Redo, B::DeleteAll, B::Shortcuts, B::KeyMacros, B::Language, B::Settings, B::About}},
        {"recording: Stop rec. and Stop work, Key macros and the rest of the edit buttons do not",
         recording,
         {B::Record, B::Stop, B::Shortcuts, B::Language, B::Settings, B::About}},
        {"playing: Record is off, Key macros stays on",
         playing,
         {B::Stop, B::Shortcuts, B::KeyMacros, B::Language, B::Settings, B::About}},
    };
    for (const Row& row : rows) {
        for (const B button : all_buttons) {
            // Checks both directions: a button missing from the row's set must be disabled, so one
            // enabled by mistake fails as well.
            EXPECT_EQ(ribbon_button_enabled(button, row.state), row.enabled.contains(button))
                << row.why << ", button " << static_cast<int>(button);
        }
    }
}

TEST(RibbonRules, InstallShowsUntilInstalledAndOnlyDeleteAllIsDangerous) {
    for (const B button : all_buttons) {
        EXPECT_TRUE(ribbon_button_shown(button, {.installed = false}));
        EXPECT_EQ(ribbon_button_shown(button, {.installed = true}), button != B::Install);
        EXPECT_EQ(ribbon_button_is_danger(button), button == B::DeleteAll);
    }
    EXPECT_EQ(record_button_label(false), "Record");
    EXPECT_EQ(record_button_label(true), "Stop rec.");
}

TEST(RibbonRules, MenusAndCaptionsHaveAMinimumWidth) {
    EXPECT_FLOAT_EQ(ribbon_tab_width(80), 116);
    // A label of 40 stays under the minimum of 150, while one of 120 passes it and sets the width
    // itself.
    EXPECT_FLOAT_EQ(add_action_menu_width(40, false), 150);
    EXPECT_FLOAT_EQ(add_action_menu_width(120, false), 156);
    // The flag moves the label from x 10 to 36 and widens the menu by the same 26, from 156 to
    // 182.
    EXPECT_FLOAT_EQ(add_action_menu_width(120, true), 182);
    EXPECT_FLOAT_EQ(add_action_menu_label_x(true), 36);
    EXPECT_FLOAT_EQ(add_action_menu_label_x(false), 10);
    EXPECT_FLOAT_EQ(recent_menu_width(60), 180);
    EXPECT_FLOAT_EQ(recent_menu_width(200), 266);
    EXPECT_FLOAT_EQ(ribbon_group_caption_width(120), 260);
    EXPECT_FLOAT_EQ(ribbon_group_caption_width(300), 300);
}

TEST(RibbonRules, RecentRowsShowTheFileName) {
    EXPECT_EQ(recent_display_name("/home/me/macros/login.ptl"), "login.ptl");
    EXPECT_EQ(recent_display_name("plain.json"), "plain.json");
    // The name is what follows the last slash, so a path that ends in one gives an empty name and
    // not its last folder.
    EXPECT_EQ(recent_display_name("/home/me/macros/"), "");
    EXPECT_EQ(recent_display_name(""), "");
}

} // namespace
} // namespace pentilay
