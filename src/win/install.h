#pragma once
// Self-install, uninstall and start with Windows for this user and this process: the
// sequences of shell/install.h over the Win32 seams of win/install_system.h.
//
// Callers:
//   main, after the saved language is current and before anything else:
//       if (has_arg(arguments, L"--uninstall")) return run_uninstall_role();
//       if (has_arg(arguments, L"--install")) return run_install_role(arguments);
//   App::new: is_installed_copy(), run_value_present()
//   App::install_on_this_pc: install_running_program(), then (on success) save the
//       state, launch_installed_copy(installed_exe_path()), quit
//   Settings' "Launch at startup": apply_run_at_startup(on), then run_value_present()
//
// All of it runs on the calling thread and may block it: up to about 5 s while the
// executable is copied, up to 10 s while a quitting copy ends.

#include "platform/result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace pentilay {

// "--install" with or without "--no-launch": installs, tells the user of a failure
// ("Installation failed: {}"), starts the installed copy unless "--no-launch". The
// process's exit code, always 0.
int run_install_role(const std::vector<std::wstring>& arguments);

// "--uninstall": asks, and on Yes removes everything and says what was removed. The
// process's exit code, always 0; the caller returns it at once.
int run_uninstall_role();

// The install from inside the running program: the installed executable's path, or
// the error text to show as "Installation failed: {}".
Result<std::filesystem::path> install_running_program();

// Whether this executable is the installed one.
bool is_installed_copy();

// Whether the Run value exists and reads as a string.
bool run_value_present();

// Writes the Run value for this executable, or deletes it.
void apply_run_at_startup(bool enable);

} // namespace pentilay
