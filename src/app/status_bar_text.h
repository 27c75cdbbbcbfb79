#pragma once
// The texts of the status bar, apart from painting: the action count, the run mark,
// the status line on one line and the time at the right end.

#include "app/duration_estimate.h"
#include "platform/platform.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pentilay {

// "1 action", else "{} actions" (0 actions too), translated.
std::string action_count_text(std::size_t count);

// The mark beside the count: "● REC" while recording, else "▶ PLAYING" while playing
// (translated), else nothing.
enum class RunMark : std::uint8_t { None, Recording, Playing };
RunMark run_mark(bool recording, bool playing);
std::string_view run_mark_text(RunMark mark);

// The width the status text may take: max(available - 150, 40), leaving room for the
// time at the right.
float status_text_width(float available_width);

// The time shown while the estimate is Live: the time since the current run started,
// or else the length of the last run.
Duration live_run_time(std::optional<Instant> run_started, Instant now, Duration last_run_time);

// The time at the right end and whether it takes the status colour (else `text`):
//   Endless      "∞"
//   Live         format_clock of `live_time` in whole seconds (rounded down), status colour
//   Exact        format_clock of the estimate
//   Approximate  "≈ " and format_clock of the estimate
struct DurationLabel {
    std::string text;
    bool status_colour = false;
    friend bool operator==(const DurationLabel&, const DurationLabel&) = default;
};
DurationLabel duration_label(const DurationEstimate& estimate, Duration live_time);

} // namespace pentilay
