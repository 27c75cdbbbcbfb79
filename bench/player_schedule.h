#pragma once
// The player's timing on a real clock, shared by the native benchmark and the
// program run under Wine: one run of a list of actions, with the moment each action
// starts (when the player publishes it) taken against the schedule the anchor rule
// promises.
//
//   200 Wait actions of 5 ms: action k starts at start + k x 5 ms, the run ends at
//   start + 1 s; lateness does not add up.
//   200 clicks with hold_ms 3: each click holds 3 ms and is followed by a plain 1 ms
//   pause, so the next starts at least 4 ms later; measured without a goal.

#include "engine/engine.h"
#include "player/player.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace pentilay {

// In microseconds.
struct PlayerScheduleFigures {
    double drift = 0;  // the run's end against the schedule's end
    double median = 0; // one action's start against its scheduled start
    double p99 = 0;
    double max = 0;
    double total = 0; // first action's start to the run's end
};

inline PlayerScheduleFigures measure_player_schedule(Platform& platform, const Action& action, int count,
                                                     Duration period) {
    const auto microseconds = [](Duration duration) {
        return std::chrono::duration<double, std::micro>(duration).count();
    };
    const std::shared_ptr<Engine> engine = Engine::create(platform, State{}).engine;
    std::vector<Instant> starts;
    starts.reserve(static_cast<std::size_t>(count));
    Instant end{};
    // Runs on the player thread right after each status change: the start of action
    // k is the first report that names it; the report after the last one is the end.
    engine->store_gui_context({[&] {
                                   const Instant now = platform.now();
                                   const std::int64_t i = engine->current_action.load();
                                   if (i == static_cast<std::int64_t>(starts.size())) starts.push_back(now);
                                   else if (i < 0 && !starts.empty()) end = now;
                               },
                               nullptr});
    engine->playing = true;
    const RunTicket ticket = engine->announce_run("Playing…");
    run_player(engine, ActionList(static_cast<std::size_t>(count), action), PlaybackSettings{}, RunOrigin::KeyMacro,
               ticket);

    PlayerScheduleFigures figures;
    if (starts.empty()) return figures;
    std::vector<double> lateness;
    for (std::size_t k = 0; k < starts.size(); ++k)
        lateness.push_back(microseconds(starts[k] - (starts.front() + static_cast<long long>(k) * period)));
    figures.drift = microseconds(end - (starts.front() + static_cast<long long>(count) * period));
    figures.total = microseconds(end - starts.front());
    std::sort(lateness.begin(), lateness.end());
    figures.median = lateness[lateness.size() / 2];
    figures.p99 = lateness[lateness.size() * 99 / 100];
    figures.max = lateness.back();
    return figures;
}

inline Action five_ms_wait() { return {Action::Wait{5, 0}}; }
// X2: a button that nothing on a test display acts on.
inline Action three_ms_click() { return {Action::Click{MouseButton::X2, ClickMode::Click, std::nullopt, 3}}; }

} // namespace pentilay
