// The Sound form: what to listen to, what to wait for, the recorder (or a sound file),
// the two thresholds over the live bar, and what to do when no sound comes in time.
//
//   every frame: keep_sound_monitor for the source; the monitor's error, copied
//   specific: offer the sample to the monitor; frames of a recording that ended by
//             itself taken out; recorder; taken frames trimmed into `sample`;
//             recording -> the live level; else the fingerprint, match spin and bar
//   any level: level spin and the bar over the live level

#include "app/app_services.h"
#include "app/editor/detection_forms.h"
#include "app/editor/editor_widgets.h"
#include "app/form_rules.h"
#include "app/item_hooks.h"
#include "app/sound_levels.h"
#include "app/theme.h"
#include "app/value_format.h"
#include "app/widget_support.h"
#include "app/widgets.h"
#include "audio/sound_fingerprint.h"
#include "lang/tr.h"

#include <imgui_internal.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pentilay {

using namespace widget_support;

namespace {

void draw_sound_source_choice(SoundSource& source) {
    form_label(tr("Listen to"), {FontFamily::Bold, 14});
    if (radio_button(tr("The sound of the computer"), source == SoundSource::Computer).clicked)
        source = SoundSource::Computer;
    if (radio_button(tr("The microphone"), source == SoundSource::Microphone).clicked) source = SoundSource::Microphone;
}

void draw_sound_trigger_choice(bool& specific) {
    form_label(tr("Wait for"), {FontFamily::Bold, 14});
    if (radio_button(tr("A specific sound"), specific).clicked) specific = true;
    if (radio_button(tr("Any sound louder than a level"), !specific).clicked) specific = false;
}

void draw_no_sound_choice(OnFail& on_fail) {
    vertical_gap(26);
    form_label(tr("If no sound:"));
    draw_on_fail_choice(on_fail);
}

// A button at least 30 px high in the recorder's own colours.
Response recorder_button(std::string_view label, Color fill, Color ink) {
    // The label sets the width, and also the height once it needs more than 30, so a long
    // translation still fits.
    const ImVec2 size = dialog_button_size(label);
    return framed_button(label,
                         {.salt = "recorder-button", .size = ImVec2(size.x, std::max(size.y, 30.0f)), .fill = fill, .ink = ink});
}

// Replaces the sample with one read from a file the user picks. Cancelling changes nothing, not
// even an error already shown. A file that can't be read leaves the old sample in place and sets
// the error line; only success replaces the sample and clears the line.
void choose_sound_file(Action::Sound& sound, DetectionForms& forms) {
    FileDialogRequest request;
    request.filters.push_back({std::string(tr("Sound files")), {"mp3", "wav", "m4a", "aac", "wma", "flac"}});
    const std::vector<std::filesystem::path> chosen = forms.services.open_file_dialog(request);
    if (chosen.empty()) return;
    Result<std::string> sample = forms.services.read_sound_file(chosen.front());
    if (!sample) {
        forms.error_line = sample.error();
        return;
    }
    sound.sample = std::move(sample).value();
    forms.error_line.reset();
}

struct RecorderLook {
    Color fill;   // the record button's fill while not recording
    Color status; // the status line
};

// The record button, the sound file's button and the status line. Frames of a stopped
// recording go into `taken`.
void draw_sound_recorder(Action::Sound& sound, SoundMonitor& monitor, bool recording, std::size_t recorded,
                         bool monitor_failed, RecorderLook look, std::optional<std::vector<SoundFrame>>& taken,
                         DetectionForms& forms) {
    // Without a working monitor nothing can be recorded, so this button is disabled. The file
    // button below stays usable, as reading a file doesn't go through the monitor.
    ImGui::BeginDisabled(monitor_failed);
    // One button with two roles, chosen by the state at the start of the frame: while recording it
    // stops and shows the time recorded so far, otherwise it starts.
    const bool record_clicked =
        recording ? recorder_button("\xE2\x96\xA0  " + std::string(tr("Stop the recording")) + "  (" +
                                        format_duration_ms(recorded_duration_ms(recorded)) + ")",
                                    danger_red, white)
                        .clicked
                  : recorder_button("\xE2\x97\x8F  " + std::string(sound.sample.empty() ? tr("Record the sound")
                                                                                         : tr("Record it again")),
                                    look.fill, danger_red)
                        .clicked;
    ImGui::EndDisabled();
    if (record_clicked && recording) {
        // The frames are only handed over here; draw_sound_form trims and stores them. Returning
        // now leaves out the status line for this frame, which would still describe the old
        // sample.
        taken = monitor.stop_recording();
        return;
    }
    if (record_clicked) {
        // A new attempt clears the message of the last one. The sample itself stays until the new
        // recording has been trimmed successfully.
        forms.error_line.reset();
        monitor.start_recording();
    }
    // Hidden while recording, so a file can't replace the sample in the middle of a recording.
    if (!recording && recorder_button("\xE2\x99\xAA  " + std::string(tr("Choose a sound file\xE2\x80\xA6")),
                                      current_palette().control, current_palette().text)
                          .clicked)
        choose_sound_file(sound, forms);
    // Counted from the stored text in every frame, so the line is right whether the sample came
    // from the recorder or from a file.
    const std::size_t frames = sound_sample_frame_count(sound.sample);
    const std::string status = frames > 0 ? trf("Recorded sound: {}", {format_duration_ms(recorded_duration_ms(frames))})
                                          : std::string(tr("No sound recorded yet."));
    form_label(status, TextFont{FontFamily::Proportional, 13}, look.status);
}

// The stored sample decoded, kept while its text stays the same: the form is drawn
// every frame while the monitor listens, and a sample is up to 32 KB of Base64.
const std::optional<std::vector<SoundFrame>>& decoded_sample(const std::string& text) {
    thread_local std::string decoded_text;
    thread_local std::optional<std::vector<SoundFrame>> frames;
    // Needed because decoded_text starts empty: without the flag, a first call with an empty text
    // would look like a hit although nothing had been decoded.
    thread_local bool valid = false;
    if (!valid || decoded_text != text) {
        decoded_text = text;
        // A text that fails to decode is remembered too, as an empty optional, and isn't tried
        // again until it changes. The returned reference points at this storage, so the next call
        // with another text changes what it refers to.
        frames = decode_sound_sample(text);
        valid = true;
    }
    return frames;
}

// One of the two thresholds: stored as a fraction, shown in whole percent.
struct PercentSpin {
    std::string_view label;
    int shown; // the stored fraction as this spin rounds and holds it (sound_levels.h)
    int minimum;
    int maximum;
    int grid;
};

void draw_percent_spin(const PercentSpin& spin, float& fraction) {
    row_label(spin.label, 28);
    ImGui::SameLine();
    // The spin edits a whole-number copy. The fraction is written only after an edit, so a stored
    // value between two whole percents isn't rounded just by being shown.
    std::int64_t percent = spin.shown;
    if (spin_box(percent, SpinBox{ImVec2(84, 28), spin.minimum, spin.maximum, spin.grid, " %"}).changed)
        fraction = fraction_from_percent(static_cast<int>(percent));
}

// The trimmed recording becomes the sample; a recording that fails to trim leaves the
// sample as it was and says why.
void store_recording(Action::Sound& sound, const std::vector<SoundFrame>& frames, DetectionForms& forms) {
    const Result<SoundFingerprint> trimmed = trim_recording(frames);
    if (!trimmed) {
        // The trimming's own message becomes the red line, and the return keeps the earlier sample
        // usable.
        forms.error_line = trimmed.error();
        return;
    }
    sound.sample = encode_sound_sample(trimmed.value());
}

// What the form needs from the monitor, copied in one go under its lock so that drawing doesn't
// hold it. Of the recording only the number of frames is copied, not the frames.
struct MonitorView {
    bool recording = false;
    std::size_t recorded = 0;
    float live_level = 0;
    float live_similarity = 0;
    std::optional<std::string> error;
};

} // namespace

// Draws `value` as a filled bar and, when `threshold` isn't null, a red line at it that a press on
// the bar moves. With a null threshold the bar only displays: it takes no presses and shows no
// hand cursor.
void draw_level_bar(float value, float* threshold) {
    const ThemePalette p = current_palette();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // At least 4 wide, so a very narrow window can't give the item a zero or negative size.
    const ImVec2 size(std::max(ImGui::GetContentRegionAvail().x, 4.0f), 22);
    const ImGuiID id = next_auto_id("level-bar");
    const Response response = sense_item(id, size, threshold != nullptr && area_enabled());
    // Done before the visibility test and before the line is read, so the line is drawn at its new
    // place in the frame of the press.
    if (threshold && response.pressed)
        *threshold = level_bar_threshold_at(ImGui::GetIO().MousePos.x, at.x, size.x);
    if (threshold && response.hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    report_item(id, "level-bar");
    if (!ImGui::IsItemVisible()) return;
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const ImVec2 max = at + size;
    painter.AddRectFilled(at, max, p.control.packed(), 4);
    painter.AddRect(at, max, p.border.packed(), 4);
    const std::optional<float> line = threshold ? std::optional<float>(*threshold) : std::nullopt;
    const float fill = level_bar_fill_width(value, size.x);
    // A fill of half a pixel or less is left out. The rest is inset by 1 to keep the border
    // visible, and its colour turns green once the value reaches the threshold.
    if (fill > 0.5f) {
        const Color colour = level_bar_reached(value, line) ? success_green : p.accent;
        painter.AddRectFilled(ImVec2(at.x + 1, at.y + 1), ImVec2(at.x + 1 + fill, max.y - 1), colour.packed(), 3);
    }
    // A threshold above 1 has no place on the bar, so no line is drawn. With a width of 200 and a
    // threshold of 0.6 the centre is 120 from the left, and the line covers 118.5 to 121.5. It
    // sticks out by 3 above and below to stay visible over the fill.
    if (line && *line <= 1) {
        const float x = at.x + size.x * *line;
        painter.AddRectFilled(ImVec2(x - 1.5f, at.y - 3), ImVec2(x + 1.5f, max.y + 3), danger_red.packed());
    }
}

void draw_fingerprint_picture(std::span<const SoundFrame> frames) {
    const ThemePalette p = current_palette();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // The minimum of 8 leaves a width of at least 2 for the picture after the margin of 3 on both
    // sides. The height left is 46 - 6 = 40.
    const ImVec2 size(std::max(ImGui::GetContentRegionAvail().x, 8.0f), 46);
    // Painting doesn't move the layout on, so this reserves the space; without it the next widget
    // would be drawn over the picture.
    ImGui::Dummy(size);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    painter.AddRectFilled(at, at + size, p.control.packed(), 4);
    painter.AddRect(at, at + size, p.border.packed(), 4, 0, 1);
    const ImVec2 content = at + ImVec2(3, 3);
    for (const FingerprintCell& cell : fingerprint_picture(frames, size.x - 6, size.y - 6).cells) {
        // The cell's level fades all four channels of the accent colour, alpha included, so quiet
        // cells let the background through.
        const Color shade{faded_channel(p.accent.r, cell.level), faded_channel(p.accent.g, cell.level),
                          faded_channel(p.accent.b, cell.level), faded_channel(p.accent.a, cell.level)};
        const ImVec2 min = content + ImVec2(cell.x, cell.y);
        painter.AddRectFilled(min, min + ImVec2(cell.width, cell.height), shade.packed());
    }
}

void draw_sound_form(Action::Sound& sound, DetectionForms& forms) {
    form_panel(unlimited_width, [&] { draw_sound_source_choice(sound.source); });
    vertical_gap(4);
    form_panel(unlimited_width, [&] { draw_sound_trigger_choice(sound.specific); });

    // Comes after the source choice, so a click there already counts in this frame. The references
    // below must be taken after this call, which may change the link that forms.sound_monitor
    // holds.
    keep_sound_monitor(forms.sound_monitor, sound.source, forms.tasks);
    SoundMonitorLink& link = *forms.sound_monitor;
    SoundMonitor& monitor = link.monitor();
    std::optional<std::vector<SoundFrame>> taken;
    if (sound.specific) {
        // Offered in every frame, so any change of the sample reaches the monitor. A recording
        // stored further down is offered in the next frame.
        link.offer_sample(sound.sample);
        // Collects a recording that ended without a click on Stop. It is taken before the
        // snapshot: one that ends between the two steps is simply picked up in the next frame.
        taken = monitor.take_finished_recording();
    }
    const MonitorView view = monitor.with_locked([](const SoundMonitorValues& values) {
        return MonitorView{values.recording, values.recorded.size(), values.live_level, values.live_similarity,
                           values.error};
    });
    vertical_gap(8);

    const ThemePalette p = current_palette();
    if (sound.specific) {
        draw_sound_recorder(sound, monitor, view.recording, view.recorded, view.error.has_value(),
                            RecorderLook{p.control, p.text_secondary}, taken, forms);
        // Both ways of ending a recording meet here. Storing before decoded_sample is called lets
        // the new picture appear in this same frame.
        if (taken) store_recording(sound, *taken, forms);
        // After a click on Stop the snapshot still says "recording"; `taken` tells that it is
        // over, so the form goes straight on to the stored sample.
        if (view.recording && !taken) {
            hint_label(tr("Play the sound now, then click Stop (10 seconds at most)."));
            draw_level_bar(view.live_level, nullptr);
        } else if (const std::optional<std::vector<SoundFrame>>& frames = decoded_sample(sound.sample)) {
            // Reached only when the sample decodes. With an empty or unreadable one the picture,
            // the spin and the bar are all left out, as there is nothing to match against.
            draw_fingerprint_picture(*frames);
            vertical_gap(6);
            draw_percent_spin({tr("Continue the macro when it matches at least"), match_level_percent(sound.match_level),
                               match_percent_min, match_percent_max, match_percent_step},
                              sound.match_level);
            vertical_gap(4);
            // Drawn after the spin: an edit there moves this line at once, while a press on the
            // bar shows in the spin from the next frame.
            draw_level_bar(view.live_similarity, &sound.match_level);
            if (!view.error)
                hint_label(tr("Play the sound to try: the bar shows how much what is heard looks like the recorded "
                              "sound."));
        }
    } else {
        // This branch needs no sample. A recording made earlier stays in the action, so switching
        // back to a specific sound finds it again.
        draw_percent_spin({tr("Continue the macro when the sound goes above"), level_percent(sound.level),
                           level_percent_min, level_percent_max, 1},
                          sound.level);
        vertical_gap(4);
        draw_level_bar(view.live_level, &sound.level);
        if (!view.error) hint_label(tr("The bar shows the sound right now. Click on it to place the line."));
    }
    // Takes the place of the hints above, which are left out on an error because the bar then has
    // no live sound to show.
    if (view.error) form_label(*view.error, body_font, danger_red);

    vertical_gap(6);
    timeout_row(sound.timeout_ms, tr("Give up after"));
    // Without a time limit there is no moment at which to give up, so the choice is hidden.
    // on_fail keeps its value for when a limit is set again.
    if (sound.timeout_ms != 0) draw_no_sound_choice(sound.on_fail);
}

} // namespace pentilay
