// The undo history on a 100,000-action macro with pictures: what the per-frame check
// costs, and how much memory 100 steps of one-action edits hold.
//
// Goals: the check under 1 ms per frame when nothing changed; the memory of 100 steps
// under 3 x the list's own memory. BM_HistoryMemory reports `history_x` (the history's
// bytes over the list's); the allocator below counts every live heap byte.

#include "app/history.h"
#include "bench_model.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace {

std::atomic<long long> g_live_bytes{0};

void* counted_alloc(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    g_live_bytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}
void* counted_aligned_alloc(std::size_t size, std::align_val_t align) {
    void* p = nullptr;
    if (posix_memalign(&p, static_cast<std::size_t>(align), size == 0 ? 1 : size) != 0) throw std::bad_alloc();
    g_live_bytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}
void counted_free(void* p) noexcept {
    if (!p) return;
    g_live_bytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

} // namespace

void* operator new(std::size_t size) { return counted_alloc(size); }
void* operator new[](std::size_t size) { return counted_alloc(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try { return counted_alloc(size); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try { return counted_alloc(size); } catch (...) { return nullptr; }
}
void* operator new(std::size_t size, std::align_val_t align) { return counted_aligned_alloc(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return counted_aligned_alloc(size, align); }
void operator delete(void* p) noexcept { counted_free(p); }
void operator delete[](void* p) noexcept { counted_free(p); }
void operator delete(void* p, std::size_t) noexcept { counted_free(p); }
void operator delete[](void* p, std::size_t) noexcept { counted_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { counted_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { counted_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { counted_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { counted_free(p); }

namespace pentilay {
namespace {

constexpr std::size_t kMacroLength = 100000;
constexpr std::size_t kPictureChars = 6000; // a small screen cut-out as Base64 PNG

// Every kind in turn; each Image holds a picture of its own. Room for the inserts is
// reserved up front and counted as the list's own.
ActionList macro_with_pictures() {
    ActionList actions = bench::mixed_actions(kMacroLength);
    actions.reserve(kMacroLength + 200);
    std::size_t n = 0;
    for (Action& action : actions) {
        if (auto* image = std::get_if<Action::Image>(&action.value)) {
            image->png.assign(kPictureChars, 'A');
            const std::string stamp = std::to_string(n++);
            image->png.replace(0, stamp.size(), stamp);
        }
    }
    return actions;
}

// The n-th of a cycle of one-action edits: change, insert, move, delete.
void one_action_edit(ActionList& actions, std::size_t n) {
    const std::size_t at = (n * 7919) % (actions.size() - 1);
    switch (n % 4) {
    case 0: actions[at] = {Action::Wait{n, 0}}; break;
    case 1: actions.insert(actions.begin() + static_cast<std::ptrdiff_t>(at), {Action::Wait{n, 0}}); break;
    case 2: {
        Action moved = std::move(actions[at]);
        actions.erase(actions.begin() + static_cast<std::ptrdiff_t>(at));
        const std::size_t to = (at + actions.size() / 2) % actions.size();
        actions.insert(actions.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
        break;
    }
    case 3: actions.erase(actions.begin() + static_cast<std::ptrdiff_t>(at)); break;
    }
}

struct Macro {
    Guarded<ActionList> actions{macro_with_pictures()};
    History history;
    HistoryFlags flags;
    Macro() { history.reset(actions); }
};

void BM_HistoryCheckWhenNothingChanged(benchmark::State& state) {
    Macro macro;
    for (auto _ : state) benchmark::DoNotOptimize(macro.history.record(macro.actions, macro.flags));
}
BENCHMARK(BM_HistoryCheckWhenNothingChanged);

// Someone lent the list out for writing and changed nothing: a full comparison.
void BM_HistoryCheckAfterAWriteThatChangedNothing(benchmark::State& state) {
    Macro macro;
    for (auto _ : state) {
        macro.actions.with_locked([](ActionList&) {});
        benchmark::DoNotOptimize(macro.history.record(macro.actions, macro.flags));
    }
}
BENCHMARK(BM_HistoryCheckAfterAWriteThatChangedNothing)->Unit(benchmark::kMillisecond);

// The edit itself is included; it moves up to 100,000 actions in the list.
void BM_HistoryStepOfAOneActionEdit(benchmark::State& state) {
    Macro macro;
    std::size_t n = 0;
    for (auto _ : state) {
        macro.actions.with_locked([&](ActionList& actions) { one_action_edit(actions, n++); });
        benchmark::DoNotOptimize(macro.history.record(macro.actions, macro.flags));
    }
}
BENCHMARK(BM_HistoryStepOfAOneActionEdit)->Unit(benchmark::kMillisecond);

// An undo puts a whole copy of the list, pictures included, back in place.
void BM_HistoryUndoThenRedo(benchmark::State& state) {
    Macro macro;
    macro.actions.with_locked([](ActionList& actions) { one_action_edit(actions, 0); });
    macro.history.record(macro.actions, macro.flags);
    std::optional<std::size_t> selected;
    for (auto _ : state) {
        macro.history.undo_redo(macro.actions, UndoOrRedo::Undo, macro.flags, selected);
        macro.history.undo_redo(macro.actions, UndoOrRedo::Redo, macro.flags, selected);
    }
}
BENCHMARK(BM_HistoryUndoThenRedo)->Unit(benchmark::kMillisecond);

void BM_HistoryMemory(benchmark::State& state) {
    for (auto _ : state) {
        const long long before_list = g_live_bytes.load();
        Guarded<ActionList> actions{macro_with_pictures()};
        const long long list_bytes = g_live_bytes.load() - before_list;

        const long long before_history = g_live_bytes.load();
        auto history = std::make_unique<History>();
        HistoryFlags flags;
        history->reset(actions);
        for (std::size_t n = 0; n < History::kMaxSteps; ++n) {
            actions.with_locked([&](ActionList& list) { one_action_edit(list, n); });
            history->record(actions, flags);
        }
        // The edits put only small Wait actions in, which own no heap memory.
        const long long history_bytes = g_live_bytes.load() - before_history;
        state.counters["list_MB"] = static_cast<double>(list_bytes) / 1e6;
        state.counters["history_MB"] = static_cast<double>(history_bytes) / 1e6;
        state.counters["history_x"] = static_cast<double>(history_bytes) / static_cast<double>(list_bytes);
        state.counters["steps"] = static_cast<double>(history->undo_steps());
        if (history->undo_steps() != History::kMaxSteps) state.SkipWithError("an edit recorded no step");
    }
}
BENCHMARK(BM_HistoryMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pentilay
