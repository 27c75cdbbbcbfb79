#include "win/window_host.h"

#include "app/fonts.h"
#include "native_dialog.h"
#include "support/window_host_surface.h"
#include "win/client_capture.h"
#include "win/shell.h"
#include "win/win32_platform.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <atomic>
#include <string>
#include <thread>

namespace pentilay {
namespace {

using namespace std::chrono_literals;

// Waits on another thread for `condition`, polling; false when `limit` runs out.
template <typename Condition> bool wait_for(Condition condition, Duration limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// io.DisplaySize as the next frame sees it.
ImVec2 display_size_in_a_frame(WindowHost& host) {
    ImVec2 size;
    host.scheduler()->request_repaint();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        if (host.run_once([&](FrameContext&) { size = ImGui::GetIO().DisplaySize; })) break;
        std::this_thread::sleep_for(1ms);
    }
    return size;
}

class WindowHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::wstring error;
        ASSERT_TRUE(host.create(error)) << std::string(error.begin(), error.end());
    }

    Win32Platform platform;
    WindowHost host{platform, WindowOptions{}};
};

TEST_F(WindowHostTest, OpensTheMainWindowWithoutSystemDecorations) {
    wchar_t title[64] = {};
    GetWindowTextW(host.window(), title, 64);
    EXPECT_STREQ(title, L"Pentilay");
    const LONG_PTR style = GetWindowLongPtrW(host.window(), GWL_STYLE);
    EXPECT_EQ(style & WS_CAPTION, 0);
    EXPECT_TRUE(IsWindowVisible(host.window()));

    host.run([](FrameContext& frame) { frame.host.close(); }); // draws once, then closes
    EXPECT_FALSE(IsWindow(host.window()));
}

// The window's pixels follow the DPI scale; the frame sees the same size in points.
TEST_F(WindowHostTest, InnerSizeAndMinimumFollowTheDpiScale) {
    RECT client{};
    GetClientRect(host.window(), &client);
    const float scale = host.dpi_scale();
    EXPECT_EQ(client.right - client.left, static_cast<LONG>(1100 * scale + 0.5f));
    EXPECT_EQ(client.bottom - client.top, static_cast<LONG>(700 * scale + 0.5f));
    MINMAXINFO limits{};
    SendMessageW(host.window(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, static_cast<LONG>(860 * scale + 0.5f));
    EXPECT_EQ(limits.ptMinTrackSize.y, static_cast<LONG>(500 * scale + 0.5f));
    const ImVec2 points = display_size_in_a_frame(host);
    EXPECT_EQ(points.x, 1100);
    EXPECT_EQ(points.y, 700);
}

// One script on a second thread, against the running UI loop: idle, a repaint from
// another thread, a delayed repaint, a key tapped between two frames, and closing.
TEST_F(WindowHostTest, DrawsOnRequestKeepsFastKeysAndClosesWhenAllowed) {
    std::atomic<int> frames{0};
    std::atomic<int> presses{0}, releases{0};
    std::atomic<int> close_requests{0};
    const HWND window = host.window();
    const std::shared_ptr<RepaintScheduler> scheduler = host.scheduler();

    std::thread script([&] {
        // Idle: once startup's frames are over, nothing is drawn.
        int last = -1;
        const bool settled = wait_for(
            [&] {
                const int now = frames.load();
                if (now != last) {
                    last = now;
                    std::this_thread::sleep_for(400ms);
                    return false;
                }
                return true;
            },
            10s);
        EXPECT_TRUE(settled) << "the idle window kept drawing frames";

        // A repaint from this thread wakes the sleeping UI thread.
        int before = frames.load();
        auto start = std::chrono::steady_clock::now();
        scheduler->request_repaint();
        EXPECT_TRUE(wait_for([&] { return frames.load() > before; }, 2s));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);

        // A delayed repaint comes no earlier than asked.
        before = frames.load();
        start = std::chrono::steady_clock::now();
        scheduler->request_repaint_after(200ms);
        EXPECT_TRUE(wait_for([&] { return frames.load() > before; }, 3s));
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_GE(waited, 195ms);
        EXPECT_LT(waited, 1500ms);

        // A key that goes down and up before the next frame is still pressed.
        PostMessageW(window, WM_KEYDOWN, 'Q', 0x00100001);
        PostMessageW(window, WM_KEYUP, 'Q', 0xC0100001);
        EXPECT_TRUE(wait_for([&] { return releases.load() == 1; }, 3s));
        EXPECT_EQ(presses.load(), 1);

        // The first close is cancelled by the frame, the second goes through.
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_TRUE(wait_for([&] { return close_requests.load() == 1; }, 3s));
        std::this_thread::sleep_for(100ms);
        EXPECT_TRUE(IsWindow(window));
        PostMessageW(window, WM_CLOSE, 0, 0);
    });

    host.run([&](FrameContext& frame) {
        ++frames;
        if (ImGui::IsKeyPressed('Q', false)) ++presses;
        if (ImGui::IsKeyReleased('Q')) ++releases;
        if (frame.close_requested && ++close_requests == 1) frame.host.cancel_close();
    });
    script.join();
    EXPECT_EQ(close_requests.load(), 2);
    EXPECT_FALSE(IsWindow(window));
}

// The window starts with the system's fonts (the Wine harness puts free fonts under the
// expected names); a typed character the atlas lacks is baked before the frame that
// shows it, and a DPI change bakes every size again at the new pixels with a new font
// texture, and gives the window the suggested rectangle, whose pixels the frame sees
// as points at the new scale.
TEST_F(WindowHostTest, FontsAreTheSystemsAndFollowTypedTextAndTheDpi) {
    static RECT suggested{}; // read by the posted message's handler
    GetWindowRect(host.window(), &suggested);
    // Within the test display (Wine keeps windows on it), above the new minimum size.
    suggested.right = suggested.left + 1350;
    suggested.bottom = suggested.top + 900;
    const float start_scale = host.dpi_scale();
    RECT client{};
    constexpr ImWchar zhe = 0x0416; // Cyrillic, not among the English texts
    enum class Step { Start, Typed, Scaled, Done };
    Step step = Step::Start;
    host.run([&](FrameContext& frame) {
        const ImFont* body = ui_font(FontFamily::Proportional, 14);
        ASSERT_NE(body, nullptr);
        switch (step) {
        case Step::Start:
            EXPECT_TRUE(std::string(body->ConfigData->Name).starts_with("segoe ")) << body->ConfigData->Name;
            EXPECT_EQ(body->FontSize, 14);
            EXPECT_EQ(body->ConfigData->SizePixels, 14 * start_scale);
            EXPECT_EQ(body->FindGlyphNoFallback(zhe), nullptr);
            PostMessageW(host.window(), WM_CHAR, zhe, 1);
            step = Step::Typed;
            break;
        case Step::Typed:
            if (!body->FindGlyphNoFallback(zhe)) break;
            PostMessageW(host.window(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
            step = Step::Scaled;
            break;
        case Step::Scaled:
            if (body->ConfigData->SizePixels != 21.0f) break;
            EXPECT_EQ(body->FontSize, 14);
            EXPECT_NE(ImGui::GetIO().Fonts->TexID, nullptr);
            EXPECT_NE(body->FindGlyphNoFallback(zhe), nullptr);
            EXPECT_EQ(host.dpi_scale(), 1.5f);
            GetClientRect(host.window(), &client);
            EXPECT_EQ(client.right, 1350);
            EXPECT_EQ(client.bottom, 900);
            EXPECT_EQ(ImGui::GetIO().DisplaySize.x, 900);
            EXPECT_EQ(ImGui::GetIO().DisplaySize.y, 600);
            step = Step::Done;
            break;
        case Step::Done:
            break;
        }
        if (step == Step::Done || frame.frame_number > 200) frame.host.close();
        else frame.host.scheduler()->request_repaint_after(10ms);
    });
    EXPECT_EQ(step, Step::Done);
}

// The system's move and size loops (a drag of the title bar, a resize from an edge)
// take the button's release for themselves: when the loop ends the frames see the
// button up again, so the next click is a click.
TEST_F(WindowHostTest, AButtonHeldIntoAMoveOrResizeLoopIsUpWhenTheLoopEnds) {
    bool down = false;
    const WindowHost::FrameFunction frame = [&](FrameContext&) { down = ImGui::GetIO().MouseDown[0]; };
    const auto draw = [&] {
        host.scheduler()->request_repaint();
        for (int attempt = 0; attempt < 500 && !host.run_once(frame); ++attempt) std::this_thread::sleep_for(2ms);
    };
    draw();
    SendMessageW(host.window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(400, 10));
    draw();
    EXPECT_TRUE(down);
    SendMessageW(host.window(), WM_ENTERSIZEMOVE, 0, 0);
    SendMessageW(host.window(), WM_EXITSIZEMOVE, 0, 0);
    draw();
    EXPECT_FALSE(down);
    host.close();
}

// A press and a release that arrive between two frames are replayed over two; the
// frame that sees the release (a tab chosen, a menu opened) is followed by one more, in
// which what the click changed is drawn.
TEST_F(WindowHostTest, AFrameThatReplaysHeldBackInputIsFollowedByOneMore) {
    int frames = 0;
    int release_frame = 0;
    const WindowHost::FrameFunction frame = [&](FrameContext&) {
        ++frames;
        if (ImGui::IsMouseReleased(ImGuiMouseButton_Left)) release_frame = frames;
    };
    const auto draw_until_idle = [&] {
        for (int idle = 0; idle < 50;) {
            if (host.run_once(frame)) {
                idle = 0;
            } else {
                ++idle;
                std::this_thread::sleep_for(2ms);
            }
        }
    };
    host.scheduler()->request_repaint();
    draw_until_idle();
    frames = 0;
    PostMessageW(host.window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(400, 300));
    PostMessageW(host.window(), WM_LBUTTONUP, 0, MAKELPARAM(400, 300));
    draw_until_idle();
    ASSERT_EQ(release_frame, 2) << "the press in the first frame, the release in the second";
    EXPECT_EQ(frames, 3);
    host.close();
}

// The UI driver on the real host: the pointer, clicks and typing arrive as Windows
// messages and the frames are rendered and presented.
TEST_F(WindowHostTest, TheUiDriverClicksAndTypesIntoTheRealWindow) {
    int clicks = 0;
    char field[32] = "";
    testing::UiDriver ui(std::make_unique<testing::WindowHostSurface>(host), [&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("main", nullptr, ImGuiWindowFlags_NoDecoration);
        if (ImGui::Button("Press")) ++clicks;
        ImGui::InputText("Field", field, sizeof(field));
        ImGui::End();
    });
    ui.frame();

    ui.click(ui.item("Press"));
    EXPECT_EQ(clicks, 1);
    ui.hover(ui.item("Press"));
    EXPECT_EQ(ui.fill_at(ui.item("Press").rect.GetCenter()),
              Color::from_packed(ImGui::GetColorU32(ImGuiCol_ButtonHovered)));
    ui.click(ui.item("Field"));
    ui.type("abc");
    EXPECT_STREQ(field, "abc");
    host.close();
}

// A frame that opens a message box runs the box's message loop inside itself. A double
// click queued before the frame opens the box once; clicks and a key that reach the
// window while the box is up, and the rest of the double click, are not replayed into
// the window after it.
TEST_F(WindowHostTest, InputArrivingWhileAMessageBoxIsUpDoesNotActAfterIt) {
    const HWND window = host.window();
    const DWORD ui_thread = GetCurrentThreadId();
    std::atomic<int> boxes_seen{0};
    std::atomic<bool> done{false};
    std::thread user([&] {
        while (!done.load()) {
            const HWND box = testing::wait_for_dialog(ui_thread, 200ms);
            if (box == nullptr) continue;
            if (boxes_seen.fetch_add(1) == 0) {
                // Sent, not posted: each returns once the box's loop has handed it to
                // the window.
                for (int i = 0; i < 2; ++i) {
                    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 40));
                    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(40, 40));
                }
                SendMessageW(window, WM_KEYDOWN, 'Q', 0x00100001);
                SendMessageW(window, WM_CHAR, 'q', 0x00100001);
            }
            testing::press_dialog_button(box, IDOK);
            while (IsWindow(box)) std::this_thread::sleep_for(5ms);
        }
    });

    for (int i = 0; i < 2; ++i) {
        PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 40));
        PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(40, 40));
    }
    int clicks = 0, key_presses = 0, characters = 0;
    const WindowHost::FrameFunction frame = [&](FrameContext&) {
        characters += ImGui::GetIO().InputQueueCharacters.Size;
        if (ImGui::IsKeyPressed('Q', false)) ++key_presses;
        if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
            ++clicks;
            (void)message_box("Saved.", MessageBoxKind::notice);
        }
    };
    // Until every queued event has reached a frame and the host asks for no more.
    for (int turn = 0; turn < 200 && (turn < 10 || host.input_waiting() || host.scheduler()->frame_due()); ++turn) {
        host.run_once(frame);
        std::this_thread::sleep_for(5ms);
    }
    done.store(true);
    user.join();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(boxes_seen.load(), 1);
    EXPECT_EQ(key_presses, 0);
    EXPECT_EQ(characters, 0);
    host.close();
}

// On a display at 144 DPI. The end-to-end case window_at_144_dpi_grows_and_keeps_its_layout runs these in a
// Wine prefix of its own set to 144 DPI, together with the suites above that hold at
// any DPI; elsewhere they are skipped.
class WindowHostHighDpi : public WindowHostTest {
protected:
    void SetUp() override {
        if (GetDpiForSystem() == USER_DEFAULT_SCREEN_DPI) GTEST_SKIP() << "needs a display above 96 DPI";
        WindowHostTest::SetUp();
    }
};

// The window is laid out in points and rendered in pixels: a click where the user sees
// a button reaches it, and the button is painted on those pixels. "Second" lies where
// the pointer would be if its pixels were taken for points.
TEST_F(WindowHostHighDpi, AClickWhereTheUserSeesAButtonReachesIt) {
    ASSERT_EQ(host.dpi_scale(), 1.5f);
    const Color idle = Color::hex(0xC03030), hovered = Color::hex(0x30A040);
    int first = 0, second = 0;
    testing::UiDriver ui(std::make_unique<testing::WindowHostSurface>(host), [&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("main", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::PushStyleColor(ImGuiCol_Button, idle.packed());
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, hovered.packed());
        ImGui::SetCursorScreenPos(ImVec2(100, 100));
        if (ImGui::Button("First", ImVec2(120, 40))) ++first;
        ImGui::SetCursorScreenPos(ImVec2(150, 150));
        if (ImGui::Button("Second", ImVec2(120, 40))) ++second;
        ImGui::PopStyleColor(2);
        ImGui::End();
    });
    ui.until_idle();
    const ImRect rect = ui.item("First").rect;
    EXPECT_EQ(rect.Min.x, 100);
    EXPECT_EQ(rect.Max.y, 140);

    // The pointer at the pixel the middle of "First" (160, 120) is drawn at.
    const HWND window = host.window();
    const LPARAM at = MAKELPARAM(240, 180);
    POINT screen{240, 180};
    ClientToScreen(window, &screen);
    SetCursorPos(screen.x, screen.y);
    PostMessageW(window, WM_MOUSEMOVE, 0, at);
    ui.frame();
    EXPECT_NEAR(ImGui::GetIO().MousePos.x, 160, 0.01);
    EXPECT_NEAR(ImGui::GetIO().MousePos.y, 120, 0.01);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ui.frame();
    PostMessageW(window, WM_LBUTTONUP, 0, at);
    ui.frame();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);

    ui.until_idle();
    const PixelImage image = testing::capture_client(platform, window);
    ASSERT_EQ(image.width, 1650u);
    // Probed away from the labels.
    EXPECT_EQ(testing::pixel(image, 160, 160), hovered);
    EXPECT_EQ(testing::pixel(image, 328, 160), hovered); // "First" ends at 220 points: pixel 330
    EXPECT_NE(testing::pixel(image, 333, 160), hovered);
    EXPECT_EQ(testing::pixel(image, 232, 277), idle); // inside "Second", 155 x 185 points
}

} // namespace
} // namespace pentilay
