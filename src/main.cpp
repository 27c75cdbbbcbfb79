// Pentilay.exe: the program entry. It decides what this run is, creates, wires and
// runs; the modules hold the logic (win/startup.h has the whole order).

#include "app/app.h"
#include "lang/languages.h"
#include "model/state.h"
#include "win/command_line.h"
#include "win/install.h"
#include "win/startup.h"
#include "win/win32_app_services.h"
#include "win/win32_platform.h"

#include <windows.h>

namespace {

using namespace pentilay;

// The main window's App is made here: once, on the UI thread, after the window, the
// Engine's window handle and GUI context and the notification-area icon exist, and
// before the first frame. It lives as long as the process, like the Engine.
WindowHost::FrameFunction create_app(ProgramContext& program) {
    static Win32AppServices services(program.host, program.engine);
    AppContext context;
    context.engine = program.engine;
    context.services = &services;
    context.gui = program.host.gui_context();
    const std::shared_ptr<RepaintScheduler> scheduler = program.host.scheduler();
    context.repaint = GuiContext{[scheduler] { scheduler->request_repaint(); }, program.host.gui_context()};
    return app_frame(App::create(std::move(context)));
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const std::vector<std::wstring> arguments = command_line_arguments();
    const StartOptions options = read_start_options(arguments);

    // Everything shown from here on, message boxes included, is in the saved language.
    apply_saved_language(load_state().state.settings.language);

    switch (command_line_role(options)) {
    case CommandLineRole::Uninstaller: return run_uninstall_role();
    case CommandLineRole::Installer: return run_install_role(arguments);
    case CommandLineRole::Program: break;
    }

    enable_dpi_awareness();
    const std::optional<FirstInstance> instance = claim_single_instance(options);
    if (!instance) {
        wake_first_copy(InstanceNames{});
        return 0;
    }
    static Win32Platform platform; // lives until the process ends
    run_program(platform, *instance, options, create_app);
}
