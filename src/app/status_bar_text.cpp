/*
 * Turns the run state and the duration estimate into display strings, keeping nothing between
 * calls. The caller passes what run_mark picks to run_mark_text, and gives duration_label the
 * result of live_run_time, which matters only for a Live estimate.
 */
#include "app/status_bar_text.h"

#include "app/value_format.h"
#include "lang/tr.h"

#include <algorithm>
#include <chrono>

namespace pentilay {

std::string action_count_text(std::size_t count) {
    if (count == 1) return std::string(tr("1 action"));
    return trf("{} actions", {count});
}

RunMark run_mark(bool recording, bool playing) {
    // Recording wins when both flags are set.
    if (recording) return RunMark::Recording;
    if (playing) return RunMark::Playing;
    return RunMark::None;
}

std::string_view run_mark_text(RunMark mark) {
    switch (mark) {
    case RunMark::None: return {};
    case RunMark::Recording: return tr("\u25CF REC");
    case RunMark::Playing: return tr("\u25B6 PLAYING");
    }
    return {};
}

float status_text_width(float available_width) { return std::max(available_width - 150.0f, 40.0f); }

Duration live_run_time(std::optional<Instant> run_started, Instant now, Duration last_run_time) {
    if (!run_started) return last_run_time;
    // A run that starts after `now` was sampled would give a negative time; it counts as zero.
    return std::max(now - *run_started, Duration::zero());
}

DurationLabel duration_label(const DurationEstimate& estimate, Duration live_time) {
    switch (estimate.kind) {
    case DurationKind::Endless: return {"\u221E", false};
    case DurationKind::Live: {
        // Clamped before the unsigned cast below, where a negative count would wrap; 61,900 ms
        // becomes 61 s and is formatted as 61,000.
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::max(live_time, Duration::zero()));
        return {format_clock(static_cast<std::uint64_t>(seconds.count()) * 1000), true};
    }
    case DurationKind::Exact: return {format_clock(estimate.ms), false};
    case DurationKind::Approximate: return {"\u2248 " + format_clock(estimate.ms), false};
    }
    return {};
}

} // namespace pentilay
