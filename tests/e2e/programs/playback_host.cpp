// The host of the playback end-to-end case: builds the Engine on the real platform
// and plays one macro into whatever window is in front (the case puts the target
// window of another process there), as a key macro plays: at once, one round.
//
//   playback_host.exe
// Prints the run's final status and ends with 0 when the run finished.

#include "engine/engine.h"
#include "player/player.h"
#include "win/win32_platform.h"

#include <cstdio>

int wmain() {
    using namespace pentilay;
    static Win32Platform platform;
    const std::shared_ptr<Engine> engine = Engine::create(platform, State{}).engine;

    ActionList macro;
    macro.push_back({Action::Move{300, 200, 0}});                        // placed at once: no marker
    macro.push_back({Action::Wait{200, 0}});
    macro.push_back({Action::Click{MouseButton::Left, ClickMode::Click, Point{320, 210}, 0}});
    macro.push_back({Action::Move{400, 300, 200}});                      // eased over 200 ms
    macro.push_back({Action::Click{MouseButton::Right, ClickMode::Click, std::nullopt, 30}});
    macro.push_back({Action::Key{{65}, KeyMode::Tap, 0}});               // A: a lower-case a
    macro.push_back({Action::Text{"Hi\n", 0}});                          // H, i, then Return
    macro.push_back({Action::Wait{300, 0}});

    engine->playing = true;
    const RunTicket ticket = engine->announce_run("Playing…");
    run_player(engine, std::move(macro), PlaybackSettings{}, RunOrigin::KeyMacro, ticket);
    const std::string status = engine->status.get();
    std::printf("%s\n", status.c_str());
    return status == "Playback finished" ? 0 : 1;
}
