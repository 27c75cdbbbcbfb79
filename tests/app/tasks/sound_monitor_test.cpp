/*
 * Runs the sound monitor's thread body on the test's own thread, with fake devices and a fake
 * clock. Sounds, readings and the stop are scheduled on that clock before the body starts, because
 * it does not return until it is stopped or fails to open a device. The monitor is the shared
 * state: the thread writes levels, recordings and similarity into it, while the form's side reads
 * and changes them under its lock. The link tests cover who starts and stops such a thread and
 * when it gets a new sample.
 */
#include "app/tasks/sound_monitor.h"

#include "audio/sound_fingerprint.h"
#include "audio/sound_test_signals.h"
#include "task_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pentilay {
namespace {

using testing::beeps;
using testing::frames_of;
using testing::TaskFixture;
using testing::tone;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr std::uint32_t rate = 48000;

// The fake devices' stereo float packet of a mono sound.
std::vector<std::uint8_t> stereo_bytes(const std::vector<float>& mono) {
    // Each mono value becomes one frame of 8 bytes, the same 4-byte float once for the left and
    // once for the right channel.
    std::vector<std::uint8_t> bytes(mono.size() * 8);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        std::memcpy(&bytes[i * 8], &mono[i], 4);
        std::memcpy(&bytes[i * 8 + 4], &mono[i], 4);
    }
    return bytes;
}

class SoundMonitorThread : public TaskFixture {
protected:
    // Runs the thread body on the test's thread until `duration` has passed.
    void listen_for(Duration duration, SoundSource source = SoundSource::Computer) {
        // Scheduled before the call below, which would not return without it. The callback runs
        // while the thread body sleeps on the fake clock.
        platform.at(platform.now() + duration, [this] { stop->store(true); });
        sound_monitor_thread(monitor, services(), stop, source);
    }
    void play_at(Duration at, const std::vector<float>& mono) {
        const std::vector<std::uint8_t> bytes = stereo_bytes(mono);
        // The bytes are copied into the callback, since it may run after this function has
        // returned. The stream is looked up only then, when the thread has had time to open it.
        platform.at(platform.now() + at, [this, bytes] { audio.stream->add(bytes, 8); });
    }
    float similarity() {
        return monitor->with_locked([](SoundMonitorValues& values) { return values.live_similarity; });
    }

    std::shared_ptr<SoundMonitor> monitor = std::make_shared<SoundMonitor>();
    // Stays true once listen_for has returned, so a test can listen only once.
    std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
};

TEST_F(SoundMonitorThread, AStartFailureIsItsErrorAndEndsTheThread) {
    struct Row {
        std::optional<std::string> meter_error;
        std::optional<std::string> capture_error;
        std::string shown;
    };
    const Row rows[] = {
        {"No sound output found on this PC.", "This sound format is not supported.",
         "No sound output found on this PC."}, // the meter is opened first
        {std::nullopt, "This sound format is not supported.", "This sound format is not supported."},
    };
    for (const Row& row : rows) {
        // A new monitor for each row, so that an error left by the row before cannot pass for this
        // one.
        auto failed = std::make_shared<SoundMonitor>();
        audio.meter_error = row.meter_error;
        audio.capture_error = row.capture_error;
        const std::size_t repaints_before = repaints().size();
        // The stop flag stays false, so if a failed start did not end the body, this call would
        // hang.
        sound_monitor_thread(failed, services(), stop, SoundSource::Computer); // returns at once, unstopped
        EXPECT_EQ(failed->error(), row.shown);
        // The one repaint brings the error to the screen.
        EXPECT_EQ(repaints().size(), repaints_before + 1);
    }
}

TEST_F(SoundMonitorThread, PublishesTheLevelAndRepaintsAtMostEvery40Ms) {
    audio.meter->readings = {{StreamCall::Ok, 0.25f}, {StreamCall::Ok, 0.5f}, {StreamCall::Ok, 0.75f}};
    // A level is not negative, so -1 would show that the callback did not run.
    float level_seen_mid_way = -1;
    // Reading the monitor from inside the thread's sleep: it holds no lock then.
    platform.at(platform.now() + milliseconds(15), [&] { level_seen_mid_way = monitor->level(); });

    listen_for(seconds(1));

    // Two of the three readings have been taken after 15 ms. Once they run out, the last level
    // stays.
    EXPECT_EQ(level_seen_mid_way, 0.5f);
    EXPECT_EQ(monitor->level(), 0.75f);
    const std::vector<Duration> times = repaints();
    ASSERT_GE(times.size(), 20u);
    // One second divided by 40 ms gives room for at most 25 repaints; the lower bound shows that
    // they keep coming.
    EXPECT_LE(times.size(), 25u);
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], milliseconds(40));
    EXPECT_TRUE(audio.stream->dropped) << "the capture is released when the thread ends";
}

TEST_F(SoundMonitorThread, ARecordingStopsByItselfAt1000Frames) {
    monitor->start_recording();
    // 12.5 s of sound at 10 ms a frame are 1250 frames, more than a recording may hold. They
    // arrive in one packet, so the limit is reached within 100 ms on the clock.
    play_at(milliseconds(5), tone(rate, 800, 0.5f, 12.5f));
    listen_for(milliseconds(100));

    // Nothing called stop_recording, so the thread itself must have ended the recording.
    EXPECT_FALSE(monitor->with_locked([](SoundMonitorValues& values) { return values.recording; }));
    const std::optional<std::vector<SoundFrame>> recorded = monitor->take_finished_recording();
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->size(), max_recorded_frames);
    EXPECT_FALSE(monitor->take_finished_recording()) << "taken out once";
}

TEST_F(SoundMonitorThread, TheSimilarityFollowsTheLatestSampleAndItsLast25Frames) {
    const std::vector<float> low = beeps(rate, 700, 4);
    const std::vector<float> high = beeps(rate, 3100, 4, 0.05f, 0.15f);
    // The values are set so that the checks for low_heard_low, after_quiet and high_heard_high
    // fail if their callbacks do not run.
    float low_heard_low = 0, high_heard_low = 0, after_quiet = 1, high_heard_high = 0;

    // Everything is scheduled in the order in which it happens, with each reading some 25 ms after
    // its sound to give the thread time to take it in.
    platform.at(platform.now() + milliseconds(1), [&] { monitor->replace_sample(frames_of(rate, low)); });
    play_at(milliseconds(5), low);
    platform.at(platform.now() + milliseconds(30), [&] { low_heard_low = similarity(); });
    play_at(milliseconds(100), high);
    platform.at(platform.now() + milliseconds(130), [&] { high_heard_low = similarity(); });
    // Loopback silence is filled in: 25 quiet frames push the sounds out of the ring.
    platform.at(platform.now() + milliseconds(700), [&] { after_quiet = similarity(); });
    platform.at(platform.now() + milliseconds(701), [&] { monitor->replace_sample(frames_of(rate, high)); });
    play_at(milliseconds(705), high);
    platform.at(platform.now() + milliseconds(730), [&] { high_heard_high = similarity(); });

    listen_for(milliseconds(800));

    EXPECT_GT(low_heard_low, 0.8f);
    // Compares the two results with each other, as the other beeps need not score zero, only
    // clearly less.
    EXPECT_LT(high_heard_low, low_heard_low - 0.3f);
    // The last sound came at 100 ms, so by 700 ms the 250 ms that the ring covers hold nothing but
    // silence.
    EXPECT_LT(after_quiet, 0.3f);
    EXPECT_GT(high_heard_high, 0.8f) << "the new sample is compared from the next loop on";
}

TEST_F(SoundMonitorThread, ReplacingTheSampleResetsTheSimilarityAndCountsAGeneration) {
    // Starts from a value other than zero, or the reset could not be seen.
    monitor->with_locked([](SoundMonitorValues& values) { values.live_similarity = 0.9f; });
    monitor->replace_sample(std::nullopt);
    monitor->with_locked([](SoundMonitorValues& values) {
        EXPECT_EQ(values.live_similarity, 0.0f);
        // Removing the sample counts as a replacement too, so the thread can tell that what it
        // compares with is out of date.
        EXPECT_EQ(values.sample_generation, 1u);
        EXPECT_FALSE(values.sample_frames);
    });
}

TEST_F(SoundMonitorThread, RecordingIsStartedAndStoppedByTheForm) {
    monitor->start_recording();
    play_at(milliseconds(5), tone(rate, 800, 0.5f, 0.5f));
    platform.at(platform.now() + milliseconds(30), [&] {
        EXPECT_FALSE(monitor->take_finished_recording()) << "still recording";
        // Stopping by hand returns the frames directly, which is why take_finished_recording has
        // nothing to give afterwards.
        const std::vector<SoundFrame> taken = monitor->stop_recording();
        EXPECT_GT(taken.size(), 40u);
    });
    listen_for(milliseconds(200));
    EXPECT_FALSE(monitor->take_finished_recording()) << "nothing is recorded after Stop";

    // A new recording must begin empty and not add to the earlier frames.
    monitor->start_recording();
    monitor->with_locked([](SoundMonitorValues& values) {
        EXPECT_TRUE(values.recording);
        EXPECT_TRUE(values.recorded.empty());
    });
}

// --- The editor's link --------------------------------------------------------------------

class SoundMonitorLinkTest : public TaskFixture {};

TEST_F(SoundMonitorLinkTest, DroppingTheLinkStopsItsThread) {
    std::vector<std::function<void()>> kept;
    // The thread body is kept and not run, so the link can be dropped before the thread has done
    // anything.
    std::optional<SoundMonitorLink> link = SoundMonitorLink::start(SoundSource::Computer, services(keep_in(kept)));
    ASSERT_EQ(kept.size(), 1u);
    link.reset();
    // The link is gone by now, so the body must hold its own share of the monitor and the stop
    // flag. It still opens the capture once before it sees the flag, and releases it on the way
    // out.
    kept[0](); // would run for ever without the stop flag
    EXPECT_EQ(audio.captures_opened, std::vector<SoundSource>{SoundSource::Computer});
    EXPECT_TRUE(audio.stream->dropped);
}

TEST_F(SoundMonitorLinkTest, KeepsOneMonitorPerSourceAndRestartsOnAChange) {
    std::vector<std::function<void()>> kept;
    const EditorTaskServices task = services(keep_in(kept));
    std::optional<SoundMonitorLink> link;

    keep_sound_monitor(link, SoundSource::Computer, task);
    const SoundMonitor* first = &link->monitor();
    keep_sound_monitor(link, SoundSource::Computer, task);
    // The same address means that the monitor was kept, not replaced by an equal one.
    EXPECT_EQ(&link->monitor(), first);
    EXPECT_EQ(kept.size(), 1u);

    keep_sound_monitor(link, SoundSource::Microphone, task);
    EXPECT_EQ(link->source(), SoundSource::Microphone);
    // A change of source hands over a second body, since a monitor listens to one source for its
    // whole life.
    EXPECT_EQ(kept.size(), 2u);
    kept[0](); // the computer's monitor was stopped: its body ends at once
    // Only the first body has been run, so the microphone does not appear here.
    EXPECT_EQ(audio.captures_opened, std::vector<SoundSource>{SoundSource::Computer});
}

TEST_F(SoundMonitorLinkTest, AThreadThatCannotStartIsTheMonitorsError) {
    SoundMonitorLink link = SoundMonitorLink::start(SoundSource::Microphone, services(refuse("no threads left")));
    // The failure ends up where a device error does, so the form needs only one place to look.
    EXPECT_EQ(link.monitor().error(), "no threads left");
}

TEST_F(SoundMonitorLinkTest, HandsOverEachNewSampleTextOnce) {
    std::vector<std::function<void()>> kept;
    SoundMonitorLink link = SoundMonitorLink::start(SoundSource::Computer, services(keep_in(kept)));
    const std::vector<SoundFrame> frames = frames_of(rate, beeps(rate, 700, 2));
    const std::string text = encode_sound_sample(frames);
    // Reads the counter under the lock; it goes up by one with each replacement, which makes it
    // show whether an offer was passed on.
    auto generation = [&] {
        return link.monitor().with_locked([](SoundMonitorValues& values) { return values.sample_generation; });
    };

    link.offer_sample(""); // what a new link already holds
    EXPECT_EQ(generation(), 0u);
    link.offer_sample(text);
    // The form can offer its text again and again: an unchanged one is not decoded anew and does
    // not reset the similarity.
    link.offer_sample(text);
    EXPECT_EQ(generation(), 1u);
    link.monitor().with_locked([&](SoundMonitorValues& values) {
        // On failure this leaves only the lambda, which is enough to keep the next line from
        // reading a missing sample.
        ASSERT_TRUE(values.sample_frames);
        EXPECT_EQ(values.sample_frames->size(), frames.size());
    });
    // Text that cannot be decoded still replaces the old sample, with none. Otherwise the
    // similarity would go on being measured against a sound the form no longer shows.
    link.offer_sample("not a sound");
    EXPECT_EQ(generation(), 2u);
    link.monitor().with_locked([](SoundMonitorValues& values) { EXPECT_FALSE(values.sample_frames); });
}

} // namespace
} // namespace pentilay
