// Start-up to the first frame under Wine: the program's own start-up (win/startup.h)
// with an App that notes the time of its first two frames and ends the process. The
// second frame's start means that the first one has been drawn and presented.
//
//   startup_wine.exe            runs the measurement in child processes and prints
//                               the figures (median and worst of 5 starts each)
//   startup_wine.exe --child F  one start; writes its figures to the file F
//
// Each child gets a data folder of its own (APPDATA): first none (the default state),
// then a state file of 100,000 actions. The figures are milliseconds since the
// child's process was created (in-process) and since the parent started it
// (launch), which includes Wine's process start.
// The instance names are the benchmark's, so a running Pentilay does not interfere.
// scripts/bench.sh runs it in a Wine virtual desktop: without a window manager, Wine
// holds every process start for 2 s while the previous one's windows go.

#include "lang/languages.h"
#include "model/state.h"
#include "win/startup.h"
#include "win/win32_platform.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace pentilay;

double ms_since_process_creation() {
    FILETIME created{}, exited{}, kernel{}, user{};
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    const auto ticks = [](FILETIME time) {
        return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    return static_cast<double>(ticks(now) - ticks(created)) / 10000.0; // 100 ns ticks
}

[[noreturn]] void run_child(const std::wstring& figures_file) {
    apply_saved_language(load_state().state.settings.language);
    enable_dpi_awareness();
    const InstanceNames names{L"Local\\PentilayBenchInstance", L"Local\\PentilayBenchShow", L"Local\\PentilayBenchQuit"};
    const std::optional<FirstInstance> instance = claim_single_instance(names, 1, std::chrono::milliseconds(0));
    if (!instance) std::_Exit(1);
    static Win32Platform platform;
    static double first_frame = 0;
    run_program(platform, *instance, StartOptions{}, [figures_file](ProgramContext& program) {
        return [figures_file, &program](FrameContext& frame) {
            if (first_frame == 0) {
                first_frame = ms_since_process_creation();
                program.host.scheduler()->request_repaint();
                return;
            }
            const double second_frame = ms_since_process_creation();
            if (std::FILE* out = _wfopen(figures_file.c_str(), L"wb")) {
                std::fprintf(out, "%.1f %.1f %llu\n", first_frame, second_frame,
                             static_cast<unsigned long long>(frame.frame_number));
                std::fclose(out);
            }
            std::_Exit(0);
        };
    });
}

struct Figures {
    double in_process = 0; // process creation -> first frame presented
    double launch = 0;     // CreateProcess -> first frame presented
};

std::optional<Figures> run_one(const std::wstring& self, const std::filesystem::path& folder) {
    const std::filesystem::path figures_file = folder / "figures.txt";
    std::filesystem::remove(figures_file);
    SetEnvironmentVariableW(L"APPDATA", folder.wstring().c_str());
    std::wstring line = L"\"" + self + L"\" --child \"" + figures_file.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    FILETIME launched{};
    GetSystemTimePreciseAsFileTime(&launched);
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        return std::nullopt;
    }
    WaitForSingleObject(process.hProcess, 60000);
    FILETIME created{}, exited{}, kernel{}, user{};
    GetProcessTimes(process.hProcess, &created, &exited, &kernel, &user);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::FILE* in = _wfopen(figures_file.wstring().c_str(), L"rb");
    if (in == nullptr) return std::nullopt;
    double first = 0, second = 0;
    unsigned long long frame = 0;
    const int read = std::fscanf(in, "%lf %lf %llu", &first, &second, &frame);
    std::fclose(in);
    if (read != 3) return std::nullopt;
    const auto ticks = [](FILETIME time) {
        return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    const double creation_after_launch = static_cast<double>(ticks(created) - ticks(launched)) / 10000.0;
    return Figures{second, creation_after_launch + second};
}

void measure(const wchar_t* self, const char* what, const std::filesystem::path& folder) {
    std::vector<double> in_process, launch;
    for (int i = 0; i < 5; ++i) {
        const std::optional<Figures> figures = run_one(self, folder);
        if (!figures) {
            std::printf("%s: a start failed\n", what);
            return;
        }
        in_process.push_back(figures->in_process);
        launch.push_back(figures->launch);
    }
    const auto print = [](const char* name, std::vector<double>& values) {
        std::sort(values.begin(), values.end());
        std::printf("  %s_ms: median=%.1f max=%.1f\n", name, values[values.size() / 2], values.back());
    };
    std::printf("%s, start-up to the first frame presented (5 starts):\n", what);
    print("in_process", in_process);
    print("launch", launch);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wstring(argv[1]) == L"--child") run_child(argv[2]);

    const std::filesystem::path base = std::filesystem::temp_directory_path() / "pentilay-startup-bench";
    std::filesystem::remove_all(base);
    const std::filesystem::path empty = base / "empty";
    const std::filesystem::path large = base / "large";
    std::filesystem::create_directories(empty);
    std::filesystem::create_directories(large);
    measure(argv[0], "no state file", empty);

    State state;
    for (std::uint32_t i = 0; i < 100000; ++i) {
        if (i % 3 == 0) state.actions.push_back({Action::Wait{i % 5000, 0}});
        if (i % 3 == 1) state.actions.push_back({Action::Key{{static_cast<std::uint16_t>(0x41 + i % 26)}, KeyMode::Tap, 20}});
        if (i % 3 == 2) state.actions.push_back({Action::Click{MouseButton::Left, ClickMode::Click, Point{100, 200}, 0}});
    }
    SetEnvironmentVariableW(L"APPDATA", large.wstring().c_str());
    save_state(state);
    measure(argv[0], "a state file of 100,000 actions", large);
    std::filesystem::remove_all(base);
    return 0;
}
