/*
 * Moves the engine between idle, recording and playback. Commands reach carry_out one by one and
 * become calls here; main-macro and key-macro playback meet in start_claimed_playback, whose
 * caller must already hold the Playing claim, and which either gives that claim back or passes the
 * duty on to the player thread. A recording travels through the engine's event list:
 * start_recording seeds it, stop_recording takes it, converts it and inserts the result into the
 * live actions. Playback works on copies of the actions and settings, so later edits to the live
 * lists don't reach a run already started.
 */
#include "hook/run_control.h"

#include "engine/key_names.h"
#include "hook/input_hooks.h"
#include "hook/key_macro_match.h"
#include "hook/shortcuts.h"
#include "lang/tr.h"
#include "player/input_injection.h"
#include "player/player.h"

#include <algorithm>

namespace pentilay {

namespace {

// A recording reserves room for this many events, so the hooks rarely grow the list.
constexpr std::size_t kReservedEvents = 1 << 16;

std::string hotkey_text(const Platform& platform, const Hotkey& hotkey) {
    return hotkey_display_text(platform, hotkey.vk, {hotkey.ctrl, hotkey.alt, hotkey.shift, hotkey.win},
                               hotkey.extra);
}

// Gives an empty text when the record shortcut is disabled, so the status then promises no key.
// The shortcut is copied out first, and its text is built with the lock already released.
std::string record_stop_hint(Engine& engine) {
    const Hotkey record = engine.hotkeys.with_locked([](const Hotkeys& keys) { return keys.record; });
    if (!record.enabled) return {};
    return "  (" + trf("{} to stop", {hotkey_text(engine.platform(), record)}) + ")";
}

// The controller's choice of a key macro's actions by its mode; advances `turn`.
ActionList actions_for_press(KeyMacro& key_macro, std::uint64_t random) {
    const std::size_t count = key_macro.macros.size();
    // Must come before the switch: both the remainder by `count` and the indexing need at least
    // one macro.
    if (count == 0) return {};
    switch (key_macro.mode) {
    case KeyMacroMode::Random: return key_macro.macros[random % count].actions;
    // Joins the macros in list order into one list, so a single round plays them one after the
    // other.
    case KeyMacroMode::All: {
        ActionList all;
        for (const NamedMacro& macro : key_macro.macros) all.insert(all.end(), macro.actions.begin(), macro.actions.end());
        return all;
    }
    case KeyMacroMode::Next: {
        // A turn at or past the count is brought back into range first: with 3 macros a stored
        // turn of 5 plays index 2, and the next turn becomes 0.
        const std::size_t i = static_cast<std::size_t>(key_macro.turn % count);
        key_macro.turn = i + 1 == count ? 0 : i + 1;
        return key_macro.macros[i].actions;
    }
    }
    // Reached only with a mode outside the three cases; the empty list makes
    // start_claimed_playback release the claim.
    return {};
}

// A playback whose claim the caller won: an empty list gives the claim back with a
// word; otherwise the run starts on its own thread, which gives the claim back at its
// end (or at once, with the error, when no thread can be made).
void start_claimed_playback(const std::shared_ptr<Engine>& engine, ActionList actions, const Settings& settings,
                            std::optional<KeyMacroRun> key_macro) {
    if (actions.empty()) {
        release_run(*engine, RunClaim::Playing);
        engine->set_status(std::string(tr("Nothing to play: add some actions first.")));
        return;
    }
    // stop_everything raises this flag even when nothing plays, so a leftover request has to be
    // cleared here or the new run would begin with a stop already asked for.
    engine->stop_requested.exchange(false);
    // Stored as index plus one, which leaves 0 to mean "no key macro": index 0 is stored as 1.
    engine->playing_key_macro.exchange(key_macro ? key_macro->index + 1 : 0);
    std::string status;
    if (!key_macro) {
        // Only the main macro minimizes the window. The choice comes from the live settings and
        // not from the `settings` passed in, and a zero handle means there is no window to touch.
        const std::uintptr_t window = engine->main_window.load();
        const bool hide = engine->settings.with_locked([](const Settings& live) { return live.hide_window; });
        Platform& platform = engine->platform();
        if (window != 0 && hide && platform.is_window_shown_and_not_minimized(window)) platform.minimize_window(window);
        status = std::string(tr("Playing…")) + engine->stop_hint();
    } else {
        status = trf("Key {}: playing its macro (press it again to stop)", {key_macro->key_text});
    }
    // The run is announced before its thread starts because the thread is handed the ticket.
    const RunTicket ticket = engine->announce_run(std::move(status));
    const RunOrigin origin = key_macro ? RunOrigin::KeyMacro : RunOrigin::MainMacro;
    start_player_thread(engine, std::move(actions), PlaybackSettings::of(settings), origin, ticket);
}

} // namespace

void publish_key_macros(Engine& engine) {
    // The index is built under the list's lock, so it reflects one consistent state, and is
    // published after the lock is released.
    auto index = engine.key_macros.with_locked(
        [](const KeyMacros& key_macros) { return std::make_shared<const KeyMacroIndex>(key_macros); });
    engine.key_macro_index.publish(std::move(index));
}

void start_recording(Engine& engine) {
    if (!claim_run(engine, RunClaim::Recording)) return;
    Platform& platform = engine.platform();
    // One instant serves as origin, last move and first event, so the first event lies exactly 0
    // ms into the recording.
    const Instant now = platform.now();
    const ScreenPoint start = platform.cursor_pos().value_or(ScreenPoint{});
    engine.move_times.with_locked([](std::deque<Instant>& times) { times.clear(); });
    engine.last_relative_time.set(std::nullopt);
    engine.record_origin.set(now);
    engine.last_move.set(LastMove{now, start.x, start.y});
    engine.events.with_locked([&](std::vector<InputEvent>& events) {
        events.clear();
        events.reserve(kReservedEvents);
        // Seeds the list with the cursor's starting place, so the recording knows where the
        // pointer was even if it never moves.
        events.push_back({now, InputKind::MouseMove, MouseButton::Left, 0, start.x, start.y});
    });
    engine.mark_start();
    engine.set_status(std::string(tr("Recording…")) + record_stop_hint(engine));
}

void stop_recording(Engine& engine, StopFrom end) {
    // The exchange lets exactly one caller through: a second stop sees false and returns, so the
    // same events are never converted and inserted twice.
    if (!engine.recording.exchange(false)) return;
    engine.mark_elapsed();
    // Leaves an empty list behind and takes the events out, so the conversion doesn't work on the
    // shared list.
    std::vector<InputEvent> events = engine.events.exchange({});
    engine.move_times.with_locked([](std::deque<Instant>& times) { times.clear(); });
    const Instant origin = engine.record_origin.get();
    // Recording is over for the hooks; the claim goes back once the list holds the
    // new actions, so that no run starts on the list half way.
    ActionList added = convert_recording(std::move(events), origin, end);
    const std::size_t count = added.size();
    engine.actions.with_locked([&](ActionList& actions) {
        const std::optional<std::size_t> insert_at = engine.insert_at.get();
        // No insert position means the end, and one past the end is clamped: position 10 in a list
        // of 4 becomes 4, where begin() + 10 would be undefined behaviour.
        const std::size_t at = std::min(insert_at.value_or(actions.size()), actions.size());
        actions.insert(actions.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(added.begin()),
                       std::make_move_iterator(added.end()));
        // Set while the actions are still locked, so the range and the list it points into change
        // together. An empty conversion gives a range of length 0.
        engine.recorded_range.set(RecordedRange{at, count});
    });
    release_run(engine, RunClaim::Recording);
    engine.set_status(trf("Recording finished: {} action(s) added", {std::to_string(count)}));
}

void start_playback(const std::shared_ptr<Engine>& engine, ActionList actions, Settings settings,
                    std::optional<KeyMacroRun> key_macro) {
    if (!claim_run(*engine, RunClaim::Playing)) return;
    start_claimed_playback(engine, std::move(actions), settings, std::move(key_macro));
}

void play_main_macro(const std::shared_ptr<Engine>& engine) {
    ActionList actions = engine->actions.get();
    Settings settings = engine->settings.get();
    start_playback(engine, std::move(actions), std::move(settings), std::nullopt);
}

void play_key_macro(const std::shared_ptr<Engine>& engine, std::size_t index) {
    // Claimed before the choice: a refused press must not move a Next macro's turn on.
    if (!claim_run(*engine, RunClaim::Playing)) return;
    // Drawn before the lock is taken, whatever the mode; only Random uses it.
    const std::uint64_t random = engine->platform().random_seed();
    struct Choice {
        ActionList actions;
        KeyList keys;
    };
    // Actions and keys are copied under one lock, so both belong to the same key macro. The
    // reference is to the live entry, which is how a Next turn is remembered for the following
    // press.
    std::optional<Choice> choice = engine->key_macros.with_locked([&](KeyMacros& key_macros) -> std::optional<Choice> {
        if (index >= key_macros.list.size()) return std::nullopt;
        KeyMacro& key_macro = key_macros.list[index];
        return Choice{actions_for_press(key_macro, random), key_macro.keys};
    });
    if (!choice) {
        // The claim is already held here; leaving without giving it back would refuse every later
        // start.
        release_run(*engine, RunClaim::Playing);
        return;
    }
    Settings settings = engine->settings.get();
    settings.repeat = 1; // a key macro plays one round, at the main speed settings
    const std::string key_text = key_list_text(engine->platform(), choice->keys);
    start_claimed_playback(engine, std::move(choice->actions), settings, KeyMacroRun{index, key_text});
}

void stop_everything(Engine& engine) {
    if (engine.recording.load()) stop_recording(engine, StopFrom::Elsewhere);
    engine.stop_requested.exchange(true);
}

void carry_out(const std::shared_ptr<Engine>& engine, EngineCommand command) {
    switch (command.code) {
    case EngineCommand::Play: play_main_macro(engine); return;
    case EngineCommand::Stop: stop_everything(*engine); return;
    case EngineCommand::ToggleRecording:
        // This test only picks the direction. If the recording ends in between, stop_recording
        // finds the flag false and does nothing; while a playback runs, start_recording is refused
        // by the claim.
        if (engine->recording.load()) {
            stop_recording(*engine, StopFrom::Elsewhere);
        } else {
            start_recording(*engine);
        }
        return;
    case EngineCommand::PlayKeyMacro: play_key_macro(engine, static_cast<std::size_t>(command.data)); return;
    case EngineCommand::TapMaskKey:
        inject_key(engine->platform(), mask_key, InputDirection::Down);
        inject_key(engine->platform(), mask_key, InputDirection::Up);
        return;
    default: return; // a code no sender uses
    }
}

// Commands run one at a time on this thread. A playback has its own thread, so a Stop can be
// received during a run, whereas converting a recording holds up the commands behind it.
void run_controller(CommandReceiver commands, std::shared_ptr<Engine> engine) {
    while (const std::optional<EngineCommand> command = commands.receive()) carry_out(engine, *command);
}

} // namespace pentilay
