/*
 * Checks a single pass of sync_settings_with_engine, which carries values between process-wide
 * atomic flags and an engine's settings. Data runs both ways: a keypad toggle goes from the flags
 * into the settings, while keypad visibility, help texts and shortcuts go from the settings to the
 * places that read them. Each test sets up one side, runs the pass once and reads the other.
 */
#include "app/settings_sync.h"

#include "app/numpad_state.h"
#include "app/widgets.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

namespace pentilay {
namespace {

class SettingsSyncTest : public testing::EngineFixture {
protected:
    // The flags are the process's: every test starts and ends with their defaults.
    void SetUp() override {
        EngineFixture::SetUp();
        reset_flags();
    }
    void TearDown() override {
        reset_flags();
        EngineFixture::TearDown();
    }
    static void reset_flags() {
        numpad_shown.store(false);
        numpad_toggled.store(false);
        show_help_texts.store(true);
    }
};

TEST_F(SettingsSyncTest, TheKeypadIsShownAsChosenOrOnceAKeypadKeyWasSeen) {
    struct Row {
        const char* name;
        std::optional<bool> numpad; // the settings' choice
        bool seen_before;
        VirtualKey pressed;         // 0: none
        bool shown;
        bool seen_after;
    };
    // An explicit choice alone decides what is shown; only an empty one falls back to whether a
    // keypad key was seen. Key 97 with no choice turns both results true, while a choice of false
    // with key 100 stays hidden but still records the key as seen.
    const Row rows[] = {
        {"automatic, never seen", std::nullopt, false, 0, false, false},
        {"automatic, the separator does not count", std::nullopt, false, 108, false, false},
        {"automatic, a keypad digit", std::nullopt, false, 97, true, true},
        {"automatic, a keypad divide", std::nullopt, false, 111, true, true},
        {"automatic, seen on an earlier run", std::nullopt, true, 0, true, true},
        {"hidden although seen", false, false, 100, false, true},
        {"shown although never seen", true, false, 0, true, false},
    };
    for (const Row& row : rows) {
        // Clears the key held down by the previous row, which would otherwise count as seen in
        // this one.
        platform.reset();
        State state;
        state.settings.numpad = row.numpad;
        state.settings.numpad_seen = row.seen_before;
        const auto engine = make(state);
        if (row.pressed) platform.set_key_down(row.pressed, true);
        sync_settings_with_engine(*engine);
        // The flag is not reset between rows, so the pass has to write false as well as true: the
        // hidden row follows one that left it true.
        EXPECT_EQ(numpad_shown.load(), row.shown) << row.name;
        EXPECT_EQ(engine->settings.get().numpad_seen, row.seen_after) << row.name << ": kept for the next run";
        // Showing the keypad automatically must leave the choice empty, not turn it into a choice
        // of true.
        EXPECT_EQ(engine->settings.get().numpad, row.numpad) << row.name;
    }
}

TEST_F(SettingsSyncTest, TheKeypadToggleBecomesTheUsersChoice) {
    const auto engine = make();
    numpad_shown.store(true); // the toggle was clicked on a keyboard that hid its keypad
    numpad_toggled.store(true);
    sync_settings_with_engine(*engine);
    EXPECT_EQ(engine->settings.get().numpad, std::optional<bool>(true));
    // The toggle is used up by the pass, so a later pass does not take it for a new click.
    EXPECT_FALSE(numpad_toggled.load());
    EXPECT_TRUE(numpad_shown.load());
}

TEST_F(SettingsSyncTest, HelpTextsAndChangedShortcutsReachTheirReaders) {
    const auto engine = make();
    engine->settings.with_locked([](Settings& settings) {
        settings.hide_hints = true;
        settings.hotkeys.stop.vk = 123; // F12
    });
    sync_settings_with_engine(*engine);
    // The setting and the flag have opposite senses: hiding set to true gives showing false.
    EXPECT_FALSE(show_help_texts.load());
    EXPECT_EQ(engine->hotkeys.get(), engine->settings.get().hotkeys);
    // Equality alone would also hold if the change had been lost on both sides, so the new value
    // is checked too.
    EXPECT_EQ(engine->hotkeys.get().stop.vk, 123);
}

} // namespace
} // namespace pentilay
