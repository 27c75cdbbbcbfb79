// The App in the real window host, and the Win32 side of its seam.

#include "win/win32_app_services.h"

#include "app_window_fixture.h"
#include "native_dialog.h"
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
    ASSERT_TRUE(install_builtin_language("de"));
    set_language("de");
    start(State{});
    ASSERT_TRUE(draw());
    EXPECT_NE(app_->logo, nullptr) << "the logo became a texture of the window's device";

    PostMessageW(host_.window(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(draw());
    EXPECT_TRUE(IsWindow(host_.window())) << "closed to the notification area, not destroyed";
    EXPECT_FALSE(IsWindowVisible(host_.window()));
    EXPECT_EQ(engine_->status.get(), "Pentilay läuft im Hintergrund: Die Tastenkürzel bleiben aktiv.");
}

TEST_F(AppWindowTest, ClosingWithoutTheTraySavesAndDestroysTheWindow) {
    State state;
    state.settings.close_to_tray = false;
    state.actions.push_back(Action{Action::Wait{250, 0}});
    start(std::move(state));
    ASSERT_TRUE(draw());
    PostMessageW(host_.window(), WM_CLOSE, 0, 0);
    draw();
    EXPECT_FALSE(IsWindow(host_.window()));
    const Result<State> saved = read_state(testing::read_bytes(data_.path() / "Pentilay" / "state.json"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->actions.size(), 1u);
}

// The open dialog this thread shows, answered by another thread as a user would: the
// file's name typed into the name field, then Open (or Cancel).
std::vector<fs::path> answer_open_dialog(Win32AppServices& services, const std::wstring& typed, int button) {
    const DWORD this_thread = GetCurrentThreadId();
    std::thread user([&] {
        const HWND dialog = testing::wait_for_dialog(this_thread);
        if (!dialog) return;
        // The name field: edt1 in the older layout, the edit inside cmb13 in the newer.
        SetDlgItemTextW(dialog, 0x480, typed.c_str());
        SetDlgItemTextW(dialog, 0x47C, typed.c_str());
        testing::press_dialog_button(dialog, button);
    });
    FileDialogRequest request;
    request.title = "Open a macro";
    request.filters = {{"Pentilay macro", {"ptl", "json"}}};
    std::vector<fs::path> chosen = services.open_file_dialog(request);
    user.join();
    return chosen;
}

TEST_F(AppWindowTest, TheOpenDialogGivesTheChosenFileOrNothingWhenCancelled) {
    start(State{});
    const fs::path file = data_.path() / "chosen.ptl";
    testing::write_bytes(file, "{}");
    const std::vector<fs::path> chosen = answer_open_dialog(*services_, file.wstring(), IDOK);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_TRUE(fs::equivalent(chosen[0], file));
    EXPECT_TRUE(answer_open_dialog(*services_, file.wstring(), IDCANCEL).empty());
}

TEST(Win32AppServices, FileDialogFiltersAndMultipleChoicesAreReadAsTheDialogsWriteThem) {
    const std::wstring filter = file_dialog_filter({{"Pentilay macro", {"ptl", "json"}}, {"All", {"*"}}});
    EXPECT_EQ(filter, std::wstring(L"Pentilay macro\0*.ptl;*.json\0All\0*.*\0\0", 37));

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
