// The status strip at the bottom: the number of actions, the recording or playing mark,
// the Engine's status line and, at the right end, the macro's duration (or the run's).
//
// Each Engine value is read under its own lock, one at a time and only for the read;
// the estimate walks the list under the list's lock, and only when the list, the
// selection or the run state changed since the last frame (StatusEstimateCache).

#include "app/app.h"
#include "app/status_bar_text.h"
#include "app/text_fit.h"
#include "app/widget_support.h"

#include <imgui_internal.h>

#include <algorithm>

namespace pentilay {

using namespace widget_support;

namespace {

PanelShape status_panel(const ThemePalette& palette) { return {"status", 24.0f, palette.bg, {10, 10, 0, 0}}; }
constexpr TextFont status_font{FontFamily::Proportional, 13};

struct StatusBarInputs {
    std::size_t count = 0;
    bool recording = false;
    bool playing = false;
    std::string status;
    DurationEstimate estimate;
    Duration live_time{};
};

// One label of the strip with its left edge at `x`, centred on the strip; answers its width.
float status_label(float x, float centre_y, Color colour, std::string_view text, std::string_view salt) {
    const ImVec2 size = measure_text(status_font, text);
    text_item_at(ImVec2(x, std::floor(centre_y - size.y / 2)), text,
                 {.font = status_font, .colour = colour, .box = size, .salt = salt});
    return size.x;
}

// The time at the right end of the strip, which ends at `right`.
void draw_macro_duration(float right, float centre_y, const DurationLabel& label, const ThemePalette& p,
                         Color status_colour) {
    const float width = measure_text(status_font, label.text).x;
    status_label(right - width, centre_y, label.status_colour ? status_colour : p.text, label.text, "status-time");
}

void draw_status_bar(const StatusBarInputs& in, const ThemePalette& p) {
    const Color status_colour = readable_color(p.text_secondary, p.bg, 4.0).color;
    const ImGuiWindow& window = *ImGui::GetCurrentWindow();
    const float centre_y = window.Rect().GetCenter().y;
    const float left = ImGui::GetCursorScreenPos().x;
    const float right = left + ImGui::GetContentRegionAvail().x;
    const float spacing = ImGui::GetStyle().ItemSpacing.x;

    float x = left;
    x += status_label(x, centre_y, status_colour, action_count_text(in.count), "status-count") + 10;
    switch (const RunMark mark = run_mark(in.recording, in.playing)) {
    case RunMark::None: break;
    case RunMark::Recording: x += status_label(x, centre_y, danger_red, run_mark_text(mark), "status-mark") + spacing; break;
    case RunMark::Playing: x += status_label(x, centre_y, success_green, run_mark_text(mark), "status-mark") + spacing; break;
    }
    const float width = status_text_width(right - x);
    const std::string line = fit_to_width(single_line(in.status), width,
                                          [](std::string_view text) { return measure_text(status_font, text).x; });
    status_label(x, centre_y, status_colour, line, "status-text");

    draw_macro_duration(right, centre_y, duration_label(in.estimate, in.live_time), p, status_colour);
}

} // namespace

void App::show_status_bar(AppFrame& frame) {
    StatusBarInputs inputs;
    inputs.recording = frame.recording;
    inputs.playing = frame.playing;
    std::as_const(engine->actions).with_locked([&](const ActionList& actions) {
        inputs.count = actions.size();
        inputs.estimate =
            status_estimate.estimate(actions, engine->actions.revision(), selected, frame.recording, frame.playing);
    });
    inputs.status = engine->status.get();
    if (inputs.estimate.kind == DurationKind::Live) {
        const std::optional<Instant> started = engine->run_started.get();
        inputs.live_time = live_run_time(started, frame.now, engine->last_run_time.get());
    }
    frame.layout.bottom(status_panel(frame.palette), [&] { draw_status_bar(inputs, frame.palette); });
}

} // namespace pentilay
