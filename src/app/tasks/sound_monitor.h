#pragma once
// The sound monitor: while a Sound action is edited, a thread listens to the chosen
// source and publishes the live level, the live similarity with the recorded sound,
// and the frames of a recording in progress.
//
//   sound_monitor_thread
//     LevelMeter, then AudioCapture of the source    either fails: error, repaint, end
//     SoundAnalyser for the capture's rate; no matcher, an empty ring, generation 0
//     until the stop flag is set:
//       read the new samples -> frames; read the peak           (no lock held)
//       lock: new sample_generation -> rebuild the matcher from sample_frames,
//               empty the ring
//             each frame: recording -> recorded (recording ends at 1000 frames);
//                         matcher -> its similarity into the ring (the last 25)
//             live_level := peak, live_similarity := the ring's largest (0 empty)
//       unlock; a repaint when 40 ms passed since the last one; sleep 10 ms
//
// The editor holds a SoundMonitorLink; dropping it sets the stop flag, and the thread
// ends at its next loop, releasing the capture and the meter on its own thread.

#include "app/tasks/editor_tasks.h"
#include "audio/sound_analyser.h"
#include "engine/guarded.h"
#include "model/action.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pentilay {

// The frames the monitor records at most (10 s).
inline constexpr std::size_t max_recorded_frames = 1000;
// How many of the latest live frames the similarity is the best of.
inline constexpr std::size_t similarity_ring_frames = 25;

struct SoundMonitorValues {
    std::vector<SoundFrame> recorded;                      // since the recording started
    std::optional<std::string> error;                      // why the monitor did not start
    std::optional<std::vector<SoundFrame>> sample_frames;  // the fingerprint to compare with
    float live_level = 0;                                  // last peak, 0 to 1
    float live_similarity = 0;                             // best of the last 25 frames, 0 to 1
    std::uint32_t sample_generation = 0;                   // counts replacements of sample_frames
    bool recording = false;
};

// One block per monitor thread, shared with the editor; every value behind one lock,
// held only for a copy or a short update.
class SoundMonitor {
public:
    template <typename F> auto with_locked(F&& f) noexcept { return values_.with_locked(std::forward<F>(f)); }

    float level() const;
    std::optional<std::string> error() const;

    // --- The form's side (UI thread) ------------------------------------------------
    // New frames to compare with (none: no comparison): one more generation, and the
    // live similarity starts again from 0.
    void replace_sample(std::optional<std::vector<SoundFrame>> frames);
    // "Record": an empty recording starts.
    void start_recording();
    // "Stop the recording": the frames recorded so far, taken out.
    std::vector<SoundFrame> stop_recording();
    // The frames of a recording that has ended by itself (at 1000 frames), taken out;
    // none while recording or when nothing was recorded.
    std::optional<std::vector<SoundFrame>> take_finished_recording();

private:
    Guarded<SoundMonitorValues> values_;
};

// The monitor's thread body; runs until `stop` is set.
void sound_monitor_thread(std::shared_ptr<SoundMonitor> monitor, const EditorTaskServices& services,
                          std::shared_ptr<std::atomic<bool>> stop, SoundSource source);

// The editor's handle on a running monitor. Move-only; dropping it stops the thread.
class SoundMonitorLink {
public:
    // A new monitor and its thread for `source`. When no thread can be made, the
    // monitor holds the system's reason as its error.
    static SoundMonitorLink start(SoundSource source, const EditorTaskServices& services);

    SoundMonitorLink(SoundMonitorLink&&) noexcept = default;
    SoundMonitorLink& operator=(SoundMonitorLink&& other) noexcept;
    SoundMonitorLink(const SoundMonitorLink&) = delete;
    SoundMonitorLink& operator=(const SoundMonitorLink&) = delete;
    ~SoundMonitorLink();

    SoundSource source() const { return source_; }
    SoundMonitor& monitor() const { return *monitor_; }

    // Hands the action's `sample` text to the monitor when it differs from the text
    // last handed over (decoded; a text that does not decode compares with nothing).
    void offer_sample(std::string_view sample_text);

private:
    SoundMonitorLink(std::shared_ptr<SoundMonitor> monitor, std::shared_ptr<std::atomic<bool>> stop,
                     SoundSource source);
    void stop_thread();

    std::string sample_text_;
    std::shared_ptr<SoundMonitor> monitor_;
    std::shared_ptr<std::atomic<bool>> stop_;
    SoundSource source_;
};

// The Sound form's rule, once per frame: a monitor runs for `source`. A link for
// another source is dropped first (its thread stops) and a new one started.
void keep_sound_monitor(std::optional<SoundMonitorLink>& link, SoundSource source,
                        const EditorTaskServices& services);

} // namespace pentilay
