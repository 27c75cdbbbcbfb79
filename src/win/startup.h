#pragma once
// What a run of Pentilay.exe is, and the program's start-up.
//
// Roles, in this order: uninstaller ("--uninstall"), command-line installer
// ("--install"), waker of the copy that already runs (the single-instance mutex
// exists), the program. Options match a whole argument exactly, case-sensitive,
// anywhere on the command line.
//
// The program's start-up (run_program), after main has set the language, turned on
// DPI awareness and won the mutex (which also made the Show and Quit events):
//
//   load_state_for_engine                         load_state, convert_legacy_key_macros;
//                                                 an idle run never rewrites the file
//   Engine::create with windows_detection_devices(), the key-macro index published,
//     the quit steps (stop runs; take the notification-area icon away)
//   "controleur", the hook slot, "hooks", "raccourcis-fenetre"
//                                                 each passed over when it cannot start
//   the main window, hidden with "--minimized", its drawn icon; the window handle and
//     the GUI context stored in the Engine
//   the Show/Quit listener                        the process ends when it cannot start
//   the notification-area icon
//   the App (ProgramContext -> its frame function), then the UI loop
//   Engine::quit when the loop returns            never a return from main under
//                                                 live threads
//
// The listener starts once the window exists (not before it, as it could): a Show that
// arrives during start-up then finds a window to show.

#include "platform/platform.h"
#include "win/single_instance.h"
#include "win/window_host.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pentilay {

class Engine;

struct StartOptions {
    bool uninstall = false;
    bool install = false;
    bool no_launch = false;
    bool after_install = false;
    bool minimized = false;
    friend bool operator==(const StartOptions&, const StartOptions&) = default;
};

StartOptions read_start_options(const std::vector<std::wstring>& arguments);

// The roles the options decide; whether a Program run only wakes the running copy is
// the single-instance mutex's answer.
enum class CommandLineRole { Uninstaller, Installer, Program };
CommandLineRole command_line_role(const StartOptions& options);

// The single-instance claim the options ask for: 50 tries 100 ms apart after an
// install, else one.
std::optional<FirstInstance> claim_single_instance(const StartOptions& options,
                                                   const InstanceNames& names = InstanceNames{});

// Per-monitor DPI awareness, version 2; a system that refuses it (Windows 10 before
// 1703, Wine) runs the program without it.
void enable_dpi_awareness();

// What the main window's App is made from (UI thread, for the life of the process).
// By the time the App is made, the Engine knows the window handle and the GUI
// context, and the notification-area icon exists.
struct ProgramContext {
    Platform& platform;
    std::shared_ptr<Engine> engine;
    WindowHost& host;
    StartOptions options;
};

// Makes the App once, after the window exists and before its first frame, and answers
// the function that draws each frame.
using AppCreator = std::function<WindowHost::FrameFunction(ProgramContext& program)>;

// The program's start-up and life; ends the process with exit code 0.
[[noreturn]] void run_program(Platform& platform, const FirstInstance& instance, const StartOptions& options,
                              const AppCreator& create_app);

} // namespace pentilay
