/*
 * Follows a fingerprint through its life: a recording is trimmed to its loud part, encoded as
 * Base64 text, decoded again and matched against live frames. The largest-value helpers come
 * first, then trimming on hand-made frames whose levels are known exactly. The matching cases use
 * synthesised beeps run through the real analyser, and push frames in order into a matcher that
 * remembers the recent ones. Each matching scenario therefore starts with a new matcher.
 */
#include "audio/sound_fingerprint.h"

#include "audio/sound_test_signals.h"
#include "vision/base64.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace pentilay {
namespace {

SoundFrame flat_frame(float db) {
    SoundFrame frame;
    frame.fill(db);
    return frame;
}

// --- Largest values ------------------------------------------------------------------

TEST(SoundFingerprintMax, SkipsNaNsAndGivesTheLowestFloatForNothing) {
    // The lowest float is the neutral start for a maximum: any real level beats it, so empty or
    // all-NaN input can be combined with other results without a special case.
    const float lowest = std::numeric_limits<float>::lowest();
    EXPECT_EQ(max_of_slice({}), lowest);
    EXPECT_EQ(max_of_slice(std::vector<float>{NAN, -3.0f, NAN, -7.0f}), -3.0f);
    EXPECT_EQ(max_of_slice(std::vector<float>{NAN}), lowest);
    EXPECT_EQ(max_with({}, 4.0f), 4.0f);
    EXPECT_EQ(max_with(std::vector<float>{1.0f, NAN}, 4.0f), 4.0f);
    EXPECT_EQ(max_of_frames({}), lowest);
    // The largest level sits in the quieter frame, beside a NaN, so the search has to cover every
    // band of both frames.
    SoundFrame quiet = flat_frame(-100.0f);
    quiet[5] = NAN;
    quiet[7] = -20.0f;
    EXPECT_EQ(max_of_frames(std::vector<SoundFrame>{flat_frame(-50.0f), quiet}), -20.0f);
}

// --- Trimming ------------------------------------------------------------------------

// `count` quiet frames with a loud one at each of the positions in [loud_begin, loud_end).
std::vector<SoundFrame> recording(std::size_t count, std::size_t loud_begin, std::size_t loud_end) {
    std::vector<SoundFrame> frames(count, flat_frame(-110.0f));
    // One band is enough to make a frame loud; the other bands stay at -110 dB.
    for (std::size_t f = loud_begin; f < loud_end; ++f) frames[f][10] = -20.0f;
    return frames;
}

TEST(TrimRecording, RefusesRecordingsThatHeardNothingOrAreTooShort) {
    const std::string nothing = "No sound was heard. Start the recording, then play the sound.";
    const std::string too_short = "The sound is too short.";
    struct Row {
        const char* what;
        std::vector<SoundFrame> frames;
        const std::string& error;
    };
    // The two messages split by length as well as level: two frames count as nothing heard however
    // loud they are, while four loud ones are reported as too short. Five is the shortest length
    // accepted, as the next test shows.
    const Row rows[] = {
        {"no frames", {}, nothing},
        {"two loud frames", recording(2, 0, 2), nothing},
        {"never reaches -85 dB", std::vector<SoundFrame>(100, flat_frame(-86.0f)), nothing},
        {"four loud frames in all", recording(4, 0, 4), too_short},
    };
    for (const Row& row : rows) {
        Result<SoundFingerprint> trimmed = trim_recording(row.frames);
        ASSERT_FALSE(trimmed) << row.what;
        EXPECT_EQ(trimmed.error(), row.error) << row.what;
    }
}

TEST(TrimRecording, KeepsTheLoudPartWith80msOfMarginEachSideAndAtMost1000Frames) {
    struct Row {
        const char* what;
        std::vector<SoundFrame> frames;
        std::size_t first_kept; // index into the recording
        std::size_t kept;
    };
    // The margin is 8 frames, clamped to the recording. Loud frames 100 and 101 keep 92 to 109,
    // which is 18; loud frames 0 to 2 keep 0 to 10, which is 11. The 1500 loud frames would keep
    // 1516 from frame 42 on, and the limit cuts the excess from the end.
    const Row rows[] = {
        {"2 loud frames in the middle", recording(200, 100, 102), 92, 18},
        {"loud at the start", recording(200, 0, 3), 0, 11},
        {"loud at the end", recording(200, 197, 200), 189, 11},
        {"1500 loud frames", recording(1600, 50, 1550), 42, 1000},
        {"exactly 5 frames", recording(5, 2, 3), 0, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Result<SoundFingerprint> trimmed = trim_recording(row.frames);
        ASSERT_TRUE(trimmed) << trimmed.error();
        ASSERT_EQ(trimmed->size(), row.kept);
        // Exact equality holds because trimming only selects frames and leaves their levels
        // untouched.
        for (std::size_t f = 0; f < row.kept; ++f) EXPECT_EQ(trimmed.value()[f], row.frames[row.first_kept + f]) << f;
    }
}

TEST(TrimRecording, CountsOnlyFramesLouderThan30dBBelowThePeakAsTheLoudPart) {
    // The peak is -20 dB at frame 50, which puts the threshold at -50 dB.
    std::vector<SoundFrame> frames = recording(100, 50, 51);
    frames[20][3] = -50.0f; // exactly 30 dB below: not loud
    frames[80][3] = -49.0f; // within 30 dB: loud
    Result<SoundFingerprint> trimmed = trim_recording(frames);
    ASSERT_TRUE(trimmed);
    // The loud part runs from the first loud frame to the last, quiet ones between included: 50 to
    // 80 is 31 frames, and two margins of 8 make 47. Had frame 20 counted, the result would start
    // at frame 12.
    EXPECT_EQ(trimmed->size(), 80u - 50u + 1 + 16);
    EXPECT_EQ(trimmed->front(), frames[42]);
}

// --- Stored form ---------------------------------------------------------------------

TEST(SoundSample, EncodesLevelsInHalfDecibelsFromMinus140WithClamps) {
    struct Row {
        float db;
        std::uint8_t byte;
    };
    // A byte is (dB + 140) * 2, rounded and clamped to 0..255: -20 gives 240, -60.3 gives 159.4
    // and so 159, and -139.75 gives 0.5 and so 1. NaN is stored as 0, like silence.
    const Row rows[] = {
        {-140.0f, 0},  {-12.5f, 255}, {-20.0f, 240},    {-150.0f, 0},
        {0.0f, 255},   {NAN, 0},      {-139.75f, 1},    {-139.8f, 0}, // halves round away from zero
        {INFINITY, 255}, {-INFINITY, 0}, {-60.3f, 159},
    };
    for (const Row& row : rows) {
        // The other bands stay at the level that encodes to 0, so the check on band 6 below shows
        // that the value lands in its own byte only.
        SoundFrame frame = flat_frame(-140.0f);
        frame[7] = row.db;
        const std::optional<std::vector<std::uint8_t>> bytes = decode_base64(encode_sound_sample({&frame, 1}));
        ASSERT_TRUE(bytes);
        // The stored form is a version byte, a band count byte, then one byte per band for each
        // frame.
        ASSERT_EQ(bytes->size(), 2u + 24u);
        EXPECT_EQ((*bytes)[0], 1);
        EXPECT_EQ((*bytes)[1], 24);
        EXPECT_EQ((*bytes)[2 + 7], row.byte) << row.db;
        EXPECT_EQ((*bytes)[2 + 6], 0);
    }
}

TEST(SoundSample, ReadsBackWhatItWroteOnTheHalfDecibelGrid) {
    std::vector<SoundFrame> frames(3);
    for (std::size_t f = 0; f < frames.size(); ++f) {
        // Every level is a multiple of 0.5, which a float holds exactly, so the comparison can be
        // exact. The largest step is 2 * 85 + 23 * 3 = 239, below the clamp at 255. No two bands
        // share a level, so swapped bands or frames would show.
        for (std::size_t b = 0; b < sound_band_count; ++b) frames[f][b] = -140.0f + 0.5f * static_cast<float>(f * 85 + b * 3);
    }
    const std::optional<std::vector<SoundFrame>> decoded = decode_sound_sample(encode_sound_sample(frames));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, frames);
}

std::string sample_text(const std::vector<std::uint8_t>& bytes) { return encode_base64(bytes.data(), bytes.size()); }

// The defaults make a valid header, so a row spoils just the part it names. Each level byte is
// 100, which decodes to -90 dB.
std::vector<std::uint8_t> header_and(std::size_t level_bytes, std::uint8_t version = 1, std::uint8_t bands = 24) {
    std::vector<std::uint8_t> bytes(2 + level_bytes, 100);
    bytes[0] = version;
    bytes[1] = bands;
    return bytes;
}

TEST(SoundSample, DecodingRefusesMalformedTextsAndIgnoresAPartialLastFrame) {
    struct Row {
        const char* what;
        std::string text;
        // Empty where decoding must refuse the text; the frame count must then be 0.
        std::optional<std::size_t> frames;
    };
    // These 26 bytes become 36 characters ending in one padding sign. Cutting two characters
    // leaves 34, which isn't a multiple of four.
    const std::string one_frame = sample_text(header_and(24));
    const Row rows[] = {
        {"empty", "", std::nullopt},
        {"not Base64", "!!!!", std::nullopt},
        {"missing padding", one_frame.substr(0, one_frame.size() - 2), std::nullopt},
        {"white space", one_frame + "\n", std::nullopt},
        {"one byte", sample_text({1}), std::nullopt},
        {"header only", sample_text(header_and(0)), std::nullopt},
        {"23 level bytes", sample_text(header_and(23)), std::nullopt},
        {"version 2", sample_text(header_and(24, 2)), std::nullopt},
        {"23 bands", sample_text(header_and(24, 1, 23)), std::nullopt},
        {"one frame", one_frame, 1},
        {"48 level bytes", sample_text(header_and(48)), 2},
        {"50 level bytes", sample_text(header_and(50)), 2},
    };
    for (const Row& row : rows) {
        // The cheap count that summaries show agrees with the full decoding.
        EXPECT_EQ(sound_sample_frame_count(row.text), row.frames.value_or(0)) << row.what;
        const std::optional<std::vector<SoundFrame>> decoded = decode_sound_sample(row.text);
        // Stops the test on a mismatch, so that row.frames is known to hold a value when it is
        // read below.
        ASSERT_EQ(decoded.has_value(), row.frames.has_value()) << row.what;
        if (decoded) {
            EXPECT_EQ(decoded->size(), *row.frames) << row.what;
            EXPECT_EQ(decoded->front()[0], 100 * 0.5f - 140.0f) << row.what;
        }
    }
}

// --- Matching ------------------------------------------------------------------------

constexpr std::uint32_t rate = 48000;

// The best similarity over a stream of live frames.
float best_similarity(SoundMatcher& matcher, const std::vector<SoundFrame>& live) {
    // Starting from 0 means a negative similarity is reported as 0.
    float best = 0;
    for (const SoundFrame& frame : live) best = std::max(best, matcher.push(frame));
    return best;
}

TEST(SoundMatcher, FindsAFingerprintInItselfOnceTheRingHoldsItAll) {
    const std::vector<SoundFrame> fingerprint = testing::frames_of(rate, testing::beeps(rate, 1000, 3));
    SoundMatcher matcher(fingerprint);
    // Until as many frames have been pushed as the fingerprint holds, the answer is exactly 0,
    // even though every frame so far matches.
    for (std::size_t f = 0; f + 1 < fingerprint.size(); ++f) EXPECT_EQ(matcher.push(fingerprint[f]), 0.0f) << f;
    EXPECT_NEAR(matcher.push(fingerprint.back()), 1.0f, 1e-4);
}

// Beeps at amplitude 0.5 reach about +9 dB, above the -12.5 dB the stored form can
// hold: compared as they come against their stored form, they matched only about 0.79.
TEST(SoundMatcher, FindsALoudSoundThroughItsStoredFormAsWellAsDirectly) {
    const std::vector<SoundFrame> recorded = testing::frames_of(rate, testing::beeps(rate, 1000, 3));
    // Makes sure the recording really exceeds what the stored form can hold; without that, the
    // clamp would play no part in this test.
    ASSERT_GT(max_of_frames(recorded), 0.0f);
    const std::optional<std::vector<SoundFrame>> stored = decode_sound_sample(encode_sound_sample(recorded));
    ASSERT_TRUE(stored);
    SoundMatcher matcher(*stored);
    EXPECT_NEAR(best_similarity(matcher, recorded), 1.0f, 1e-3);
}

TEST(SoundMatcher, FindsARecordedSoundInALongerStreamOffTheFrameGrid) {
    const std::vector<float> sound = testing::beeps(rate, 1000, 3);
    const std::vector<SoundFrame> fingerprint = testing::frames_of(rate, sound);
    // Half a second is 50 whole frames of 480 samples; the extra 240 make every frame cut the
    // sound at a different place than the fingerprint's frames did, hence the looser limit of 0.9.
    std::vector<float> stream(rate / 2 + 240, 0.0f); // half a frame off the recording's grid
    stream.insert(stream.end(), sound.begin(), sound.end());
    stream.resize(stream.size() + rate / 2, 0.0f);
    SoundMatcher matcher(fingerprint);
    EXPECT_GT(best_similarity(matcher, testing::frames_of(rate, stream)), 0.9f);
}

TEST(SoundMatcher, AnswersLowForAnotherToneAndZeroForSilenceOrFlatSound) {
    const std::vector<SoundFrame> fingerprint = testing::frames_of(rate, testing::beeps(rate, 1000, 3));
    SoundMatcher other(fingerprint);
    // Another pitch in another rhythm (beeps in the same rhythm share the clicks of
    // their edges, which reach every band: about 0.3).
    EXPECT_LT(best_similarity(other, testing::frames_of(rate, testing::beeps(rate, 3000, 4, 0.25f, 0.05f))), 0.2f);

    SoundMatcher silence(fingerprint);
    // A second of silence gives about 100 frames against the fingerprint's 60 or so, so this zero
    // comes from a full ring and not from one still filling.
    EXPECT_EQ(best_similarity(silence, testing::frames_of(rate, std::vector<float>(rate, 0.0f))), 0.0f);

    SoundMatcher steady(fingerprint);
    // Twice the fingerprint's length also fills the ring. The sound is well above silence but
    // never varies, so there is no pattern to compare.
    EXPECT_EQ(best_similarity(steady, std::vector<SoundFrame>(2 * fingerprint.size(), flat_frame(-30.0f))), 0.0f);
}

TEST(SoundMatcher, AnUnusableFingerprintAlwaysAnswersZero) {
    const std::vector<SoundFrame> live = testing::frames_of(rate, testing::beeps(rate, 1000, 3));
    const std::vector<std::vector<SoundFrame>> unusable = {
        {},
        std::vector<SoundFrame>(20, flat_frame(-90.0f)), // silent
        std::vector<SoundFrame>(20, flat_frame(-30.0f)), // flat
    };
    for (const std::vector<SoundFrame>& fingerprint : unusable) {
        SoundMatcher matcher(fingerprint);
        // The live beeps outlast all three fingerprints, so the zero can't be put down to too few
        // frames. The size printed on failure tells the empty one from the two of 20 frames.
        EXPECT_EQ(best_similarity(matcher, live), 0.0f) << fingerprint.size();
    }
}

} // namespace
} // namespace pentilay
