#pragma once
// What the model's benchmarks share: the large lists of actions (bench_actions.h), and a
// console reporter that prints speed ratios against nlohmann's DOM after the runs.

#include "bench_actions.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace pentilay::bench {

// Console output as usual, plus the time per iteration of each benchmark for the
// ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // One run, or the mean of repetitions when those are asked for.
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
            if (run.run_type == Run::RT_Iteration || mean) seconds_[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    // "what  N.NNx (goal: at least Gx)": how many times faster `ours` ran than `theirs`.
    void print_ratio(const char* ours, const char* theirs, const char* what, double goal) const {
        const auto a = seconds_.find(ours);
        const auto b = seconds_.find(theirs);
        if (a == seconds_.end() || b == seconds_.end() || a->second <= 0) return;
        std::printf("%-44s %5.2fx (goal: at least %.0fx)\n", what, b->second / a->second, goal);
    }
    // The time per iteration of a benchmark, in its own unit; none when it did not run.
    const double* time_of(const char* name) const {
        const auto found = seconds_.find(name);
        return found == seconds_.end() ? nullptr : &found->second;
    }

private:
    std::map<std::string, double> seconds_;
};

} // namespace pentilay::bench
