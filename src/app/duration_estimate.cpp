#include "app/duration_estimate.h"

#include "app/whole_number.h"
#include "lang/utf8.h"

#include <algorithm>
#include <vector>

namespace pentilay {

namespace {

constexpr auto add = saturating_add;
constexpr auto multiply = saturating_multiply;

// The list is larger than a core's cache and the walk does little per action, so it
// would mostly wait for memory: asking for the record 64 actions (6.5 KB) ahead keeps
// enough lines on their way. The heap data of texts and paths is left to the hardware;
// fetching it ahead as well cost more than it saved.
constexpr std::size_t prefetch_distance = 64;

struct BlockSum {
    std::uint64_t ms = 0;
    std::uint32_t count = 1; // the outer sum's is never used
};

} // namespace

std::uint32_t path_duration_ms(const Action::Path& path) {
    const auto last_time = [](const std::vector<PathPoint>& points) { return points.empty() ? 0 : points.back().t; };
    return std::max(last_time(path.points), last_time(path.rel));
}

DurationEstimate estimate_duration(std::span<const Action> actions, std::size_t last) {
    const std::size_t end = last < actions.size() ? last + 1 : actions.size();
    // `inner` is the sum of the innermost open block (or the outer sum); `outer` holds
    // the enclosing ones, the outermost first.
    std::vector<BlockSum> outer;
    BlockSum inner;
    bool approximate = false;
    const auto open_block = [&](std::uint32_t count) {
        outer.push_back(inner);
        inner = {0, count};
    };
    for (std::size_t i = 0; i < end; ++i) {
        if (i + prefetch_distance < end) __builtin_prefetch(&actions[i + prefetch_distance]);
        const Action::Value& value = actions[i].value;
        switch (actions[i].kind()) {
        case ActionKind::Click: inner.ms = add(inner.ms, std::get_if<Action::Click>(&value)->hold_ms); break;
        case ActionKind::Move: inner.ms = add(inner.ms, std::get_if<Action::Move>(&value)->duration_ms); break;
        case ActionKind::Path: inner.ms = add(inner.ms, path_duration_ms(*std::get_if<Action::Path>(&value))); break;
        case ActionKind::Key: {
            const Action::Key& key = *std::get_if<Action::Key>(&value);
            if (key.mode == KeyMode::Tap) inner.ms = add(inner.ms, key.hold_ms);
            break;
        }
        case ActionKind::Text: {
            const Action::Text& text = *std::get_if<Action::Text>(&value);
            if (text.delay_ms != 0) inner.ms = add(inner.ms, multiply(utf8_length(text.text), text.delay_ms));
            break;
        }
        case ActionKind::Wait: {
            const Action::Wait& wait = *std::get_if<Action::Wait>(&value);
            inner.ms = add(inner.ms, add(wait.ms, wait.random_ms / 2));
            approximate = approximate || wait.random_ms != 0;
            break;
        }
        case ActionKind::Image:
            approximate = true;
            if (actions[i].opens_block()) open_block(1);
            break;
        case ActionKind::FindText:
        case ActionKind::Sound: approximate = true; break;
        case ActionKind::Scroll:
        case ActionKind::Run:
        case ActionKind::Comment: break;
        case ActionKind::LoopStart: open_block(std::get_if<Action::LoopStart>(&value)->count); break;
        case ActionKind::LoopEnd: {
            if (outer.empty()) break;
            if (inner.count == 0) return {0, DurationKind::Endless};
            const std::uint64_t block = multiply(inner.count, inner.ms);
            inner = outer.back();
            outer.pop_back();
            inner.ms = add(inner.ms, block);
            break;
        }
        }
    }
    std::uint64_t total = inner.ms;
    for (const BlockSum& block : outer) total = add(total, block.ms);
    return {total, approximate ? DurationKind::Approximate : DurationKind::Exact};
}

DurationEstimate status_bar_estimate(std::span<const Action> actions, std::optional<std::size_t> selected,
                                     bool recording, bool playing) {
    if (recording || playing || !selected) return {0, DurationKind::Live};
    return estimate_duration(actions, *selected);
}

DurationEstimate StatusEstimateCache::estimate(std::span<const Action> actions, std::uint64_t revision,
                                               std::optional<std::size_t> selected, bool recording, bool playing) {
    const Key key{revision, selected, recording, playing};
    if (key_ != key) {
        value_ = status_bar_estimate(actions, selected, recording, playing);
        key_ = key;
    }
    return value_;
}

} // namespace pentilay
