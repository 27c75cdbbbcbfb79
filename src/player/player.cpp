/*
 * Plays an action list from start to end on the player thread and cleans up after it. Building a
 * Run pairs the block ends and prepares the search pictures; then the rounds walk the list by
 * index. Playing an action yields a Step that names the next index, so a loop is just a jump
 * backwards, and a Step other than Next passes up through round and rounds and ends the run. Keys
 * and buttons held down are listed in the Run while actions play and let go by release_everything.
 * finish_run comes last, also when no thread could be made.
 */
#include "player/player.h"

#include "engine/run_claim.h"
#include "lang/tr.h"
#include "player/player_run.h"
#include "player/precise_timing.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <system_error>
#include <thread>

namespace pentilay {

using namespace std::chrono_literals;

namespace player_detail {

namespace {

// How late the player may be and still anchor an action at the scheduled end of the
// one before it.
constexpr std::uint64_t anchor_slack_ms = 300;
constexpr auto pause_after_action = 1ms;

float limit_speed(float speed) {
    if (!(speed >= 0.1f)) return 0.1f; // a NaN too
    return std::min(speed, 10.0f);
}

// After these kinds the next action follows at once; after the others, 1 ms later.
bool follows_at_once(ActionKind kind) {
    switch (kind) {
    case ActionKind::Path:
    case ActionKind::Wait:
    case ActionKind::LoopStart:
    case ActionKind::LoopEnd:
    case ActionKind::Comment: return true;
    case ActionKind::Click:
    case ActionKind::Move:
    case ActionKind::Scroll:
    case ActionKind::Key:
    case ActionKind::Text:
    case ActionKind::Image:
    case ActionKind::FindText:
    case ActionKind::Sound:
    case ActionKind::Run: return false;
    }
    return false;
}

} // namespace

// Keeps the order of first pressing, which release_everything relies on when it walks the list
// backwards. A key pressed again stays at its first place.
void HeldKeys::add(VirtualKey key) {
    if (std::find(keys_.begin(), keys_.end(), key) == keys_.end()) keys_.push_back(key);
}

void HeldKeys::remove(VirtualKey key) { std::erase(keys_, key); }

Run::Run(Engine& engine, const ActionList& actions, PlaybackSettings settings)
    : engine_(engine), platform_(engine.platform()), actions_(actions), settings_(settings) {
    const float s = limit_speed(settings.speed);
    lo_ = hi_ = s;
    // The two speeds may come in either order: 3 and 1.5 give the range 1.5 to 3. Without
    // random_speed both ends are equal, which speed_factor takes as a fixed speed.
    if (settings.random_speed) {
        const float m = limit_speed(settings.speed_max);
        lo_ = std::min(s, m);
        hi_ = std::max(s, m);
    }
    partners_.assign(actions.size(), std::nullopt);
    // The blocks still open, innermost last, so a LoopEnd pairs with the nearest opener. With
    // openers at 0 and 1 and ends at 2 and 3, the pairs are 1-2 and 0-3. An end without an opener,
    // or an opener without an end, is left with no partner.
    std::vector<std::size_t> openers;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (actions[i].opens_block()) {
            openers.push_back(i);
        } else if (actions[i].kind() == ActionKind::LoopEnd && !openers.empty()) {
            partners_[i] = openers.back();
            partners_[openers.back()] = i;
            openers.pop_back();
        }
    }
    // Runs index for index with the actions; entries of other kinds stay empty. Preparing the
    // pictures here spares doing it again for each round and loop pass.
    pictures_.resize(actions.size());
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const auto* image = std::get_if<Action::Image>(&actions[i].value);
        if (image == nullptr) continue;
        pictures_[i].main = prepare_search_image(image->any_color, image->png);
        for (const OtherImage& other : image->others)
            pictures_[i].others.push_back(prepare_search_image(image->any_color, other.png));
    }
}

Step Run::play_rounds() {
    // Run control never starts an empty list; were it given one, endless rounds of
    // nothing would never look at the stop request.
    if (actions_.empty()) return Step::go_on(0);
    for (std::uint64_t round = 0;; ++round) {
        Step end = play_round(round);
        if (end.kind != Step::Kind::Next) return end;
        // Rounds count from 0, so a repeat of 3 plays rounds 0, 1 and 2 and then stops, as 2 + 1
        // is not below 3.
        const bool another = settings_.repeat == 0 || round + 1 < settings_.repeat;
        if (!another) return end;
    }
}

// With a repeat of 3 the second round, index 1, reads "round 2/3". Endless play shows the number
// without a total, and a single round shows nothing.
std::string Run::round_text(std::uint64_t round) const {
    if (settings_.repeat == 1) return {};
    std::string text = " \u00B7 " + std::string(tr("round")) + " " + std::to_string(round + 1);
    if (settings_.repeat > 1) text += "/" + std::to_string(settings_.repeat);
    return text;
}

// A draw of 500 in the range 1 to 3 gives 1 + 500 * 2 / 1000 = 2. Equal ends return at once
// without a draw.
float Run::speed_factor() const {
    if (!(hi_ > lo_)) return lo_;
    return lo_ + static_cast<float>(random_upto(platform_, 1000)) * (hi_ - lo_) / 1000.0f;
}

Step Run::play_round(std::uint64_t round) {
    const std::size_t n = actions_.size();
    loop_counters_.assign(n, 0);
    round_text_ = round_text(round);
    std::optional<Instant> previous_end;
    std::size_t i = 0;
    while (i < n) {
        // Looked at before each action, since an endless loop around actions that do not wait
        // would otherwise never notice a stop request.
        if (stop_seen()) return Step::stopped();
        const float factor = speed_factor();
        engine_.current_action.exchange(static_cast<std::int64_t>(i));
        engine_.set_status(std::string(tr("Playing:")) + " " + std::to_string(i + 1) + "/" + std::to_string(n) +
                           " \u2014 " + std::string(actions_[i].kind_name()) + round_text_ + engine_.stop_hint());
        const Instant now = platform_.now();
        Instant anchor = now;
        // With the previous end scheduled at 1000 ms and the clock at 1012, the anchor is 1000, so
        // a 500 ms wait ends at 1500 and not at 1512. At 1301 the player is more than 300 ms late
        // and starts afresh from now, rather than rushing through actions to catch up.
        if (previous_end && now <= deadline_after(*previous_end, anchor_slack_ms)) anchor = *previous_end;
        const Step step = play_action(i, anchor, factor);
        if (step.kind != Step::Kind::Next) return step;
        if (!follows_at_once(actions_[i].kind())) platform_.sleep_for(pause_after_action);
        // Empty after an action that sets no end, such as a move or a text; the next one is then
        // anchored at the current time.
        previous_end = step.end;
        i = step.next;
    }
    return Step::go_on(n);
}

Step Run::play_action(std::size_t i, Instant anchor, float factor) {
    const Action& action = actions_[i];
    switch (action.kind()) {
    case ActionKind::Click: return play_click(std::get<Action::Click>(action.value), i, anchor, factor);
    case ActionKind::Move: return play_move(std::get<Action::Move>(action.value), i, factor);
    case ActionKind::Scroll:
        inject_wheel(platform_, std::get<Action::Scroll>(action.value).amount);
        // Handing the anchor back as the end makes a scroll take no time in the schedule: a wait
        // after it still counts from the same instant.
        return Step::go_on(i + 1, anchor);
    case ActionKind::Path: return play_path(std::get<Action::Path>(action.value), i, anchor, factor);
    case ActionKind::Key: return play_key(std::get<Action::Key>(action.value), i, anchor, factor);
    case ActionKind::Text: return play_text(std::get<Action::Text>(action.value), i, factor);
    case ActionKind::Wait: return play_wait(std::get<Action::Wait>(action.value), i, anchor, factor);
    case ActionKind::Image: return wait_for_image(std::get<Action::Image>(action.value), i);
    case ActionKind::FindText: return wait_for_text(std::get<Action::FindText>(action.value), i);
    case ActionKind::Sound: return wait_for_sound(std::get<Action::Sound>(action.value), i);
    case ActionKind::LoopStart: return Step::go_on(i + 1); // its LoopEnd runs the loop
    case ActionKind::LoopEnd: return play_loop_end(i);
    case ActionKind::Run: return play_run(std::get<Action::Run>(action.value), i);
    case ActionKind::Comment: return Step::go_on(i + 1, anchor);
    }
    return Step::go_on(i + 1);
}

void Run::release_everything() {
    std::vector<InputRecord> records;
    const std::vector<VirtualKey>& keys = held_keys_.keys();
    // Last pressed goes up first: Ctrl then C pressed gives C up, then Ctrl up, so the modifier
    // outlasts the key it modifies.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        records.push_back(key_record(platform_, *key, InputDirection::Up));
    for (const InputButton button : held_buttons_.buttons())
        records.push_back(mouse_button_record(button, InputDirection::Up));
    send_inputs(platform_, records); // one batch: nothing is left stuck between two calls
    // Emptied so that a second call would send nothing.
    held_keys_ = {};
    held_buttons_ = {};
}

} // namespace player_detail

namespace {

constexpr auto main_macro_delay = 250ms;

std::string end_text(const player_detail::Step& end) {
    switch (end.kind) {
    case player_detail::Step::Kind::Next: return std::string(tr("Playback finished"));
    case player_detail::Step::Kind::Stopped: return std::string(tr("Playback stopped"));
    case player_detail::Step::Kind::Failed: return trf("Playback interrupted: {}", {end.error});
    }
    return {};
}

// What every way out of a run does last: the run is over for the window and for run
// control, then its end is reported unless a newer run has begun meanwhile.
void finish_run(Engine& engine, RunTicket ticket, const player_detail::Step& end) {
    // Index 0 is the first action, so -1 has to stand for none.
    engine.current_action.exchange(-1);
    engine.playing_key_macro.exchange(0);
    release_run(engine, RunClaim::Playing); // before the report: a new run may start once the end shows
    engine.report_run_end(ticket, end_text(end));
}

} // namespace

// The shared pointer keeps the engine alive for a thread that nobody waits for. The list is this
// function's own copy and, being a parameter, outlives the Run built from it.
void run_player(std::shared_ptr<Engine> engine, ActionList actions, PlaybackSettings settings, RunOrigin origin,
                RunTicket ticket) {
    using player_detail::Step;
    Platform& platform = engine->platform();
    if (origin == RunOrigin::MainMacro) platform.sleep_for(main_macro_delay); // plain: a stop shows at the first action
    player_detail::Run run(*engine, actions, settings);
    // Only a starting value: a normal end and both outer handlers replace it.
    Step end = Step::stopped();
    try {
        // Belongs to the outer try block, so on a throw it is destroyed before the outer handlers
        // run. That is why an inner handler has to release the keys first and then throw on.
        const TimerResolution resolution(platform);
        try {
            end = run.play_rounds();
        } catch (...) {
            run.release_everything(); // before the timer period goes back
            throw;
        }
        run.release_everything();
    } catch (const std::exception& error) {
        end = Step::failed(error.what());
    } catch (...) {
        end = Step::failed(std::string(tr("unexpected error")));
    }
    finish_run(*engine, ticket, end);
}

bool start_player_thread(std::shared_ptr<Engine> engine, ActionList actions, PlaybackSettings settings,
                         RunOrigin origin, RunTicket ticket) {
    try {
        // The arguments are stored with the new thread, so nothing in it refers to the caller's
        // frame. The engine pointer is copied and not moved because the handler below still needs
        // it.
        std::thread(run_player, engine, std::move(actions), settings, origin, ticket).detach();
        return true;
    } catch (const std::system_error& error) {
        finish_run(*engine, ticket, player_detail::Step::failed(error.what()));
        return false;
    }
}

} // namespace pentilay
