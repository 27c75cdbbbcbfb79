#pragma once
// The player: one run of an action list, on a thread of its own.
//
// A run plays a copy of the list for a number of rounds at a chosen speed, injects
// input (player/input_injection.h), keeps recorded pauses and movements in time
// (player/precise_timing.h), shows its progress on the status line and in the action
// table (`Engine::current_action`), ends early on a stop request, and at the end
// releases everything it still holds down.
//
//   run control (hook/run_control.h)
//     claim the run (engine/run_claim.h) -> announce_run("Playing…") -> start_player_thread
//   run_player
//     main macro: 250 ms plain pause
//     1 ms timer period for the whole run
//     rounds -> actions: stop check, speed factor, current action, status, anchor, play
//     end: release held keys and buttons in one batch, give the timer period back,
//          clear current action and key macro, give the claim back (clearing
//          `playing`), then the end report
//
// Timing: each action is anchored at the scheduled end of the action before it (when
// the player is at most 300 ms late), so recorded pauses do not add up the time the
// player itself takes; see player_run.h.
//
// The run reads nothing of the live settings or action list once it has started;
// it reads `stop_requested` before every action and inside every wait.

#include "engine/engine.h"
#include "model/action.h"
#include "model/settings.h"

#include <cstdint>
#include <memory>

namespace pentilay {

// What a run reads of the settings.
struct PlaybackSettings {
    std::uint32_t repeat = 1; // rounds; 0 plays until stopped
    float speed = 1.0f;       // limited to 0.1 to 10
    bool random_speed = false;
    float speed_max = 2.0f;   // with random_speed, each action between speed and this

    static PlaybackSettings of(const Settings& settings) {
        return {settings.repeat, settings.speed, settings.random_speed, settings.speed_max};
    }
};

// The main macro starts after a 250 ms pause (the user lets go of the shortcut or the
// mouse first); a key macro starts at once.
enum class RunOrigin : std::uint8_t { MainMacro, KeyMacro };

// The body of the player thread. The caller has claimed the run (RunClaim::Playing)
// and announced it (`ticket`); at its end the run clears `current_action` and
// `playing_key_macro`, gives the claim back and reports through the engine. Returns
// at the end of the run.
void run_player(std::shared_ptr<Engine> engine, ActionList actions, PlaybackSettings settings, RunOrigin origin,
                RunTicket ticket);

// `run_player` on a new, unnamed thread that nobody waits for. When no thread can be
// made, the run ends at once as a run that failed to start (and the claim is given
// back); answers whether the thread started.
bool start_player_thread(std::shared_ptr<Engine> engine, ActionList actions, PlaybackSettings settings,
                         RunOrigin origin, RunTicket ticket);

} // namespace pentilay
