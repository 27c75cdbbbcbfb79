#pragma once
// How long the macro takes up to a row, for the time at the right of the status bar.
//
// The estimate counts what playback waits for at speed 1: pauses, hold times, movement
// and typing times. What cannot be known beforehand makes it approximate (a random
// pause counts half its upper bound; an image, text or sound wait counts 0), and a
// block that repeats for ever makes it endless. Sums saturate at the largest 64-bit
// value instead of wrapping.

#include "model/action.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace pentilay {

// Live: no estimate; the status bar shows the running time of the current or last run.
enum class DurationKind : std::uint8_t { Exact, Approximate, Endless, Live };

struct DurationEstimate {
    std::uint64_t ms = 0; // 0 for Endless and Live
    DurationKind kind = DurationKind::Exact;
    friend bool operator==(const DurationEstimate&, const DurationEstimate&) = default;
};

// How long a recorded movement takes: the larger of the last times of `points` and
// `rel` (0 for an empty list).
std::uint32_t path_duration_ms(const Action::Path& path);

// The estimate of actions 0 through `last` (through the end when `last` is past it).
// One running sum per open block on a stack, the outer sum at the bottom:
//
//   Click          + hold_ms            Text       + characters x delay_ms
//   Move           + duration_ms        Wait       + ms + random_ms / 2 (approximate
//   Path           + the larger last                 when random_ms is not 0)
//                    time of points/rel  Image, FindText, Sound  + 0, approximate
//   Key            + hold_ms when Tap   Scroll, Run, Comment    + 0
//   LoopStart      pushes a sum of 0 with its count
//   Image, Block   also pushes a sum of 0, with a count of 1 (its block plays at most
//                  once), so that each LoopEnd closes the block that playback and the
//                  table pair it with
//   LoopEnd        with only the outer sum: nothing (an unmatched end); else pops the
//                  top sum and adds count x it to the new top, or, for a count of 0,
//                  the estimate is endless and the walk stops there
//
// The result is the total of the sums left on the stack, so a block that is not closed
// within the range counts once.
DurationEstimate estimate_duration(std::span<const Action> actions, std::size_t last);

// What the status bar shows: Live while recording or playing, or when no row is
// selected; else the estimate up to the selected row.
DurationEstimate status_bar_estimate(std::span<const Action> actions, std::optional<std::size_t> selected,
                                     bool recording, bool playing);

// status_bar_estimate from frame to frame: worked out again only when the list's
// revision (Guarded::revision, read in the same lending as the list), the selection or
// the run state changed since the last call.
class StatusEstimateCache {
public:
    DurationEstimate estimate(std::span<const Action> actions, std::uint64_t revision,
                              std::optional<std::size_t> selected, bool recording, bool playing);

private:
    struct Key {
        std::uint64_t revision = 0;
        std::optional<std::size_t> selected;
        bool recording = false;
        bool playing = false;
        friend bool operator==(const Key&, const Key&) = default;
    };
    std::optional<Key> key_;
    DurationEstimate value_;
};

} // namespace pentilay
