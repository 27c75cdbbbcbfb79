// The keyboard and mouse hooks' decision path, natively through the platform seam
// (the real clock, no Win32): the work InputHooks does for each event, which the
// system waits for inside its input path.
//
// Keyboard: a press and a release of Q, which is no shortcut. With 1,000 key macros
// "spread", they are bound to Ctrl, Alt, Shift or Win combinations of 250 keys, four of
// them hold Q with a modifier that is not down; "on the key", every one of them holds
// Q together with other keys that are not down, so all 1,000 are candidates of each
// press and none matches (the look-up of key sets then decides). Then the press passes
// and, while recording, is recorded. Mouse: moves to a new position each time.
//
// Each event is timed on its own; the counters are the median, the 99.9th percentile
// and the worst time per event, in nanoseconds. Goal: median under 1 us and 99.9th
// percentile under 20 us with 1,000 key macros.

#include "engine/engine.h"
#include "hook/input_hooks.h"
#include "hook/run_control.h"
#include "platform/native_clock_platform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using namespace pentilay;

constexpr VirtualKey key_q = 81;

enum class Binding { Spread, OnTheKey };

State state_with_key_macros(int count, Binding binding) {
    constexpr std::array<VirtualKey, 4> modifiers{vk::ctrl, vk::alt, vk::shift, vk::left_windows};
    State state;
    for (int i = 0; i < count; ++i) {
        KeyMacro key_macro;
        switch (binding) {
        case Binding::Spread:
            key_macro.keys = {modifiers[i % 4], static_cast<VirtualKey>(0x05 + i / 4)};
            break;
        case Binding::OnTheKey:
            key_macro.keys = {key_q, static_cast<VirtualKey>(0x30 + i % 10), static_cast<VirtualKey>(0x41 + i / 10 % 26),
                              static_cast<VirtualKey>(0x70 + i / 260)};
            break;
        }
        key_macro.macros.push_back({"m", {{Action::Wait{10, 0}}}});
        state.key_macros.list.push_back(std::move(key_macro));
    }
    return state;
}

enum class Device { Keyboard, Mouse };

void hook_events(benchmark::State& state, Device device, int key_macros, Binding binding, bool recording) {
    static NativeClockPlatform platform;
    auto [engine, commands] = Engine::create(platform, state_with_key_macros(key_macros, binding));
    publish_key_macros(*engine);
    InputHooks hooks(engine);
    if (recording) start_recording(*engine);

    constexpr int batch = 1000;
    std::vector<std::int64_t> times;
    times.reserve(1 << 20);
    std::int32_t x = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) {
            const auto start = std::chrono::steady_clock::now();
            if (device == Device::Keyboard) {
                benchmark::DoNotOptimize(hooks.on_key({key_q, i % 2 == 0, false, 0}));
            } else {
                hooks.on_mouse({MouseMessage::Move, {++x % 1000, 500}, 0, false, 0});
            }
            const auto end = std::chrono::steady_clock::now();
            if (times.size() < times.capacity()) times.push_back((end - start).count());
        }
        state.PauseTiming(); // keep the recording's list within its reserved room
        engine->events.with_locked([](std::vector<InputEvent>& events) { events.clear(); });
        engine->move_times.with_locked([](std::deque<Instant>& moves) { moves.clear(); });
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * batch);
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    const auto at = [&](double fraction) {
        return static_cast<double>(times[std::min(times.size() - 1, static_cast<std::size_t>(fraction * times.size()))]);
    };
    state.counters["median_ns"] = at(0.5);
    state.counters["p999_ns"] = at(0.999);
    state.counters["max_ns"] = static_cast<double>(times.back());
}

BENCHMARK_CAPTURE(hook_events, keyboard_0_key_macros_idle, Device::Keyboard, 0, Binding::Spread, false);
BENCHMARK_CAPTURE(hook_events, keyboard_0_key_macros_recording, Device::Keyboard, 0, Binding::Spread, true);
BENCHMARK_CAPTURE(hook_events, keyboard_1000_spread_idle, Device::Keyboard, 1000, Binding::Spread, false);
BENCHMARK_CAPTURE(hook_events, keyboard_1000_spread_recording, Device::Keyboard, 1000, Binding::Spread, true);
BENCHMARK_CAPTURE(hook_events, keyboard_1000_on_the_key_idle, Device::Keyboard, 1000, Binding::OnTheKey, false);
BENCHMARK_CAPTURE(hook_events, keyboard_1000_on_the_key_recording, Device::Keyboard, 1000, Binding::OnTheKey, true);
BENCHMARK_CAPTURE(hook_events, mouse_0_key_macros_idle, Device::Mouse, 0, Binding::Spread, false);
BENCHMARK_CAPTURE(hook_events, mouse_0_key_macros_recording, Device::Mouse, 0, Binding::Spread, true);
BENCHMARK_CAPTURE(hook_events, mouse_1000_spread_idle, Device::Mouse, 1000, Binding::Spread, false);
BENCHMARK_CAPTURE(hook_events, mouse_1000_spread_recording, Device::Mouse, 1000, Binding::Spread, true);

} // namespace
