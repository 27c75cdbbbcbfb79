#pragma once
// The in-window shortcut poller, thread "raccourcis-fenetre".
//
// While a window of this process is in front the keyboard hook may not see the
// shortcut keys the way other programs' keys reach it (the window's own keyboard
// handling, a system that routes the key elsewhere), so every 15 ms this thread tests
// the record, play and stop shortcuts by the system's key state and fires each once
// per press. It stays quiet for 500 ms after the hook handled a shortcut itself, so a
// press is never carried out twice.

#include "engine/engine.h"
#include "hook/shortcuts.h"

#include <memory>

namespace pentilay {

class ShortcutPoller {
public:
    explicit ShortcutPoller(Engine& engine) : engine_(engine) {}
    // One poll: queues the commands of the shortcuts pressed since the last poll.
    void poll_once();

private:
    Engine& engine_;
    ShortcutPollerEdges edges_;
};

// Forever: sleep 15 ms, poll.
[[noreturn]] void run_shortcut_poller(std::shared_ptr<Engine> engine);

} // namespace pentilay
