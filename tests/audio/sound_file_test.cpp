/*
 * Follows sound from raw float bytes to a stored fingerprint. Interleaved bytes are first averaged
 * into mono samples, which one object gathers over successive appends until its cap is reached. A
 * separate case hands mono samples straight to the fingerprinting step and decodes the resulting
 * text to see what was kept.
 */
#include "audio/sound_file.h"

#include "audio/sound_fingerprint.h"
#include "audio/sound_test_signals.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pentilay {
namespace {

using testing::beeps;

// Copies the floats in the machine's own byte order, four bytes each, so the buffers look like raw
// 32-bit float audio.
std::vector<std::uint8_t> bytes_of(const std::vector<float>& values) {
    std::vector<std::uint8_t> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

TEST(SoundFileFormat, ChannelsAndRateHaveTheirFloors) {
    EXPECT_EQ(sound_file_channels(0), 1u);
    EXPECT_EQ(sound_file_channels(2), 2u);
    EXPECT_EQ(sound_file_rate(0), 8000u);
    EXPECT_EQ(sound_file_rate(7999), 8000u);
    EXPECT_EQ(sound_file_rate(44100), 44100u);
}

TEST(SoundFileSamples, AveragesWholeFramesToMono) {
    struct Row {
        const char* what;
        unsigned channels;
        std::vector<std::uint8_t> bytes;
        std::vector<float> mono;
    };
    // Nine bytes in all: two whole floats and one byte that can't form a third.
    std::vector<std::uint8_t> with_a_stray_byte = bytes_of({0.5f, -0.5f});
    with_a_stray_byte.push_back(0x7F);
    const Row rows[] = {
        {"mono as is", 1, bytes_of({0.5f, -0.25f, 1.0f}), {0.5f, -0.25f, 1.0f}},
        {"stereo averaged", 2, bytes_of({1.0f, 0.0f, 0.5f, 0.25f}), {0.5f, 0.375f}},
        {"a partial last frame dropped", 2, bytes_of({1.0f, 1.0f, 0.5f}), {1.0f}},
        {"no channel count read as mono", 0, bytes_of({0.5f, 0.25f}), {0.5f, 0.25f}},
        {"a stray byte dropped", 1, with_a_stray_byte, {0.5f, -0.5f}},
        {"six channels", 6, bytes_of({0.6f, 0.6f, 0.6f, 0.0f, 0.0f, 0.0f}), {0.3f}},
    };
    for (const Row& row : rows) {
        SoundFileSamples samples(row.channels, 48000);
        EXPECT_TRUE(samples.append(row.bytes)) << row.what;
        ASSERT_EQ(samples.samples().size(), row.mono.size()) << row.what;
        for (std::size_t i = 0; i < row.mono.size(); ++i)
            EXPECT_FLOAT_EQ(samples.samples()[i], row.mono[i]) << row.what;
    }
}

TEST(SoundFileSamples, KeepsExactlyTheFirstSixtySeconds) {
    // 8000 Hz stereo, in buffers of 7 s: the ninth buffer crosses the 60 s mark.
    SoundFileSamples samples(2, 8000);
    std::vector<float> buffer(std::size_t{8000} * 7 * 2);
    // Both channels of a frame get the same value, since i / 2 is the frame index, so averaging
    // leaves the ramp unchanged.
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<float>(i / 2 % 100) / 100.0f;
    const std::vector<std::uint8_t> bytes = bytes_of(buffer);
    // Eight buffers hold 56 s. The ninth append takes the 4 s still missing and answers false, so
    // it isn't counted.
    int buffers = 0;
    while (samples.append(bytes)) ++buffers;
    EXPECT_EQ(buffers, 8) << "reading stops once 60 s are held";
    EXPECT_EQ(samples.samples().size(), std::size_t{8000} * 60);
    EXPECT_TRUE(samples.full());
    // The last kept frame is 479999, and 479999 % 100 gives 0.99. A buffer's 56000 frames are a
    // multiple of 100, so the ramp runs on across the joins.
    EXPECT_FLOAT_EQ(samples.samples().back(), static_cast<float>((8000 * 60 - 1) % 100) / 100.0f);
    EXPECT_FALSE(samples.append(bytes));
    EXPECT_EQ(samples.samples().size(), std::size_t{8000} * 60);
}

TEST(SoundSampleFromSamples, FingerprintsTheLoudPartOrSaysWhyNot) {
    const std::uint32_t rate = 16000;
    std::vector<float> sound(rate, 0.0f); // a second of silence first
    const std::vector<float> beeping = beeps(rate, 900, 3);
    sound.insert(sound.end(), beeping.begin(), beeping.end());

    const Result<std::string> sample = sound_sample_from_samples(sound, rate);
    ASSERT_TRUE(sample) << sample.error();
    const std::optional<std::vector<SoundFrame>> frames = decode_sound_sample(sample.value());
    ASSERT_TRUE(frames);
    // Frames are 10 ms apart. The beeps span 0.5 s from first to last, about 50 frames, and the
    // margins add about 16; untrimmed, the 1.6 s would give about 160.
    EXPECT_GT(frames->size(), 50u);
    EXPECT_LT(frames->size(), 80u) << "the leading second of silence is trimmed away";

    const Result<std::string> silent = sound_sample_from_samples(std::vector<float>(rate, 0.0f), rate);
    ASSERT_FALSE(silent);
    EXPECT_EQ(silent.error(), "No sound was heard. Start the recording, then play the sound.");
}

} // namespace
} // namespace pentilay
