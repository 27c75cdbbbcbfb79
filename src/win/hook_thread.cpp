/*
 * Takes in keyboard and mouse input system-wide and hands it to the engine's InputHooks as plain
 * records. One thread installs both hooks, owns the raw-input window and pumps the messages that
 * the three callbacks and both timers depend on, so anything that blocks its loop also holds up
 * input. The timers repair what got lost: the slower one renews the hooks, the faster one the raw
 * mouse registration. The start functions at the end run this loop and two engine loops on
 * detached threads.
 */
#include "win/hook_thread.h"

#include "hook/input_hooks.h"
#include "hook/run_control.h"
#include "hook/shortcut_poller.h"

#include <windows.h>

#include <system_error>
#include <thread>
#include <utility>

namespace pentilay {

namespace {

constexpr UINT kWatchdogMs = 1000;
constexpr UINT kRawInputCheckMs = 250;
// The allowed lag, in milliseconds, of the last hook event behind the last system input: 1500
// still passes, 1501 renews the hooks.
constexpr LONG kHooksLostAfterMs = 1500;
constexpr wchar_t kRawInputClass[] = L"PentilayRawInput";

// The system tick of the last event either hook received; the hooks and the watchdog
// run on the same thread, so a plain value serves.
DWORD last_hook_event_tick = 0;

DWORD last_input_tick() {
    LASTINPUTINFO info{sizeof(info), 0};
    return GetLastInputInfo(&info) ? info.dwTime : GetTickCount();
}

// Thread "hooks".
LRESULT CALLBACK keyboard_hook_proc(int code, WPARAM wparam, LPARAM lparam) {
    InputHooks* hooks = hook_engine().hooks();
    // A negative code must be passed on without reading lparam, so this test comes before the
    // cast.
    if (code < 0 || hooks == nullptr) return CallNextHookEx(nullptr, code, wparam, lparam);
    const auto& info = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lparam);
    last_hook_event_tick = info.time;
    // Keys pressed while Alt is held arrive as WM_SYSKEYDOWN, so both messages count as down; the
    // remaining ones count as a release.
    const KeyHookEvent event{info.vkCode, wparam == WM_KEYDOWN || wparam == WM_SYSKEYDOWN,
                             (info.flags & LLKHF_INJECTED) != 0, static_cast<std::uint64_t>(info.dwExtraInfo)};
    // A nonzero answer stops the key here: the window it was meant for never gets it.
    if (hooks->on_key(event) == HookVerdict::Swallow) return 1;
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

// A message without a case of its own, such as the horizontal wheel's, becomes Other and still
// reaches on_mouse.
MouseMessage mouse_message(WPARAM message) {
    switch (message) {
    case WM_MOUSEMOVE: return MouseMessage::Move;
    case WM_LBUTTONDOWN: return MouseMessage::LeftDown;
    case WM_LBUTTONUP: return MouseMessage::LeftUp;
    case WM_RBUTTONDOWN: return MouseMessage::RightDown;
    case WM_RBUTTONUP: return MouseMessage::RightUp;
    case WM_MBUTTONDOWN: return MouseMessage::MiddleDown;
    case WM_MBUTTONUP: return MouseMessage::MiddleUp;
    case WM_XBUTTONDOWN: return MouseMessage::XDown;
    case WM_XBUTTONUP: return MouseMessage::XUp;
    case WM_MOUSEWHEEL: return MouseMessage::Wheel;
    default: return MouseMessage::Other;
    }
}

// Thread "hooks". Never swallows.
LRESULT CALLBACK mouse_hook_proc(int code, WPARAM wparam, LPARAM lparam) {
    InputHooks* hooks = hook_engine().hooks();
    if (code < 0 || hooks == nullptr) return CallNextHookEx(nullptr, code, wparam, lparam);
    const auto& info = *reinterpret_cast<const MSLLHOOKSTRUCT*>(lparam);
    last_hook_event_tick = info.time;
    // mouseData goes on undecoded: its high word holds the wheel delta or the X button number,
    // depending on the message.
    hooks->on_mouse({mouse_message(wparam), {info.pt.x, info.pt.y}, static_cast<std::uint32_t>(info.mouseData),
                     (info.flags & LLMHF_INJECTED) != 0, static_cast<std::uint64_t>(info.dwExtraInfo)});
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

// Thread "hooks".
LRESULT CALLBACK raw_input_wndproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    InputHooks* hooks = hook_engine().hooks();
    if (message == WM_INPUT && hooks != nullptr && hooks->engine().recording.load()) {
        RAWINPUT input{};
        UINT size = sizeof(input);
        const UINT read = GetRawInputData(reinterpret_cast<HRAWINPUT>(lparam), RID_INPUT, &input, &size,
                                          sizeof(RAWINPUTHEADER));
        // GetRawInputData answers -1 as an unsigned number on failure, so testing for 0 alone
        // would let an unfilled record through.
        if (read != 0 && read != static_cast<UINT>(-1) && input.header.dwType == RIM_TYPEMOUSE) {
            const RAWMOUSE& mouse = input.data.mouse;
            // With the absolute flag set, lLastX and lLastY are a position; without it they are a
            // movement since the last report.
            hooks->on_raw_motion({(mouse.usFlags & MOUSE_MOVE_ABSOLUTE) != 0, mouse.lLastX, mouse.lLastY,
                                  static_cast<std::uint64_t>(mouse.ulExtraInformation)});
        }
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

struct HookPair {
    HHOOK keyboard = nullptr;
    HHOOK mouse = nullptr;
};

// Thread id 0 covers all threads of the desktop. The system calls both procedures on the thread
// that installs them, so that thread must keep a message loop running. A hook that could not be
// set is a null handle, which remove_hooks skips.
HookPair install_low_level_hooks() {
    const HINSTANCE module = GetModuleHandleW(nullptr);
    return {SetWindowsHookExW(WH_KEYBOARD_LL, keyboard_hook_proc, module, 0),
            SetWindowsHookExW(WH_MOUSE_LL, mouse_hook_proc, module, 0)};
}

void remove_hooks(const HookPair& hooks) {
    if (hooks.keyboard != nullptr) UnhookWindowsHookEx(hooks.keyboard);
    if (hooks.mouse != nullptr) UnhookWindowsHookEx(hooks.mouse);
}

// A process has one raw-input registration per device kind, so other code in it can replace this
// one. Returns early when the mouse (usage page 1, usage 2) still points at this window as an
// input sink; otherwise, or when the list cannot be read, registers it again.
void ensure_raw_mouse_registered(HWND window) {
    if (window == nullptr) return;
    RAWINPUTDEVICE devices[8]{};
    UINT count = 8;
    const UINT listed = GetRegisteredRawInputDevices(devices, &count, sizeof(RAWINPUTDEVICE));
    if (listed != static_cast<UINT>(-1)) {
        for (UINT i = 0; i < listed; ++i) {
            const RAWINPUTDEVICE& device = devices[i];
            if (device.usUsagePage == 1 && device.usUsage == 2 && device.hwndTarget == window &&
                (device.dwFlags & RIDEV_INPUTSINK) != 0) {
                return;
            }
        }
    }
    const RAWINPUTDEVICE mouse{1, 2, RIDEV_INPUTSINK, window};
    RegisterRawInputDevices(&mouse, 1, sizeof(mouse));
}

HWND create_raw_input_window() {
    const HINSTANCE module = GetModuleHandleW(nullptr);
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = raw_input_wndproc;
    window_class.hInstance = module;
    window_class.lpszClassName = kRawInputClass;
    RegisterClassExW(&window_class);
    return CreateWindowExW(0, kRawInputClass, kRawInputClass, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, module, nullptr);
}

// Names the calling thread for debuggers and crash reports; nothing when the system
// has no thread names. Looked up at run time: the cross compiler's headers lack it.
void name_this_thread(const wchar_t* name) {
    using SetThreadDescriptionFn = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    const FARPROC found = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription");
    if (found == nullptr) return;
    const auto set = reinterpret_cast<SetThreadDescriptionFn>(reinterpret_cast<void (*)()>(found));
    set(GetCurrentThread(), name);
}

// The thread is detached, so the body must own all it uses. The name is kept as a bare pointer and
// has to outlive the start, as a string literal does.
template <typename Body> bool start_named(const wchar_t* name, Body body) {
    try {
        std::thread([name, body = std::move(body)]() mutable {
            name_this_thread(name);
            body();
        }).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

} // namespace

void run_hook_thread() {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    HookPair hooks = install_low_level_hooks();
    const HWND raw_window = create_raw_input_window();
    ensure_raw_mouse_registered(raw_window);
    const UINT_PTR watchdog = SetTimer(nullptr, 0, kWatchdogMs, nullptr);
    // Starts from the real last input: left at 0, the first check would see a gap as long as the
    // system's uptime and renew the hooks for nothing.
    last_hook_event_tick = last_input_tick();
    const UINT_PTR raw_check = SetTimer(nullptr, 0, kRawInputCheckMs, nullptr);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Timers made without a window post WM_TIMER with a null hwnd and their id in wParam;
        // dispatching would reach no window procedure, so they are handled here.
        if (message.message == WM_TIMER && message.hwnd == nullptr) {
            if (message.wParam == raw_check) {
                ensure_raw_mouse_registered(raw_window);
            } else if (message.wParam == watchdog) {
                // The system silently drops a hook that answers too slowly: input it saw
                // well after the last event the hooks got means they are gone.
                const DWORD tick = last_input_tick();
                // The signed difference survives the tick counter's wrap: from 0xFFFFFF00 to
                // 0x00000600 it is 0x700, or 1792 ms, and renews. An input tick slightly older
                // than the last hook event gives a negative gap and does nothing.
                if (static_cast<LONG>(tick - last_hook_event_tick) > kHooksLostAfterMs) {
                    // The new pair goes in before the old one comes out, which leaves no gap
                    // between them; the tick is then moved up so the same input does not trigger
                    // another renewal.
                    const HookPair fresh = install_low_level_hooks();
                    remove_hooks(hooks);
                    hooks = fresh;
                    last_hook_event_tick = tick;
                }
            }
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool start_controller_thread(CommandReceiver commands, std::shared_ptr<Engine> engine) {
    // Holding the receiver through a shared_ptr lets the lambda move it out although its captures
    // are const. It is emptied by that move, so the body can run only once.
    auto receiver = std::make_shared<CommandReceiver>(std::move(commands));
    return start_named(L"controleur", [receiver, engine]() { run_controller(std::move(*receiver), engine); });
}

bool start_hook_thread() { return start_named(L"hooks", [] { run_hook_thread(); }); }

bool start_shortcut_poller_thread(std::shared_ptr<Engine> engine) {
    return start_named(L"raccourcis-fenetre", [engine]() { run_shortcut_poller(engine); });
}

} // namespace pentilay
