#pragma once
// One running copy per desktop, and how other copies reach it.
//
//   "Local\PentilaySingleInstance"  mutex, not owned: exists while the first copy runs;
//                                   its handle is never closed
//   "Local\PentilayShow"            auto-reset event: a second copy sets it, the first
//                                   shows and raises its window
//   "Local\PentilayQuit"            auto-reset event: install and uninstall set it, the
//                                   running copy saves and ends
//
// The first copy creates both events as soon as it holds the mutex, before it builds
// anything else, so that a Show or Quit sent while it starts is kept by the event
// until the listener takes it.
//
// Tests pass names of their own, so that they meet neither a running program nor
// each other.

#include "win/install_system.h" // the names, signal_named_event

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace pentilay {

struct InstanceNames {
    std::wstring mutex{single_instance_mutex_name};
    std::wstring show{show_event_name};
    std::wstring quit{quit_event_name};
};

// What the first copy holds for the rest of its life. The handles are not closed by
// the program (tests close them).
struct FirstInstance {
    HANDLE mutex = nullptr;
    HANDLE show = nullptr; // may be null: CreateEventW's failure is not reported
    HANDLE quit = nullptr;
};

// Tries to become the first copy: up to `tries` times, sleeping `pause` (unless 0)
// after every failed try, the last one included (the copy an installer starts waits
// that way for the old copy to end). A try succeeds when
// CreateMutexW gives a handle to a mutex that did not exist yet; a handle to an
// existing one is closed. On success the events are created at once.
std::optional<FirstInstance> claim_single_instance(const InstanceNames& names, int tries,
                                                   std::chrono::milliseconds pause);

// The calls with which a second copy wakes the first, in their order (tests record
// them): the first copy may only come to the front when this one lets it.
struct WakeCalls {
    std::function<void()> allow_set_foreground; // AllowSetForegroundWindow(ASFW_ANY)
    std::function<void(const std::wstring& event)> set_event;
};
WakeCalls system_wake_calls();
// Wakes the running copy: lets any process take the foreground, then sets the Show
// event (which may not exist: then nothing happens).
void wake_first_copy(const InstanceNames& names, const WakeCalls& calls = system_wake_calls());

// The instance listener's body: waits for either event without a time-out; Show runs
// `on_show` and waits again, Quit runs `on_quit` (which ends the process in the
// program). Any other answer (invalid handles among them) ends the loop and returns.
void run_instance_listener(HANDLE show, HANDLE quit, const std::function<void()>& on_show,
                           const std::function<void()>& on_quit);
// Starts the listener on a new, unnamed thread that is never joined; false when the
// thread could not be started.
bool start_instance_listener(HANDLE show, HANDLE quit, std::function<void()> on_show, std::function<void()> on_quit);

} // namespace pentilay
