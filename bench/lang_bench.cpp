// What translating costs: `tr` runs for every visible text in every frame, from several
// threads at once.

#include "lang/builtin_packs.h"
#include "lang/current_language.h"
#include "lang/tr.h"

#include <benchmark/benchmark.h>

namespace pentilay {
namespace {

// The German pack made current, as after the user chose it; false without a store.
bool make_german_current() {
    const std::vector<std::string>& packs = builtin_packs();
    const std::optional<Pack> german = packs.size() > 1 ? parse_pack(packs[1]) : std::nullopt;
    make_current(german ? &*german : nullptr);
    return german.has_value();
}

void BM_TrWithAPackCurrent(benchmark::State& state) {
    if (state.thread_index() == 0 && !make_german_current()) state.SkipWithError("no built-in packs");
    for (auto _ : state) {
        benchmark::DoNotOptimize(tr("Yes"));
        benchmark::DoNotOptimize(tr("a text without a translation"));
    }
}
BENCHMARK(BM_TrWithAPackCurrent)->Threads(1)->Threads(4);

void BM_TrWithEnglishCurrent(benchmark::State& state) {
    if (state.thread_index() == 0) make_current(nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(tr("Yes"));
}
BENCHMARK(BM_TrWithEnglishCurrent);

void BM_InflateBuiltinStore(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(load_builtin_language_packs(builtin_pack_stream()));
}
BENCHMARK(BM_InflateBuiltinStore);

} // namespace
} // namespace pentilay
