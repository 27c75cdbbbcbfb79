/*
 * Runs sound capture, sample decoding and level metering against scripted devices and a clock
 * moved by hand, so no sound hardware or real waiting is involved. A test sets up the devices,
 * opens a capture or meter, queues packets or readings on the shared scripts, advances the clock
 * and then reads. The device format has to be set before opening, because the fake hands it over
 * at that moment. Packets can be queued after opening, since the script is shared with the stream.
 */
#include "audio/audio_capture.h"

#include "audio/fake_audio_devices.h"
#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace pentilay {
namespace {

using namespace std::chrono_literals;
using testing::FakeAudioDevices;
using testing::FakePlatform;
using testing::ScriptedPacket;

// Spelled out here instead of being taken from no_device_error, so that a change of wording shows
// up as a failing test.
const std::string no_microphone = "No microphone found on this PC.";
const std::string no_output = "No sound output found on this PC.";

// Writes each float lowest byte first, whatever the byte order of the host: 1.0f has the bits
// 0x3F800000 and becomes 00 00 80 3F.
std::vector<std::uint8_t> float_bytes(std::initializer_list<float> values) {
    std::vector<std::uint8_t> bytes;
    for (const float v : values) {
        const auto bits = std::bit_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    return bytes;
}

// GoogleTest builds a new fixture for each test, so clock and scripts start fresh there. Within
// one test they carry over, which matters to the loops that open a capture per row.
class AudioCaptureTest : public ::testing::Test {
protected:
    AudioCapture open(SoundSource source) {
        Result<AudioCapture> capture = AudioCapture::open(devices, clock, source);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_TRUE(capture) << (capture ? "" : capture.error());
        return std::move(capture).value();
    }
    // For reads that must succeed; a test that expects an error calls capture.read itself. The
    // vector starts empty, so the result is what this one read delivered.
    std::vector<float> read(AudioCapture& capture) {
        std::vector<float> samples;
        Result<void> read = capture.read(samples);
        EXPECT_TRUE(read) << (read ? "" : read.error());
        return samples;
    }

    FakePlatform clock;
    FakeAudioDevices devices;
};

// --- Mix formats ---------------------------------------------------------------------

TEST(SampleFormatOf, TakesFloatAndIntegerSizesAndRefusesTheRest) {
    struct Row {
        WaveFormatFields fields;
        std::optional<SampleFormat> expected;
    };
    // The extensible tag leaves the choice to the third field, where 3 gives float and 1 gives
    // integer samples. Sizes must match exactly: 20-bit integers are refused, not widened to 24.
    const Row rows[] = {
        {{wave_format_ieee_float, 32, 0}, SampleFormat::Float32},
        {{wave_format_extensible, 32, 3}, SampleFormat::Float32},
        {{wave_format_extensible, 32, 1}, SampleFormat::Int32}, // extensible PCM
        {{wave_format_extensible, 24, 1}, SampleFormat::Int24},
        {{0x0001, 16, 0}, SampleFormat::Int16},
        {{0x0001, 24, 0}, SampleFormat::Int24},
        {{0x0001, 32, 0}, SampleFormat::Int32},
        {{wave_format_ieee_float, 64, 0}, std::nullopt},
        {{wave_format_extensible, 16, 3}, std::nullopt},
        {{0x0001, 8, 0}, std::nullopt},
        {{0x0001, 20, 0}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "tag " << row.fields.format_tag << ", " << row.fields.bits_per_sample
                                          << " bits, sub-format " << row.fields.sub_format_data1);
        Result<SampleFormat> format = sample_format_of(row.fields);
        // Has to stop the test on a mismatch, since the next line dereferences the expected value,
        // which is empty for refused formats.
        ASSERT_EQ(format.ok(), row.expected.has_value());
        if (format) EXPECT_EQ(format.value(), *row.expected);
        else EXPECT_EQ(format.error(), "This sound format is not supported.");
    }
}

TEST_F(AudioCaptureTest, OpeningPassesTheDevicesErrorOn) {
    devices.capture_error = no_microphone;
    Result<AudioCapture> capture = AudioCapture::open(devices, clock, SoundSource::Microphone);
    ASSERT_FALSE(capture);
    EXPECT_EQ(capture.error(), no_microphone);
    EXPECT_EQ(no_device_error(SoundSource::Computer), no_output);
    EXPECT_EQ(no_device_error(SoundSource::Microphone), no_microphone);
}

TEST_F(AudioCaptureTest, RaisesRateChannelsAndBlockAlignToTheirLowerBounds) {
    // The fields are sample format, channels, block_align and rate. Both zeros are raised to 1.
    devices.format = {SampleFormat::Int16, 0, 0, 4000};
    AudioCapture capture = open(SoundSource::Computer);
    EXPECT_EQ(capture.format().rate, 8000u);
    EXPECT_EQ(capture.format().channels, 1u);
    EXPECT_EQ(capture.format().block_align, 1u);
    clock.advance(40ms);
    // The fill-in has to use the raised rate: 0.04 s x 8000 Hz = 320 samples, where the device's
    // own 4000 Hz would give 160.
    EXPECT_EQ(read(capture).size(), 320u) << "40 ms at 8000 Hz";
}

// --- Decoding ------------------------------------------------------------------------

TEST(DecodeMonoSamples, DecodesEachFormatAndAveragesTheChannels) {
    struct Row {
        const char* what;
        MixFormat format;
        std::vector<std::uint8_t> bytes;
        std::vector<float> expected;
    };
    // Integer samples are little-endian and scaled by their negative limit, so the lowest value is
    // exactly -1 and the highest falls just short of 1. For int16, 00 40 is 0x4000 = 16384, and
    // 16384 / 32768 = 0.5. In the int24 stereo row FF FF FF must be sign-extended to -1, which
    // cancels the 1 of the other channel.
    const Row rows[] = {
        {"float32 stereo", {SampleFormat::Float32, 2, 8, 48000}, float_bytes({0.25f, 0.75f, -1.0f, 0.5f}),
         {0.5f, -0.25f}},
        {"int16 mono", {SampleFormat::Int16, 1, 2, 48000}, {0x00, 0x80, 0xFF, 0x7F, 0x00, 0x40, 0xFF, 0xFF},
         {-1.0f, 32767.0f / 32768.0f, 0.5f, -1.0f / 32768.0f}},
        {"int16 stereo", {SampleFormat::Int16, 2, 4, 48000}, {0x00, 0x40, 0x00, 0xC0}, {0.0f}},
        {"int24 packed", {SampleFormat::Int24, 1, 3, 48000}, {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x40},
         {-1.0f, 1.0f - 0x1p-23f, 0.5f}},
        {"int24 stereo", {SampleFormat::Int24, 2, 6, 48000}, {0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00}, {0.0f}},
        {"int32", {SampleFormat::Int32, 1, 4, 48000}, {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x40},
         {-1.0f, 0.5f}},
        // 24-bit samples in 32-bit containers: each channel's share holds its sample first.
        {"int24 in 4-byte shares", {SampleFormat::Int24, 2, 8, 48000},
         {0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x40, 0x00}, {0.5f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // 9 lies outside the range of decoded samples, so it cannot be mistaken for one if the
        // decoder overwrites or clears the vector.
        std::vector<float> samples{9.0f}; // decoding appends
        // The frame count follows from block_align, not from the sample size: in the last row 8
        // bytes / 8 make one frame, and each of the 2 channels has a share of 4 bytes, of which 3
        // are read.
        decode_mono_samples(row.bytes, static_cast<std::uint32_t>(row.bytes.size() / row.format.block_align),
                            row.format, samples);
        ASSERT_EQ(samples.size(), row.expected.size() + 1);
        EXPECT_EQ(samples[0], 9.0f);
        for (std::size_t i = 0; i < row.expected.size(); ++i) EXPECT_FLOAT_EQ(samples[i + 1], row.expected[i]) << i;
    }
}

TEST(DecodeMonoSamples, ReadsSharesTooSmallForASampleAsSilence) {
    const MixFormat format{SampleFormat::Int32, 2, 4, 48000}; // 2 bytes per channel for a 4-byte sample
    std::vector<float> samples;
    // The bytes are not zero on purpose: read as one Int32 across both shares they would be
    // 0x7FFF7FFF, almost 1, instead of silence.
    decode_mono_samples(std::vector<std::uint8_t>{0xFF, 0x7F, 0xFF, 0x7F}, 1, format, samples);
    EXPECT_EQ(samples, std::vector<float>{0.0f});
}

TEST_F(AudioCaptureTest, DeliversOneMonoSamplePerFrameOfA48kHzStereoFloatStream) {
    AudioCapture capture = open(SoundSource::Microphone);
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 480; ++i) {
        const std::vector<std::uint8_t> frame = float_bytes({static_cast<float>(i) / 480.0f, 0.5f});
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    devices.stream->add(bytes, 8);
    // A second packet shows that one read takes everything queued, not just the first packet.
    devices.stream->add(float_bytes({1.0f, 1.0f}), 8);
    const std::vector<float> samples = read(capture);
    ASSERT_EQ(samples.size(), 481u);
    for (int i = 0; i < 480; ++i) EXPECT_FLOAT_EQ(samples[i], (static_cast<float>(i) / 480.0f + 0.5f) / 2) << i;
    EXPECT_EQ(samples[480], 1.0f);
    // Each packet is released on its own, in order and with its full frame count.
    EXPECT_EQ(devices.stream->released, (std::vector<std::uint32_t>{480, 1}));
}

TEST_F(AudioCaptureTest, GivesZerosOfFullLengthForSilentOrEmptyPacketsOfEitherSource) {
    for (const SoundSource source : {SoundSource::Computer, SoundSource::Microphone}) {
        SCOPED_TRACE(static_cast<int>(source));
        AudioCapture capture = open(source);
        // The silent flag wins over the data. The packet also claims 300 frames but holds bytes
        // for one, so decoding it would run past the end.
        devices.stream->packets.push_back(ScriptedPacket{float_bytes({0.5f, 0.5f}), 300, true});
        // The last flag makes get_buffer hand out a null pointer, which still has to count as 200
        // frames of silence: 300 + 200 = 500.
        devices.stream->packets.push_back(ScriptedPacket{{}, 200, false, true});
        const std::vector<float> samples = read(capture);
        EXPECT_EQ(samples, std::vector<float>(500, 0.0f));
    }
}

// --- Filling in a quiet loopback stream ----------------------------------------------

TEST_F(AudioCaptureTest, FillsInALoopbackStreamThatDeliversNothingAfter40ms) {
    AudioCapture capture = open(SoundSource::Computer);
    // Empty reads must not restart the gap. If they did, reading every 10 ms would never reach 40
    // ms and the stream would stay quiet for good.
    for (int i = 0; i < 3; ++i) {
        clock.advance(10ms);
        EXPECT_TRUE(read(capture).empty()) << "at " << (i + 1) * 10 << " ms";
    }
    clock.advance(10ms);
    EXPECT_EQ(read(capture), std::vector<float>(1920, 0.0f)) << "40 ms at 48 kHz";
    clock.advance(10ms);
    EXPECT_TRUE(read(capture).empty()) << "the gap starts again after a fill-in";

    // A packet restarts the gap as well.
    clock.advance(35ms);
    // The gap is now 10 + 35 = 45 ms, past the limit, yet the waiting packet comes first: the read
    // gives its single sample and no zeros.
    devices.stream->add(float_bytes({0.5f, 0.5f}), 8);
    EXPECT_EQ(read(capture).size(), 1u);
    clock.advance(35ms);
    EXPECT_TRUE(read(capture).empty());
    // 35 + 5 is exactly 40 ms since the packet, so the limit itself already triggers the fill-in.
    clock.advance(5ms);
    EXPECT_EQ(read(capture).size(), 1920u);
}

TEST_F(AudioCaptureTest, FillsInTheWholeSamplesOfTheGap) {
    struct Row {
        std::uint32_t rate;
        Duration gap;
        std::size_t zeros;
    };
    // The count is cut down, not rounded: 0.0455 s x 44100 Hz = 2006.55 gives 2006. The limit is
    // tested on the duration itself, since 1 ns short of 40 ms would otherwise still yield 1919
    // samples. In the 10 s row nanoseconds times rate is about 8 x 10^13, far beyond 32 bits.
    const Row rows[] = {
        {44100, 45500us, 2006},         // 2006.55
        {48000, 40ms - 1ns, 0},         // not yet 40 ms
        {8000, 10s + 999'999ns, 80007}, // 80007.99
        {96000, 40ms + 10ns, 3840},
    };
    for (const Row& row : rows) {
        devices.format = {SampleFormat::Float32, 2, 8, row.rate};
        // The clock runs on from row to row, so the counts hold only because a new capture
        // measures its gap from its own opening.
        AudioCapture capture = open(SoundSource::Computer);
        clock.advance(row.gap);
        EXPECT_EQ(read(capture).size(), row.zeros) << row.rate << " Hz, " << row.gap.count() << " ns";
    }
}

TEST_F(AudioCaptureTest, NeverFillsInAMicrophone) {
    AudioCapture capture = open(SoundSource::Microphone);
    clock.advance(1s);
    EXPECT_TRUE(read(capture).empty());
}

// --- Failures while reading ----------------------------------------------------------

TEST_F(AudioCaptureTest, KeepsWhatWasReadBeforeAnOrdinaryFailure) {
    AudioCapture capture = open(SoundSource::Microphone);
    devices.stream->add(float_bytes({0.5f, 0.5f}), 8);
    // Announces one frame, then fails when the buffer is fetched. The fake removes the packet as
    // it fails, so the next read meets the 0.25 packet.
    devices.stream->packets.push_back(ScriptedPacket{float_bytes({1, 1}), 1, false, false, StreamCall::Ok,
                                                     StreamCall::Failed});
    devices.stream->add(float_bytes({0.25f, 0.25f}), 8);
    // An ordinary failure ends the read early but is not reported: the helper still expects
    // success, and the 0.25 packet is left for later.
    EXPECT_EQ(read(capture), std::vector<float>{0.5f});
    EXPECT_EQ(read(capture), std::vector<float>{0.25f}) << "the next read goes on";
}

// Without this a vanished microphone would read as silence for ever, and a wait for a
// sound without a time limit would hang with no word.
TEST_F(AudioCaptureTest, ReportsAVanishedDeviceOnThisAndEveryLaterRead) {
    struct Row {
        SoundSource source;
        bool in_get_buffer;
        // A reference, so it may only be bound to strings that outlive the rows, such as the two
        // constants at the top.
        const std::string& error;
    };
    const Row rows[] = {
        {SoundSource::Microphone, false, no_microphone},
        {SoundSource::Microphone, true, no_microphone},
        {SoundSource::Computer, false, no_output},
        {SoundSource::Computer, true, no_output},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(row.source) << (row.in_get_buffer ? " in get_buffer" : ""));
        // The script outlives each capture, and every row leaves its 0.25 packet unread. Without
        // clearing, the next row would read that packet first.
        devices.stream->packets.clear();
        AudioCapture capture = open(row.source);
        devices.stream->add(float_bytes({0.5f, 0.5f}), 8);
        // The loss can show in the size query or in the fetch after a good size. The next
        // statement picks the member to set by the row.
        ScriptedPacket lost{float_bytes({1, 1}), 1};
        (row.in_get_buffer ? lost.buffer_call : lost.size_call) = StreamCall::DeviceLost;
        devices.stream->packets.push_back(lost);

        std::vector<float> samples;
        Result<void> first = capture.read(samples);
        ASSERT_FALSE(first);
        EXPECT_EQ(first.error(), row.error);
        EXPECT_EQ(samples, std::vector<float>{0.5f}) << "what came before is kept";

        clock.advance(1s); // no fill-in for a loopback stream whose device is gone
        // A good packet is waiting, so an error from the next read can only come from the capture
        // remembering the loss.
        devices.stream->add(float_bytes({0.25f, 0.25f}), 8);
        const int calls = devices.stream->size_calls;
        samples.clear();
        Result<void> later = capture.read(samples);
        ASSERT_FALSE(later);
        EXPECT_EQ(later.error(), row.error);
        EXPECT_TRUE(samples.empty());
        EXPECT_EQ(devices.stream->size_calls, calls) << "a lost stream is not asked again";
    }
}

TEST_F(AudioCaptureTest, DroppingTheCaptureReleasesTheStream) {
    {
        // The inner scope ends the capture's life. The fixture shares the script, so the flag set
        // by the fake stream's destructor can still be read afterwards.
        AudioCapture capture = open(SoundSource::Computer);
        EXPECT_FALSE(devices.stream->dropped);
    }
    EXPECT_TRUE(devices.stream->dropped);
}

// --- Level meter ---------------------------------------------------------------------

TEST_F(AudioCaptureTest, LevelMeterClampsReadingsToZeroToOneAndReadsFailuresAsZero) {
    Result<LevelMeter> meter = LevelMeter::open(devices, clock, SoundSource::Computer);
    ASSERT_TRUE(meter);
    EXPECT_TRUE(devices.captures_opened.empty()) << "the output's meter moves without a stream";
    struct Row {
        PeakReading reading;
        float expected;
    };
    // NaN needs care because it compares false with both bounds, so a plain std::clamp would let
    // it through. The Failed row carries 0.75 to show that the value is ignored while peak() still
    // succeeds.
    const Row rows[] = {
        {{StreamCall::Ok, 0.5f}, 0.5f}, {{StreamCall::Ok, -0.25f}, 0.0f}, {{StreamCall::Ok, 1.5f}, 1.0f},
        {{StreamCall::Ok, NAN}, 0.0f},  {{StreamCall::Failed, 0.75f}, 0.0f},
    };
    for (const Row& row : rows) {
        // One reading per row matches one peak_value call per peak(); with an empty queue the fake
        // would repeat its last answer.
        devices.meter->readings.push_back(row.reading);
        Result<float> peak = meter->peak();
        ASSERT_TRUE(peak);
        EXPECT_EQ(peak.value(), row.expected) << row.reading.value;
    }
}

TEST_F(AudioCaptureTest, MicrophoneLevelMeterDrainsItsCaptureOnEachReading) {
    Result<LevelMeter> meter = LevelMeter::open(devices, clock, SoundSource::Microphone);
    ASSERT_TRUE(meter);
    EXPECT_EQ(devices.captures_opened, std::vector<SoundSource>{SoundSource::Microphone});
    // Four floats make two stereo frames. Their 0.5 differs from the meter's 0.25, so the result
    // shows that the level comes from the meter and the captured samples are discarded.
    devices.stream->add(float_bytes({0.5f, 0.5f, 0.5f, 0.5f}), 8);
    devices.meter->readings.push_back({StreamCall::Ok, 0.25f});
    Result<float> peak = meter->peak();
    ASSERT_TRUE(peak);
    EXPECT_EQ(peak.value(), 0.25f);
    EXPECT_TRUE(devices.stream->packets.empty());
    EXPECT_EQ(devices.stream->released, std::vector<std::uint32_t>{2});
}

TEST_F(AudioCaptureTest, LevelMeterReportsMissingAndVanishedDevices) {
    devices.meter_error = no_microphone;
    Result<LevelMeter> none = LevelMeter::open(devices, clock, SoundSource::Microphone);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error(), no_microphone);

    // Opening a microphone meter needs both a meter and a capture. Each error is cleared before
    // the next is set, so each failure is seen alone.
    devices.meter_error.reset();
    devices.capture_error = no_microphone;
    Result<LevelMeter> no_capture = LevelMeter::open(devices, clock, SoundSource::Microphone);
    ASSERT_FALSE(no_capture);
    EXPECT_EQ(no_capture.error(), no_microphone);

    devices.capture_error.reset();
    Result<LevelMeter> output = LevelMeter::open(devices, clock, SoundSource::Computer);
    ASSERT_TRUE(output);
    devices.meter->readings.push_back({StreamCall::DeviceLost, 0});
    Result<float> lost = output->peak();
    ASSERT_FALSE(lost);
    EXPECT_EQ(lost.error(), no_output);

    Result<LevelMeter> microphone = LevelMeter::open(devices, clock, SoundSource::Microphone);
    ASSERT_TRUE(microphone);
    // A good reading, so the error can only come from draining the capture. Without it the fake
    // would repeat the DeviceLost queued above, and the test would pass for the wrong reason.
    devices.meter->readings.push_back({StreamCall::Ok, 0.5f});
    devices.stream->packets.push_back(ScriptedPacket{{}, 0, false, false, StreamCall::DeviceLost});
    Result<float> lost_capture = microphone->peak();
    ASSERT_FALSE(lost_capture);
    EXPECT_EQ(lost_capture.error(), no_microphone);
}

} // namespace
} // namespace pentilay
