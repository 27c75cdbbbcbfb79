#pragma once
// Inside the player (player.h): one run's state and the playing of each kind of
// action. Not for use outside src/player.
//
// Scheduled end. Each action leaves the scheduled end E of what it did (a click's
// hold, a wait's deadline, a path's last point, all from its anchor T), or none. The
// next action's anchor is that E when the player is no more than 300 ms past it, and
// now otherwise, so a Wait after a Click counts from the click's scheduled end.
//
//   kind                                     E
//   Click mode Click, Key mode Tap           T + hold_ms scaled
//   Click other modes, Scroll, Key Press /   T
//     Release, Comment
//   Path                                     T + its last time scaled
//   Wait                                     its deadline
//   Move, Text, Image, FindText, Sound,      none
//     LoopStart, LoopEnd, Run
//
// Every duration goes through `scaled_duration` at the action's speed factor and
// every deadline through `deadline_after`, both of which saturate: a stored wait of
// nearly 2^64 ms waits until a stop instead of wrapping round to no wait at all.

#include "engine/engine.h"
#include "model/action.h"
#include "player/input_injection.h"
#include "player/player.h"
#include "vision/search_image.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pentilay::player_detail {

// How one action ended.
struct Step {
    enum class Kind : std::uint8_t { Next, Stopped, Failed };
    Kind kind = Kind::Next;
    std::size_t next = 0;               // Next: the index to play next (n ends the round)
    std::optional<Instant> end;         // Next: the scheduled end E
    std::string error;                  // Failed: the translated text

    static Step go_on(std::size_t next, std::optional<Instant> end = std::nullopt) {
        return {Kind::Next, next, end, {}};
    }
    static Step stopped() { return {Kind::Stopped, 0, std::nullopt, {}}; }
    static Step failed(std::string error) { return {Kind::Failed, 0, std::nullopt, std::move(error)}; }
};

// Keys the run has pressed and not released, each once, in pressing order: those of
// Key actions in mode Press, and for the time of a tap the tap's keys, so that every
// way out of the run (an error included) can release them.
class HeldKeys {
public:
    void add(VirtualKey key);
    void remove(VirtualKey key);
    const std::vector<VirtualKey>& keys() const { return keys_; }

private:
    std::vector<VirtualKey> keys_;
};

// The pictures of one Image action, prepared once per run: its own and one per entry
// of `others`, in list order; none where the stored text does not decode.
struct PreparedPictures {
    std::optional<SearchImage> main;
    std::vector<std::optional<SearchImage>> others;
};

// The stored picture as a search image: none when it does not decode; gray and RGB
// planes of its red, green, blue pixels, reduced to the brightest channel with
// `any_color`.
std::optional<SearchImage> prepare_search_image(bool any_color, std::string_view png);

class Run {
public:
    Run(Engine& engine, const ActionList& actions, PlaybackSettings settings);

    // Every round; answers the run's end (Next stands for "finished").
    Step play_rounds();
    // Releases every held key (in reverse order of pressing) and button (in list
    // order) in one batch.
    void release_everything();

private:
    Step play_round(std::uint64_t round);
    Step play_action(std::size_t i, Instant anchor, float factor);
    float speed_factor() const;
    std::string round_text(std::uint64_t round) const;

    Step play_click(const Action::Click& click, std::size_t i, Instant anchor, float factor);
    Step play_move(const Action::Move& move, std::size_t i, float factor);
    Step play_path(const Action::Path& path, std::size_t i, Instant anchor, float factor);
    Step play_key(const Action::Key& key, std::size_t i, Instant anchor, float factor);
    Step tap_keys(const Action::Key& key, std::size_t i, Instant anchor, float factor);
    Step hold_keys(const Action::Key& key, std::size_t i, Instant anchor, float factor);
    Step play_text(const Action::Text& text, std::size_t i, float factor);
    Step play_wait(const Action::Wait& wait, std::size_t i, Instant anchor, float factor);
    Step play_loop_end(std::size_t i);
    Step play_run(const Action::Run& run, std::size_t i);

    // The detection waits (player_waits.cpp). None of their time limits is scaled by
    // the speed; each ends within one pause of a stop request.
    Step wait_for_image(const Action::Image& image, std::size_t i);
    Step wait_for_text(const Action::FindText& find, std::size_t i);
    Step wait_for_sound(const Action::Sound& sound, std::size_t i);
    Step wait_for_sample(const Action::Sound& sound, std::size_t i, std::optional<Instant> deadline, bool& heard);
    Step wait_for_level(const Action::Sound& sound, std::optional<Instant> deadline, bool& heard);
    // An ExitLoop found at i: out of the nearest loop around it, its counter reset.
    Step exit_loop(std::size_t i);
    void act_at_point(OnFound on_found, std::int64_t x, std::int64_t y);

    void press_key(VirtualKey key);
    void release_key(VirtualKey key);
    bool stop_seen() const { return engine_.stop_requested.load(); }

    Engine& engine_;
    Platform& platform_;
    const ActionList& actions_;
    const PlaybackSettings settings_;
    float lo_ = 1.0f;
    float hi_ = 1.0f;
    std::vector<std::optional<std::size_t>> partners_;
    std::vector<std::uint32_t> loop_counters_;
    std::vector<PreparedPictures> pictures_; // one per action; empty but for Image
    std::string round_text_;
    HeldKeys held_keys_;
    HeldButtons held_buttons_;
};

InputButton input_button(MouseButton button);
// `text` without white space at either end.
std::string_view trim_white_space(std::string_view text);

} // namespace pentilay::player_detail
