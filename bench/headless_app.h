#pragma once
// The App on a headless window for the frame benchmarks: a Dear ImGui context with its
// atlas built and no renderer, a clock that moves only when told, the seam with nothing
// behind it, and the table's scenarios. Plain C++ (no benchmark library), so that the
// timing program under Wine measures the same frames as the native benchmark.

#include "app/app.h"
#include "app/repaint_scheduler.h"
#include "app/tasks/editor_tasks.h"
#include "bench_actions.h"
#include "platform/native_clock_platform.h"

#include <imgui.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace pentilay::bench {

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
    Result<std::string> read_sound_file(const std::filesystem::path&) override { return Failure{"none"}; }
    ImTextureID load_texture(const PixelImage&) override { return nullptr; }
    void free_texture(ImTextureID) override {}
    bool is_installed_copy() override { return true; }
    Result<std::filesystem::path> install_running_program() override { return Failure{"none"}; }
    void launch_installed_copy(const std::filesystem::path&) override {}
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

inline double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

// A state past the first-start screens holding `actions`.
inline State ready_state_with(ActionList actions) {
    State state;
    state.settings.language_asked = true;
    state.settings.terms_accepted = 2;
    state.actions = std::move(actions);
    return state;
}

// The UI thread's time of `frames` frames (ms each) with a 100,000-action macro while the
// table jumps to another place of the list every frame (the selected row scrolled into
// view, and the status bar's estimate up to it) or, with `follow`, follows the row a run
// plays, a few rows further on each frame. `vertices`: what the last frame drew.
inline std::vector<double> table_frame_times(bool follow, int frames, int* vertices = nullptr) {
    ActionList actions = mixed_actions(100'000);
    // Blocks that end, so that the estimate walks the list up to the selected row
    // instead of stopping at an endless one.
    for (Action& action : actions) {
        if (auto* loop = std::get_if<Action::LoopStart>(&action.value); loop && loop->count == 0) loop->count = 2;
    }
    const std::size_t count = actions.size();
    HeadlessWindow window(ready_state_with(std::move(actions)));
    if (follow) {
        window.engine->playing.store(true);
        window.engine->run_started.set(window.clock.now());
    }
    window.frame(16ms); // the first frame builds what later frames keep

    std::vector<double> times;
    for (int frame = 1; frame <= frames; ++frame) {
        const auto n = static_cast<std::uint64_t>(frame);
        if (follow) {
            window.engine->current_action.store(static_cast<std::int64_t>((n * 3) % count));
        } else {
            window.app->selected = static_cast<std::size_t>((n * 7919) % count);
            window.app->scroll_to_selected = true;
        }
        const auto begin = std::chrono::steady_clock::now();
        window.frame(16ms, ImVec2(500, 450)); // the pointer over the rows: a hovered row too
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    if (vertices) *vertices = ImGui::GetDrawData()->TotalVtxCount;
    window.engine->playing.store(false);
    return times;
}

} // namespace pentilay::bench
