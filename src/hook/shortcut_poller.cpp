/*
 * Samples the shortcuts' key state at a fixed pace and queues the same commands for the controller
 * that carry_out handles, so nothing is started or stopped on this thread.
 */
#include "hook/shortcut_poller.h"

#include <chrono>

namespace pentilay {

namespace {
using namespace std::chrono_literals;
constexpr auto kPollPeriod = 15ms;
constexpr auto kQuietAfterHook = 500ms;
} // namespace

void ShortcutPoller::poll_once() {
    Platform& platform = engine_.platform();
    if (!platform.is_own_window_foreground() || engine_.capturing_keys.load()) {
        // Forgetting the edges means a shortcut still held when polling resumes counts as a new
        // press.
        edges_.clear();
        return;
    }
    const Hotkeys hotkeys = engine_.hotkeys.get();
    const Instant now = platform.now();
    const std::optional<Instant> last_hook = engine_.last_hook_shortcut.get();
    // Without an earlier hook shortcut there is no quiet time; 499 ms after one is quiet, 500 ms
    // is not.
    const bool quiet = last_hook && now - *last_hook < kQuietAfterHook;
    const PollerFires fires = edges_.poll(hotkeys, quiet, platform);
    if (fires.record) engine_.send_command({EngineCommand::ToggleRecording, 0});
    if (fires.play) engine_.send_command({EngineCommand::Play, 0});
    if (fires.stop) engine_.send_command({EngineCommand::Stop, 0});
}

void run_shortcut_poller(std::shared_ptr<Engine> engine) {
    ShortcutPoller poller(*engine);
    for (;;) {
        engine->platform().sleep_for(kPollPeriod);
        poller.poll_once();
    }
}

} // namespace pentilay
