// The App in the real window host, and the Win32 side of its seam.

#include "win/win32_app_services.h"

#include "app_window_fixture.h"
#include "hook/run_control.h"
#include "model/macro_file.h"
#include "native_dialog.h"
#include "support/ready_state.h"
#include "win/shell.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

namespace pentilay {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using testing::AppWindowTest;

TEST_F(AppWindowTest, ClosingWithGermanCurrentHidesTheWindowAndSaysSoInGerman) {
    // The pack must be installed before set_language() can choose it, and both happen before the
    // window starts.
    ASSERT_TRUE(install_builtin_language("de"));
    set_language("de");
    start(State{});
    ASSERT_TRUE(draw());
    EXPECT_NE(app_->logo, nullptr) << "the logo became a texture of the window's device";

    // PostMessageW only puts the message in the queue; the window acts on it during the draw()
    // that follows.
    PostMessageW(host_.window(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(draw());
    EXPECT_TRUE(IsWindow(host_.window())) << "closed to the notification area, not destroyed";
    EXPECT_FALSE(IsWindowVisible(host_.window()));
    EXPECT_EQ(engine_->status.get(), "Pentilay läuft im Hintergrund: Die Tastenkürzel bleiben aktiv.");
}

// The saved language's pack, written by start-up from the built-in bytes, is what the
// real window draws.
TEST_F(AppWindowTest, TheWindowSpeaksTheSavedLanguage) {
    ASSERT_TRUE(install_builtin_language("de"));
    set_language("de");
    State state = testing::ready_state();
    state.settings.language = "de";
    start(std::move(state));
    testing::UiDriver& ui = driver();
    ui.frames(2);
    for (const char* tab : {"Datei", "Aufnehmen und bearbeiten", "Wiedergabe", "Weiteres"}) {
        EXPECT_TRUE(ui.has(tab)) << tab;
    }
    // The English title must be gone too, which shows that the German titles replaced it.
    EXPECT_FALSE(ui.has("Record and edit"));
}

TEST_F(AppWindowTest, ClosingWithoutTheTraySavesAndDestroysTheWindow) {
    State state;
    // With this setting off, closing ends the window instead of hiding it. The single Wait gives
    // the saved file something to be recognised by.
    state.settings.close_to_tray = false;
    state.actions.push_back(Action{Action::Wait{250, 0}});
    start(std::move(state));
    ASSERT_TRUE(draw());
    PostMessageW(host_.window(), WM_CLOSE, 0, 0);
    // The result is not asserted, unlike that of the draw() before it, because the window is
    // destroyed during this call.
    draw();
    EXPECT_FALSE(IsWindow(host_.window()));
    const Result<State> saved = read_state(testing::read_bytes(data_.path() / "Pentilay" / "state.json"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->actions.size(), 1u);
}

// The next file dialog that `thread` shows, answered from a helper thread as a user
// would: the name typed into the name field, then the button (IDOK or IDCANCEL).
class DialogAnswer {
public:
    // Must be constructed before the dialog is opened, since opening it blocks the calling thread
    // until somebody answers. `thread` is the thread that will show the dialog, not the helper.
    DialogAnswer(DWORD thread, std::wstring typed, int button)
        : helper_([this, thread, typed = std::move(typed), button] {
              const HWND dialog = testing::wait_for_dialog(thread);
              // Without a dialog the helper just ends, and title_ stays empty.
              if (!dialog) return;
              wchar_t title[128] = {};
              GetWindowTextW(dialog, title, 128);
              title_ = title;
              // The name field: edt1 in the older layout, the edit inside cmb13 in the newer.
              SetDlgItemTextW(dialog, 0x480, typed.c_str());
              // Both fields are tried because setting the text of a control that the dialog
              // doesn't have merely fails.
              SetDlgItemTextW(dialog, 0x47C, typed.c_str());
              testing::press_dialog_button(dialog, button);
          }) {}
    ~DialogAnswer() {
        if (helper_.joinable()) helper_.join();
    }
    DialogAnswer(const DialogAnswer&) = delete;
    DialogAnswer& operator=(const DialogAnswer&) = delete;

    // The answered dialog's title; empty when none came.
    std::wstring title() {
        // Joining first makes it certain that the helper has finished writing title_. After that
        // the thread is no longer joinable, so title() may be called again and the destructor
        // skips its own join.
        if (helper_.joinable()) helper_.join();
        return title_;
    }

private:
    // Must stay above helper_: the thread starts while the members are being initialised and
    // writes this string, which has to exist by then.
    std::wstring title_;
    std::thread helper_;
};

std::vector<fs::path> answer_open_dialog(Win32AppServices& services, const std::wstring& typed, int button) {
    DialogAnswer user(GetCurrentThreadId(), typed, button);
    FileDialogRequest request;
    request.title = "Open a macro";
    request.filters = {{"Pentilay macro", {"ptl", "json"}}};
    // The dialog runs and returns inside this expression; `user` is destroyed, and its thread
    // joined, only afterwards.
    return services.open_file_dialog(request);
}

TEST_F(AppWindowTest, TheOpenDialogGivesTheChosenFileOrNothingWhenCancelled) {
    start(State{});
    const fs::path file = data_.path() / "chosen.ptl";
    testing::write_bytes(file, "{}");
    const std::vector<fs::path> chosen = answer_open_dialog(*services_, file.wstring(), IDOK);
    ASSERT_EQ(chosen.size(), 1u);
    // Compares the files that the paths lead to and not their spelling, so a differently written
    // path to the same file passes.
    EXPECT_TRUE(fs::equivalent(chosen[0], file));
    EXPECT_TRUE(answer_open_dialog(*services_, file.wstring(), IDCANCEL).empty());
}

using testing::ready_state;

// A recording made through the engine, as the hooks feed it: a click, then a key.
ActionList record_click_and_key(Engine& engine) {
    // Recording has to start first, because the events are timed from the origin that it sets.
    start_recording(engine);
    const Instant origin = engine.record_origin.get();
    engine.events.with_locked([&](std::vector<InputEvent>& events) {
        events.push_back({origin + 100ms, InputKind::ButtonDown, MouseButton::Left, 0, 200, 150});
        events.push_back({origin + 160ms, InputKind::ButtonUp, MouseButton::Left, 0, 200, 150});
        events.push_back({origin + 400ms, InputKind::KeyDown, MouseButton::Left, 'A', 0, 0});
        events.push_back({origin + 450ms, InputKind::KeyUp, MouseButton::Left, 'A', 0, 0});
    });
    // Stopping turns the queued events into actions, which are then read from the engine.
    stop_recording(engine, StopFrom::Elsewhere);
    return engine.actions.get();
}

// The File tab's buttons clicked in the real window; the native dialogs, shown inside
// that frame, answered from a helper thread.
TEST_F(AppWindowTest, SaveAsThenOpenBringsARecordedMacroBack) {
    State state = ready_state();
    start(std::move(state));
    app_->installed = true;
    const ActionList recorded = record_click_and_key(*engine_);
    // At least the click and the key; the exact number is left open because the recorder may add
    // other actions.
    ASSERT_GE(recorded.size(), 2u);
    app_->ribbon_tab = 0;
    driver().frames(2);

    const fs::path file = data_.path() / "recorded.ptl";
    {
        // The name is typed without an extension, yet the file is looked for as recorded.ptl. The
        // block limits this helper to one dialog, and its end joins the thread before the next one
        // is made.
        DialogAnswer user(GetCurrentThreadId(), (data_.path() / "recorded").wstring(), IDOK);
        // The click returns only once the dialog is closed, so the saved file can be checked right
        // after the block.
        driver().click(driver().item("Save as"));
        EXPECT_EQ(user.title(), L"Save the macro");
    }
    EXPECT_EQ(engine_->status.get(), "Saved: recorded.ptl") << "the extension is added";
    const Result<ActionList> on_disk = read_macro_file(file);
    ASSERT_TRUE(on_disk) << on_disk.error();
    EXPECT_EQ(on_disk.value(), recorded);

    // Emptying the engine first makes sure that the actions found after "Open" came from the file.
    driver().click(driver().item("New"));
    EXPECT_TRUE(engine_->actions.get().empty()) << "a saved macro is cleared without a question";
    EXPECT_FALSE(engine_->current_file.get().has_value());
    {
        DialogAnswer user(GetCurrentThreadId(), file.wstring(), IDOK);
        driver().click(driver().item("Open"));
        EXPECT_EQ(user.title(), L"Open a macro");
    }
    EXPECT_EQ(engine_->actions.get(), recorded);
    EXPECT_EQ(engine_->status.get(), "Opened: recorded.ptl");
    const std::optional<fs::path> current = engine_->current_file.get();
    ASSERT_TRUE(current);
    EXPECT_TRUE(fs::equivalent(*current, file));
    const std::vector<fs::path> recent = engine_->settings.get().recent;
    ASSERT_FALSE(recent.empty());
    EXPECT_TRUE(fs::equivalent(recent.front(), file));
    EXPECT_FALSE(app_->notice.has_value());
}

TEST_F(AppWindowTest, AFailedOpenShowsTheNoticeAndKeepsTheMacro) {
    State state = ready_state();
    // One known action, so that the end of the test can tell an untouched macro from a cleared
    // one.
    state.actions.push_back(Action{Action::Wait{250, 0}});
    start(std::move(state));
    app_->installed = true;
    app_->ribbon_tab = 0;
    driver().frames(2);
    const fs::path file = data_.path() / "broken.ptl";
    testing::write_bytes(file, "not a macro");
    {
        DialogAnswer user(GetCurrentThreadId(), file.wstring(), IDOK);
        driver().click(driver().item("Open"));
        EXPECT_EQ(user.title(), L"Open a macro");
    }
    EXPECT_EQ(app_->notice, std::optional<std::string>("Could not open this file:\nthis file is not a Pentilay macro"));
    EXPECT_EQ(engine_->actions.get(), (ActionList{Action{Action::Wait{250, 0}}}));
    EXPECT_FALSE(engine_->current_file.get().has_value());
}

TEST(Win32AppServices, FileDialogFiltersAndMultipleChoicesAreReadAsTheDialogsWriteThem) {
    // The entries are separated by null characters and an extra one ends the list, so the expected
    // string needs its length, 15 + 13 + 4 + 4 + 1 = 37. Without it, the comparison would stop
    // after "Pentilay macro".
    const std::wstring filter = file_dialog_filter({{"Pentilay macro", {"ptl", "json"}}, {"All", {"*"}}});
    EXPECT_EQ(filter, std::wstring(L"Pentilay macro\0*.ptl;*.json\0All\0*.*\0\0", 37));

    // The compiler adds a null after the written one, which gives the double null that ends the
    // list. A single entry is a full path; with several, the first is the folder and the others
    // are names inside it.
    const wchar_t one[] = L"C:\\macros\\a.ptl\0";
    EXPECT_EQ(chosen_files(one), (std::vector<fs::path>{L"C:\\macros\\a.ptl"}));
    const wchar_t several[] = L"C:\\packs\0de.json\0fr.json\0";
    EXPECT_EQ(chosen_files(several), (std::vector<fs::path>{fs::path(L"C:\\packs") / L"de.json",
                                                            fs::path(L"C:\\packs") / L"fr.json"}));
    const wchar_t none[] = L"\0";
    EXPECT_TRUE(chosen_files(none).empty());
}

} // namespace
} // namespace pentilay
