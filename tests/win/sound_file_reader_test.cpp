/*
 * Checks how sound files are decoded to mono samples and turned into a trimmed sound sample, using
 * WAV files generated in memory. left_beeps makes the stereo signal, wav_file wraps samples in a
 * header, and the fixture writes the result to disk for the reader. Tests that need a working
 * decoder pass their result through decoded_or_wine_could_not first and return early when it gives
 * false. Expected lengths and levels follow from the generated signal.
 */
#include "win/sound_file_reader.h"

#include "audio/sound_fingerprint.h"
#include "file_fixture.h"
#include "under_wine.h"
#include "win/shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace pentilay {
namespace {

using testing::running_under_wine;

// The one error text for every file that cannot be decoded, whether the content is wrong, the file
// is missing or Wine lacks a decoder.
const std::string unreadable = "This sound file cannot be read.";

// A 16-bit PCM WAV file of interleaved frames.
std::string wav_file(std::uint32_t rate, std::uint16_t channels, const std::vector<std::int16_t>& samples) {
    std::string file;
    auto put = [&](std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) file.push_back(static_cast<char>(value >> (8 * i)));
    };
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    file += "RIFF";
    // The RIFF size leaves out its own 8-byte chunk header: 44 header bytes less 8 are 36. For
    // 33,075 stereo frames the data is 132,300 bytes and this field 132,336.
    put(36 + data_bytes, 4);
    file += "WAVEfmt ";
    put(16, 4);
    put(1, 2); // PCM
    put(channels, 2);
    put(rate, 4);
    // Bytes per second, then bytes per frame: 22050 Hz stereo gives 88,200 and 4. Both must agree
    // with the rate, channel count and 16-bit depth around them.
    put(rate * channels * 2, 4);
    put(channels * 2u, 2);
    put(16, 2);
    file += "data";
    put(data_bytes, 4);
    for (const std::int16_t sample : samples) put(static_cast<std::uint16_t>(sample), 2);
    return file;
}

// Stereo: half a second of silence, then beeps of `amplitude` on the left only.
std::vector<std::int16_t> left_beeps(std::uint32_t rate, double seconds, double amplitude) {
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<std::int16_t> samples(frames * 2, 0);
    // Everything before rate / 2 keeps the zeros the vector was filled with.
    for (std::size_t f = rate / 2; f < frames; ++f) {
        const double t = static_cast<double>(f) / rate;
        // 0.1 s on, 0.1 s off, counted from the start of the file. At 0.5 s an off phase is due,
        // so the first beep is heard from 0.6 s.
        const bool on = std::fmod(t, 0.2) < 0.1;
        const double value = on ? amplitude * 32767 * std::sin(2 * std::numbers::pi * 880 * t) : 0;
        // Frame f occupies samples f * 2 and f * 2 + 1; the second, the right channel, stays zero.
        samples[f * 2] = static_cast<std::int16_t>(value);
    }
    return samples;
}

class SoundFileReader : public testing::FileFixture {
protected:
    // Media Foundation under Wine decodes through GStreamer plugins that may be
    // missing; then only the error text can be checked.
    template <typename T> bool decoded_or_wine_could_not(const Result<T>& result) {
        if (result) return true;
        // On real Windows a failed decode fails the test here and shows the error. Callers must
        // return on false, as the result then holds no value.
        EXPECT_TRUE(running_under_wine()) << result.error();
        EXPECT_EQ(result.error(), unreadable);
        std::printf("note: Wine's Media Foundation could not decode the WAV file here (GStreamer plugins?)\n");
        return false;
    }
};

TEST_F(SoundFileReader, DecodesAStereoWavFileToMonoAtItsRate) {
    const std::string path = write("beeps.wav", wav_file(22050, 2, left_beeps(22050, 1.5, 0.5)));
    const Result<SoundFileSamples> decoded = decode_sound_file(path);
    if (!decoded_or_wine_could_not(decoded)) return;
    EXPECT_EQ(decoded->rate(), 22050u);
    // 1.5 s at 22050 Hz is 33,075 mono samples, half the number of values written to the file.
    EXPECT_EQ(decoded->samples().size(), std::size_t{22050} * 3 / 2);
    float peak = 0;
    for (const float sample : decoded->samples()) peak = std::max(peak, std::abs(sample));
    EXPECT_NEAR(peak, 0.25f, 0.01f) << "the left channel's 0.5 averaged with the silent right";
    // Index 5512 is 0.25 s in, the middle of the silent half second.
    EXPECT_EQ(decoded->samples()[22050 / 4], 0.0f) << "the silent lead-in";
}

TEST_F(SoundFileReader, ReadsOnlyTheFirstSixtySeconds) {
    // 70 s of a constant non-zero level: 560,000 samples go in and 480,000 may come out.
    const std::vector<std::int16_t> long_sound(std::size_t{8000} * 70, 1000);
    const Result<SoundFileSamples> decoded = decode_sound_file(write("long.wav", wav_file(8000, 1, long_sound)));
    if (!decoded_or_wine_could_not(decoded)) return;
    EXPECT_EQ(decoded->samples().size(), std::size_t{8000} * 60);
}

TEST_F(SoundFileReader, TurnsTheSoundIntoATrimmedSample) {
    const std::string path = write("beeps.wav", wav_file(44100, 2, left_beeps(44100, 2, 0.5)));
    const Result<std::string> sample = read_sound_file_sample(path);
    if (!decoded_or_wine_could_not(sample)) return;
    const std::optional<std::vector<SoundFrame>> frames = decode_sound_sample(sample.value());
    ASSERT_TRUE(frames);
    // The beeps span 0.6 s to 1.9 s of the 2 s file. The lower bound catches trimming that takes
    // too much, the upper one a lead-in that was left in place.
    EXPECT_GT(frames->size(), 100u);
    EXPECT_LT(frames->size(), 180u) << "the silent half second is trimmed away";

    // Reached only when the first file decoded, so a missing decoder cannot put its own error in
    // place of the one expected for silence.
    const Result<std::string> silent =
        read_sound_file_sample(write("silent.wav", wav_file(8000, 1, std::vector<std::int16_t>(8000, 0))));
    ASSERT_FALSE(silent);
    EXPECT_EQ(silent.error(), "No sound was heard. Start the recording, then play the sound.");
}

TEST_F(SoundFileReader, WhatIsNotASoundFileCannotBeRead) {
    for (const char* name : {"notes.wav", "missing.mp3"}) {
        // The name is made a std::string because comparing two char pointers would compare
        // addresses. These cases need no Wine exception: the error is the same with or without a
        // decoder.
        const std::string path = std::string(name) == "notes.wav" ? write(name, "these are not samples")
                                                                  : path_of(name);
        const Result<std::string> sample = read_sound_file_sample(path);
        ASSERT_FALSE(sample) << name;
        EXPECT_EQ(sample.error(), unreadable) << name;
    }
}

} // namespace
} // namespace pentilay
