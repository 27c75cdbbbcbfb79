/*
 * Uses a named mutex to let one copy of the program run as the first, and two named events to
 * reach it. The events created by a successful claim feed the listener, which turns each one into
 * a callback.
 */
#include "win/single_instance.h"

#include <system_error>
#include <thread>

namespace pentilay {

namespace {

// Auto-reset, not signalled, no security attributes; the handle is not tested.
HANDLE create_event(const std::wstring& name) { return CreateEventW(nullptr, FALSE, FALSE, name.c_str()); }

} // namespace

std::optional<FirstInstance> claim_single_instance(const InstanceNames& names, int tries,
                                                   std::chrono::milliseconds pause) {
    for (int attempt = 0; attempt < tries; ++attempt) {
        const HANDLE mutex = CreateMutexW(nullptr, FALSE, names.mutex.c_str());
        // An existing mutex also yields a valid handle, so only the last error tells the cases
        // apart, read before another call replaces it.
        const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
        if (mutex != nullptr && !existed) return FirstInstance{mutex, create_event(names.show), create_event(names.quit)};
        // Left open, this handle would itself keep the mutex existing, and every later try would
        // fail.
        if (mutex != nullptr) CloseHandle(mutex);
        if (pause.count() > 0) Sleep(static_cast<DWORD>(pause.count()));
    }
    return std::nullopt;
}

WakeCalls system_wake_calls() {
    return {[] { AllowSetForegroundWindow(ASFW_ANY); }, [](const std::wstring& event) { signal_named_event(event); }};
}

void wake_first_copy(const InstanceNames& names, const WakeCalls& calls) {
    // Permission comes first, as the first copy may try to raise its window the moment the event
    // is set.
    calls.allow_set_foreground();
    calls.set_event(names.show);
}

void run_instance_listener(HANDLE show, HANDLE quit, const std::function<void()>& on_show,
                           const std::function<void()>& on_quit) {
    const HANDLE events[2] = {show, quit};
    for (;;) {
        switch (WaitForMultipleObjects(2, events, FALSE, INFINITE)) {
        case WAIT_OBJECT_0: on_show(); break;
        case WAIT_OBJECT_0 + 1: on_quit(); break;
        default: return; // invalid handles, or the wait itself failed
        }
    }
}

bool start_instance_listener(HANDLE show, HANDLE quit, std::function<void()> on_show, std::function<void()> on_quit) {
    try {
        // The detached thread outlives this call, so it owns the callbacks; both handles must stay
        // open while it waits.
        std::thread([show, quit, on_show = std::move(on_show), on_quit = std::move(on_quit)] {
            run_instance_listener(show, quit, on_show, on_quit);
        }).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

} // namespace pentilay
