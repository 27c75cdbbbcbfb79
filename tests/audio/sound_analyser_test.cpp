#include "audio/sound_analyser.h"

#include "audio/sound_test_signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace pentilay {
namespace {

TEST(SoundAnalyser, SizesItsTransformToAbout45msAndStepsEvery10ms) {
    struct Row {
        std::uint32_t rate;
        unsigned fft_size;
        unsigned hop;
    };
    const Row rows[] = {
        {8000, 512, 80},     {11025, 512, 110},   {16000, 1024, 160}, {44100, 2048, 441},
        {48000, 4096, 480},  {96000, 4096, 960},  {1000, 256, 10},    {50, 256, 1},
    };
    for (const Row& row : rows) {
        const SoundAnalyser analyser(row.rate);
        EXPECT_EQ(analyser.fft_size(), row.fft_size) << row.rate;
        EXPECT_EQ(analyser.hop(), row.hop) << row.rate;
    }
}

TEST(SoundAnalyser, BandsRunFrom150HzToTheTopWithoutGapsOverlapsOrEmptyBands) {
    struct Row {
        std::uint32_t rate;
        unsigned first_lo;
        unsigned last_hi;
    };
    const Row rows[] = {
        {48000, 13, 597}, // bin width 11.72 Hz, 7000 Hz at the top
        {8000, 10, 230},  // 0.45 x 8000 = 3600 Hz at the top, bin width 15.625 Hz
        {11025, 7, 230}, {16000, 10, 448}, {44100, 7, 325}, {96000, 6, 299},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rate);
        const SoundAnalyser analyser(row.rate);
        const auto& bands = analyser.bands();
        EXPECT_EQ(bands.front().lo, row.first_lo);
        EXPECT_EQ(bands.back().hi, row.last_hi);
        for (std::size_t k = 0; k < bands.size(); ++k) {
            EXPECT_GT(bands[k].hi, bands[k].lo) << "band " << k + 1;
            if (k > 0) {
                EXPECT_EQ(bands[k].lo, bands[k - 1].hi) << "band " << k + 1;
            }
        }
    }
}

TEST(SoundAnalyser, EmitsAFrameOnceFftSizeSamplesArePendingAndKeepsTheRest) {
    SoundAnalyser analyser(48000);
    std::vector<SoundFrame> frames;
    analyser.push(std::vector<float>(4000, 0.0f), frames);
    analyser.push(std::vector<float>(95, 0.0f), frames);
    EXPECT_TRUE(frames.empty());
    analyser.push(std::vector<float>(1, 0.0f), frames);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(analyser.pending(), 3616u);
    for (const float level : frames[0]) EXPECT_NEAR(level, -120.0f, 1e-3) << "silence";

    // One second in one push: a frame every 480 samples once the first is complete.
    analyser.push(std::vector<float>(48000, 0.0f), frames);
    EXPECT_EQ(frames.size(), 1u + (3616 + 48000 - 4096) / 480 + 1);
}

// Above about 409.6 kHz a 10 ms step is longer than the largest window: the samples
// between two windows are skipped, also when they arrive over several pushes.
TEST(SoundAnalyser, StepsEvery10msWhenTheStepIsLongerThanTheWindow) {
    const std::uint32_t rates[] = {409700, 705600, 768000};
    const std::size_t chunkings[] = {0, 1000, 4096, 7056, 35328}; // 0: all at once; 35328: a 46 ms fill-in at 768 kHz
    for (const std::uint32_t rate : rates) {
        SCOPED_TRACE(rate);
        const std::vector<float> samples = testing::beeps(rate, 1000.0f, 2, 0.05f, 0.05f);
        const SoundAnalyser shape(rate);
        const unsigned n = shape.fft_size();
        const unsigned hop = shape.hop();
        ASSERT_GT(hop, n);
        const std::size_t count = (samples.size() - n) / hop + 1;
        // Frame k is the window of the N samples from k x hop on, analysed alone.
        std::vector<SoundFrame> expected;
        for (std::size_t k = 0; k < count; ++k) {
            SoundAnalyser alone(rate);
            const auto from = samples.begin() + static_cast<std::ptrdiff_t>(k * hop);
            alone.push(std::vector<float>(from, from + n), expected);
        }
        ASSERT_EQ(expected.size(), count);
        for (const std::size_t chunk : chunkings) {
            SCOPED_TRACE(chunk);
            SoundAnalyser analyser(rate);
            std::vector<SoundFrame> frames;
            const std::size_t step = chunk == 0 ? samples.size() : chunk;
            for (std::size_t at = 0; at < samples.size(); at += step) {
                const std::size_t size = std::min(step, samples.size() - at);
                analyser.push(std::span(samples).subspan(at, size), frames);
                EXPECT_LT(analyser.pending(), n);
            }
            EXPECT_EQ(frames, expected);
        }
    }
}

// The band's level straight from the definition: a direct DFT of the windowed first
// N samples, in double precision.
double reference_level(const std::vector<float>& samples, unsigned n, const SoundBand& band) {
    double power = 0;
    for (unsigned k = band.lo; k < band.hi; ++k) {
        double re = 0;
        double im = 0;
        for (unsigned i = 0; i < n; ++i) {
            const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / n);
            const double angle = -2 * std::numbers::pi * k * i / n;
            re += samples[i] * window * std::cos(angle);
            im += samples[i] * window * std::sin(angle);
        }
        power += re * re + im * im;
    }
    return 10 * std::log10(power / (band.hi - band.lo) / n + 1e-12);
}

TEST(SoundAnalyser, PutsA1kHzToneInItsBandAtTheExpectedLevel) {
    constexpr std::uint32_t rate = 48000;
    const std::vector<float> samples = testing::tone(rate, 1000, 0.5f, 0.2f);
    const std::vector<SoundFrame> frames = testing::frames_of(rate, samples);
    ASSERT_FALSE(frames.empty());
    const SoundAnalyser analyser(rate);
    const auto& bands = analyser.bands();
    const unsigned tone_bin = 85; // 1000 Hz / 11.72 Hz
    const auto band = static_cast<std::size_t>(
        std::find_if(bands.begin(), bands.end(), [&](const SoundBand& b) { return tone_bin >= b.lo && tone_bin < b.hi; }) -
        bands.begin());
    ASSERT_LT(band, bands.size());
    const double expected = reference_level(samples, analyser.fft_size(), bands[band]);
    // About -8 dB: a Hann-windowed sine of amplitude A puts 3 N^2 A^2 / 32 of power into
    // its main lobe, most of it in this band of 12 bins.
    EXPECT_NEAR(expected, 10 * std::log10(3 * 4096 * 0.25 / 32 / 12), 1.5);
    for (std::size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE(f);
        const SoundFrame& frame = frames[f];
        if (f == 0) {
            for (std::size_t b = 0; b < bands.size(); ++b) {
                // Far from the tone the float transform's rounding noise (about -110 dB)
                // is all there is; compare where the tone itself shows.
                if (frame[b] < expected - 50) continue;
                EXPECT_NEAR(frame[b], reference_level(samples, analyser.fft_size(), bands[b]), 0.05) << "band " << b;
            }
        }
        EXPECT_NEAR(frame[band], expected, 0.1);
        EXPECT_EQ(std::max_element(frame.begin(), frame.end()) - frame.begin(), static_cast<std::ptrdiff_t>(band));
        EXPECT_LT(frame[0], expected - 60) << "150 Hz stays quiet";
        EXPECT_LT(frame[23], expected - 60) << "7000 Hz stays quiet";
    }
}

} // namespace
} // namespace pentilay
