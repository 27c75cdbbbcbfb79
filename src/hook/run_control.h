#pragma once
// Run control: the one claim over "idle, recording, playing", starting and stopping a
// recording, starting a playback, the controller thread's dispatch and the in-window
// shortcut poller.
//
//   caller (controller, UI thread)      claim            what follows
//   start_recording                    idle->recording  events emptied, first move, "Recording…"
//   stop_recording                     recording->idle  conversion, insertion, "Recording finished: …"
//   start_playback                     idle->playing    player thread; idle again as its end shows
//   play_key_macro                     idle->playing    the macro by the key macro's mode, then as above
//
// The claim (engine/run_claim.h) is one compare-and-swap on `Engine::run_claim`, so of
// two starts on two threads exactly one wins, whichever they are. A refused start
// changes nothing and says nothing.

#include "engine/command_queue.h"
#include "engine/engine.h"
#include "engine/run_claim.h"
#include "hook/recording.h"
#include "model/action.h"
#include "model/settings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pentilay {

// Builds the key-macro index from the live list and publishes it for the hook. Called
// at start-up and by whoever changes the list.
void publish_key_macros(Engine& engine);

void start_recording(Engine& engine);
// Nothing when no recording runs.
void stop_recording(Engine& engine, StopFrom end);

// The key macro a run plays: its index and its keys as text.
struct KeyMacroRun {
    std::size_t index = 0;
    std::string key_text;
};

// Starts a run on a new player thread, or refuses (while recording or playing). An
// empty list only says "Nothing to play: add some actions first.".
void start_playback(const std::shared_ptr<Engine>& engine, ActionList actions, Settings settings,
                    std::optional<KeyMacroRun> key_macro);
// The main macro with the live settings.
void play_main_macro(const std::shared_ptr<Engine>& engine);
// The macro of the key macro at `index` (by its mode), one round, at once; nothing
// while a run plays or a recording runs, or when the index no longer exists. Only a
// press that claims the run advances the turn of a key macro in mode Next.
void play_key_macro(const std::shared_ptr<Engine>& engine, std::size_t index);
// Ends a recording (keeping its last click) and asks any run to stop.
void stop_everything(Engine& engine);

// One command, as the controller carries it out.
void carry_out(const std::shared_ptr<Engine>& engine, EngineCommand command);
// The body of the thread "controleur": every command in the order received, until
// every sender is gone.
void run_controller(CommandReceiver commands, std::shared_ptr<Engine> engine);

} // namespace pentilay
