#include "engine/engine.h"

#include "engine/key_names.h"
#include "engine/key_tables.h"
#include "engine/run_claim.h"
#include "lang/tr.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace pentilay {

Engine::Created Engine::create(Platform& platform, State state, DetectionDevices detection) {
    auto [sender, receiver] = make_command_queue();
    auto engine = std::make_shared<Engine>(PrivateTag{}, platform, std::move(state), std::move(sender), detection);
    return {std::move(engine), std::move(receiver)};
}

Engine::Engine(PrivateTag, Platform& platform, State state, CommandSender commands, DetectionDevices detection)
    : hotkeys(state.settings.hotkeys),
      status(std::string(tr("Ready"))),
      last_move(LastMove{platform.now(), 0, 0}),
      record_origin(platform.now()),
      last_run_time(Duration::zero()),
      numpad_seen(state.settings.numpad_seen),
      platform_(platform),
      detection_(detection),
      commands_(std::move(commands)) {
    settings.set(std::move(state.settings));
    actions.set(std::move(state.actions));
    current_file.set(std::move(state.file));
    key_macros.set(std::move(state.key_macros));
    key_edit.set(std::move(state.key_edit));
}

void Engine::set_status(std::string text) {
    status.set(std::move(text));
    request_repaint();
}

void Engine::request_repaint() {
    const auto context = gui_context_.get();
    if (context && context->request_repaint) context->request_repaint();
}

void Engine::store_gui_context(GuiContext context) {
    auto stored = std::make_shared<const GuiContext>(std::move(context));
    gui_context_.with_locked([&](std::shared_ptr<const GuiContext>& slot) {
        if (!slot) slot = std::move(stored);
    });
}

void Engine::show_window() {
    platform_.show_and_focus_window(main_window.load());
    request_repaint();
}

std::string Engine::stop_hint() const {
    const Hotkey stop = hotkeys.with_locked([](const Hotkeys& keys) { return keys.stop; });
    if (!stop.enabled) return {};
    const std::string keys = hotkey_display_text(platform_, stop.vk, {stop.ctrl, stop.alt, stop.shift, stop.win},
                                                 stop.extra);
    return "  (" + trf("{} to stop", {keys}) + ")";
}

void Engine::mark_start() { run_started.set(platform_.now()); }

void Engine::mark_elapsed() {
    const std::optional<Instant> started = run_started.exchange(std::nullopt);
    if (started) last_run_time.set(platform_.now() - *started);
}

void Engine::send_command(EngineCommand command) {
    commands_.with_locked([&](const CommandSender& sender) { return sender.send(command); });
}

RunTicket Engine::announce_run(std::string status_text) {
    const std::uint64_t generation = run_reports_.with_locked([&](std::uint64_t& newest) {
        ++newest;
        mark_start();
        status.set(std::move(status_text));
        return newest;
    });
    request_repaint();
    return {generation};
}

bool Engine::report_run_end(RunTicket ticket, std::string status_text) {
    const bool reported = run_reports_.with_locked([&](const std::uint64_t& newest) {
        if (newest != ticket.generation) return false;
        mark_elapsed();
        status.set(std::move(status_text));
        return true;
    });
    request_repaint();
    return reported;
}

bool Engine::modifier_down(VirtualKey key) const {
    // The keyboard hook asks this for every candidate key: no allocation, no lock.
    return pentilay::modifier_down({key_down, key_swallowed}, platform_, key);
}

void Engine::begin_key_capture() {
    capture_held.with_locked([&](std::vector<VirtualKey>& held) {
        held.clear();
        capture_seen.set({});
        capture_polled.set({});
        captured_keys.with_locked([&](std::optional<std::vector<VirtualKey>>& slot) {
            slot.reset();
            capturing_keys.exchange(true);
        });
    });
}

bool Engine::deliver_key_capture(std::vector<VirtualKey> keys) {
    return captured_keys.with_locked([&](std::optional<std::vector<VirtualKey>>& slot) {
        if (!capturing_keys.exchange(false)) return false;
        slot = std::move(keys);
        return true;
    });
}

Engine::TakenKeyCapture Engine::take_key_capture() {
    return captured_keys.with_locked([&](std::optional<std::vector<VirtualKey>>& slot) {
        return TakenKeyCapture{std::exchange(slot, std::nullopt), capturing_keys.load()};
    });
}

void Engine::abandon_key_capture() {
    captured_keys.with_locked([&](std::optional<std::vector<VirtualKey>>& slot) {
        capturing_keys.exchange(false);
        slot.reset();
    });
}

State Engine::snapshot() const {
    // Five nested loans, in the lock order; the copies are made inside, the JSON text
    // by the caller once every lock is released.
    return settings.with_locked([&](const Settings& held_settings) {
        return actions.with_locked([&](const ActionList& held_actions) {
            return current_file.with_locked([&](const std::optional<std::filesystem::path>& held_file) {
                return key_macros.with_locked([&](const KeyMacros& held_key_macros) {
                    return key_edit.with_locked([&](const std::optional<KeyEdit>& held_key_edit) {
                        return snapshot_state(held_settings, held_actions, held_file, held_key_macros,
                                              held_key_edit);
                    });
                });
            });
        });
    });
}

void Engine::quit() {
    // A run is stopped before the save, so that a recording's input is kept, and is
    // waited for, so that the player releases what it holds: the process ending under
    // a held key or button would leave it down system-wide. Claiming the run for
    // `Ended` keeps any run from starting after that (a shortcut pressed meanwhile).
    // A second quit on another thread finds `Ended` already claimed and goes on.
    const Instant deadline = platform_.now() + kQuitRunWait;
    for (;;) {
        stop_requested.exchange(true);
        run_quit_step(QuitStep::StopRuns);
        auto claim = static_cast<std::uint8_t>(RunClaim::Idle);
        if (run_claim.compare_exchange_strong(claim, static_cast<std::uint8_t>(RunClaim::Ended))) break;
        if (claim == static_cast<std::uint8_t>(RunClaim::Ended) || platform_.now() >= deadline) break;
        platform_.sleep_for(std::chrono::milliseconds(10));
    }
    // A final save: an autosave already under way on the autosaver's thread cannot land
    // after it, and none starts after it.
    save_state(snapshot(), SaveKind::Final);
    run_quit_step(QuitStep::BeforeExit);
    run_quit_step(QuitStep::EndProcess);
    // _Exit ends the process here without running static destructors or atexit
    // handlers, which other threads (the player, the hooks, the controller) may still
    // be using; the state file is already flushed and renamed. quick_exit would do the
    // same (no at_quick_exit handler is registered), but MinGW's msvcrt runtime, which
    // this build links, declares it only for UCRT.
    std::_Exit(0);
}

void Engine::set_quit_step(QuitStep step, std::function<void()> action) {
    QuitAction stored = action ? std::make_shared<const std::function<void()>>(std::move(action)) : nullptr;
    quit_steps_.with_locked(
        [&](std::array<QuitAction, 3>& steps) { steps[static_cast<std::size_t>(step)] = std::move(stored); });
}

void Engine::run_quit_step(QuitStep step) const {
    const QuitAction action = quit_steps_.with_locked(
        [&](const std::array<QuitAction, 3>& steps) { return steps[static_cast<std::size_t>(step)]; });
    if (action) (*action)();
}

} // namespace pentilay
