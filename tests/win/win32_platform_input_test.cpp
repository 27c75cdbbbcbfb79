// Injected input as the system sees it: the low-level hooks of this test receive
// what the injection functions send, flagged as injected and carrying the own-input
// marker, while a cursor placement carries none. And key names from the real layout.

#include "engine/key_names.h"
#include "player/input_injection.h"
#include "win/win32_platform.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace pentilay {
namespace {

using namespace std::chrono_literals;

struct SeenEvent {
    enum class Source { Keyboard, Mouse } source;
    WPARAM message;
    DWORD code; // vkCode, or mouseData for the mouse
    bool injected;
    ULONG_PTR extra_info;
    POINT point;
};

std::mutex seen_mutex;
std::vector<SeenEvent> seen_events;

void remember(const SeenEvent& event) {
    std::lock_guard lock(seen_mutex);
    seen_events.push_back(event);
}

// Runs on the hook thread.
LRESULT CALLBACK keyboard_hook(int code, WPARAM message, LPARAM data) {
    if (code == HC_ACTION) {
        const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
        remember({SeenEvent::Source::Keyboard, message, key->vkCode, (key->flags & LLKHF_INJECTED) != 0,
                  key->dwExtraInfo, {}});
    }
    return CallNextHookEx(nullptr, code, message, data);
}

// Runs on the hook thread.
LRESULT CALLBACK mouse_hook(int code, WPARAM message, LPARAM data) {
    if (code == HC_ACTION) {
        const auto* mouse = reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
        remember({SeenEvent::Source::Mouse, message, mouse->mouseData, (mouse->flags & LLMHF_INJECTED) != 0,
                  mouse->dwExtraInfo, mouse->pt});
    }
    return CallNextHookEx(nullptr, code, message, data);
}

// Both low-level hooks on a thread of their own with its message loop, as the
// program's hook thread has them.
class HookThread {
public:
    HookThread() {
        thread_ = std::thread([this] {
            MSG message;
            PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); // the thread's queue exists from here
            const HINSTANCE module = GetModuleHandleW(nullptr);
            HHOOK keyboard = SetWindowsHookExW(WH_KEYBOARD_LL, keyboard_hook, module, 0);
            HHOOK mouse = SetWindowsHookExW(WH_MOUSE_LL, mouse_hook, module, 0);
            {
                std::lock_guard lock(mutex_);
                thread_id_ = GetCurrentThreadId();
                installed_ = keyboard != nullptr && mouse != nullptr;
                ready_ = true;
            }
            while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
            if (keyboard) UnhookWindowsHookEx(keyboard);
            if (mouse) UnhookWindowsHookEx(mouse);
        });
        for (;;) {
            std::lock_guard lock(mutex_);
            if (ready_) break;
            std::this_thread::sleep_for(1ms);
        }
    }
    ~HookThread() {
        PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
        thread_.join();
    }
    HookThread(const HookThread&) = delete;
    HookThread& operator=(const HookThread&) = delete;

    bool installed() const { return installed_; }

private:
    std::thread thread_;
    std::mutex mutex_;
    DWORD thread_id_ = 0;
    bool installed_ = false;
    bool ready_ = false;
};

// The events seen so far, once `count` have arrived or two seconds have passed.
std::vector<SeenEvent> wait_for_events(std::size_t count) {
    const auto give_up = std::chrono::steady_clock::now() + 2s;
    for (;;) {
        {
            std::lock_guard lock(seen_mutex);
            if (seen_events.size() >= count || std::chrono::steady_clock::now() > give_up) return seen_events;
        }
        std::this_thread::sleep_for(5ms);
    }
}

// Whether the system's key state shows `down` for the key within two seconds: with a
// low-level hook installed, the state changes only once the hook thread has seen the
// event, which on a loaded machine can be after SendInput has returned. Asked from a
// thread of its own: under Wine, a thread that has shown a file dialog (earlier tests
// do, on this thread) keeps reading the key state it had then.
bool key_state_becomes(const Win32Platform& platform, std::uint16_t key, bool down) {
    bool became = false;
    std::thread asker([&] {
        const auto give_up = std::chrono::steady_clock::now() + 2s;
        while (!(became = platform.is_key_down(key) == down) && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(5ms);
    });
    asker.join();
    return became;
}

class Win32Injection : public ::testing::Test {
protected:
    void SetUp() override {
        std::lock_guard lock(seen_mutex);
        seen_events.clear();
    }
    Win32Platform platform;
};

TEST_F(Win32Injection, HooksSeeInjectedInputFlaggedAndCarryingTheMarker) {
    HookThread hooks;
    ASSERT_TRUE(hooks.installed());
    // F24 and the X1 button: nothing on the test display acts on them.
    EXPECT_EQ(inject_key(platform, 135, InputDirection::Down), SendOutcome::Complete);
    EXPECT_TRUE(key_state_becomes(platform, 135, true));
    EXPECT_EQ(inject_key(platform, 135, InputDirection::Up), SendOutcome::Complete);
    EXPECT_TRUE(key_state_becomes(platform, 135, false));
    const auto typed = typed_unit_records(u'x');
    EXPECT_EQ(send_inputs(platform, typed), SendOutcome::Complete);
    EXPECT_EQ(inject_mouse_button(platform, InputButton::X1, InputDirection::Down), SendOutcome::Complete);
    EXPECT_EQ(inject_mouse_button(platform, InputButton::X1, InputDirection::Up), SendOutcome::Complete);
    EXPECT_EQ(inject_wheel(platform, -1), SendOutcome::Complete);
    EXPECT_EQ(inject_motion(platform, 3, 2), SendOutcome::Complete);

    const std::vector<SeenEvent> events = wait_for_events(8);
    ASSERT_EQ(events.size(), 8u);
    struct Expected {
        SeenEvent::Source source;
        WPARAM message;
    };
    const Expected expected[] = {
        {SeenEvent::Source::Keyboard, WM_KEYDOWN}, {SeenEvent::Source::Keyboard, WM_KEYUP},
        {SeenEvent::Source::Keyboard, WM_KEYDOWN}, {SeenEvent::Source::Keyboard, WM_KEYUP},
        {SeenEvent::Source::Mouse, WM_XBUTTONDOWN}, {SeenEvent::Source::Mouse, WM_XBUTTONUP},
        {SeenEvent::Source::Mouse, WM_MOUSEWHEEL},  {SeenEvent::Source::Mouse, WM_MOUSEMOVE},
    };
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].source, expected[i].source) << i;
        EXPECT_EQ(events[i].message, expected[i].message) << i;
        EXPECT_TRUE(events[i].injected) << i;
        EXPECT_EQ(events[i].extra_info, own_input_marker) << i;
    }
    EXPECT_EQ(events[0].code, 135u);
    EXPECT_EQ(events[2].code, static_cast<DWORD>(VK_PACKET)); // a typed unit
    EXPECT_EQ(HIWORD(events[4].code), XBUTTON1);
    EXPECT_EQ(static_cast<short>(HIWORD(events[6].code)), -WHEEL_DELTA);
}

TEST_F(Win32Injection, CursorPlacementCarriesNoMarker) {
    HookThread hooks;
    ASSERT_TRUE(hooks.installed());
    place_cursor(platform, {37, 41});
    EXPECT_EQ(platform.cursor_pos(), (ScreenPoint{37, 41}));
    // A marked motion after the jump shows that the hook is listening; whatever the
    // system reported for the jump itself (it may report nothing) comes before it
    // and must not pass for the program's own input.
    EXPECT_EQ(inject_motion(platform, 1, 0), SendOutcome::Complete);
    std::vector<SeenEvent> events;
    const auto give_up = std::chrono::steady_clock::now() + 2s;
    do {
        events = wait_for_events(events.size() + 1);
    } while ((events.empty() || events.back().extra_info != own_input_marker) &&
             std::chrono::steady_clock::now() < give_up);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().extra_info, own_input_marker);
    EXPECT_EQ(events.back().point.x, 38);
    EXPECT_EQ(events.back().point.y, 41);
    for (std::size_t i = 0; i + 1 < events.size(); ++i) EXPECT_EQ(events[i].extra_info, 0u) << i;
}

TEST(Win32KeyLayout, TheRealLayoutAnswersAsTheFakeUsLayoutDoes) {
    // The test display has a US keyboard; the fake's rows (tests/engine) hold here.
    Win32Platform platform;
    EXPECT_EQ(platform.map_virtual_key('A', KeyMapping::VkToScan), 0x1Eu);
    EXPECT_EQ(platform.map_virtual_key('A', KeyMapping::VkToChar), static_cast<std::uint32_t>('A'));
    EXPECT_EQ(platform.map_virtual_key(0xBA, KeyMapping::VkToChar), static_cast<std::uint32_t>(';'));
    EXPECT_EQ(platform.map_virtual_key(0x2A, KeyMapping::ScanToVkEx), 160u);
    EXPECT_EQ(platform.map_virtual_key(0x1D, KeyMapping::ScanToVkEx), 162u);
    struct Row {
        VirtualKey key;
        const char* name;
    };
    const Row rows[] = {
        {65, "A"}, {98, "Num 2"}, {123, "F12"}, {135, "F24"}, {0xE8, "Key 0xE8"}, {165, "Alt Gr"},
        {0xBA, ";"}, {0xBF, "/"}, {0xDE, "'"}, {0xDB, "["},
    };
    for (const Row& row : rows) EXPECT_EQ(key_name(platform, row.key), row.name) << row.key;
}

} // namespace
} // namespace pentilay
