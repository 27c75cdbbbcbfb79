// The host of the recording, shortcut and key-macro end-to-end cases: builds the
// Engine on the real platform and starts its threads as the program does (controller,
// hook slot, hooks, poller), without a main window, then writes what the engine holds
// to a log file whenever the status line changes:
//
//   status <text>
//   action <kind> <fields...>      one line per action of the main macro
//   end
//
// Two key macros are bound: L (swallowed) presses Z, waits 20 s and taps Y; J (passed
// through) taps X.
//
//   engine_host.exe LOG-FILE
// Ends after three minutes; the case ends it sooner.

#include "engine/engine.h"
#include "hook/input_hooks.h"
#include "hook/run_control.h"
#include "win/hook_thread.h"
#include "win/win32_platform.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

using namespace pentilay;

const char* mode_name(ClickMode mode) {
    switch (mode) {
    case ClickMode::Click: return "Click";
    case ClickMode::Double: return "Double";
    case ClickMode::Press: return "Press";
    case ClickMode::Release: return "Release";
    }
    return "?";
}

const char* mode_name(KeyMode mode) {
    switch (mode) {
    case KeyMode::Tap: return "Tap";
    case KeyMode::Press: return "Press";
    case KeyMode::Release: return "Release";
    }
    return "?";
}

void write_action(std::FILE* out, const Action& action) {
    if (const auto* click = std::get_if<Action::Click>(&action.value)) {
        const Point pos = click->pos.value_or(Point{});
        std::fprintf(out, "action Click %d %s %d %d\n", static_cast<int>(click->button), mode_name(click->mode), pos.x,
                     pos.y);
    } else if (const auto* key = std::get_if<Action::Key>(&action.value)) {
        std::fprintf(out, "action Key %u %s\n", key->keys.empty() ? 0u : key->keys[0], mode_name(key->mode));
    } else if (const auto* path = std::get_if<Action::Path>(&action.value)) {
        const PathPoint last = path->points.empty() ? PathPoint{} : path->points.back();
        std::fprintf(out, "action Path %zu %d %d\n", path->points.size(), last.x, last.y);
    } else if (const auto* wait = std::get_if<Action::Wait>(&action.value)) {
        std::fprintf(out, "action Wait %llu\n", static_cast<unsigned long long>(wait->ms));
    } else {
        std::fprintf(out, "action %s\n", std::string(action.kind_name()).c_str());
    }
}

void write_log(const wchar_t* path, const std::string& status, const ActionList& actions) {
    const std::wstring temporary = std::wstring(path) + L".tmp";
    std::FILE* out = _wfopen(temporary.c_str(), L"wb");
    if (out == nullptr) return;
    std::fprintf(out, "status %s\n", status.c_str());
    for (const Action& action : actions) write_action(out, action);
    std::fprintf(out, "end\n");
    std::fclose(out);
    MoveFileExW(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING);
}

KeyMacro key_macro(VirtualKey key, bool pass_through, ActionList actions) {
    KeyMacro bound;
    bound.keys = {key};
    bound.pass_through = pass_through;
    bound.macros.push_back({"case", std::move(actions)});
    return bound;
}

Action tap(VirtualKey key) { return {Action::Key{{key}, KeyMode::Tap, 0}}; }

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    static Win32Platform platform;
    State state;
    state.key_macros.list.push_back(
        key_macro(76, false, {{Action::Key{{90}, KeyMode::Press, 0}}, {Action::Wait{20000, 0}}, tap(89)}));
    state.key_macros.list.push_back(key_macro(74, true, {tap(88)}));
    auto [engine, commands] = Engine::create(platform, std::move(state));
    publish_key_macros(*engine);

    start_controller_thread(std::move(commands), engine);
    hook_engine().fill(engine);
    start_hook_thread();
    start_shortcut_poller_thread(engine);

    std::string shown;
    for (int tick = 0; tick < 3 * 60 * 20; ++tick) {
        const std::string status = engine->status.get();
        if (status != shown) {
            write_log(argv[1], status, engine->actions.get());
            shown = status;
        }
        Sleep(50);
    }
    return 0;
}
