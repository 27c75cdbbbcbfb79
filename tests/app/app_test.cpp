// The App's frame as a whole: where the panels go, closing, and what App::create sets up.

#include "app/app.h"

#include "app_fixture.h"

#include "app/editor_state.h"
#include "lang/tr.h"
#include "support/action_builders.h"

#include <imgui_internal.h>

#include <chrono>

namespace pentilay::testing {
namespace {

using namespace std::chrono_literals;

// Adds control over virtual time to the fixture, so a test can ask when the App wants its next
// frame and draw just those frames. The scheduler and the clock both belong to the fake platform
// side, so no real time passes.
class AppTest : public AppFixture {
protected:
    // Draws the frames the App asks for (and nothing else) for `span` of virtual time;
    // the time of each since the call.
    std::vector<Duration> requested_frames(Duration span) {
        // With a period of zero a frame no longer moves the clock by itself. Only the advance by
        // the requested wait does, which makes the collected times exact.
        ui->set_frame_period(0ns);
        const Instant start = platform.now();
        std::vector<Duration> times;
        // Ends in one of two ways: the scheduler has no request left, or the next frame would fall
        // after the span. In the second case the request stays pending. A frame due exactly at the
        // end of the span is still drawn.
        while (const std::optional<Duration> wait = ui->scheduler().time_until_frame()) {
            if (platform.now() + *wait - start > span) break;
            ui->advance(*wait);
            ui->frame();
            times.push_back(platform.now() - start);
        }
        // Goes back to the fixture's usual 16 ms, not to the period the caller had. A test that
        // wants another period must set it again after this call.
        ui->set_frame_period(16ms);
        return times;
    }
    // The delay of the earliest frame asked for.
    std::optional<Duration> next_frame() const { return ui->scheduler().time_until_frame(); }
};

// "x0,y0 x1,y1" of the panel's window; "none" when there is none.
std::string panel_rect(const char* name) {
    // ImGui keeps a window it has once created, even when it is no longer drawn, so "none" means
    // that it was never created in the current context. Coordinates are cut to whole points.
    const ImGuiWindow* window = ImGui::FindWindowByName(name);
    if (!window) return "none";
    const ImRect r = window->Rect();
    return std::to_string(int(r.Min.x)) + "," + std::to_string(int(r.Min.y)) + " " + std::to_string(int(r.Max.x)) +
           "," + std::to_string(int(r.Max.y));
}

// No frame is drawn here, so these are the values App::create leaves behind, before any update
// could change them.
TEST_F(AppTest, StartsWithTheDefaultsOfANewWindow) {
    State state = ready_state();
    state.actions.push_back(Action{Action::Wait{100, 0}});
    start(std::move(state));
    EXPECT_EQ(app->ribbon_tab, 1);
    EXPECT_FALSE(app->selected.has_value());
    EXPECT_FALSE(app->editor.has_value());
    EXPECT_EQ(app->history.baseline().size(), 1u) << "the loaded list is the first undo baseline";
    ASSERT_EQ(services().loaded_textures.size(), 1u) << "the logo";
    EXPECT_EQ(services().loaded_textures[0].width, 64u);
    EXPECT_EQ(app->logo, reinterpret_cast<ImTextureID>(1));
    EXPECT_EQ(services().count("rebuild_tray_icon"), 0u) << "start-up made the tray icon";
}

TEST_F(AppTest, PanelsStackFromTheTopAndTheStatusBarSitsAtTheBottom) {
    struct Case {
        const char* name;
        bool installed;
        int central_top; // the install banner: its 30-high buttons and its margins
    };
    // The central panel begins where the last panel above it ends. That is the ribbon's bottom at
    // 160 when installed, and 42 points lower with the banner: 30 for the buttons and 12 for the
    // margins.
    for (const Case& row : {Case{"installed", true, 160}, Case{"not installed", false, 202}}) {
        SCOPED_TRACE(row.name);
        // Must be set before start(), and again for each row, because reset() replaces the fake
        // services with new ones.
        services().installed_copy = row.installed;
        start();
        ui->frames(3); // a window sized by its content takes its height from the frame before
        EXPECT_EQ(panel_rect("titlebar"), "0,0 1100,32");
        EXPECT_EQ(panel_rect("tabs"), "0,32 1100,64");
        EXPECT_EQ(panel_rect("ribbon"), "0,64 1100,160");
        EXPECT_EQ(panel_rect("status"), "0,676 1100,700");
        EXPECT_EQ(panel_rect("central_panel"), "0," + std::to_string(row.central_top) + " 1100,676");
        EXPECT_EQ(ui->fill_at(ImVec2(500, 100)), current_palette().surface_low) << "the ribbon's fill";
        reset();
    }
}

TEST_F(AppTest, ClosingGoesToTheTrayOrSavesAndEnds) {
    // Both rows make the same change and the same close request. Only the setting differs, so the
    // hidden window, the tray icon and the save can be put down to it alone.
    for (const bool to_tray : {true, false}) {
        SCOPED_TRACE(to_tray ? "close_to_tray on" : "close_to_tray off");
        State state = ready_state();
        state.settings.close_to_tray = to_tray;
        start(std::move(state));
        ui->frame();
        // The autosaver skips a text equal to the last one, so the list has to change for the
        // close to have something to write. In the tray row the same change stays unwritten,
        // because only a few frames have passed and the regular comparison is not due yet.
        engine->actions.with_locked([](ActionList& actions) { actions.push_back(Action{Action::Wait{5, 0}}); });
        request_close();
        ui->frame();
        // The result of the frame that took the close request. Cancelling the close is what keeps
        // the window alive for the tray.
        EXPECT_EQ(results.back().cancel_close, to_tray);
        EXPECT_EQ(services().count("hide_window"), to_tray ? 1u : 0u);
        EXPECT_EQ(services().count("remove_tray_icon"), to_tray ? 0u : 1u);
        const std::vector<std::string> writes = saved_texts();
        if (to_tray) {
            EXPECT_TRUE(writes.empty());
            EXPECT_EQ(engine->status.get(), "Pentilay is running in the background: the shortcuts stay active.");
        } else {
            ASSERT_EQ(writes.size(), 1u) << "the close saves the state";
            EXPECT_EQ(read_state(writes[0])->actions.size(), 1u);
        }
        reset();
    }
}

TEST_F(AppTest, ANewRecordingIsSelectedAtItsLastRowAndScrolledTo) {
    start(state_with_waits(10));
    // A range is the first row and a count. Five actions from row 3 fill rows 3 to 7, so row 7 is
    // selected and the next recording goes in at 8.
    engine->recorded_range.set(RecordedRange{3, 5});
    ui->frame();
    EXPECT_EQ(app->selected, std::optional<std::size_t>(7));
    EXPECT_FALSE(app->scroll_to_selected) << "the table scrolled to it in the same frame";
    EXPECT_EQ(engine->recorded_range.get(), std::nullopt) << "taken";
    EXPECT_EQ(engine->insert_at.get(), std::optional<std::size_t>(8)) << "the next recording goes after it";

    // Row 7 is still selected from the first half. Without clearing it, the check below could not
    // tell an old selection from a new one.
    app->selected.reset();
    engine->recorded_range.set(RecordedRange{3, 0});
    ui->frame();
    EXPECT_FALSE(app->selected.has_value()) << "an empty recording selects nothing";
    EXPECT_EQ(engine->insert_at.get(), std::nullopt);
}

TEST_F(AppTest, ASelectionPastTheListIsClearedInTheSameFrame) {
    start(state_with_waits(10));
    app->selected = 9;
    // Leaves rows 0 to 4, so the selected row 9 no longer exists. The frame has to notice this
    // before it uses the index.
    engine->actions.with_locked([](ActionList& actions) { actions.erase(actions.begin() + 5, actions.end()); });
    ui->frame();
    EXPECT_FALSE(app->selected.has_value());
}

TEST_F(AppTest, ARunStartingWhileTheEditorIsOpenClosesItWithoutApplying) {
    for (const bool recording : {false, true}) {
        SCOPED_TRACE(recording ? "recording" : "playing");
        start(state_with_waits(2));
        app->open_editor(false, 1, new_action_state(NewActionRow::KeyPress));
        app->editor->key_capture = true;
        engine->begin_key_capture();
        ui->frame();
        // The editor survives a frame with its key capture under way. When it closes in the next
        // frame, the run must be the cause.
        ASSERT_TRUE(app->editor.has_value());
        (recording ? engine->recording : engine->playing).exchange(true);
        ui->frame();
        EXPECT_FALSE(app->editor.has_value());
        EXPECT_FALSE(engine->capturing_keys.load()) << "its key capture ended with it";
        EXPECT_EQ(list_length(), 2u) << "nothing applied";
        reset();
    }
}

TEST_F(AppTest, AFinishedKeyCaptureBecomesTheShortcutBeingAssigned) {
    struct Row {
        const char* name;
        std::vector<VirtualKey> keys;
        Hotkey record; // the record shortcut afterwards
        bool hint;
    };
    // The default record shortcut. The rows that assign nothing expect to find it unchanged.
    const Hotkey f8 = Hotkeys{}.record;
    const Row rows[] = {
        {"Ctrl+Shift+F5", {162, 160, 116}, Hotkey{116, true, false, true, false, true, {}}, false},
        {"only modifiers", {162, 160}, f8, true},
        {"Escape alone cancels", {27}, f8, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        start();
        app->shortcuts_open = true;
        // Index 0 is the record shortcut, the one the rows compare afterwards.
        app->assigning_shortcut = 0;
        // Left over on purpose, so the first row also shows that a successful assignment clears an
        // earlier hint.
        app->shortcut_hint = "an old hint";
        engine->begin_key_capture();
        ui->frame();
        EXPECT_EQ(app->assigning_shortcut, std::optional<std::size_t>(0)) << "waiting for the keys";
        // Delivery succeeds only because a capture was begun above. The keys are merely handed
        // over here, and the next frame turns them into a shortcut.
        ASSERT_TRUE(engine->deliver_key_capture(row.keys));
        ui->frame();
        EXPECT_FALSE(app->assigning_shortcut.has_value());
        EXPECT_EQ(engine->settings.get().hotkeys.record, row.record);
        EXPECT_EQ(engine->hotkeys.get().record, row.record) << "published to the hook in the same frame";
        // A refused choice sets the hint and an accepted one clears it. Escape, the row with a
        // single key, fits neither branch, so what happens to the hint there is left open.
        if (row.hint) {
            EXPECT_EQ(app->shortcut_hint, std::optional<std::string>("Choose a key (not only Ctrl, Alt or Shift)."));
        } else if (row.keys.size() > 1) {
            EXPECT_FALSE(app->shortcut_hint.has_value());
        }
        reset();
    }

    // A capture can also end without any keys. The frame must then drop the assignment, or it
    // would wait for keys that can no longer arrive.
    start();
    app->assigning_shortcut = 2;
    engine->begin_key_capture();
    engine->abandon_key_capture();
    ui->frame();
    EXPECT_FALSE(app->assigning_shortcut.has_value()) << "a capture given up drops the assignment";
}

TEST_F(AppTest, TheTextTestsMessageReplacesTheLineUnderTheTest) {
    start();
    app->test_message = "Searching";
    // With no result waiting, the frame leaves the message as it is. Only a result set on the text
    // test replaces it.
    ui->frame();
    EXPECT_EQ(app->test_message, std::optional<std::string>("Searching"));
    app->text_test->result.set("Found in 120 ms");
    ui->frame();
    EXPECT_EQ(app->test_message, std::optional<std::string>("Found in 120 ms"));
}

TEST_F(AppTest, InputKeepsFramesComingForFourSecondsThenTheWindowSleeps) {
    start();
    ui->frame();
    requested_frames(10s); // the tail of the start
    EXPECT_EQ(next_frame(), std::nullopt);
    // Moves well past the last input, so the frames counted below can come only from the new one.
    ui->advance(10s);
    EXPECT_TRUE(requested_frames(10s).empty()) << "idle: no frame at all";

    ui->move_to(ImVec2(300, 300)); // input at t: one frame
    // The frames come 1.6 s apart. The one at 3.2 s is still within four seconds of the input and
    // asks for another. The one at 4.8 s is past them and asks for none.
    EXPECT_EQ(requested_frames(20s), (std::vector<Duration>{1600ms, 3200ms, 4800ms}));
    EXPECT_EQ(next_frame(), std::nullopt);
}

TEST_F(AppTest, RunsCapturesAndTasksKeepTheirOwnFramesComing) {
    struct Row {
        const char* name;
        std::function<void(App&, Engine&)> set;
        Duration delay;
    };
    // Each row switches on one reason for frames and gives the longest wait it allows. The last
    // row switches on two, 200 ms and 30 ms, and the shorter must win.
    const Row rows[] = {
        {"playing", [](App&, Engine& e) { e.playing.exchange(true); }, 200ms},
        {"recording", [](App&, Engine& e) { e.recording.exchange(true); }, 200ms},
        {"screen-area capture", [](App& app, Engine&) { app.image_capture->busy.exchange(true); }, 80ms},
        {"text test", [](App& app, Engine&) { app.text_test->busy.exchange(true); }, 80ms},
        {"shortcut assignment", [](App& app, Engine& e) {
             app.assigning_shortcut = 1;
             // The assignment is set together with the capture it waits for, since the frame drops
             // an assignment whose capture was given up.
             e.begin_key_capture();
         }, 30ms},
        {"position capture", [](App&, Engine& e) { e.point_capture_armed.exchange(true); }, 30ms},
        {"playing with a capture armed", [](App&, Engine& e) {
             e.playing.exchange(true);
             e.capturing_keys.exchange(true);
         }, 30ms},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        start();
        ui->frame();
        // Uses up the frames that the start asked for. Otherwise one of them could be the earliest
        // request and hide the row's own delay.
        requested_frames(10s);
        ui->advance(10s);
        row.set(*app, *engine);
        // The clock must stand still during the frame, so the delay is read at the moment it was
        // requested and not 16 ms later.
        ui->set_frame_period(0ns);
        ui->frame();
        EXPECT_EQ(next_frame(), row.delay);
        reset();
    }
}

TEST_F(AppTest, AnIdleStartWritesNothingAndChangesAreWrittenAtMostEveryOneAndAHalfSeconds) {
    start(state_with_waits(3));
    // Fifty frames of 100 ms pass the comparisons at 1.5, 3.0 and 4.5 s, so the empty result shows
    // that comparing an unchanged state writes nothing.
    ui->set_frame_period(100ms);
    ui->frames(50); // five seconds
    EXPECT_TRUE(saved_texts().empty()) << "nothing changed";

    // Compared at 1.5 s, 3.0 s, 4.5 s... after the start; two changes within one second
    // between two comparisons are one write.
    const auto frames_until = [&](Duration since_start) {
        while (platform.elapsed() < since_start) ui->frame();
    };
    // Just after the comparison at 6.0 s. The changes at about 6.1 and 6.7 s both wait for the one
    // at 7.5 s, which is why there is no write at 7.4 s and one at 7.6 s.
    frames_until(6100ms);
    engine->actions.with_locked([](ActionList& actions) { actions.push_back(wait(1)); });
    frames_until(6700ms);
    engine->actions.with_locked([](ActionList& actions) { actions.push_back(wait(2)); });
    frames_until(7400ms);
    EXPECT_TRUE(saved_texts().empty()) << "not compared since the first change";
    frames_until(7600ms);
    const std::vector<std::string> writes = saved_texts();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(read_state(writes[0])->actions.size(), 5u) << "both changes in one write";
    // Several more comparisons fall due by now. They find the text already written and add
    // nothing.
    frames_until(12s);
    EXPECT_EQ(saved_texts().size(), 1u);
}

TEST_F(AppTest, AChangeMadeWhileNoFrameIsDrawnIsStillSavedWhenItIsDue) {
    start(state_with_waits(1));
    ui->frame();
    requested_frames(10s);
    // Makes a comparison overdue, so the next frame carries it out and the interval of 1.5 s
    // starts again from there.
    ui->advance(10s);
    ui->set_frame_period(0ns);
    ui->frame(); // a frame that compares: nothing changed
    ASSERT_EQ(next_frame(), std::nullopt);

    // A recording that ends while another program is in front: the Engine asks for one
    // frame, which comes too early to compare.
    ui->advance(500ms);
    engine->actions.with_locked([](ActionList& actions) { actions.push_back(wait(7)); });
    engine->request_repaint();
    // The first frame comes 500 ms after the last comparison, too early to compare, so it has to
    // ask for another one at the remaining 1000 ms. Without that request the change would stay
    // unsaved until something else woke the window.
    EXPECT_EQ(requested_frames(5s), (std::vector<Duration>{0ns, 1000ms}));
    const std::vector<std::string> writes = saved_texts();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(read_state(writes[0])->actions.size(), 2u);
    EXPECT_EQ(next_frame(), std::nullopt) << "and then the window sleeps again";
}

TEST_F(AppTest, CjkFontsAreWantedForTypedTextTheListsTextsAndTheLanguageScreens) {
    start();
    ui->frame();
    ASSERT_FALSE(font_requests.empty());
    EXPECT_EQ(font_requests.back().code, "en");
    EXPECT_FALSE(font_requests.back().all_cjk);

    font_requests.clear();
    ui->type("日本");
    bool typed = false;
    // Typing may draw more than one frame, and the wish for the fonts lasts only for the frame
    // that saw the text. So all requests since the clear are searched, not just the last.
    for (const FontRequest& request : font_requests) typed = typed || request.all_cjk;
    EXPECT_TRUE(typed) << "in the frame that typed it";
    ui->frame();
    EXPECT_FALSE(font_requests.back().all_cjk);

    ImGui::SetClipboardText("안녕");
    (void)ImGui::GetClipboardText();                     // what a text field's paste does
    ui->frame();
    EXPECT_TRUE(font_requests.back().all_cjk) << "pasted";

    engine->actions.with_locked(
        [](ActionList& actions) { actions.push_back(Action{Action::Comment{"한글"}}); });
    font_requests.clear();
    // Any 30 frames in a row hold exactly one whose number is a multiple of 30, so the count below
    // does not depend on how many were drawn before.
    ui->frames(30);
    int wanted = 0;
    for (const FontRequest& request : font_requests) wanted += request.all_cjk ? 1 : 0;
    EXPECT_EQ(wanted, 1) << "the list's texts are looked at on every 30th frame";

    app->language_open = true;
    ui->frame();
    EXPECT_TRUE(font_requests.back().all_cjk) << "the language window lists every language";
    reset();

    start(State{}); // a first start: the language screen is due
    ui->frame();
    EXPECT_TRUE(font_requests.back().all_cjk);
}

TEST_F(AppTest, StartsWithTheThemeOfTheSettingsEvenWhenItIsAllBlack) {
    State state = ready_state();
    state.settings.theme_bg = Rgb{0, 0, 0};
    state.settings.accent = Rgb{0, 0, 0};
    start(std::move(state));
    // Checked without drawing a frame, so App::create itself must apply the theme. Black equals a
    // zeroed colour, so a start that compared the settings with zeroed colours would take this
    // theme as already applied.
    EXPECT_EQ(current_palette().bg, (Color{0, 0, 0, 255}));
    EXPECT_EQ(current_palette().accent, (Color{0, 0, 0, 255}));
}

TEST_F(AppTest, AChangedColourReappliesTheTheme) {
    start();
    ui->frame();
    const Color accent_before = current_palette().accent;
    // Nothing tells the App about the change. The next frame has to find it in the settings, and
    // applied_accent then holds the colour last applied.
    engine->settings.with_locked([](Settings& settings) { settings.accent = Rgb{200, 30, 90}; });
    ui->frame();
    EXPECT_NE(current_palette().accent, accent_before);
    EXPECT_EQ(app->applied_accent, (Rgb{200, 30, 90}));
}

TEST_F(AppTest, TheBorderAndTheResizeZonesAreThereOnlyWhileNotMaximised) {
    for (const bool maximized : {false, true}) {
        SCOPED_TRACE(maximized ? "maximised" : "restored");
        services().maximized = maximized;
        start();
        ui->frames(2);
        // A strip four points wide that reaches one point beyond the window on the left, so a
        // border drawn right at the edge is caught.
        const std::vector<Color> edge = ui->shape_colours(ImRect(-1, -1, 3, 701)); // the left edge
        const bool border = std::find(edge.begin(), edge.end(), current_palette().border) != edge.end();
        EXPECT_EQ(border, !maximized);
        // The border is the window's outermost ring of pixels.
        if (!maximized) EXPECT_EQ(ui->painted_extent(ImRect(-1, 100, 3, 600), current_palette().border).GetCenter().x, 0.5f);

        // Three points from the right edge of the 1100 wide window and halfway down, away from the
        // corners, so only the horizontal resize can apply.
        ui->move_to(ImVec2(1097, 350));
        EXPECT_EQ(services().cursor, maximized ? std::nullopt : std::optional(CursorShape::ResizeHorizontal));
        ui->click_at(ImVec2(1097, 350));
        EXPECT_EQ(services().resizes,
                  maximized ? std::vector<ResizeDirection>{} : std::vector<ResizeDirection>{ResizeDirection::East});
        reset();
    }
}

} // namespace
} // namespace pentilay::testing
