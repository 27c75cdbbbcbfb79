// The Sound form: its skeleton (the source and the trigger, the monitor that listens
// while the form is shown, the recording's hand-over, the fingerprint picture and the
// live bars).

#include "app/app.h"
#include "app/editor/detection_forms.h"
#include "app/editor/editor_widgets.h"
#include "app/form_rules.h"
#include "app/theme.h"
#include "app/widgets.h"
#include "audio/sound_fingerprint.h"
#include "lang/tr.h"

#include <string>

namespace pentilay {

namespace {

// The stored sample decoded, kept while its text stays the same: the picture is drawn
// every frame and a sample is up to 32 KB of Base64.
const std::optional<std::vector<SoundFrame>>& decoded_sample(const std::string& text) {
    thread_local std::string decoded_text;
    thread_local std::optional<std::vector<SoundFrame>> frames;
    thread_local bool valid = false;
    if (!valid || decoded_text != text) {
        decoded_text = text;
        frames = decode_sound_sample(text);
        valid = true;
    }
    return frames;
}

// The frames of a recording that ended by itself (ten seconds), or that the recorder's
// Stop handed over, become the sample once trimmed; a failure is the editor's red line.
void take_recording(ActionEditor& editor, Action::Sound& sound, const std::vector<SoundFrame>& frames) {
    Result<SoundFingerprint> trimmed = trim_recording(frames);
    if (!trimmed) {
        editor.error_line = trimmed.error();
        return;
    }
    sound.sample = encode_sound_sample(trimmed.value());
}

void draw_specific_sound(App& app, ActionEditor& editor, Action::Sound& sound, SoundMonitor& monitor, bool has_error) {
    std::optional<std::vector<SoundFrame>> frames = monitor.take_finished_recording();
    const bool recording = monitor.with_locked([](SoundMonitorValues& values) { return values.recording; });
    if (std::optional<std::vector<SoundFrame>> stopped = draw_sound_recorder(app, sound, recording)) frames = std::move(stopped);
    if (frames) take_recording(editor, sound, *frames);

    if (recording) {
        hint_label(tr("Play the sound now, then click Stop (10 seconds at most)."));
        draw_level_bar(monitor.level(), nullptr);
        return;
    }
    const std::optional<std::vector<SoundFrame>>& sample = decoded_sample(sound.sample);
    if (!sample) return;
    draw_fingerprint_picture(*sample);
    vertical_gap(6);
    draw_match_level_spin(sound.match_level);
    vertical_gap(4);
    const float similarity = monitor.with_locked([](SoundMonitorValues& values) { return values.live_similarity; });
    draw_level_bar(similarity, &sound.match_level);
    if (!has_error)
        hint_label(tr("Play the sound to try: the bar shows how much what is heard looks like the recorded sound."));
}

} // namespace

void draw_sound_form(App& app, ActionEditor& editor, Action::Sound& sound) {
    form_panel(unlimited_width, [&] { draw_sound_source_choice(sound.source); });
    vertical_gap(4);
    form_panel(unlimited_width, [&] { draw_sound_trigger_choice(sound.specific); });

    keep_sound_monitor(app.sound_monitor, sound.source, app.task_services());
    SoundMonitorLink& link = *app.sound_monitor;
    const std::optional<std::string> error = link.monitor().error();
    vertical_gap(8);

    if (sound.specific) {
        link.offer_sample(sound.sample);
        draw_specific_sound(app, editor, sound, link.monitor(), error.has_value());
    } else {
        draw_level_spin(sound.level);
        vertical_gap(4);
        draw_level_bar(link.monitor().level(), &sound.level);
        if (!error) hint_label(tr("The bar shows the sound right now. Click on it to place the line."));
    }
    if (error) form_label(*error, {FontFamily::Proportional, 14}, danger_red);

    vertical_gap(6);
    timeout_row(sound.timeout_ms, tr("Give up after"));
    if (sound.timeout_ms != 0) draw_no_sound_choice(sound.on_fail);
}

void draw_fingerprint_picture(std::span<const SoundFrame> frames) {
    const ThemePalette p = current_palette();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 size(ImGui::GetContentRegionAvail().x, 46);
    ImGui::Dummy(size);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    painter.AddRectFilled(at, at + size, p.control.packed(), 4);
    painter.AddRect(at, at + size, p.border.packed(), 4, 0, 1);
    const ImVec2 content = at + ImVec2(3, 3);
    const FingerprintPicture picture = fingerprint_picture(frames, size.x - 6, size.y - 6);
    for (const FingerprintCell& cell : picture.cells) {
        const Color colour{faded_channel(p.accent.r, cell.level), faded_channel(p.accent.g, cell.level),
                           faded_channel(p.accent.b, cell.level), faded_channel(p.accent.a, cell.level)};
        const ImVec2 min = content + ImVec2(cell.x, cell.y);
        painter.AddRectFilled(min, min + ImVec2(cell.width, cell.height), colour.packed());
    }
}

} // namespace pentilay
