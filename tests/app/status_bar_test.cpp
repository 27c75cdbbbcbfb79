// The status strip as the user reads it: the count, the run mark, the status line on one
// line, and the time at the right end with its colour.

#include "app_fixture.h"

#include "app/theme.h"
#include "support/action_builders.h"

#include <chrono>
#include <string>
#include <vector>

namespace pentilay::testing {
namespace {

using namespace std::chrono_literals;

// Starts the app on a given action list and reads the strip back from its drawn items. A test
// changes the engine or the selection, draws a frame and only then looks, because the strip shows
// a change no sooner than the next frame.
class StatusBarTest : public AppFixture {
protected:
    // Replaces only the actions of the ready state, then draws two frames so that the strip has
    // items before a test looks for them.
    void start_with(ActionList actions) {
        State state = ready_state();
        state.actions = std::move(actions);
        start(std::move(state));
        ui->frames(2);
    }
    // The readable status colour of the default theme.
    static Color status_colour() {
        const ThemePalette p = current_palette();
        return readable_color(p.text_secondary, p.bg, 4.0).color;
    }
    // Looks the item up by its text inside the strip, so finding it also checks the wording.
    UiItem label(std::string_view text) const { return ui->item("status", text); }
    std::vector<Color> colours_of(std::string_view text) const { return ui->text_colours(label(text).rect); }
    // The label at the right end: the last item of the strip.
    UiItem time_label() const {
        // Found by its position, since its text is what the tests want to learn. The first item of
        // the strip is taken wherever it is, and one that reaches further right replaces it. If
        // the strip has no items, the result is a default item with an empty label.
        UiItem last;
        for (const UiItem& item : ui->all_items())
            if (item.window == "status" && (last.label.empty() || item.rect.Max.x > last.rect.Max.x)) last = item;
        return last;
    }
};

TEST_F(StatusBarTest, CountsTheActionsAndMarksARecordingOrARun) {
    struct Case {
        const char* name;
        std::size_t count;
        bool recording, playing;
        const char* count_text;
        const char* mark;
        Color mark_colour;
    };
    const Case cases[] = {
        {"empty", 0, false, false, "0 actions", nullptr, {}},
        {"one", 1, false, false, "1 action", nullptr, {}},
        {"recording", 3, true, false, "3 actions", "\u25CF REC", danger_red},
        {"playing", 3, false, true, "3 actions", "\u25B6 PLAYING", success_green},
        {"both: the recording wins", 3, true, true, "3 actions", "\u25CF REC", danger_red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Round brackets make a list of count equal waits, and an empty one for 0.
        start_with(ActionList(c.count, wait(10)));
        // Sets the engine's flags directly, so the marks can be checked without a real recording
        // or run, even in the case where both are on.
        engine->recording.store(c.recording);
        engine->playing.store(c.playing);
        ui->frame();
        // A list of exactly one colour also proves that no part of the text is painted
        // differently.
        EXPECT_EQ(colours_of(c.count_text), std::vector<Color>{status_colour()});
        EXPECT_NEAR(label(c.count_text).rect.Min.x, 10, 0.5f);
        if (c.mark) {
            EXPECT_EQ(colours_of(c.mark), std::vector<Color>{c.mark_colour});
            EXPECT_NEAR(label(c.mark).rect.Min.x, label(c.count_text).rect.Max.x + 10, 0.5f);
        } else {
            EXPECT_FALSE(ui->has("\u25CF REC") || ui->has("\u25B6 PLAYING"));
        }
        // The loop starts the app anew for each case, so the current one is ended first.
        reset();
    }
}

TEST_F(StatusBarTest, TheStatusLineReadsOnOneLineAndIsCutBeforeTheTime) {
    start_with({wait(1000)});
    // Holds both kinds of line break: the pair \r\n must turn into one space, not two, and so must
    // a lone \n.
    engine->set_status("Playback interrupted:\r\nthe picture\nwas not found");
    ui->frame();
    EXPECT_EQ(colours_of("Playback interrupted: the picture was not found"), std::vector<Color>{status_colour()});

    std::string long_status = "Opened: ";
    while (long_status.size() < 400) long_status += "a very long folder name\\";
    engine->set_status(long_status);
    ui->frame();
    std::string shown;
    // The cut text is not known in advance, so the line is found by its beginning.
    for (const UiItem& item : ui->all_items())
        if (item.window == "status" && item.label.starts_with("Opened: ")) shown = item.label;
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(shown.ends_with("\u2026")) << shown;
    const UiItem line = label(shown);
    // The strip is 1100 wide: less the margin of 10 and the 150 for the time, the line may reach
    // 940, with 1 point of tolerance.
    EXPECT_LE(line.rect.Max.x, 1100 - 10 - 150 + 1) << "it leaves 150 points for the time";
    EXPECT_LT(line.rect.Max.x, time_label().rect.Min.x);
}

TEST_F(StatusBarTest, TheTimeEstimatesUpToTheSelectedRowInTheTextColour) {
    Action::Move move;
    move.duration_ms = 500;
    // Up to row 2 the durations add up to 1000 + 500 + 250 = 1750, and half of the last wait's 100
    // brings them to 1800. The fourth wait lies after the selected row and must not count.
    const ActionList mixed = {wait(1000), Action{move}, wait(250, 100), wait(1000)};
    struct Case {
        const char* name;
        ActionList actions;
        std::size_t selected;
        const char* time;
    };
    // The selected row itself is counted: 1000 + 61,500 ms give 00:01:02.500. A closed block
    // multiplies its content, 3 x 200 = 600, while a block whose end lies beyond the selection
    // counts once.
    const Case cases[] = {
        {"approximate", mixed, 2, "\u2248 00:00:01.800"},
        {"exact, the whole list", {wait(1000), wait(61'500)}, 1, "00:01:02.500"},
        {"a block counted three times", {loop(3), wait(200), end()}, 2, "00:00:00.600"},
        {"an endless block", {loop(0), wait(200), end()}, 2, "\u221E"},
        {"inside an open block, once", {loop(5), wait(100)}, 1, "00:00:00.100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_with(c.actions);
        app->selected = c.selected;
        ui->frame();
        const UiItem time = time_label();
        EXPECT_EQ(time.label, c.time);
        EXPECT_EQ(ui->text_colours(time.rect), std::vector<Color>{current_palette().text});
        EXPECT_NEAR(time.rect.Max.x, 1100 - 10, 0.5f) << "at the right end";
        reset();
    }
}

TEST_F(StatusBarTest, TheTimeFollowsEditsOfTheListAndTheSelection) {
    start_with({wait(1000), wait(2000), wait(4000)});
    app->selected = 1;
    ui->frame();
    // 1000 + 2000 ms. The milliseconds are left out when they are zero.
    EXPECT_EQ(time_label().label, "00:00:03");
    app->selected = 2;
    ui->frame();
    EXPECT_EQ(time_label().label, "00:00:07");
    // Changes the list under the engine's lock and leaves the selection alone, so the new time,
    // 500 + 2000 + 4000 = 6500 ms, has to come from the changed list itself.
    engine->actions.with_locked([](ActionList& actions) { actions[0] = wait(500); });
    ui->frame();
    EXPECT_EQ(time_label().label, "00:00:06.500");
}

TEST_F(StatusBarTest, WithoutASelectionOrWhileRunningItShowsTheRunTimeInWholeSeconds) {
    start_with({wait(1000)});
    // 3.7 s must show as 3: live times are cut to whole seconds, not rounded.
    engine->last_run_time.set(3700ms);
    ui->frame();
    EXPECT_EQ(time_label().label, "00:00:03") << "the last run";
    EXPECT_EQ(ui->text_colours(time_label().rect), std::vector<Color>{status_colour()});

    app->selected = 0;
    engine->playing.store(true);
    // Places the start 65.4 s in the past. That is 1 minute 5 seconds after cutting, and it leaves
    // 0.6 s before the shown second changes.
    engine->run_started.set(platform.now() - 65'400ms);
    ui->frame();
    EXPECT_EQ(time_label().label, "00:01:05") << "the current run, selection or not";
    ui->advance(1s);
    ui->frame();
    EXPECT_EQ(time_label().label, "00:01:06") << "counting up";
    EXPECT_EQ(ui->text_colours(time_label().rect), std::vector<Color>{status_colour()});
}

} // namespace
} // namespace pentilay::testing
