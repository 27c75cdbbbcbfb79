// The Settings, Language and About windows in the real window host with the program's
// own services: the Run value in the registry, pack files chosen in the native open
// dialog, the update check through WinHTTP. Every window is also rendered, checked at a
// few places and, when PENTILAY_SCREENSHOTS names a folder, written there for people to
// look at (scripts/screenshots.sh).

#include "app_window_fixture.h"
#include "client_capture.h"
#include "native_dialog.h"
#include "shell/install_locations.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace pentilay {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class AppWindowsTest : public testing::AppWindowTest {
protected:
    static State ready_state() {
        State state;
        state.settings.language_asked = true;
        state.settings.terms_accepted = 2;
        return state;
    }
    // Frames until `done`, for at most `limit` (the host's frames take real time).
    bool frames_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            driver().frame();
            if (done()) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    PixelImage picture() { return testing::capture_client(platform_, host_.window()); }
};

// The Run value as the registry holds it; none when it is absent.
std::optional<std::wstring> run_value() {
    const std::wstring key(run_key.begin(), run_key.end());
    wchar_t data[1024] = {};
    DWORD size = sizeof data;
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), L"Pentilay", RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::wstring(data);
}

void delete_run_value() {
    const std::wstring key(run_key.begin(), run_key.end());
    RegDeleteKeyValueW(HKEY_CURRENT_USER, key.c_str(), L"Pentilay");
}

std::wstring running_exe() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

TEST_F(AppWindowsTest, LaunchAtStartupWritesTheRunValueAndUntickingDeletesIt) {
    delete_run_value();
    start(ready_state());
    app_->run_at_startup = services_->run_value_present();
    app_->settings_open = true;
    testing::UiDriver& ui = driver();
    ui.until_idle();
    ASSERT_FALSE(ui.item("Launch at startup").checked());

    ui.click(ui.item("Launch at startup"));
    EXPECT_EQ(run_value(), L"\"" + running_exe() + L"\" --minimized");
    ui.frame();
    EXPECT_TRUE(ui.item("Launch at startup").checked()) << "what the registry holds";

    ui.click(ui.item("Launch at startup"));
    EXPECT_EQ(run_value(), std::nullopt);
    ui.frame();
    EXPECT_FALSE(ui.item("Launch at startup").checked());
    delete_run_value();
}

// The user types the folder into the name field and opens it, then the two names
// quoted, and chooses Open.
void choose_two_files(DWORD ui_thread, const fs::path& folder, const std::wstring& first, const std::wstring& second) {
    const HWND dialog = testing::wait_for_dialog(ui_thread);
    if (!dialog) return;
    const auto type_and_open = [dialog](const std::wstring& text) {
        // The name field: edt1 in the older layout, the edit inside cmb13 in the newer.
        SetDlgItemTextW(dialog, 0x480, text.c_str());
        SetDlgItemTextW(dialog, 0x47C, text.c_str());
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    };
    type_and_open(folder.wstring());
    type_and_open(L"\"" + first + L"\" \"" + second + L"\"");
}

TEST_F(AppWindowsTest, ImportingAValidAndAnInvalidPackFileReportsOneLineEach) {
    const fs::path chosen = data_.path() / "chosen";
    fs::create_directories(chosen);
    std::ofstream(chosen / "frisian.json", std::ios::binary)
        << R"({"app": "Pentilay", "code": "fy", "name": "Frysk", "texts": {}})";
    std::ofstream(chosen / "notes.json", std::ios::binary) << "not a language";
    start(ready_state());
    app_->language_open = true;
    testing::UiDriver& ui = driver();
    ui.until_idle();

    std::thread user(choose_two_files, GetCurrentThreadId(), chosen, L"frisian.json", L"notes.json");
    ui.click(ui.item("Install a language…"));
    user.join();
    const std::string report = "Language installed: Frysk\n\u2716 notes.json: This file is not a Pentilay language file.";
    EXPECT_EQ(app_->language_message, report);
    EXPECT_TRUE(fs::exists(languages_dir() / "fy.json"));
    ui.until_idle();
    EXPECT_TRUE(ui.has(report));
    EXPECT_TRUE(ui.has("Frysk")) << "among the installed languages";
}

TEST_F(AppWindowsTest, CheckingForUpdatesWithoutTheProductsServerSaysTheCheckFailed) {
    start(ready_state());
    app_->about_open = true;
    testing::UiDriver& ui = driver();
    ui.until_idle();
    ui.click(ui.item("Check for updates"));
    // The host's name is a reserved one that no server answers to.
    EXPECT_TRUE(frames_until([&] { return ui.has("Could not check for updates. Check your internet connection."); },
                             60s));
    EXPECT_TRUE(ui.has("Check for updates")) << "the button can be clicked again";
}

// The names come from the packs, not from the current language's texts: their letters
// are baked for the window as they are met, in the Language window and the first-start
// list alike.
TEST_F(AppWindowsTest, LanguageNamesAreDrawnWithTheirOwnLetters) {
    for (const char* code : {"cs", "ro", "uk", "ja", "vi"}) ASSERT_TRUE(install_builtin_language(code));
    start(ready_state());
    app_->language_open = true;
    testing::UiDriver& ui = driver();
    ui.until_idle();
    for (const char* name : {"Čeština", "Română", "Українська", "日本語", "Tiếng Việt"}) {
        EXPECT_EQ(ui.text_in(ui.item(name).rect), name);
    }
}

// Each window as the user sees it, in the light and the dark theme, with its framed
// panel filled where the palette puts it.
TEST_F(AppWindowsTest, EveryWindowIsRenderedWithThePalettesFills) {
    struct Screen {
        const char* name;
        std::function<void(App&)> open;
        const char* panel_item; // an item inside a framed panel, near its left edge
    };
    const Screen screens[] = {
        {"settings", [](App& app) { app.settings_open = true; }, "Show the help texts"},
        {"shortcuts", [](App& app) { app.shortcuts_open = true; }, "Play the macro"},
        {"language", [](App& app) { app.language_open = true; }, "English"},
        {"about", [](App& app) { app.about_open = true; }, nullptr},
        {"terms", [](App& app) { app.terms_open = true; }, "No warranty"},
        {"language-report",
         [](App& app) {
             app.language_open = true;
             app.language_message = "Language installed: Frysk\n\u2716 notes.json: This file is not a Pentilay language file.";
         },
         "English"},
        {"shortcuts-warnings",
         [](App& app) {
             app.shortcuts_open = true;
             app.engine->settings.with_locked([](Settings& settings) { settings.hotkeys.play = settings.hotkeys.record; });
             app.shortcut_hint = "Choose a key (not only Ctrl, Alt or Shift).";
             app.assigning_shortcut = 2;
             app.engine->begin_key_capture();
         },
         "Play the macro"},
    };
    struct Theme {
        Rgb background;
        const char* suffix;
    };
    start(ready_state());
    for (const Theme theme : {Theme{{0xF3, 0xF4, 0xF6}, "light"}, Theme{{0x20, 0x21, 0x25}, "dark"}}) {
        engine_->settings.with_locked([&](Settings& settings) { settings.theme_bg = theme.background; });
        for (const Screen& screen : screens) {
            SCOPED_TRACE(std::string(screen.name) + "-" + theme.suffix);
            app_->settings_open = app_->shortcuts_open = app_->language_open = app_->about_open = app_->terms_open = false;
            if (std::exchange(app_->assigning_shortcut, std::nullopt)) engine_->abandon_key_capture();
            app_->language_message.reset();
            app_->shortcut_hint.reset();
            screen.open(*app_);
            testing::UiDriver& ui = driver();
            ui.until_idle();
            const ThemePalette p = current_palette();
            EXPECT_EQ(p.dark, theme.background[0] < 0x80) << "the theme followed the settings";
            const PixelImage image = picture();
            if (screen.panel_item) {
                const ImRect item = ui.item(screen.panel_item).rect;
                EXPECT_EQ(testing::pixel_at(image, ImVec2(item.Min.x - 4, item.GetCenter().y), host_.dpi_scale()),
                          p.surface);
            }
            testing::write_screenshot(image, std::string(screen.name) + "-" + theme.suffix + ".png");
        }
    }
}

// The first-start screens, with the language list open on the first.
TEST_F(AppWindowsTest, TheFirstStartScreensAreRenderedWithTheirPrimaryButtons) {
    start(State{});
    testing::UiDriver& ui = driver();
    ui.until_idle();
    const ThemePalette p = current_palette();
    const ImRect proceed = ui.item("Continue").rect;
    EXPECT_EQ(testing::pixel_at(picture(), ImVec2(proceed.Min.x + 4, proceed.GetCenter().y), host_.dpi_scale()), p.accent);
    ui.click(ui.item("English")); // the list opens
    ui.until_idle();
    testing::write_screenshot(picture(), "language-gate.png");
    const std::vector<testing::UiItem> english = ui.items("English");
    ASSERT_EQ(english.size(), 2u) << "the box's text and the list's row";
    ui.click(english.back());
    ui.until_idle();
    ui.click(ui.item("Continue"));
    ui.until_idle();
    const ImRect accept = ui.item("Accept").rect;
    const PixelImage terms = picture();
    EXPECT_EQ(testing::pixel_at(terms, ImVec2(accept.Min.x + 4, accept.GetCenter().y), host_.dpi_scale()), p.accent);
    testing::write_screenshot(terms, "terms-gate.png");
}

} // namespace
} // namespace pentilay
