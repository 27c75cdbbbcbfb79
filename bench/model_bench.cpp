// Reading and writing a large action list in the compact layout (the state file's),
// against nlohmann's DOM on the same text in the same run. Goals: our reader (text to
// actions) at least as fast as nlohmann's parse (text to DOM), our writer (actions to
// text) at least twice as fast as its dump (DOM to text). The ratios are printed after
// the benchmarks.

#include "bench_model.h"
#include "model/action_json.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

namespace pentilay {
namespace {

constexpr std::size_t kActionCount = 100000;

const ActionList& actions() {
    static const ActionList list = bench::mixed_actions(kActionCount);
    return list;
}

const std::string& compact_text() {
    static const std::string text = [] {
        std::string out;
        write_actions(actions(), JsonLayout::Compact, 0, out);
        return out;
    }();
    return text;
}

void set_bytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * compact_text().size()));
}

void BM_ReadActions(benchmark::State& state) {
    for (auto _ : state) {
        Result<ActionList> read = read_action_list(std::string_view(compact_text()));
        if (!read) state.SkipWithError(read.error().c_str());
        benchmark::DoNotOptimize(read);
    }
    set_bytes(state);
}
BENCHMARK(BM_ReadActions)->Unit(benchmark::kMillisecond);

void BM_NlohmannParse(benchmark::State& state) {
    for (auto _ : state) {
        nlohmann::json dom = nlohmann::json::parse(compact_text());
        benchmark::DoNotOptimize(dom);
    }
    set_bytes(state);
}
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);

void BM_WriteActions(benchmark::State& state) {
    for (auto _ : state) {
        std::string out;
        write_actions(actions(), JsonLayout::Compact, 0, out);
        benchmark::DoNotOptimize(out);
    }
    set_bytes(state);
}
BENCHMARK(BM_WriteActions)->Unit(benchmark::kMillisecond);

void BM_NlohmannDump(benchmark::State& state) {
    const nlohmann::json dom = nlohmann::json::parse(compact_text());
    for (auto _ : state) {
        std::string out = dom.dump();
        benchmark::DoNotOptimize(out);
    }
    set_bytes(state);
}
BENCHMARK(BM_NlohmannDump)->Unit(benchmark::kMillisecond);

void print_ratios(const bench::RatioReporter& reporter) {
    std::printf("\n%zu actions, %zu bytes of compact JSON\n", actions().size(), compact_text().size());
    reporter.print_ratio("BM_ReadActions", "BM_NlohmannParse", "reader speed / nlohmann parse speed:", 1);
    reporter.print_ratio("BM_WriteActions", "BM_NlohmannDump", "writer speed / nlohmann dump speed:", 2);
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
