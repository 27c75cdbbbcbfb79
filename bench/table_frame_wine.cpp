// The action table's frames under Wine: the App on a headless window (headless_app.h)
// with a 100,000-action macro, the UI thread's time per frame while the table jumps to
// another place every frame and while it follows a playing row. Goal (natively, in
// app_frame_bench): p99 under 2 ms; here it is reported.

#include "headless_app.h"

#include <cstdio>

int main() {
    using namespace pentilay::bench;
    for (const bool follow : {false, true}) {
        int vertices = 0;
        const std::vector<double> times = table_frame_times(follow, 600, &vertices);
        std::printf("table, %s: p50 %.3f ms, p99 %.3f ms, max %.3f ms over %zu frames (%d vertices)\n",
                    follow ? "following the playing row" : "a jump every frame", percentile(times, 0.50),
                    percentile(times, 0.99), percentile(times, 1.0), times.size(), vertices);
    }
    return 0;
}
