// Pentilay.exe: the program entry. It creates, wires and runs; the modules hold the logic.

#include "win/command_line.h"
#include "win/install.h"
#include "win/win32_platform.h"
#include "win/window_host.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    using namespace pentilay;
    const std::vector<std::wstring> arguments = command_line_arguments();
    if (has_arg(arguments, L"--uninstall")) return run_uninstall_role();
    if (has_arg(arguments, L"--install")) return run_install_role(arguments);

    // Per-monitor DPI awareness, version 2; a system that refuses it (Windows 10
    // before 1703, Wine) runs the program without it.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);

    static Win32Platform platform; // lives until the process ends
    WindowOptions options;
    options.visible = !has_arg(arguments, L"--minimized");
    WindowHost host(platform, options);
    std::wstring error;
    if (host.create(error)) host.run([](FrameContext&) {});
    return 0;
}
