/*
 * Checks the wording and the choices behind the status strip without drawing anything: the action
 * count, the run mark, the room for the status line and the time label. The label depends on the
 * kind of estimate, and for a live time on a separately supplied duration.
 */
#include "app/status_bar_text.h"

#include <gtest/gtest.h>

namespace pentilay {
namespace {

using std::chrono::milliseconds;

TEST(StatusBarText, CountsActionsWithTheSingularOnlyForOne) {
    EXPECT_EQ(action_count_text(0), "0 actions");
    EXPECT_EQ(action_count_text(1), "1 action");
    // Large counts are written without a thousands separator.
    EXPECT_EQ(action_count_text(100'000), "100000 actions");
}

TEST(StatusBarText, RecordingMarkWinsOverPlaying) {
    EXPECT_EQ(run_mark_text(run_mark(true, true)), "\u25CF REC");
    EXPECT_EQ(run_mark_text(run_mark(false, true)), "\u25B6 PLAYING");
    EXPECT_EQ(run_mark(false, false), RunMark::None);
    EXPECT_EQ(run_mark_text(RunMark::None), "");
}

TEST(StatusBarText, TheStatusLineLeavesRoomForTheTime) {
    EXPECT_FLOAT_EQ(status_text_width(800), 650);
    // 100 - 150 would be negative, so the width stops at a minimum of 40.
    EXPECT_FLOAT_EQ(status_text_width(100), 40);
}

TEST(StatusBarText, TheTimeAtTheRightFollowsTheEstimateKind) {
    struct Row {
        const char* why;
        DurationEstimate estimate;
        Duration live;
        DurationLabel label;
    };
    // Only the live rows take their text from the separate duration, and they alone set the
    // label's flag. 61,999 ms is cut to 61 s, which gives 00:01:01.
    const Row rows[] = {
        {"exact", {600, DurationKind::Exact}, {}, {"00:00:00.600", false}},
        {"approximate", {1800, DurationKind::Approximate}, {}, {"\u2248 00:00:01.800", false}},
        {"endless", {0, DurationKind::Endless}, {}, {"\u221E", false}},
        {"live in whole seconds", {0, DurationKind::Live}, milliseconds(61'999), {"00:01:01", true}},
        {"live under a second", {0, DurationKind::Live}, milliseconds(400), {"00:00:00", true}},
    };
    for (const Row& row : rows) EXPECT_EQ(duration_label(row.estimate, row.live), row.label) << row.why;
}

TEST(StatusBarText, LiveTimeIsTheCurrentRunElseTheLastOne) {
    const Instant start{std::chrono::seconds(100)};
    // With a start time the result is now minus start, 2500 ms, and the last run's 9000 ms is
    // ignored.
    EXPECT_EQ(live_run_time(start, start + milliseconds(2500), milliseconds(9000)), milliseconds(2500));
    EXPECT_EQ(live_run_time(std::nullopt, start, milliseconds(9000)), milliseconds(9000));
}

} // namespace
} // namespace pentilay
