// The state file's text for a large state: 100,000 main actions and 20 key macros of
// 1,000 actions each, against nlohmann's DOM on the same text in the same run. Goals:
// State::to_json at least twice as fast as nlohmann's dump, reading at least as fast
// as its parse. The autosave builds this text every 1.5 s while anything changes, on
// the UI thread, so its time (with the copy it takes first and the write of the file
// when the text changed) is printed at the end.

#include "bench_model.h"
#include "platform/data_dir.h"
#include "model/state.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace pentilay {
namespace {

constexpr std::size_t kMainActions = 100000;
constexpr std::size_t kKeyMacros = 20;
constexpr std::size_t kKeyMacroActions = 1000;

const State& large_state() {
    static const State state = [] {
        State s;
        s.actions = bench::mixed_actions(kMainActions);
        s.file = std::filesystem::path("C:\\Users\\someone\\Documents\\Macros\\large.ptl");
        for (int i = 0; i < 8; ++i) s.settings.add_recent("C:\\Users\\someone\\Macros\\" + std::to_string(i) + ".ptl");
        const ActionList macro = bench::mixed_actions(kKeyMacroActions);
        for (std::size_t i = 0; i < kKeyMacros; ++i) {
            add_to_key_macro(s.key_macros.list, KeyList{17, static_cast<VirtualKey>(0x41 + i)},
                             "Macro " + std::to_string(i + 1), macro);
        }
        return s;
    }();
    return state;
}

const std::string& state_text() {
    static const std::string text = *large_state().to_json();
    return text;
}

void set_bytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * state_text().size()));
}

// What Engine::snapshot does under its locks.
void BM_SnapshotState(benchmark::State& state) {
    const State& live = large_state();
    for (auto _ : state) {
        State copy = snapshot_state(live.settings, live.actions, live.file, live.key_macros, live.key_edit);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_SnapshotState)->Unit(benchmark::kMillisecond);

void BM_StateToJson(benchmark::State& state) {
    for (auto _ : state) {
        std::optional<std::string> text = large_state().to_json();
        benchmark::DoNotOptimize(text);
    }
    set_bytes(state);
}
BENCHMARK(BM_StateToJson)->Unit(benchmark::kMillisecond);

void BM_NlohmannDumpState(benchmark::State& state) {
    const nlohmann::json dom = nlohmann::json::parse(state_text());
    for (auto _ : state) {
        std::string out = dom.dump();
        benchmark::DoNotOptimize(out);
    }
    set_bytes(state);
}
BENCHMARK(BM_NlohmannDumpState)->Unit(benchmark::kMillisecond);

void BM_ReadState(benchmark::State& state) {
    for (auto _ : state) {
        Result<State> read = read_state(state_text());
        if (!read) state.SkipWithError(read.error().c_str());
        benchmark::DoNotOptimize(read);
    }
    set_bytes(state);
}
BENCHMARK(BM_ReadState)->Unit(benchmark::kMillisecond);

void BM_NlohmannParseState(benchmark::State& state) {
    for (auto _ : state) {
        nlohmann::json dom = nlohmann::json::parse(state_text());
        benchmark::DoNotOptimize(dom);
    }
    set_bytes(state);
}
BENCHMARK(BM_NlohmannParseState)->Unit(benchmark::kMillisecond);

// load_state as start-up calls it: the file read, then read_state.
void BM_LoadState(benchmark::State& state) {
    const std::filesystem::path app_data = std::filesystem::temp_directory_path() / "pentilay-state-bench";
    setenv("APPDATA", app_data.c_str(), 1);
    std::filesystem::remove_all(data_dir());
    write_state_file(state_text());
    for (auto _ : state) {
        LoadedState loaded = load_state();
        if (loaded.fell_back) state.SkipWithError("the state file fell back");
        benchmark::DoNotOptimize(loaded);
    }
    std::filesystem::remove_all(app_data);
    set_bytes(state);
}
BENCHMARK(BM_LoadState)->Unit(benchmark::kMillisecond);

// What the autosave pays when the text changed: the temporary file written and flushed
// to the disk, then renamed (disk-bound; the flush is what makes the file survive a
// power cut).
void BM_WriteStateFile(benchmark::State& state) {
    const std::filesystem::path app_data = std::filesystem::temp_directory_path() / "pentilay-state-bench";
    setenv("APPDATA", app_data.c_str(), 1);
    for (auto _ : state) write_state_file(state_text());
    std::filesystem::remove_all(app_data);
    set_bytes(state);
}
BENCHMARK(BM_WriteStateFile)->Unit(benchmark::kMillisecond);

void print_summary(const bench::RatioReporter& reporter) {
    std::printf("\n%zu main actions, %zu key macros of %zu actions, %zu bytes of compact JSON\n", kMainActions,
                kKeyMacros, kKeyMacroActions, state_text().size());
    reporter.print_ratio("BM_StateToJson", "BM_NlohmannDumpState", "State::to_json speed / nlohmann dump speed:", 2);
    reporter.print_ratio("BM_ReadState", "BM_NlohmannParseState", "read_state speed / nlohmann parse speed:", 1);
    reporter.print_ratio("BM_LoadState", "BM_NlohmannParseState", "load_state (with the file) / nlohmann parse:", 1);
    const double* snapshot = reporter.time_of("BM_SnapshotState");
    const double* text = reporter.time_of("BM_StateToJson");
    const double* file = reporter.time_of("BM_WriteStateFile");
    if (snapshot && text && file) {
        std::printf("autosave of this state: copy %.1f ms + text %.1f ms, + %.1f ms to write the file when it changed\n",
                    *snapshot, *text, *file);
    }
}

} // namespace
} // namespace pentilay

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    pentilay::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    pentilay::print_summary(reporter);
    benchmark::Shutdown();
    return 0;
}
