// Reading and writing large action lists in the compact layout (the state file's),
// against nlohmann's DOM on the same text in the same run, for two lists: 100,000
// actions of every kind, and a recording's shape (20,000 paths of 20 points). Goals:
// our reader (text to actions) at least as fast as nlohmann's parse (text to DOM); our
// writer (actions to text) at least 3x its dump (DOM to text) on the mixed list and 2x
// on the recording. The ratios are printed after the benchmarks.

#include "bench_model.h"
#include "model/action_json.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

namespace pentilay {
namespace {

// One list under test: the actions and their compact text.
struct Sample {
    ActionList actions;
    std::string text;

    explicit Sample(ActionList list) : actions(std::move(list)) {
        write_actions(actions, JsonLayout::Compact, 0, text);
    }
};

const Sample& mixed() {
    static const Sample sample(bench::mixed_actions(100000));
    return sample;
}
const Sample& recording() {
    static const Sample sample(bench::recorded_paths(20000, 20));
    return sample;
}

void set_bytes(benchmark::State& state, const Sample& sample) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sample.text.size()));
}

void read_actions(benchmark::State& state, const Sample& sample) {
    for (auto _ : state) {
        Result<ActionList> read = read_action_list(std::string_view(sample.text));
        if (!read) state.SkipWithError(read.error().c_str());
        benchmark::DoNotOptimize(read);
    }
    set_bytes(state, sample);
}
void nlohmann_parse(benchmark::State& state, const Sample& sample) {
    for (auto _ : state) {
        nlohmann::json dom = nlohmann::json::parse(sample.text);
        benchmark::DoNotOptimize(dom);
    }
    set_bytes(state, sample);
}
void write_actions(benchmark::State& state, const Sample& sample) {
    for (auto _ : state) {
        std::string out;
        write_actions(sample.actions, JsonLayout::Compact, 0, out);
        benchmark::DoNotOptimize(out);
    }
    set_bytes(state, sample);
}
void nlohmann_dump(benchmark::State& state, const Sample& sample) {
    const nlohmann::json dom = nlohmann::json::parse(sample.text);
    for (auto _ : state) {
        std::string out = dom.dump();
        benchmark::DoNotOptimize(out);
    }
    set_bytes(state, sample);
}

void BM_ReadActions(benchmark::State& state) { read_actions(state, mixed()); }
void BM_NlohmannParse(benchmark::State& state) { nlohmann_parse(state, mixed()); }
void BM_WriteActions(benchmark::State& state) { write_actions(state, mixed()); }
void BM_NlohmannDump(benchmark::State& state) { nlohmann_dump(state, mixed()); }
void BM_ReadRecording(benchmark::State& state) { read_actions(state, recording()); }
void BM_NlohmannParseRecording(benchmark::State& state) { nlohmann_parse(state, recording()); }
void BM_WriteRecording(benchmark::State& state) { write_actions(state, recording()); }
void BM_NlohmannDumpRecording(benchmark::State& state) { nlohmann_dump(state, recording()); }
BENCHMARK(BM_ReadActions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteActions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannDump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRecording)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannParseRecording)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRecording)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannDumpRecording)->Unit(benchmark::kMillisecond);

void print_ratios(const bench::RatioReporter& reporter) {
    std::printf("\nmixed: %zu actions, %zu bytes of compact JSON\n", mixed().actions.size(), mixed().text.size());
    reporter.print_ratio("BM_ReadActions", "BM_NlohmannParse", "reader speed / nlohmann parse speed:", 1);
    reporter.print_ratio("BM_WriteActions", "BM_NlohmannDump", "writer speed / nlohmann dump speed:", 3);
    std::printf("recording: %zu paths, %zu bytes of compact JSON\n", recording().actions.size(),
                recording().text.size());
    reporter.print_ratio("BM_ReadRecording", "BM_NlohmannParseRecording", "reader speed / nlohmann parse speed:", 1);
    reporter.print_ratio("BM_WriteRecording", "BM_NlohmannDumpRecording", "writer speed / nlohmann dump speed:", 2);
}

} // namespace
} // namespace pentilay

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    pentilay::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    pentilay::print_ratios(reporter);
    benchmark::Shutdown();
    return 0;
}
