// The App's whole frame on a headless window, and how the window sleeps when idle.
//
// Goals:
//   BM_FrameWith100kActions: with a 100,000-action macro loaded, the UI thread's frame
//     time under 16 ms at p99, the frames where the autosave is due included (reported
//     as p50_ms, p99_ms and max_ms over every frame; autosave_p99_ms over those frames
//     alone). The clock moves 100 ms per frame, so every 15th frame compares the state;
//     with changes:1 one action of the list changes before every 15th frame, so that the
//     undo check and the autosave have a changed list to take.
//   BM_OpenToFirstFrame: opening a 100,000-action macro file (App::open_file: read,
//     parse, replace the list, reset the history) and drawing the first frame after it;
//     reported as open_ms and first_frame_ms, no goal.
//   BM_IdleFramesAfterInput: after one input, frames come at 1.6 s, 3.2 s and 4.8 s and
//     then none: frames_after_tail (over 10 s of quiet) must be 0.

#include "app/app.h"
#include "app/repaint_scheduler.h"
#include "app/tasks/editor_tasks.h"
#include "bench_model.h"
#include "model/file_io.h"
#include "model/macro_file.h"
#include "platform/native_clock_platform.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace pentilay {
namespace {

using namespace std::chrono_literals;

// A clock that moves only when told; nothing else of the system is there.
class SteppedClock final : public NativeClockPlatform {
public:
    Instant now() const override { return Instant(Duration(now_ns_.load())); }
    void advance(Duration step) { now_ns_.fetch_add(step.count()); }
    void sleep_for(Duration duration) override { advance(duration); }
    void yield() override {}

private:
    std::atomic<long long> now_ns_{std::chrono::nanoseconds(1h).count()};
};

class NoClipboard final : public ClipboardWatch {
public:
    std::uint32_t sequence_number() override { return 0; }
    std::optional<PixelImage> read_picture() override { return std::nullopt; }
};

// The seam with nothing behind it; the state file's texts are counted, not written.
class BenchServices final : public AppServices {
public:
    void hide_window() override {}
    void show_window() override {}
    void minimize_window() override {}
    bool is_maximized() const override { return false; }
    void toggle_maximized() override {}
    void request_close() override {}
    void begin_system_move() override {}
    void set_caption_areas(std::span<const ImRect>) override {}
    void begin_resize(ResizeDirection) override {}
    void set_cursor(CursorShape) override {}
    bool message_box(std::string_view, MessageKind) override { return false; }
    std::vector<std::filesystem::path> open_file_dialog(const FileDialogRequest&) override { return {}; }
    std::optional<std::filesystem::path> save_file_dialog(const FileDialogRequest&) override { return {}; }
    void rebuild_tray_icon() override {}
    void remove_tray_icon() override {}
    Result<PixelImage> paste_picture() override { return Failure{"none"}; }
    Result<PixelImage> import_picture(const std::filesystem::path&) override { return Failure{"none"}; }
    ClipboardWatch& clipboard_watch() override { return clipboard_; }
    ImTextureID load_texture(const PixelImage&, TextureFilter) override { return nullptr; }
    void free_texture(ImTextureID) override {}
    std::optional<std::filesystem::path> executable_path() override { return std::nullopt; }
    bool is_installed_copy() override { return true; }
    Result<std::filesystem::path> install_running_program() override { return Failure{"none"}; }
    bool run_value_present() override { return false; }
    void apply_run_at_startup(bool) override {}
    std::shared_ptr<HttpsClient> https_client() override { return nullptr; }
    void write_state_file(std::string_view) override { writes.fetch_add(1); }

    std::atomic<int> writes{0};

private:
    NoClipboard clipboard_;
};

// A headless window: a Dear ImGui context with its atlas built, the repaint scheduler
// on the stepped clock, the Engine and the App.
class HeadlessWindow {
public:
    explicit HeadlessWindow(State state) : scheduler_(clock) {
        context_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        io.DisplaySize = ImVec2(1100, 700);
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);

        engine = Engine::create(clock, std::move(state)).engine;
        const GuiContext gui{[this] { scheduler_.request_repaint(); }, context_};
        engine->store_gui_context(gui);
        AppContext app_context;
        app_context.engine = engine;
        app_context.services = &services;
        app_context.gui = context_;
        app_context.repaint = gui;
        app_context.load_fonts = [](ImGuiContext*, std::string_view, bool) {};
        app = App::create(std::move(app_context));
    }
    ~HeadlessWindow() {
        app.reset();
        ImGui::DestroyContext(context_);
    }

    // One frame, `step` after the last one; the pointer at `pointer` (moving it is input).
    void frame(Duration step, ImVec2 pointer = ImVec2(-FLT_MAX, -FLT_MAX)) {
        clock.advance(step);
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = std::max(1e-3f, std::chrono::duration<float>(step).count());
        io.MousePos = pointer;
        scheduler_.begin_frame();
        ImGui::NewFrame();
        {
            FrameRepaintTarget target(scheduler_);
            app->update({frame_number_++, false});
        }
        ImGui::Render();
    }
    std::optional<Duration> next_frame() const { return scheduler_.time_until_frame(); }

    SteppedClock clock;
    BenchServices services;
    std::shared_ptr<Engine> engine;
    std::unique_ptr<App> app;

private:
    ImGuiContext* context_ = nullptr;
    RepaintScheduler scheduler_;
    std::uint64_t frame_number_ = 0;
};

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

void BM_FrameWith100kActions(benchmark::State& state) {
    const bool changes = state.range(0) != 0;
    State loaded;
    loaded.settings.language_asked = true;
    loaded.settings.terms_accepted = 2;
    loaded.actions = bench::mixed_actions(100'000);
    HeadlessWindow window(std::move(loaded));
    constexpr Duration step = 100ms; // every 15th frame is an autosave frame

    std::vector<double> all, autosave;
    std::uint64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        const bool autosave_frame = frame % 15 == 0;
        if (changes && autosave_frame) {
            window.engine->actions.with_locked([&](ActionList& actions) {
                actions[(frame * 7919) % actions.size()] = Action{Action::Wait{frame, 0}};
            });
        }
        const auto begin = std::chrono::steady_clock::now();
        window.frame(step);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        all.push_back(ms);
        if (autosave_frame) autosave.push_back(ms);
    }
    window.app->autosaver().wait_until_idle();
    state.counters["p50_ms"] = percentile(all, 0.50);
    state.counters["p99_ms"] = percentile(all, 0.99);
    state.counters["max_ms"] = percentile(all, 1.0);
    state.counters["autosave_p99_ms"] = percentile(autosave, 0.99);
    state.counters["writes"] = window.services.writes.load();
}
BENCHMARK(BM_FrameWith100kActions)->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMillisecond);

void BM_OpenToFirstFrame(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pentilay-open-bench";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "large.ptl";
    const ActionList actions = bench::mixed_actions(100'000);
    if (!replace_file_contents(file, macro_file_text(actions))) {
        state.SkipWithError("the macro file could not be written");
        return;
    }
    State loaded;
    loaded.settings.language_asked = true;
    loaded.settings.terms_accepted = 2;
    HeadlessWindow window(std::move(loaded));
    window.frame(100ms);

    std::vector<double> open, first_frame;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        window.app->open_file(file);
        const auto opened = std::chrono::steady_clock::now();
        window.frame(100ms);
        const auto drawn = std::chrono::steady_clock::now();
        open.push_back(std::chrono::duration<double, std::milli>(opened - begin).count());
        first_frame.push_back(std::chrono::duration<double, std::milli>(drawn - opened).count());
        state.PauseTiming();
        if (window.app->notice || window.engine->actions.get().size() != actions.size())
            state.SkipWithError("the macro file did not open");
        state.ResumeTiming();
    }
    window.app->autosaver().wait_until_idle();
    std::filesystem::remove_all(folder);
    state.counters["open_ms"] = percentile(open, 0.50);
    state.counters["first_frame_ms"] = percentile(first_frame, 0.50);
}
BENCHMARK(BM_OpenToFirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_IdleFramesAfterInput(benchmark::State& state) {
    State loaded;
    loaded.settings.language_asked = true;
    loaded.settings.terms_accepted = 2;
    loaded.actions = bench::mixed_actions(1000);
    int tail = 0, after_tail = 0;
    for (auto _ : state) {
        HeadlessWindow window(loaded);
        window.frame(16ms);
        window.frame(10s); // long after the start's own tail
        window.frame(16ms, ImVec2(300, 300)); // input at t
        const Instant input_at = window.clock.now();
        tail = 0;
        after_tail = 0;
        // Draw exactly the frames the App asks for, over the tail and 10 s of quiet.
        while (const std::optional<Duration> wait = window.next_frame()) {
            if (window.clock.now() + *wait - input_at > 4800ms + 10s) break;
            window.frame(*wait, ImVec2(300, 300));
            (window.clock.now() - input_at <= 4800ms ? tail : after_tail) += 1;
        }
    }
    state.counters["tail_frames"] = tail;
    state.counters["frames_after_tail"] = after_tail;
    if (after_tail != 0) state.SkipWithError("the idle window kept drawing frames");
}
BENCHMARK(BM_IdleFramesAfterInput)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pentilay
