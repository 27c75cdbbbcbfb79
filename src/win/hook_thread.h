#pragma once
// The thread "hooks": the low-level keyboard and mouse hooks and the message-only
// raw-input window, and the engine threads' start with their names.
//
//   run_hook_thread
//     time-critical priority
//     WH_KEYBOARD_LL + WH_MOUSE_LL, module of the executable, all threads
//     message-only window "PentilayRawInput", raw mouse input as an input sink
//     timers: 1000 ms watchdog (hooks lost? install a new pair), 250 ms raw input
//     message loop until the process ends
//
// The procedures only copy each event into a plain record for InputHooks
// (hook/input_hooks.h) and answer the system; while `hook_engine()` is empty they pass
// everything on untouched, so input works normally during start-up.

#include "engine/engine.h"

#include <memory>

namespace pentilay {

// Body of the thread "hooks"; returns only when its message loop ends.
void run_hook_thread();

// Each starts its thread under its name and never joins it; false when the thread
// could not be made (start-up goes on without it).
bool start_controller_thread(CommandReceiver commands, std::shared_ptr<Engine> engine); // "controleur"
bool start_hook_thread();                                                               // "hooks"
bool start_shortcut_poller_thread(std::shared_ptr<Engine> engine);                      // "raccourcis-fenetre"

} // namespace pentilay
