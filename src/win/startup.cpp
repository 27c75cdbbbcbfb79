#include "win/startup.h"

#include "engine/engine.h"
#include "hook/input_hooks.h"
#include "hook/run_control.h"
#include "model/state.h"
#include "win/app_icon_handle.h"
#include "win/command_line.h"
#include "win/detection_devices.h"
#include "win/hook_thread.h"
#include "win/tray_icon.h"

#include <cstdlib>

namespace pentilay {

StartOptions read_start_options(const std::vector<std::wstring>& arguments) {
    StartOptions options;
    options.uninstall = has_arg(arguments, L"--uninstall");
    options.install = has_arg(arguments, L"--install");
    options.no_launch = has_arg(arguments, L"--no-launch");
    options.after_install = has_arg(arguments, L"--after-install");
    options.minimized = has_arg(arguments, L"--minimized");
    return options;
}

CommandLineRole command_line_role(const StartOptions& options) {
    if (options.uninstall) return CommandLineRole::Uninstaller;
    if (options.install) return CommandLineRole::Installer;
    return CommandLineRole::Program;
}

std::optional<FirstInstance> claim_single_instance(const StartOptions& options, const InstanceNames& names) {
    using std::chrono::milliseconds;
    return options.after_install ? claim_single_instance(names, 50, milliseconds(100))
                                 : claim_single_instance(names, 1, milliseconds(0));
}

void enable_dpi_awareness() { SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2); }

void run_program(Platform& platform, const FirstInstance& instance, const StartOptions& options,
                 const AppCreator& create_app) {
    auto [engine, commands] = Engine::create(platform, load_state_for_engine(), windows_detection_devices());
    publish_key_macros(*engine);
    // The engine lives until the process ends: its own steps may hold it plainly.
    Engine* const ending = engine.get();
    engine->set_quit_step(QuitStep::StopRuns, [ending] { stop_everything(*ending); });
    engine->set_quit_step(QuitStep::BeforeExit, [] { remove_tray_icon_anywhere(); });
    // Ending the process through the C runtime (ExitProcess) still runs every DLL's
    // detach code and, under Wine, the system libraries' exit handlers, while the other
    // threads are cut off wherever they were; that once ended a quit in a crash. The
    // state is saved and flushed by now: nothing else needs to run.
    engine->set_quit_step(QuitStep::EndProcess, [] { TerminateProcess(GetCurrentProcess(), 0); });

    start_controller_thread(std::move(commands), engine);
    hook_engine().fill(engine);
    start_hook_thread();
    start_shortcut_poller_thread(engine);

    WindowOptions window;
    window.visible = !options.minimized;
    WindowHost host(platform, window);
    std::wstring error;
    if (!host.create(error)) engine->quit();
    set_window_icon(host.window());
    engine->main_window.store(reinterpret_cast<std::uintptr_t>(host.window()));
    std::shared_ptr<RepaintScheduler> scheduler = host.scheduler();
    engine->store_gui_context({[scheduler] { scheduler->request_repaint(); }, host.gui_context()});

    if (!start_instance_listener(
            instance.show, instance.quit, [engine] { engine->show_window(); }, [engine] { engine->quit(); })) {
        engine->quit();
    }
    create_tray_icon(engine);

    ProgramContext program{platform, engine, host, options};
    const WindowHost::FrameFunction frame = create_app(program);
    host.run(frame);
    engine->quit();
}

} // namespace pentilay
