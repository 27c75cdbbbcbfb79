// The action editor in the real window host: the Run form's "Browse…" in the native
// open dialog, the Key form's capture of keys that pass through the program's own
// low-level hook, and the editor's screens written for people to look at.

#include "app/editor_state.h"
#include "app/picture_thumbnail.h"
#include "clipboard_fill.h"
#include "player/player.h"
#include "app/numpad_state.h"
#include "app_window_fixture.h"
#include "hook/input_hooks.h"
#include "native_dialog.h"
#include "support/ready_state.h"
#include "vision/picture_codec.h"
#include "win/client_capture.h"
#include "win/core_audio.h"
#include "win/hook_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <mutex>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>

namespace pentilay::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class ActionEditorWindowTest : public AppWindowTest {
protected:
    void TearDown() override {
        numpad_shown.store(false);
        AppWindowTest::TearDown();
    }
    UiItem editor_item(std::string_view label) { return driver().item("modal-top-dialog", label); }
};

// Clicks "Browse…" while another thread answers the dialog as a user would: the file's
// name typed into the name field, then Open (or Cancel).
void browse_and_answer(UiDriver& ui, const UiItem& browse, const std::wstring& typed, int button) {
    const DWORD this_thread = GetCurrentThreadId();
    std::thread user([&] {
        const HWND dialog = wait_for_dialog(this_thread);
        if (!dialog) return;
        SetDlgItemTextW(dialog, 0x480, typed.c_str()); // edt1 in the older layout
        SetDlgItemTextW(dialog, 0x47C, typed.c_str()); // the edit inside cmb13 in the newer
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
    });
    ui.click(browse);
    user.join();
    ui.frame();
}

TEST_F(ActionEditorWindowTest, BrowseReplacesTheRunPathAndKeepsItsArgumentsAndCancelChangesNothing) {
    const fs::path file = data_.path() / "new tool.exe";
    write_bytes(file, "MZ");
    State state = ready_state();
    state.actions = {Action{Action::Run{"old.exe", "--quiet"}}};
    start(std::move(state));
    UiDriver& ui = driver();
    app_->edit_action(0);
    ui.until_idle();

    browse_and_answer(ui, editor_item("Browse…"), file.wstring(), IDOK);
    ASSERT_TRUE(app_->editor);
    const auto& run = std::get<Action::Run>(std::get<Action>(app_->editor->state).value);
    EXPECT_TRUE(fs::equivalent(fs::u8path(run.path), file)) << run.path;
    EXPECT_EQ(run.args, "--quiet");

    const std::string chosen = run.path;
    browse_and_answer(ui, editor_item("Browse…"), L"ignored.exe", IDCANCEL);
    ASSERT_TRUE(app_->editor);
    EXPECT_EQ(std::get<Action::Run>(std::get<Action>(app_->editor->state).value).path, chosen);
    host_.close();
}

// A key the user presses, as the system delivers it: no own-input marker, so the
// program's hook takes it for the capture.
void user_key(WORD key, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    ASSERT_EQ(SendInput(1, &input, sizeof(input)), 1u);
}

// The program's hooks, once started, stay for the rest of the process (their engine
// slot is filled once, and the hook thread is never joined); the test that starts them
// runs in a child copy of this binary, so that the other tests see the system's input
// as it is.
constexpr const wchar_t* hooks_child_variable = L"PENTILAY_HOOKS_CHILD";

// Runs `test` alone in a child copy of this binary; answers its exit code and output.
std::pair<DWORD, std::string> run_in_child(const fs::path& output, const char* test) {
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(exe) + L"\" --gtest_color=no --gtest_filter=" +
                           std::wstring(test, test + std::strlen(test));
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE file = CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {1, "could not create " + output.string()};
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = file;
    PROCESS_INFORMATION process{};
    SetEnvironmentVariableW(hooks_child_variable, L"1");
    const BOOL started =
        CreateProcessW(exe, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableW(hooks_child_variable, nullptr);
    CloseHandle(file);
    if (!started) return {1, "could not start the child: error " + std::to_string(GetLastError())};
    DWORD code = 1;
    if (WaitForSingleObject(process.hProcess, 120000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
    else TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return {code, read_bytes(output)};
}

TEST_F(ActionEditorWindowTest, TheKeyFormCapturesACombinationPressedThroughTheProgramsHook) {
    if (GetEnvironmentVariableW(hooks_child_variable, nullptr, 0) == 0) {
        const auto [code, output] = run_in_child(
            data_.path() / "child.log", "ActionEditorWindowTest.TheKeyFormCapturesACombinationPressedThroughTheProgramsHook");
        EXPECT_EQ(code, 0u) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << "the child ran it:\n" << output;
        return;
    }
    start(ready_state());
    ASSERT_TRUE(hook_engine().fill(engine_));
    ASSERT_TRUE(start_hook_thread());
    UiDriver& ui = driver();
    app_->open_editor(false, 0, new_action_state(NewActionRow::KeyPress));
    ui.until_idle();

    ui.click(editor_item("Click here, then press the key"));
    ASSERT_TRUE(app_->editor && app_->editor->key_capture);
    ASSERT_TRUE(engine_->capturing_keys.load());
    std::this_thread::sleep_for(50ms); // the hook thread installs its hooks
    user_key(VK_CONTROL, true);
    user_key('A', true);
    user_key('A', false);
    user_key(VK_CONTROL, false);

    const auto keys = [&] { return std::get<Action::Key>(std::get<Action>(app_->editor->state).value).keys; };
    for (int attempt = 0; attempt < 200 && keys().empty(); ++attempt) {
        std::this_thread::sleep_for(10ms);
        ui.frame();
    }
    ASSERT_EQ(keys().size(), 2u);
    EXPECT_EQ(normalize_vk(keys()[0]), 17) << keys()[0];
    EXPECT_EQ(keys()[1], 'A');
    EXPECT_FALSE(app_->editor->key_capture) << "the capture ended with the combination";
    EXPECT_TRUE(ui.has("Ctrl + A") || ui.has("Left Ctrl + A"));

    ui.click(editor_item("Apply"));
    EXPECT_FALSE(app_->editor);
    const ActionList actions = engine_->actions.get();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].kind(), ActionKind::Key);
    host_.close();
}

// Each form as a new action opens it, in the light and the dark theme, with the
// window's primary button painted in the accent; written as editor-<form>.png and
// editor-<form>-dark.png when PENTILAY_SCREENSHOTS names a folder.
TEST_F(ActionEditorWindowTest, EachFormOpensInTheRealWindow) {
    struct Row {
        const char* name;
        NewActionRow row;
        const char* title;
    };
    const Row rows[] = {
        {"click", NewActionRow::Click, "Mouse click"},      {"move", NewActionRow::Move, "Cursor position"},
        {"wheel", NewActionRow::Wheel, "Mouse wheel"},      {"text", NewActionRow::TypeText, "Type text"},
        {"key", NewActionRow::KeyPress, "Key press"},       {"wait", NewActionRow::Wait, "Wait"},
        {"repeat", NewActionRow::Repeat, "Repeat"},         {"run", NewActionRow::RunProgram, "Run a program"},
        {"note", NewActionRow::Note, "Note"},
        {"image", NewActionRow::DetectImage, "Detect image"}, {"find-text", NewActionRow::DetectText, "Detect text"},
        {"sound", NewActionRow::DetectSound, "Detect sound"},
    };
    struct Theme {
        Rgb background;
        const char* suffix;
    };
    for (const Theme theme : {Theme{{243, 244, 246}, ""}, Theme{{32, 33, 37}, "-dark"}}) {
        SCOPED_TRACE(theme.suffix);
        State state = ready_state();
        state.settings.theme_bg = theme.background;
        start(std::move(state));
        UiDriver& ui = driver();
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            app_->open_editor(false, 0, new_action_state(row.row));
            ui.until_idle();
            EXPECT_TRUE(ui.has(row.title));
            const UiItem apply = editor_item("Apply");
            const float scale = host_.dpi_scale();
            const PixelImage image = capture_client(platform_, host_.window());
            EXPECT_EQ(pixel_at(image, ImVec2(apply.rect.Min.x + 4, apply.rect.GetCenter().y), scale),
                      current_palette().accent);
            write_screenshot(image, std::string("editor-") + row.name + theme.suffix + ".png");
            ui.click(editor_item("Cancel"));
            EXPECT_FALSE(app_->editor);
        }
    }
    host_.close();
}

// A window of its own thread that shows `picture` 1:1 at a place on the screen and
// notes where it is clicked.
class PictureWindow {
public:
    PictureWindow(const PixelImage& picture, POINT at) : picture_(picture) {
        thread_ = std::thread([this, at] { run(at); });
        while (!ready_.load()) std::this_thread::sleep_for(5ms);
    }
    ~PictureWindow() {
        PostMessageW(window_, WM_CLOSE, 0, 0);
        thread_.join();
    }
    std::optional<POINT> click() {
        std::lock_guard lock(mutex_);
        return click_;
    }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
        auto* self = reinterpret_cast<PictureWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(window, &paint);
            self->paint(dc);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_LBUTTONDOWN: {
            std::lock_guard lock(self->mutex_);
            self->click_ = POINT{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
            return 0;
        }
        case WM_CLOSE: DestroyWindow(window); return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProcW(window, message, w, l);
        }
    }
    void paint(HDC dc) const {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = static_cast<LONG>(picture_.width);
        info.bmiHeader.biHeight = -static_cast<LONG>(picture_.height);
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        std::vector<std::uint8_t> bgra = picture_.pixels;
        for (std::size_t i = 0; i + 3 < bgra.size(); i += 4) std::swap(bgra[i], bgra[i + 2]);
        SetDIBitsToDevice(dc, 0, 0, picture_.width, picture_.height, 0, 0, 0, picture_.height, bgra.data(), &info,
                          DIB_RGB_COLORS);
    }
    void run(POINT at) {
        WNDCLASSW type{};
        type.lpfnWndProc = procedure;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = L"PentilayPictureWindow";
        type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        RegisterClassW(&type);
        window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, type.lpszClassName, L"Pentilay picture", WS_POPUP,
                                  at.x, at.y, static_cast<int>(picture_.width), static_cast<int>(picture_.height),
                                  nullptr, nullptr, type.hInstance, nullptr);
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        ShowWindow(window_, SW_SHOWNOACTIVATE);
        UpdateWindow(window_);
        ready_.store(true);
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    }

    PixelImage picture_;
    std::thread thread_;
    std::atomic<bool> ready_{false};
    HWND window_ = nullptr;
    std::mutex mutex_;
    std::optional<POINT> click_;
};

// Squares of colours no desktop shows, so that the picture is found in one place only.
PixelImage target_picture() {
    PixelImage picture{60, 40, std::vector<std::uint8_t>(60 * 40 * 4, 255)};
    for (std::uint32_t y = 0; y < 40; ++y)
        for (std::uint32_t x = 0; x < 60; ++x) {
            std::uint8_t* pixel = &picture.pixels[(y * 60 + x) * 4];
            pixel[0] = static_cast<std::uint8_t>(((x / 6 + y / 5) % 2) ? 230 : 20);
            pixel[1] = static_cast<std::uint8_t>(x * 4);
            pixel[2] = static_cast<std::uint8_t>(y * 6);
        }
    return picture;
}

TEST_F(ActionEditorWindowTest, AnImageWaitCapturedInTheWindowFindsThePictureOnTheScreenAndClicksIt) {
    const PixelImage picture = target_picture();
    const std::optional<std::vector<std::uint8_t>> png =
        picture_codec::encode_png_rgba(picture.width, picture.height, picture.pixels.data());
    ASSERT_TRUE(png);
    start(ready_state());
    UiDriver& ui = driver();
    app_->open_editor(false, 0, new_action_state(NewActionRow::DetectImage));
    ui.until_idle();

    // "Paste" with text on the clipboard keeps the slot empty and says why.
    put_text_on_clipboard("not a picture");
    ui.click(editor_item("Paste"));
    ui.until_idle();
    EXPECT_TRUE(ui.has("The clipboard does not contain an image."));
    // "Capture an area": the window goes out of the way; the system's snipping tool,
    // which Wine lacks, is stood in for by a thread that puts the picture on the
    // clipboard once the window is minimised.
    std::thread snipping_tool([&] {
        for (int i = 0; i < 500 && !IsIconic(host_.window()); ++i) std::this_thread::sleep_for(10ms);
        std::this_thread::sleep_for(300ms);
        put_on_clipboard(RegisterClipboardFormatW(L"PNG"), *png);
    });
    ui.click(editor_item("Capture an area"));
    ui.frame();
    EXPECT_TRUE(ui.has("Select the area on the screen\xE2\x80\xA6"));
    EXPECT_TRUE(editor_item("Capture an area").disabled);
    for (int i = 0; i < 500 && app_->image_capture->busy.load(); ++i) {
        ui.frame();
        std::this_thread::sleep_for(10ms);
    }
    snipping_tool.join();
    ui.until_idle();
    EXPECT_FALSE(IsIconic(host_.window())) << "the window comes back";
    EXPECT_TRUE(ui.has("60 \xC3\x97 40 px"));
    EXPECT_FALSE(ui.has("Select the area on the screen\xE2\x80\xA6"));
    ui.click(editor_item("Apply"));
    ui.until_idle();
    ASSERT_FALSE(app_->editor);
    ActionList macro = engine_->actions.with_locked([](const ActionList& actions) { return actions; });
    ASSERT_EQ(macro.size(), 1u);
    ASSERT_EQ(macro[0].kind(), ActionKind::Image);
    EXPECT_EQ(std::get<Action::Image>(macro[0].value).on_found, OnFound::Click);
    put_on_clipboard({});

    PictureWindow shown(picture, POINT{700, 500});
    engine_->playing = true;
    const RunTicket ticket = engine_->announce_run("Playing\xE2\x80\xA6");
    run_player(engine_, std::move(macro), PlaybackSettings{}, RunOrigin::KeyMacro, ticket);
    EXPECT_EQ(engine_->status.get(), "Playback finished");
    std::optional<POINT> clicked;
    for (int i = 0; i < 200 && !(clicked = shown.click()); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(clicked) << "the picture window saw no click";
    EXPECT_EQ(clicked->x, 30);
    EXPECT_EQ(clicked->y, 20);
    host_.close();
}

TEST_F(ActionEditorWindowTest, TestNowMinimisesTheWindowAndReportsThatRecognitionIsMissing) {
    start(ready_state()); // an Engine without a text recognizer, as on a system without one
    UiDriver& ui = driver();
    app_->open_editor(false, 0, new_action_state(NewActionRow::DetectText));
    ui.until_idle();
    EXPECT_TRUE(editor_item("Test now").disabled);
    ui.click(editor_item("##find-text"));
    ui.type("OK");
    ui.until_idle();
    ui.click(editor_item("Test now"));
    EXPECT_EQ(app_->test_message, "Searching\xE2\x80\xA6");
    bool minimised = false;
    for (int i = 0; i < 300 && app_->text_test->busy.load(); ++i) {
        minimised = minimised || IsIconic(host_.window());
        ui.frame();
        std::this_thread::sleep_for(10ms);
    }
    ui.until_idle();
    EXPECT_TRUE(minimised);
    EXPECT_FALSE(IsIconic(host_.window())) << "the window comes back";
    ASSERT_TRUE(app_->test_message);
    EXPECT_EQ(app_->test_message->rfind("\xE2\x9C\x96 Search failed: Windows text recognition is not available", 0), 0u)
        << *app_->test_message;
    EXPECT_TRUE(ui.has(*app_->test_message));
    host_.close();
}

// Run by the sound end-to-end case, whose sound server plays its signal into the
// microphone all along.
class ActionEditorWindowSoundServer : public ActionEditorWindowTest {
protected:
    void SetUp() override {
        if (!std::getenv("PENTILAY_TEST_SOUND_SERVER")) GTEST_SKIP() << "needs the sound server of its end-to-end case";
        ActionEditorWindowTest::SetUp();
    }
    // The one item whose label starts with `prefix`, if the last frame drew it.
    std::optional<UiItem> item_starting(std::string_view prefix) {
        for (const UiItem& item : driver().all_items())
            if (item.label.rfind(prefix, 0) == 0) return item;
        return std::nullopt;
    }
    // Frames for `duration` of real time, the monitor's repaints among them.
    void frames_for(std::chrono::milliseconds duration) {
        const auto end = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < end) {
            driver().frame();
            std::this_thread::sleep_for(15ms);
        }
    }

    Win32AudioDevices devices_;
};

// Two seconds of the signal the sound server plays: each second 300 ms of 1 kHz, 200 ms
// of silence, 150 ms of 2 kHz, then silence; 48 kHz, 16-bit mono.
std::string signal_wav() {
    constexpr std::uint32_t rate = 48000;
    std::string samples;
    for (std::uint32_t i = 0; i < 2 * rate; ++i) {
        const double t = static_cast<double>(i % rate) / rate;
        double v = 0;
        if (t < 0.3) v = 0.5 * std::sin(2 * 3.14159265358979 * 1000 * t);
        else if (t >= 0.5 && t < 0.65) v = 0.5 * std::sin(2 * 3.14159265358979 * 2000 * t);
        const auto sample = static_cast<std::int16_t>(std::lround(v * 32767));
        samples.append(reinterpret_cast<const char*>(&sample), 2);
    }
    const auto u32 = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [](std::uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    return "RIFF" + u32(36 + static_cast<std::uint32_t>(samples.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
           u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" + u32(static_cast<std::uint32_t>(samples.size())) +
           samples;
}

TEST_F(ActionEditorWindowSoundServer, ASoundFromAFileIsShownAndAMacroWaitingForItFinishes) {
    const fs::path file = data_.path() / "signal.wav";
    write_bytes(file, signal_wav());
    start(ready_state(), DetectionDevices{nullptr, &devices_});
    UiDriver& ui = driver();
    app_->open_editor(false, 0, new_action_state(NewActionRow::DetectSound));
    ui.until_idle();
    ui.click(editor_item("The microphone")); // Wine has no loopback of the computer's sound
    ui.click(editor_item("A specific sound"));
    frames_for(300ms);
    // Wine's devices have no peak meter, without which the form's monitor cannot
    // listen: the sound comes from a file here.
    browse_and_answer(ui, editor_item("\xE2\x99\xAA  Choose a sound file\xE2\x80\xA6"), file.wstring(), IDOK);
    ui.until_idle();
    ASSERT_FALSE(app_->editor->error_line) << *app_->editor->error_line;
    EXPECT_TRUE(item_starting("Recorded sound: "));
    EXPECT_TRUE(item_starting("\xE2\x97\x8F  Record it again"));
    ui.click(editor_item("Give up after"));
    ui.until_idle();
    // The whole form is taller than the 700-point window: its body scrolls, and the
    // buttons stay in view under it.
    ui.hover(editor_item("Give up after"));
    ui.wheel(-10);
    ui.until_idle();
    ui.click(editor_item("Stop the macro")); // no sound in 5 s: the run fails
    ui.until_idle();
    ui.click(editor_item("Apply"));
    ui.until_idle();
    ASSERT_FALSE(app_->editor) << app_->editor->error_line.value_or("");
    ActionList macro = engine_->actions.with_locked([](const ActionList& actions) { return actions; });
    ASSERT_EQ(macro.size(), 1u);
    const auto& sound = std::get<Action::Sound>(macro[0].value);
    EXPECT_EQ(sound.source, SoundSource::Microphone);
    EXPECT_FALSE(sound.sample.empty());
    EXPECT_EQ(sound.on_fail, OnFail::Stop);

    engine_->playing = true;
    const RunTicket ticket = engine_->announce_run("Playing\xE2\x80\xA6");
    run_player(engine_, std::move(macro), PlaybackSettings{}, RunOrigin::KeyMacro, ticket);
    EXPECT_EQ(engine_->status.get(), "Playback finished");
    host_.close();
}

} // namespace
} // namespace pentilay::testing
