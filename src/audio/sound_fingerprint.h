#pragma once
// Sound fingerprints: a recording trimmed to its loud part, its stored text, and the
// comparison of live sound with it.
//
// Stored form (the `sample` text of a Sound action): standard padded Base64 of
//   byte 0: format version 1, byte 1: bands per frame 24,
//   then 24 bytes per 10 ms frame, round((dB + 140) x 2) clamped to 0 to 255;
// a byte v reads back as v x 0.5 - 140 dB. The frames run to the end of the bytes.
//
// Matching: the template and the last L live frames are each held to the stored range
// (-140 to -12.5 dB, so that a fingerprint read back from its text compares alike with
// the live sound), floored at their peak minus 45 dB, freed of each band's mean and
// scaled to unit length; the similarity is their dot product (the cosine of the angle
// between them), in 0 to 1.

#include "audio/sound_analyser.h"
#include "platform/result.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pentilay {

// 5 to 1000 frames in time order (at most 10 s of sound).
using SoundFingerprint = std::vector<SoundFrame>;

inline constexpr std::size_t max_fingerprint_frames = 1000;

// The largest value, NaNs skipped; the lowest finite float when there is none.
float max_of_slice(std::span<const float> values);
// The largest of `start` and the values, NaNs skipped.
float max_with(std::span<const float> values, float start);
// The largest band level of all frames, NaNs skipped; the lowest finite float for none.
float max_of_frames(std::span<const SoundFrame> frames);

// The loud part of a recording with 8 frames (80 ms) of margin on each side, at most
// 1000 frames. Fails with "No sound was heard. Start the recording, then play the
// sound." for fewer than 3 frames or a peak below -85 dB, and with "The sound is too
// short." when fewer than 5 frames remain.
Result<SoundFingerprint> trim_recording(std::span<const SoundFrame> frames);

std::string encode_sound_sample(std::span<const SoundFrame> frames);
// None for text that is not strict Base64, a wrong version or band count, or no
// complete frame; a trailing partial frame is ignored.
std::optional<std::vector<SoundFrame>> decode_sound_sample(std::string_view text);

// The number of frames `decode_sound_sample` reads from `text`, 0 when it reads none,
// found from the header and the text's length alone so that a summary drawn every frame
// need not decode 32 KB: a text damaged after its first four characters counts as its
// length says.
std::size_t sound_sample_frame_count(std::string_view text);

// Compares each new live frame, with the frames before it, against a fingerprint.
// Owned by one thread; rebuilt when the fingerprint changes.
class SoundMatcher {
public:
    explicit SoundMatcher(std::span<const SoundFrame> fingerprint);

    // The similarity of the last L live frames (L = the fingerprint's length) with
    // the fingerprint, 0 to 1; 0 until L frames were pushed, and always 0 for an
    // empty, silent or flat fingerprint.
    float push(const SoundFrame& frame);

private:
    std::size_t length_;
    bool usable_ = false;
    std::vector<float> template_; // L x 24, time order, normalised
    std::vector<float> ring_;     // 2 L x 24: each frame stored twice, so the last L are contiguous
    std::size_t head_ = 0;        // where the next frame goes, 0 to L - 1
    std::size_t filled_ = 0;      // frames held, at most L
    std::vector<float> work_;     // L x 24
};

} // namespace pentilay
