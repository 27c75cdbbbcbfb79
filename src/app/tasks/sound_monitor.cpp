/*
 * Listens to a sound source on a thread of its own and gives the editor a handle on that thread.
 * The two sides meet in one locked block of values and one atomic stop flag, both held through
 * shared_ptr, so whichever side ends last frees them. The editor puts in samples and the recording
 * switch; the thread reacts at its next loop and puts back level, similarity, frames or a start
 * error. Dropping a link raises the flag and does not wait for the thread.
 */
#include "app/tasks/sound_monitor.h"

#include "audio/audio_capture.h"
#include "audio/sound_fingerprint.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <utility>

namespace pentilay {

namespace {

using std::chrono::milliseconds;

// Caps the repaint requests at 25 a second, although the loop itself runs more often.
constexpr milliseconds repaint_spacing{40};
constexpr milliseconds loop_pause{10};

// The error is stored before the repaint is requested, so the frame that follows can already show
// it.
void report_start_failure(SoundMonitor& monitor, std::string error, const GuiContext& gui) {
    monitor.with_locked([&](SoundMonitorValues& values) { values.error = std::move(error); });
    request_ui_repaint(gui);
}

// What the thread keeps between loops; touched by the thread only.
struct Listening {
    // Empty while there is no sample to compare with; the ring then stays empty too.
    std::optional<SoundMatcher> matcher;
    std::deque<float> ring;
    // Starts equal to the monitor's own 0, so the first loop builds a matcher only if a sample was
    // handed over before it.
    std::uint32_t generation = 0;
};

// One loop's bookkeeping, under the monitor's lock.
void publish(SoundMonitorValues& values, Listening& listening, const std::vector<SoundFrame>& frames, float peak) {
    // Handled before the frames, so that this loop's frames are scored against the new sample. The
    // test is for a difference, not for a larger number, so a counter that wraps round still
    // counts as a change.
    if (values.sample_generation != listening.generation) {
        listening.matcher.reset();
        if (values.sample_frames) listening.matcher.emplace(*values.sample_frames);
        listening.ring.clear();
        listening.generation = values.sample_generation;
    }
    for (const SoundFrame& frame : frames) {
        if (values.recording) {
            values.recorded.push_back(frame);
            // The limit can fall inside a batch: with 998 frames recorded and 5 new ones, two are
            // kept and three are not, while all five still go to the matcher.
            if (values.recorded.size() >= max_recorded_frames) values.recording = false;
        }
        if (listening.matcher) {
            listening.ring.push_back(listening.matcher->push(frame));
            if (listening.ring.size() > similarity_ring_frames) listening.ring.pop_front();
        }
    }
    values.live_level = peak;
    // max_element of an empty ring returns its end, which must not be dereferenced.
    values.live_similarity =
        listening.ring.empty() ? 0.0f : *std::max_element(listening.ring.begin(), listening.ring.end());
}

} // namespace

// --- SoundMonitor -------------------------------------------------------------------

float SoundMonitor::level() const {
    return values_.with_locked([](const SoundMonitorValues& values) { return values.live_level; });
}

std::optional<std::string> SoundMonitor::error() const {
    return values_.with_locked([](const SoundMonitorValues& values) { return values.error; });
}

void SoundMonitor::replace_sample(std::optional<std::vector<SoundFrame>> frames) {
    // Frames and generation change under the same lock, so the thread cannot pair new frames with
    // the old number.
    values_.with_locked([&](SoundMonitorValues& values) {
        values.sample_frames = std::move(frames);
        ++values.sample_generation;
        values.live_similarity = 0;
    });
}

void SoundMonitor::start_recording() {
    values_.with_locked([](SoundMonitorValues& values) {
        // Also discards a finished recording that nobody has taken yet.
        values.recorded.clear();
        values.recording = true;
    });
}

std::vector<SoundFrame> SoundMonitor::stop_recording() {
    return values_.with_locked([](SoundMonitorValues& values) {
        values.recording = false;
        // Leaves an empty vector behind, so take_finished_recording will not hand out the same
        // frames again.
        return std::exchange(values.recorded, {});
    });
}

std::optional<std::vector<SoundFrame>> SoundMonitor::take_finished_recording() {
    return values_.with_locked([](SoundMonitorValues& values) -> std::optional<std::vector<SoundFrame>> {
        if (values.recording || values.recorded.empty()) return std::nullopt;
        return std::exchange(values.recorded, {});
    });
}

// --- The thread -----------------------------------------------------------------------

void sound_monitor_thread(std::shared_ptr<SoundMonitor> monitor, const EditorTaskServices& services,
                          std::shared_ptr<std::atomic<bool>> stop, SoundSource source) {
    Platform& platform = services.platform;
    Result<LevelMeter> meter = LevelMeter::open(services.audio, platform, source);
    if (!meter) return report_start_failure(*monitor, meter.error(), services.gui);
    Result<AudioCapture> capture = AudioCapture::open(services.audio, platform, source);
    if (!capture) return report_start_failure(*monitor, capture.error(), services.gui);

    SoundAnalyser analyser(capture->format().rate);
    Listening listening;
    Instant last_repaint = platform.now();
    std::vector<float> samples;
    std::vector<SoundFrame> frames;

    while (!stop->load(std::memory_order_acquire)) {
        // Clearing keeps the capacity, so both buffers are reused from loop to loop.
        samples.clear();
        frames.clear();
        // A failed read keeps what it read; a lost device reads nothing from then on,
        // and the bars fall to 0.
        (void)capture->read(samples);
        analyser.push(samples, frames);
        const Result<float> reading = meter->peak();
        // A failed reading shows as silence for this loop only; the next loop asks the meter
        // again.
        const float peak = reading ? reading.value() : 0.0f;

        monitor->with_locked([&](SoundMonitorValues& values) { publish(values, listening, frames, peak); });

        if (platform.now() - last_repaint >= repaint_spacing) {
            request_ui_repaint(services.gui);
            last_repaint = platform.now();
        }
        platform.sleep_for(loop_pause);
    }
}

// --- SoundMonitorLink -----------------------------------------------------------------

SoundMonitorLink::SoundMonitorLink(std::shared_ptr<SoundMonitor> monitor, std::shared_ptr<std::atomic<bool>> stop,
                                   SoundSource source)
    : monitor_(std::move(monitor)), stop_(std::move(stop)), source_(source) {}

SoundMonitorLink SoundMonitorLink::start(SoundSource source, const EditorTaskServices& services) {
    auto monitor = std::make_shared<SoundMonitor>();
    auto stop = std::make_shared<std::atomic<bool>>(false);
    // The lambda holds its own copies of the pointers and the services, so the thread can outlive
    // the link.
    const Result<void> started = services.start_thread(
        [monitor, services, stop, source] { sound_monitor_thread(monitor, services, stop, source); });
    if (!started) monitor->with_locked([&](SoundMonitorValues& values) { values.error = started.error(); });
    return SoundMonitorLink(std::move(monitor), std::move(stop), source);
}

SoundMonitorLink& SoundMonitorLink::operator=(SoundMonitorLink&& other) noexcept {
    if (this != &other) {
        // Must come before stop_ is replaced: afterwards the old flag is out of reach and the old
        // thread would run on.
        stop_thread();
        sample_text_ = std::move(other.sample_text_);
        monitor_ = std::move(other.monitor_);
        stop_ = std::move(other.stop_);
        source_ = other.source_;
    }
    return *this;
}

SoundMonitorLink::~SoundMonitorLink() { stop_thread(); }

void SoundMonitorLink::stop_thread() {
    // The pointer is null in a link that was moved from, so destroying that one leaves the thread
    // running for its new owner.
    if (stop_) stop_->store(true, std::memory_order_release);
}

void SoundMonitorLink::offer_sample(std::string_view sample_text) {
    if (sample_text == sample_text_) return;
    // Remembered before decoding, so a text that does not decode is not tried again on the next
    // call.
    sample_text_ = sample_text;
    monitor_->replace_sample(decode_sound_sample(sample_text));
}

void keep_sound_monitor(std::optional<SoundMonitorLink>& link, SoundSource source,
                        const EditorTaskServices& services) {
    // A link whose start failed also matches here, so its error stays visible and no new thread is
    // tried every frame.
    if (link && link->source() == source) return;
    link.reset();
    link = SoundMonitorLink::start(source, services);
}

} // namespace pentilay
