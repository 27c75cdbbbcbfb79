/*
 * Runs install, uninstall and the start-with-Windows setting by handing real Win32 objects to the
 * shared sequences. Each install or uninstall builds its own set of objects and freshly read
 * locations, so nothing is kept between calls.
 */
#include "win/install.h"

#include "shell/install.h"
#include "win/command_line.h"
#include "win/install_system.h"
#include "win/win32_platform.h"

namespace pentilay {

namespace {

// The Win32 side of every seam, for one install or uninstall.
struct Win32InstallSystem {
    Win32UserRegistry registry;
    Win32InstallFiles files;
    Win32ShortcutWriter shortcuts;
    Win32OtherCopies copies;
    MessageBoxDialog dialog;
    Win32Platform platform;
    // Declared last: members are initialised in order, and this one is built from the six above.
    InstallSystem seams{registry, files, shortcuts, copies, dialog, platform};
};

} // namespace

int run_install_role(const std::vector<std::wstring>& arguments) {
    Win32InstallSystem system;
    const AfterInstall after = has_arg(arguments, L"--no-launch") ? AfterInstall::no_launch : AfterInstall::launch;
    run_command_line_install(system.seams, current_install_locations(), after);
    return 0;
}

int run_uninstall_role() {
    Win32InstallSystem system;
    (void)run_uninstall(system.seams, current_install_locations());
    return 0;
}

Result<std::filesystem::path> install_running_program() {
    Win32InstallSystem system;
    return install(system.seams, current_install_locations(), Installer::running_program);
}

bool is_installed_copy() {
    const Result<std::filesystem::path> running = running_executable_path();
    // An unreadable own path counts as not installed.
    return running && same_path(running.value(), installed_exe_path());
}

bool run_value_present() { return pentilay::run_value_present(Win32UserRegistry{}); }

void apply_run_at_startup(bool enable) {
    Win32UserRegistry registry;
    const Result<std::filesystem::path> running = running_executable_path();
    // When the own path cannot be read an empty one is passed, so switching off still goes
    // through.
    set_run_value(registry, running ? running.value() : std::filesystem::path(), enable);
}

} // namespace pentilay
